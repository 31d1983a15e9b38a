/*
 * A custom-painted QAbstractButton whose setters store per-state colours, a border, a corner
 * radius and insets, each scheduling a repaint. paintEvent draws the rounded fill and the border,
 * then a title coloured by currentTitleColor(). An invalid (default) QColor means no override, so
 * the normal title colour or background is used instead. sizeHint measures the title in the
 * current font plus the insets, and sizeToFit resizes to that size.
 */
#include "uikit/KXPlainButton.h"

#include "ui/Fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

KXPlainButton::KXPlainButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setText(title);
    // Never takes keyboard focus, so clicking it leaves focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setProperty(Fonts::kShrinksToFitProperty, true);
}

void KXPlainButton::setTitleFont(const char* fontName, double pointSize) {
    setFont(Fonts::font(QString::fromLatin1(fontName), pointSize));
    update();
}

void KXPlainButton::setTitleColor(const QColor& color) {
    m_titleColor = color;
    update();
}

void KXPlainButton::setHighlightedTitleColor(const QColor& color) {
    m_highlightedTitle = color;
    update();
}

void KXPlainButton::setDisabledTitleColor(const QColor& color) {
    m_disabledTitle = color;
    update();
}

void KXPlainButton::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

void KXPlainButton::setHighlightedBackgroundColor(const QColor& color) {
    m_highlightedBackground = color;
    update();
}

void KXPlainButton::setBorder(double width, const QColor& color) {
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void KXPlainButton::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void KXPlainButton::setContentInsets(const QMargins& insets) {
    // There is no repaint here: insets take effect at the next sizeHint, sizeToFit or paint.
    m_insets = insets;
}

QSize KXPlainButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // The extra pixel of width offsets the one subtracted when the title is fitted at paint time,
    // so a button sized to fit never shrinks its title. For example, an advance of 40.2 with
    // insets 10/10 gives 41 + 1 + 20 = 62, leaving 42 - 1 = 41 for fitting.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 1 + m_insets.left() + m_insets.right(),
                 int(std::ceil(metrics.height())) + m_insets.top() + m_insets.bottom());
}

void KXPlainButton::sizeToFit() {
    resize(sizeHint());
}

QColor KXPlainButton::currentTitleColor() const {
    // Precedence runs disabled colour, then pressed colour, then a dimmed title when pressed with
    // no pressed background; a pressed background alone leaves the title colour as it is.
    if (!isEnabled() && m_disabledTitle.isValid())
        return m_disabledTitle;
    if (isDown() && m_highlightedTitle.isValid())
        return m_highlightedTitle;
    if (isDown() && !m_highlightedBackground.isValid()) {
        QColor dimmed = m_titleColor;
        // For example, an opaque title (alpha 1.0) is drawn at alpha 0.3 while it is held.
        dimmed.setAlphaF(dimmed.alphaF() * 0.3); // the platform's pressed look
        return dimmed;
    }
    return m_titleColor;
}

void KXPlainButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the path, so insetting by half the border width keeps it inside the
    // widget; a 2-pixel border moves the path 1 pixel in on each side.
    const double inset = m_borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(box, m_cornerRadius, m_cornerRadius);
    const QColor fill =
        isDown() && m_highlightedBackground.isValid() ? m_highlightedBackground : m_background;
    // Fully transparent fills are skipped, so the default background draws nothing.
    if (fill.alpha() > 0)
        painter.fillPath(shape, fill);
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(shape);
    }
    painter.setPen(currentTitleColor());
    const QRect area = rect().marginsRemoved(m_insets);
    // The installed stand-ins for the house fonts run wider than the originals: a title that does
    // not fit first shrinks a little, then loses its middle, as the platform's buttons do.
    const QFont titleFont = Fonts::fitted(font(), text(), area.width() - 1);
    painter.setFont(titleFont);
    painter.drawText(area, Qt::AlignCenter,
                     QFontMetrics(titleFont).elidedText(text(), Qt::ElideMiddle, area.width()));
}
