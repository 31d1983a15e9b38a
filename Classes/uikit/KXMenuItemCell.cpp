/*
 * Builds a grid cell whose content view holds a centred text label with a one-point border and a
 * 16-point bookmark image in its top-right corner. The constructor styles the label via
 * awakeFromNib, and resizeEvent keeps both subviews fitted to the content view.
 */
#include "uikit/KXMenuItemCell.h"

#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "uikit/KXStyle.h"

#include <QLabel>
#include <QPainter>

namespace {

// A label with a one-point border line.
class BorderedLabel : public QLabel {
  public:
    using QLabel::QLabel;
    // Transparent until awakeFromNib sets the cell's border colour.
    QColor border = Qt::transparent;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QPen(border, 1));
        // Insetting by half a point puts the one-pixel pen wholly inside the label, so no edge is
        // clipped.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

} // namespace

KXMenuItemCell::KXMenuItemCell(QWidget* parent)
    : CollectionViewCell(parent), m_text(new BorderedLabel(contentView())),
      m_bookmark(new ImageView(contentView())) {
    setReuseIdentifier(kReuseIdentifier);
    m_text->setAlignment(Qt::AlignCenter);
    // The cell is created in code, so the constructor runs the styling step itself.
    awakeFromNib();
}

void KXMenuItemCell::awakeFromNib() {
    // The cast holds because the constructor always creates m_text as a BorderedLabel.
    static_cast<BorderedLabel*>(m_text)->border = borderColor();
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, textColor());
    m_text->setPalette(palette);
    m_text->setFont(Fonts::font(QString::fromLatin1(KXStyle::kLightFont), kFontSize));
}

void KXMenuItemCell::setText(const QString& text) {
    m_text->setText(text);
}

void KXMenuItemCell::resizeEvent(QResizeEvent* event) {
    CollectionViewCell::resizeEvent(event);
    m_text->setGeometry(contentView()->rect());
    // std::max keeps the bookmark's x at 0 when the content view is narrower than 16.
    m_bookmark->setGeometry(std::max(0, contentView()->width() - 16), 0, 16, 16);
}
