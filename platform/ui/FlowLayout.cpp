/*
 * Computes every frame of a sectioned grid in one pass in prepare. A horizontal layout is treated
 * as a vertical one with x and y, widths and heights swapped, and the results are swapped back.
 * Frames are stored per section in m_items, m_headers and m_footers, and the queries only read
 * those lists. setSections recomputes at once; after setDirection or setViewportSize, prepare must
 * be called again.
 */
#include "ui/FlowLayout.h"

namespace {

// Horizontal layouts are computed as vertical ones with the axes swapped.
QSizeF swap(const QSizeF& s) {
    return QSizeF(s.height(), s.width());
}
QRectF swap(const QRectF& r) {
    // Transposes (x, y, w, h) into (y, x, h, w); swapping twice restores the rect.
    return QRectF(r.y(), r.x(), r.height(), r.width());
}
QMarginsF swap(const QMarginsF& m) {
    // Transposed margins: top and left trade places, as do bottom and right.
    return QMarginsF(m.top(), m.left(), m.bottom(), m.right());
}

} // namespace

void FlowLayout::setSections(const QList<Section>& sections) {
    m_sections = sections;
    prepare();
}

int FlowLayout::numberOfItems(int section) const {
    return section >= 0 && section < m_sections.size() ? int(m_sections.at(section).itemSizes.size()) : 0;
}

void FlowLayout::prepare() {
    const bool horizontal = m_direction == Direction::Horizontal;
    // across is the extent lines fill; y then runs along the scroll direction, adding up the
    // headers, insets, lines and footers of every section in turn.
    const double across = horizontal ? m_viewport.height() : m_viewport.width();
    m_items.clear();
    m_headers.clear();
    m_footers.clear();
    double y = 0;
    for (const Section& raw : std::as_const(m_sections)) {
        const QMarginsF inset = horizontal ? swap(raw.inset) : raw.inset;
        const double headerExtent = horizontal ? raw.headerSize.width() : raw.headerSize.height();
        const double footerExtent = horizontal ? raw.footerSize.width() : raw.footerSize.height();
        // Headers and footers span the whole across extent, insets included; a negative extent
        // counts as 0.
        m_headers.append(QRectF(0, y, across, qMax(0.0, headerExtent)));
        y += qMax(0.0, headerExtent) + inset.top();
        const double left = inset.left();
        const double available = qMax(0.0, across - inset.left() - inset.right());

        // Break the items into lines.
        QList<QList<int>> lines;
        QList<int> line;
        double used = 0;
        // Greedy breaking: an item joins the current line if the line's width plus spacing plus
        // its own width fits. E.g. available 100, spacing 10, widths 40, 40, 40 give lines [40,
        // 40] and [40]. The first item of a line is always taken, so an item wider than available
        // gets a line of its own.
        for (int i = 0; i < raw.itemSizes.size(); ++i) {
            const QSizeF size = horizontal ? swap(raw.itemSizes.at(i)) : raw.itemSizes.at(i);
            const double need = line.isEmpty() ? size.width() : used + raw.interitemSpacing + size.width();
            // The 1e-6 keeps a line that fits exactly, up to rounding, as one line.
            if (!line.isEmpty() && need > available + 1e-6) {
                lines.append(line);
                line.clear();
                used = size.width();
            } else {
                used = need;
            }
            line.append(i);
        }
        if (!line.isEmpty())
            lines.append(line);

        QList<QRectF> frames(raw.itemSizes.size());
        for (int l = 0; l < lines.size(); ++l) {
            const QList<int>& items = lines.at(l);
            double width = 0;
            double height = 0;
            for (int i : items) {
                const QSizeF size = horizontal ? swap(raw.itemSizes.at(i)) : raw.itemSizes.at(i);
                width += size.width();
                height = qMax(height, size.height());
            }
            const bool last = l == lines.size() - 1;
            double spacing = raw.interitemSpacing;
            // Justifying spreads the leftover space between the items, never below the section's
            // spacing: the line [40, 40] in 100 gets spacing 20, so its second item ends at 100.
            // The last line and single-item lines keep the plain spacing, starting from the left
            // inset.
            if (!last && items.size() > 1)
                spacing = qMax(spacing, (available - width) / double(items.size() - 1));
            double x = left;
            for (int i : items) {
                const QSizeF size = horizontal ? swap(raw.itemSizes.at(i)) : raw.itemSizes.at(i);
                // Items shorter than their line are centred in it: a 30-high item in a 50-high
                // line sits 10 down.
                frames[i] = QRectF(x, y + (height - size.height()) / 2.0, size.width(), size.height());
                x += size.width() + spacing;
            }
            // lineSpacing goes only between lines, not after the last one.
            y += height + (last ? 0.0 : raw.lineSpacing);
        }
        y += inset.bottom();
        m_footers.append(QRectF(0, y, across, qMax(0.0, footerExtent)));
        y += qMax(0.0, footerExtent);
        // Item frames are swapped back per section before being stored; headers and footers are
        // swapped all at once after the loop.
        if (horizontal) {
            for (QRectF& f : frames)
                f = swap(f);
        }
        m_items.append(frames);
    }
    if (horizontal) {
        for (QRectF& h : m_headers)
            h = swap(h);
        for (QRectF& f : m_footers)
            f = swap(f);
        // For horizontal scrolling the accumulated y becomes the content width.
        m_contentSize = QSizeF(y, across);
    } else {
        m_contentSize = QSizeF(across, y);
    }
}

QRectF FlowLayout::frameForItem(const IndexPath& ip) const {
    // An index path outside the sections or their items gives an empty rect.
    if (ip.section < 0 || ip.section >= m_items.size() || ip.row < 0 ||
        ip.row >= m_items.at(ip.section).size())
        return {};
    return m_items.at(ip.section).at(ip.row);
}

QRectF FlowLayout::frameForHeader(int section) const {
    // value() gives an empty rect for a section out of range.
    return m_headers.value(section);
}
QRectF FlowLayout::frameForFooter(int section) const {
    return m_footers.value(section);
}

QList<FlowLayout::Attributes> FlowLayout::attributesInRect(const QRectF& rect) const {
    QList<Attributes> list;
    for (int s = 0; s < m_items.size(); ++s) {
        const QRectF header = m_headers.at(s);
        // Empty frames (a header or footer of extent 0, a zero-size item) are never reported; each
        // section lists its header, then its cells, then its footer.
        if (!header.isEmpty() && header.intersects(rect))
            list.append({Kind::Header, IndexPath{s, 0}, header});
        const QList<QRectF>& items = m_items.at(s);
        for (int i = 0; i < items.size(); ++i) {
            if (!items.at(i).isEmpty() && items.at(i).intersects(rect))
                list.append({Kind::Cell, IndexPath{s, i}, items.at(i)});
        }
        const QRectF footer = m_footers.at(s);
        if (!footer.isEmpty() && footer.intersects(rect))
            list.append({Kind::Footer, IndexPath{s, 0}, footer});
    }
    return list;
}

std::optional<IndexPath> FlowLayout::indexPathForItemAtPoint(const QPointF& point) const {
    // A tiny rect is used because an empty rect intersects nothing. Headers and footers are
    // skipped, and the first cell containing the point wins.
    for (const Attributes& a : attributesInRect(QRectF(point, QSizeF(0.001, 0.001)))) {
        if (a.kind == Kind::Cell && a.frame.contains(point))
            return a.indexPath;
    }
    return std::nullopt;
}
