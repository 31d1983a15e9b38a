// TableView's drag to reorder: a press on a movable row's handle lifts it, the row follows the pointer
// (the list scrolling under it while it is held near an edge), and the drop reports the move.
#include "ui/TableView.h"

#include "core/AnimationClock.h"
#include "ui/TableViewCell.h"

bool TableView::liftRowByHandle(const QPointF& point) {
    const std::optional<IndexPath> row = indexPathForRowAtPoint(point + contentOffset());
    TableViewDataSource* source = dataSource();
    TableViewCell* cell = row ? cellForRowAtIndexPath(*row) : nullptr;
    QWidget* handle = cell ? cell->reorderHandle() : nullptr;
    if (!source || !handle || !handle->isVisible() || !cell->isAncestorOf(handle) ||
        !handle->rect().contains(handle->mapFrom(this, point.toPoint())) ||
        !source->canMoveRowAtIndexPath(this, *row))
        return false;
    QList<QRectF> rows;
    for (int r = 0; r < m_layout.numberOfRows(row->section); ++r)
        rows.append(m_layout.rectForRow(IndexPath{row->section, r}));
    m_reorder.lift(*row, rows, point.y() + contentOffset().y());
    cell->raise();
    return true;
}

void TableView::dropLiftedRow() {
    stopAutoScroll();
    const IndexPath from = *m_reorder.lifted();
    const IndexPath to = m_reorder.target();
    m_reorder.reset();
    QPointer<TableView> self(this);
    if (to != from)
        if (TableViewDataSource* source = dataSource())
            source->moveRowAtIndexPath(this, from, to);
    if (self)
        reloadData();
}

void TableView::followLiftedRow() {
    if (!m_reorder.lifted())
        return;
    m_reorder.move(m_reorderPointerY + contentOffset().y());
    layoutContent();
    if (TableViewCell* cell = cellForRowAtIndexPath(*m_reorder.lifted()))
        cell->raise(); // over the rows it passes
}

void TableView::updateAutoScroll() {
    if (TableReorder::autoScrollSpeed(m_reorderPointerY, height()) == 0) {
        stopAutoScroll();
        return;
    }
    if (m_autoScroll)
        return;
    // While the row is held near an edge the list moves under it, on the clock.
    m_autoScrolled = 0;
    m_autoScroll = AnimationClock::instance()->start(
        this,
        [this](qint64 elapsed) {
            const double speed = TableReorder::autoScrollSpeed(m_reorderPointerY, height());
            if (elapsed == AnimationClock::kFinish || !m_reorder.lifted() || speed == 0)
                return false;
            const qint64 ms = elapsed - m_autoScrolled;
            m_autoScrolled = elapsed;
            const QPointF offset = clampedOffset(contentOffset() + QPointF(0, speed * double(ms) / 1000.0));
            if (offset != contentOffset()) {
                setContentOffset(offset);
                followLiftedRow();
            }
            return true;
        },
        [this](bool) { m_autoScroll = 0; });
}

void TableView::stopAutoScroll() {
    if (!m_autoScroll)
        return;
    const int id = m_autoScroll;
    m_autoScroll = 0;
    AnimationClock::instance()->cancel(id);
}
