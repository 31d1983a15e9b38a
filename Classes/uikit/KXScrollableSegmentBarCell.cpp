/*
 * Draws one segment cell: a left separator line, an icon with a red dot and a "new" badge near its
 * corner, and a title below. layoutParts() places all five parts at fixed offsets from the cell's
 * centre and runs at construction and on every resize. setItem() copies an item's flags and images
 * into those parts, and the item's selected flag chooses both the icon and the title colour.
 */
#include "uikit/KXScrollableSegmentBarCell.h"

#include "uikit/KXAppImage.h"

#include "ui/Fonts.h"
#include "ui/ViewAnimation.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

// The red dot: a filled circle with a white ring.
class RedDotView : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor::fromRgbF(1.0f, 0.11f, 0.235f, 1.0f));
        // The 0.75 inset is half the 1.5 pen width, so the white ring stays inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
};

QPixmap fitted(const QImage& image, const QSize& box) {
    // A null image gives an empty pixmap, which clears the label's picture.
    if (image.isNull())
        return {};
    // The image is scaled to fit within the box with its aspect ratio kept, so one side may come
    // out shorter than the box.
    return QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

KXScrollableSegmentBarCell::KXScrollableSegmentBarCell(QWidget* parent) : CollectionViewCell(parent) {
    QWidget* content = contentView();
    m_separator = new QWidget(content);
    m_separator->setObjectName(QStringLiteral("leftVerticalSeparatorLine"));
    m_separator->setAutoFillBackground(true);
    QPalette sp = m_separator->palette();
    sp.setColor(QPalette::Window, QColor(QStringLiteral("#DDDDDD")));
    m_separator->setPalette(sp);

    m_imageView = new QLabel(content);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setAlignment(Qt::AlignCenter);

    m_titleLabel = new QLabel(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(Fonts::systemFont(10));

    m_redDot = new RedDotView(content);
    m_redDot->setObjectName(QStringLiteral("redDot"));

    m_badge = new QLabel(content);
    m_badge->setObjectName(QStringLiteral("resNewImageView"));
    m_badge->setAlignment(Qt::AlignCenter);
    // The badge picture is loaded once per cell and stays hidden until an item asks for it.
    m_badge->setPixmap(
        fitted(KXAppImage::named(QStringLiteral("DIY_N_TabNew")), QSize(kBadgeWidth, kBadgeHeight)));
    m_badge->hide();
    // Places the parts before the first resize event arrives.
    layoutParts();
}

void KXScrollableSegmentBarCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    layoutParts();
}

void KXScrollableSegmentBarCell::layoutParts() {
    const int w = width();
    const int h = height();
    const int cx = w / 2;
    const int cy = h / 2;
    // A 1-point line at the left edge, inset at top and bottom. qMax keeps its height at 0 when
    // the cell is shorter than two insets.
    m_separator->setGeometry(0, kSeparatorInset, 1, qMax(0, h - 2 * kSeparatorInset));
    // The icon is centred horizontally and sits 5 points above the vertical centre. For a height
    // of 50, cy is 25, so the icon's centre is at y 20.
    const QRect icon(cx - kIconSize / 2, cy - 5 - kIconSize / 2, kIconSize, kIconSize);
    m_imageView->setGeometry(icon);
    // The red dot overlaps the icon's top-right corner: it starts 7 points left of the icon's
    // right edge and 3 points above its top.
    m_redDot->setGeometry(icon.x() + icon.width() - 7, icon.y() - 3, kRedDotSize, kRedDotSize);
    // The badge is centred 11 points right of the icon's centre and starts 1 point above the
    // icon's top.
    m_badge->setGeometry(icon.center().x() + 11 - kBadgeWidth / 2, icon.y() - 1, kBadgeWidth, kBadgeHeight);
    // The title spans the full width and is centred 12 points below the cell's centre.
    m_titleLabel->setGeometry(0, cy + 12 - kTitleHeight / 2, w, kTitleHeight);
}

void KXScrollableSegmentBarCell::setItem(const KXScrollableSegmentBarItemPtr& item) {
    m_item = item;
    // A null item is stored, but the parts keep showing the previous item's content.
    if (!item)
        return;
    m_titleLabel->setText(item->buttonTitle);
    // The red dot and the separator are shown or hidden through alpha, while the badge uses
    // visibility.
    ViewAnimation::setAlpha(m_redDot, item->showRedDot ? 1.0 : 0.0);
    m_badge->setVisible(item->showNewImageView);
    ViewAnimation::setAlpha(m_separator, item->showSeparatorLine ? 1.0 : 0.0);
    // The unscaled image is kept, and only a fitted copy goes to the label.
    m_shownImage = item->selected ? item->selectedButtonImage : item->buttonImage;
    m_imageView->setPixmap(fitted(m_shownImage, QSize(kIconSize, kIconSize)));
    QPalette tp = m_titleLabel->palette();
    tp.setColor(QPalette::WindowText, item->selected ? selectedTitleColor() : normalTitleColor());
    m_titleLabel->setPalette(tp);
}
