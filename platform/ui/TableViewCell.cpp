/*
 * Builds a table row's widget by hand. The constructor makes a content widget holding image, text
 * and detail labels, and layoutSubviews places them from the cell's size, style and accessory. A
 * resize or an accessory change reruns that layout; a selection change only repaints. paintEvent
 * draws the selection fill, the separator and the accessory mark onto the cell itself, in the
 * strip the content widget leaves free.
 */
#include "ui/TableViewCell.h"

#include "ui/ElidingLabel.h"

#include <QLabel>
#include <QPainter>

namespace {
// Inset of the labels from both edges of the content widget, and where the separator line starts.
constexpr int kCellMargin = 15;
// Strip taken off the content widget's right side whenever an accessory is set; the mark is
// painted inside it.
constexpr int kAccessoryWidth = 20;
} // namespace

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : ReusableView(reuseIdentifier, parent), m_style(style) {
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("cell.content"));
    m_image = new QLabel(m_content);
    m_image->setObjectName(QStringLiteral("cell.image"));
    m_image->hide();
    m_text = new QLabel(m_content);
    m_text->setObjectName(QStringLiteral("cell.text"));
    // A long value ends in "…", as the phone's rows show it; the whole of it stays the label's text.
    m_detail = new ElidingLabel(m_content);
    m_detail->setObjectName(QStringLiteral("cell.detail"));
    QPalette pal = m_detail->palette();
    pal.setColor(QPalette::WindowText, QColor(142, 142, 147));
    m_detail->setPalette(pal);
    // Value1 puts the detail beside the text, so it hugs the right edge of its half.
    if (style == Style::Value1)
        m_detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain labels must not swallow taps meant for the row.
    for (QLabel* l : {m_image, m_text, m_detail})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TableViewCell::setAccessoryType(Accessory accessory) {
    m_accessory = accessory;
    layoutSubviews();
    update();
}

void TableViewCell::setSelected(bool selected, bool animated) {
    Q_UNUSED(animated)
    m_selected = selected;
    update();
}

// Accessory, selection style and reorder handle are left as they were.
void TableViewCell::prepareForReuse() {
    m_text->clear();
    m_detail->clear();
    m_image->clear();
    m_image->hide();
    m_selected = false;
    update();
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    ReusableView::resizeEvent(event);
    layoutSubviews();
}

void TableViewCell::layoutSubviews() {
    // A 320-wide cell with a checkmark gets a 300-wide content widget.
    const int accessory = m_accessory == Accessory::None ? 0 : kAccessoryWidth;
    m_content->setGeometry(0, 0, width() - accessory, height());
    const int h = m_content->height();
    int x = kCellMargin;
    // An image gets a square of at most 40 px, centered vertically: in a 44-high row it is 40×40
    // at y 2, and the labels start at 15 + 40 + 10 = 65.
    if (!m_image->pixmap().isNull()) {
        m_image->show();
        m_image->setGeometry(x, (h - qMin(h, 40)) / 2, qMin(h, 40), qMin(h, 40));
        x += m_image->width() + 10;
    }
    // Clamped at zero so a very narrow cell gives no negative label width.
    const int w = qMax(0, m_content->width() - x - kCellMargin);
    // Subtitle with an empty detail falls through to the single-label layout.
    if (m_style == Style::Subtitle && !m_detail->text().isEmpty()) {
        m_text->setGeometry(x, h / 2 - 20, w, 20);
        m_detail->setGeometry(x, h / 2, w, 18);
        m_detail->show();
    } else if (m_style == Style::Value1) {
        // Value1 halves the width and an odd pixel goes to the detail: w 255 gives 127 and 128.
        m_text->setGeometry(x, 0, w / 2, h);
        m_detail->setGeometry(x + w / 2, 0, w - w / 2, h);
        m_detail->show();
    } else {
        m_text->setGeometry(x, 0, w, h);
        m_detail->hide();
    }
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_selected && m_selectionStyle != SelectionStyle::None)
        p.fillRect(rect(), QColor(217, 217, 217));
    // Separator: a one-pixel line along the bottom, inset on the left by the margin.
    p.fillRect(QRect(kCellMargin, height() - 1, width() - kCellMargin, 1), QColor(200, 199, 204));
    if (m_accessory == Accessory::DisclosureIndicator) {
        p.setPen(QPen(QColor(199, 199, 204), 2));
        // The mark's center sits 4 px left of the strip's middle: a 320-wide cell gives cx 306.
        const int cx = width() - kAccessoryWidth / 2 - 4;
        const int cy = height() / 2;
        p.drawLine(cx - 3, cy - 6, cx + 3, cy);
        p.drawLine(cx + 3, cy, cx - 3, cy + 6);
    } else if (m_accessory == Accessory::Checkmark) {
        p.setPen(QPen(QColor(0, 122, 255), 2));
        const int cx = width() - kAccessoryWidth / 2 - 4;
        const int cy = height() / 2;
        p.drawLine(cx - 6, cy, cx - 2, cy + 4);
        p.drawLine(cx - 2, cy + 4, cx + 6, cy - 5);
    }
}
