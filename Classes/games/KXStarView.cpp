/*
 * Draws a row of stars: all the unlit stars first, then the lit stars clipped to a width that
 * litWidthFor derives from the value. setSubViewcurrentCount stores the value, recomputes that
 * width and schedules a repaint.
 */
#include "games/KXStarView.h"

#include "uikit/KXAppImage.h"

#include <QPainter>
#include <cmath>

namespace {

struct Metrics {
    double w, h, gap;
};
Metrics metrics(bool isBig) {
    return isBig ? Metrics{23, 22, 5} : Metrics{13, 13, 2};
}

} // namespace

KXStarView::KXStarView(int maxCount, bool isBig, double scale, QWidget* parent)
    : QWidget(parent), m_maxCount(std::max(0, maxCount)), m_isBig(isBig), m_scale(scale) {
    // A new row shows every place lit until a value is set.
    m_litWidth = litWidthFor(m_maxCount, m_maxCount, m_isBig);
    m_currentCount = float(m_maxCount);
}

double KXStarView::litWidthFor(double value, int maxCount, bool isBig) {
    const Metrics m = metrics(isBig);
    const double full = maxCount * m.w + (maxCount - 1) * m.gap;
    // Zero, a negative value or no places at all give no lit width.
    if (value <= 0 || maxCount <= 0)
        return 0;
    const double c = std::ceil(value);
    // For a small row at 2.5: c = 3, 13 × 3 + 2 × 2 - 0.5 × 13 = 36.5, so two stars and their gaps
    // reach 30, plus half of the third. Values past the maximum are capped at the full row.
    return std::min(full, m.w * c + (c - 1) * m.gap + (value - c) * m.w);
}

void KXStarView::setSubViewcurrentCount(float value) {
    m_currentCount = value;
    m_litWidth = litWidthFor(value, m_maxCount, m_isBig);
    update();
}

void KXStarView::paintEvent(QPaintEvent*) {
    const Metrics m = metrics(m_isBig);
    // Static, so the images load on the first paint and are shared by every row.
    static const QImage bigOn = KXAppImage::named(QStringLiteral("H_star_show"));
    static const QImage bigOff = KXAppImage::named(QStringLiteral("H_star_bg"));
    static const QImage smallOn = KXAppImage::named(QStringLiteral("H_star_smallsh"));
    static const QImage smallOff = KXAppImage::named(QStringLiteral("H_star_smallbg"));
    const QImage& on = m_isBig ? bigOn : smallOn;
    const QImage& off = m_isBig ? bigOff : smallOff;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(m_scale, m_scale);
    for (int pass = 0; pass < 2; ++pass) {
        painter.save();
        if (pass == 1)
            painter.setClipRect(QRectF(0, 0, m_litWidth, m.h));
        for (int i = 0; i < m_maxCount; ++i)
            painter.drawImage(QRectF(i * (m.w + m.gap), 0, m.w, m.h), pass == 0 ? off : on);
        painter.restore();
    }
}
