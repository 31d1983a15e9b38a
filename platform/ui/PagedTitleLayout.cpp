/*
 * Computes a frame for each title of a horizontally scrolling bar, and the bar's content width,
 * once at construction. The query methods only read those frames: they place the underline, pick
 * the scroll offset that centres a title, and map a content x back to a title index. Negative text
 * widths count as zero throughout.
 */
#include "ui/PagedTitleLayout.h"

#include <algorithm>

PagedTitleLayout::PagedTitleLayout(const QList<double>& titleWidths, double barWidth, double barHeight,
                                   double padding, double underlineHeight)
    : m_textWidths(titleWidths), m_barWidth(std::max(0.0, barWidth)), m_barHeight(barHeight),
      m_underlineHeight(underlineHeight) {
    double natural = 0;
    for (double w : titleWidths)
        natural += std::max(0.0, w) + 2 * padding;
    // Sharing needs at least one title and a natural width within the bar. For example, text
    // widths 40, 50 and 30 with padding 14 sum to 204, so in a bar 300 wide each frame is 100
    // wide.
    const bool share = !titleWidths.isEmpty() && natural <= m_barWidth;
    double x = 0;
    for (double w : titleWidths) {
        const double width = share ? m_barWidth / titleWidths.size() : std::max(0.0, w) + 2 * padding;
        m_frames.append(QRectF(x, 0, width, barHeight));
        x += width;
    }
    m_contentWidth = share ? m_barWidth : x;
}

QRectF PagedTitleLayout::titleFrame(int index) const {
    return index >= 0 && index < count() ? m_frames.at(index) : QRectF();
}

QRectF PagedTitleLayout::underlineFrame(int index) const {
    if (index < 0 || index >= count())
        return {};
    const QRectF title = m_frames.at(index);
    const double width = std::min(title.width(), std::max(0.0, m_textWidths.at(index)));
    return QRectF(title.center().x() - width / 2, m_barHeight - m_underlineHeight, width, m_underlineHeight);
}

double PagedTitleLayout::offsetToShow(int index) const {
    if (index < 0 || index >= count() || m_contentWidth <= m_barWidth)
        return 0;
    const double centred = m_frames.at(index).center().x() - m_barWidth / 2;
    return std::clamp(centred, 0.0, m_contentWidth - m_barWidth);
}

int PagedTitleLayout::indexAt(double contentX) const {
    for (int i = 0; i < count(); ++i)
        if (contentX >= m_frames.at(i).left() && contentX < m_frames.at(i).right())
            return i;
    return -1;
}
