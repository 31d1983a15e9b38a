/*
 * Tracks a drag-to-reorder. lift records the section's row frames and the press y, and move keeps
 * only the offset from that press. target and shiftOf recompute the drop row and each row's
 * displacement from that offset on each call. reset drops the lifted row.
 */
#include "ui/TableReorder.h"

#include <QtGlobal>

double TableReorder::autoScrollSpeed(double pointerY, double height) {
    // Example: a 90-high list gets a 30-point zone, so a pointer at y 15 gives -600 × 15/30 =
    // -300. A zero height gives 0.
    const double zone = qMin(kEdgeZone, height / 3);
    if (zone <= 0)
        return 0;
    if (pointerY < zone)
        return -kMaxAutoScrollSpeed * qMin(1.0, (zone - pointerY) / zone);
    if (pointerY > height - zone)
        return kMaxAutoScrollSpeed * qMin(1.0, (pointerY - (height - zone)) / zone);
    return 0;
}

void TableReorder::lift(const IndexPath& row, const QList<QRectF>& rows, double pressY) {
    // An out-of-range row leaves nothing lifted rather than storing it.
    if (row.row < 0 || row.row >= rows.size()) {
        reset();
        return;
    }
    m_lifted = row;
    m_rows = rows;
    m_pressY = pressY;
    m_dy = 0;
}

void TableReorder::move(double y) {
    if (m_lifted)
        m_dy = y - m_pressY;
}

void TableReorder::reset() {
    m_lifted.reset();
    m_rows.clear();
    m_dy = 0;
}

IndexPath TableReorder::target() const {
    if (!m_lifted)
        return {};
    const int from = m_lifted->row;
    const double centre = m_rows.at(from).center().y() + m_dy;
    int to = from;
    // A row is passed once the lifted row's middle crosses its middle.
    if (m_dy > 0) {
        while (to + 1 < m_rows.size() && centre > m_rows.at(to + 1).center().y())
            ++to;
    } else {
        while (to > 0 && centre < m_rows.at(to - 1).center().y())
            --to;
    }
    return IndexPath{m_lifted->section, to};
}

double TableReorder::shiftOf(const IndexPath& row) const {
    if (!m_lifted || row.section != m_lifted->section)
        return 0;
    const int from = m_lifted->row;
    if (row.row == from)
        return m_dy;
    const int to = target().row;
    const double gap = m_rows.at(from).height();
    // Rows between the source and the target move up by the lifted row's height when it goes down,
    // and down when it goes up.
    if (to > from && row.row > from && row.row <= to)
        return -gap;
    if (to < from && row.row >= to && row.row < from)
        return gap;
    return 0;
}
