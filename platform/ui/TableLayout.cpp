/*
 * Keeps each section's heights and derives cached section tops and row tops from them, so queries
 * read offsets instead of summing heights. Each setter that changes heights calls recompute.
 * Recompute walks the table header, then each section's header, rows and footer, counting negative
 * heights as 0. The rect queries read those caches: sectionsInRect narrows to sections,
 * indexPathsForRowsInRect narrows to rows, and indexPathForRowAtPoint builds on the latter.
 * setWidth does not recompute, since width only enters the rects' width.
 */
#include "ui/TableLayout.h"

#include <algorithm>

void TableLayout::setTableHeaderHeight(double height) {
    // Negative heights become 0 here; the section and row setters store their heights unclamped.
    m_tableHeader = qMax(0.0, height);
    recompute();
}

void TableLayout::setTableFooterHeight(double height) {
    m_tableFooter = qMax(0.0, height);
    recompute();
}

void TableLayout::setSections(const QList<Section>& sections) {
    m_sections = sections;
    recompute();
}

void TableLayout::setSection(int section, const Section& value) {
    if (section < 0 || section >= m_sections.size())
        return;
    m_sections[section] = value;
    recompute();
}

void TableLayout::setRowHeight(const IndexPath& indexPath, double height) {
    if (!isValid(indexPath))
        return;
    // Stores the raw height; a negative one is read as 0 only in recompute and the rects.
    m_sections[indexPath.section].rowHeights[indexPath.row] = height;
    recompute();
}

// Example: table header 10, one section with header 20, rows 44 and 30, and footer 5. The section
// top is 10, the row tops are 30 and 74, and m_sectionsBottom is 109.
void TableLayout::recompute() {
    m_sectionTop.clear();
    m_rowTop.clear();
    double y = m_tableHeader;
    for (const Section& s : std::as_const(m_sections)) {
        m_sectionTop.append(y);
        y += qMax(0.0, s.headerHeight);
        QList<double> tops;
        tops.reserve(s.rowHeights.size());
        for (double h : s.rowHeights) {
            tops.append(y);
            y += qMax(0.0, h);
        }
        m_rowTop.append(tops);
        y += qMax(0.0, s.footerHeight);
    }
    m_sectionsBottom = y;
}

int TableLayout::numberOfRows(int section) const {
    return section >= 0 && section < m_sections.size() ? int(m_sections.at(section).rowHeights.size()) : 0;
}

bool TableLayout::isValid(const IndexPath& ip) const {
    return ip.section >= 0 && ip.section < m_sections.size() && ip.row >= 0 &&
           ip.row < numberOfRows(ip.section);
}

double TableLayout::contentHeight() const {
    return m_sectionsBottom + m_tableFooter;
}

QRectF TableLayout::rectForRow(const IndexPath& ip) const {
    if (!isValid(ip))
        return {};
    return QRectF(0, m_rowTop.at(ip.section).at(ip.row), m_width,
                  qMax(0.0, m_sections.at(ip.section).rowHeights.at(ip.row)));
}

QRectF TableLayout::rectForHeader(int section) const {
    if (section < 0 || section >= m_sections.size())
        return {};
    return QRectF(0, m_sectionTop.at(section), m_width, qMax(0.0, m_sections.at(section).headerHeight));
}

QRectF TableLayout::rectForSection(int section) const {
    if (section < 0 || section >= m_sections.size())
        return {};
    const double top = m_sectionTop.at(section);
    // A section spans from its top to the next section's top, so it includes its header, rows and
    // footer. The last section ends at m_sectionsBottom, before the table footer.
    const double bottom = section + 1 < m_sections.size() ? m_sectionTop.at(section + 1) : m_sectionsBottom;
    return QRectF(0, top, m_width, bottom - top);
}

QRectF TableLayout::rectForFooter(int section) const {
    const QRectF s = rectForSection(section);
    if (s.isNull())
        return {};
    const double h = qMax(0.0, m_sections.at(section).footerHeight);
    // The footer is the bottom slice of its section, ending where the next section starts.
    return QRectF(0, s.bottom() - h, m_width, h);
}

QRectF TableLayout::rectForTableFooter() const {
    return QRectF(0, m_sectionsBottom, m_width, m_tableFooter);
}

QRectF TableLayout::pinnedRectForHeader(int section, double visibleTop) const {
    const QRectF header = rectForHeader(section);
    if (header.isNull())
        return {};
    const QRectF s = rectForSection(section);
    // The header follows visibleTop but never above its own place, nor below the point where its
    // bottom meets the section's bottom, so it leaves with its section. qMax keeps the upper bound
    // at or above the lower, as qBound needs.
    const double y = qBound(header.top(), visibleTop, qMax(header.top(), s.bottom() - header.height()));
    return QRectF(0, y, m_width, header.height());
}

QList<int> TableLayout::sectionsInRect(const QRectF& rect) const {
    QList<int> list;
    for (int s = 0; s < m_sections.size(); ++s) {
        const QRectF r = rectForSection(s);
        // The comparisons are strict: a section whose bottom equals the rect's top is not counted.
        if (r.bottom() > rect.top() && r.top() < rect.bottom())
            list.append(s);
    }
    return list;
}

QList<IndexPath> TableLayout::indexPathsForRowsInRect(const QRectF& rect) const {
    QList<IndexPath> list;
    for (int s : sectionsInRect(rect)) {
        const QList<double>& tops = m_rowTop.at(s);
        const QList<double>& heights = m_sections.at(s).rowHeights;
        // The first row whose bottom is below the rect's top.
        auto first = std::upper_bound(tops.begin(), tops.end(), rect.top());
        // upper_bound gives the first row starting below the rect's top, and stepping back one
        // takes the row that may straddle it. Example: with tops 0, 44, 88 and rect top 50, r
        // starts at 1.
        int r = qMax(0, int(first - tops.begin()) - 1);
        for (; r < tops.size() && tops.at(r) < rect.bottom(); ++r) {
            // Rows of zero or negative height are never returned, even when their top lies inside
            // the rect.
            if (tops.at(r) + qMax(0.0, heights.at(r)) > rect.top() && heights.at(r) > 0)
                list.append(IndexPath{s, r});
        }
    }
    return list;
}

std::optional<IndexPath> TableLayout::indexPathForRowAtPoint(const QPointF& point) const {
    if (point.x() < 0 || point.x() >= m_width)
        return std::nullopt;
    // A sliver of a rect at the point's y finds the candidate rows, and contains then decides by
    // the row's own edges.
    const QList<IndexPath> hits = indexPathsForRowsInRect(QRectF(0, point.y(), m_width, 0.0001));
    for (const IndexPath& ip : hits) {
        if (rectForRow(ip).contains(point))
            return ip;
    }
    return std::nullopt;
}
