/*
 * Draws one dot per page and turns taps into page steps. Setters clamp the current page into range
 * and repaint. sizeForNumberOfPages, dotRect and dotStyle give the geometry and look that
 * paintEvent uses for each dot. A release on the control moves one page and emits valueChanged;
 * setters never emit it.
 */
#include "uikit/KXMaterialPageControl.h"

#include <QMouseEvent>
#include <QPainter>

KXMaterialPageControl::KXMaterialPageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void KXMaterialPageControl::setNumberOfPages(int pages) {
    m_pages = qMax(0, pages);
    // With zero pages the upper bound is qMax(0, -1) = 0, so the current page falls back to 0
    // rather than -1.
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    update();
}

void KXMaterialPageControl::setCurrentPage(int page) {
    m_current = qBound(0, page, qMax(0, m_pages - 1));
    update();
}

void KXMaterialPageControl::setPageIndicatorTintColor(const QColor& color) {
    m_dotColor = color;
    update();
}

void KXMaterialPageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    m_currentColor = color;
    update();
}

void KXMaterialPageControl::setThemeColor(const QColor& color) {
    m_themeColor = color;
    update();
}

QSizeF KXMaterialPageControl::sizeForNumberOfPages(int pages) {
    const int n = qMax(0, pages);
    // Width spans the first dot's left edge to the last dot's right edge: 3 pages give 16*2 + 7 =
    // 39 wide, 37 high; zero pages give zero width.
    return QSizeF(n == 0 ? 0 : kDotPitch * (n - 1) + kDotDiameter, kHeight);
}

QSize KXMaterialPageControl::sizeHint() const {
    return sizeForNumberOfPages(m_pages).toSize();
}

QRectF KXMaterialPageControl::dotRect(int index) const {
    if (index < 0 || index >= m_pages)
        return {};
    const QSizeF all = sizeForNumberOfPages(m_pages);
    // Centres the whole row of dots: in a 100-wide, 37-high control with 3 pages, left = (100 -
    // 39) / 2 = 30.5 and top = 15, so dot 1 sits at x 46.5.
    const double left = (width() - all.width()) / 2;
    const double top = (height() - kDotDiameter) / 2;
    return QRectF(left + index * kDotPitch, top, kDotDiameter, kDotDiameter);
}

KXMaterialPageControl::DotStyle KXMaterialPageControl::dotStyle(int index) const {
    if (index == m_current)
        return DotStyle{m_currentColor, QColor(), 0};
    // Non-current dots get a border in the theme colour, or the grey default while no valid theme
    // colour is set; the current dot gets none (invalid colour, width 0).
    return DotStyle{m_dotColor, m_themeColor.isValid() ? m_themeColor : defaultBorderColor(), kBorderWidth};
}

void KXMaterialPageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_pages; ++i) {
        const DotStyle style = dotStyle(i);
        const QRectF dot = dotRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style.fill);
        painter.drawEllipse(dot);
        if (style.border.isValid() && style.borderWidth > 0) {
            // The outline lies inside the dot, as a layer border does.
            const double inset = style.borderWidth / 2;
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(style.border, style.borderWidth));
            painter.drawEllipse(dot.adjusted(inset, inset, -inset, -inset));
        }
    }
}

// Accepting the press makes Qt send the matching release to this control; otherwise it would go to
// the parent.
void KXMaterialPageControl::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void KXMaterialPageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint()) || m_pages < 1)
        return;
    // Tapping the right half steps forward and the left half steps back: in a 100-wide control, x
    // = 60 goes to the next page, x = 40 to the previous.
    const int page = event->position().x() >= width() / 2.0 ? m_current + 1 : m_current - 1;
    // A step past the first or last page is dropped, so no signal is emitted at the ends.
    if (page < 0 || page >= m_pages)
        return;
    setCurrentPage(page);
    emit valueChanged(m_current);
}
