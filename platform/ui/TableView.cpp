/*
 * Builds a table on the reusing scroll view. A data source supplies counts, titles and cells, and
 * a delegate supplies optional heights, custom header and footer views, and selection callbacks.
 * TableLayout turns the measured heights into frames. Reloads measure sections into the layout,
 * discard the affected visible views and call applyLayout, which sets the content size.
 * elementsInRect, displayFrame and viewForElement then say what is shown and where. A left press
 * goes first to closing an open delete button, then to lifting a row by its handle, then to arming
 * a swipe on an editable row, and otherwise to the scroll view, whose taps select rows.
 */
#include "ui/TableView.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// Reuse identifier for the built-in title header and footer views, registered in the constructor.
const QString kTitleHeaderIdentifier = QStringLiteral("_tableTitleHeader");

// The header or footer a table shows for a section title.
class TitleHeaderView : public ReusableView {
  public:
    TitleHeaderView() : ReusableView(kTitleHeaderIdentifier) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(247, 247, 247));
        setPalette(pal);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("header.title"));
    }
    void setTitle(const QString& title) { m_label->setText(title); }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        ReusableView::resizeEvent(event);
        // The title is inset 15 points on each side and fills the full height.
        m_label->setGeometry(15, 0, qMax(0, width() - 30), height());
    }

  private:
    QLabel* m_label;
};

} // namespace

TableView::TableView(Style style, QWidget* parent) : ReusingScrollView(parent), m_style(style) {
    setObjectName(QStringLiteral("tableView"));
    // Registered here so viewForElement can dequeue a title view without the client registering
    // one.
    registerReusableView(kTitleHeaderIdentifier, []() { return new TitleHeaderView; });
    // Taps that land on no row, such as on a header or a footer, select nothing.
    connect(this, &ScrollView::tapped, this, [this](const QPointF& point) {
        if (const std::optional<IndexPath> ip = indexPathForRowAtPoint(point))
            tapRow(*ip);
    });
}

TableViewDataSource* TableView::dataSource() const {
    // The source is held as a QObject, and one that does not implement TableViewDataSource reads
    // as none.
    return dynamic_cast<TableViewDataSource*>(m_dataSource.data());
}

TableViewDelegate* TableView::delegate() const {
    return dynamic_cast<TableViewDelegate*>(delegateObject());
}

void TableView::registerCell(const QString& identifier, std::function<TableViewCell*()> factory) {
    // A null factory yields a null view instead of a call through an empty std::function.
    registerReusableView(identifier, [factory]() -> ReusableView* { return factory ? factory() : nullptr; });
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    return qobject_cast<TableViewCell*>(dequeueReusableView(identifier));
}

void TableView::setTableHeaderView(QWidget* view) {
    // Replacing the header schedules the old one for deletion; passing the same view again keeps
    // it.
    if (m_tableHeader && m_tableHeader != view)
        m_tableHeader->deleteLater();
    m_tableHeader = view;
    if (view) {
        // Reparenting into the content view makes it scroll with the rows. Its own current height
        // becomes the table header height in applyLayout.
        view->setParent(contentView());
        view->show();
    }
    applyLayout();
}

void TableView::setTableFooterView(QWidget* view) {
    if (m_tableFooter && m_tableFooter != view)
        m_tableFooter->deleteLater();
    m_tableFooter = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    applyLayout();
}

// Each height falls back in order. First comes the delegate's answer, when not negative, then the
// table's own setting, when not negative. For headers and footers the last step is the default
// title height if the source gives a title, else 0. Example: with no delegate, m_headerHeight -1
// and a header title, the header is kDefaultTitleHeaderHeight; with an empty title it is 0.
TableLayout::Section TableView::measureSection(int section) {
    TableLayout::Section s;
    TableViewDataSource* source = dataSource();
    TableViewDelegate* d = delegate();
    if (!source)
        return s;
    // A negative row count counts as no rows.
    const int rows = qMax(0, source->numberOfRowsInSection(this, section));
    s.rowHeights.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const double h = d ? d->heightForRowAtIndexPath(this, IndexPath{section, r}) : -1;
        s.rowHeights.append(h >= 0 ? h : m_rowHeight);
    }
    double header = d ? d->heightForHeaderInSection(this, section) : -1;
    if (header < 0)
        header =
            m_headerHeight >= 0
                ? m_headerHeight
                : (source->titleForHeaderInSection(this, section).isEmpty() ? 0 : kDefaultTitleHeaderHeight);
    double footer = d ? d->heightForFooterInSection(this, section) : -1;
    if (footer < 0)
        footer =
            m_footerHeight >= 0
                ? m_footerHeight
                : (source->titleForFooterInSection(this, section).isEmpty() ? 0 : kDefaultTitleHeaderHeight);
    s.headerHeight = header;
    s.footerHeight = footer;
    return s;
}

void TableView::reloadData() {
    QList<TableLayout::Section> sections;
    if (TableViewDataSource* source = dataSource()) {
        // Every section is remeasured from scratch; a negative count or no data source gives an
        // empty table.
        const int count = qMax(0, source->numberOfSectionsInTableView(this));
        for (int s = 0; s < count; ++s)
            sections.append(measureSection(s));
    }
    m_layout.setSections(sections);
    // A selection whose index path no longer exists is dropped. One that still fits the new layout
    // stays, whatever row it now names.
    if (m_selected && !m_layout.isValid(*m_selected))
        m_selected.reset();
    // A full reload also closes the delete button, drops any lifted row and stops auto-scroll,
    // since their index paths may no longer match. It then discards every visible view.
    hideDeleteConfirmation();
    m_reorder.reset();
    stopAutoScroll();
    discardVisible();
    applyLayout();
}

void TableView::reloadSections(const QList<int>& sections) {
    TableViewDataSource* source = dataSource();
    // A changed section count cannot be handled by remeasuring some sections, so this falls back
    // to a full reload.
    if (!source || source->numberOfSectionsInTableView(this) != m_layout.numberOfSections()) {
        reloadData();
        return;
    }
    // setSection ignores an index out of range, so a listed section that does not exist changes
    // nothing.
    for (int s : sections)
        m_layout.setSection(s, measureSection(s));
    if (m_selected && !m_layout.isValid(*m_selected))
        m_selected.reset();
    // Only the headers, footers and cells of the reloaded sections lose their views; the rest keep
    // them.
    discardVisible([&sections](ElementKind, const IndexPath& ip) { return sections.contains(ip.section); });
    applyLayout();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths) {
    TableViewDelegate* d = delegate();
    for (const IndexPath& ip : indexPaths) {
        // Invalid index paths are skipped: this never adds or removes rows, it only changes
        // heights and views.
        if (!m_layout.isValid(ip))
            continue;
        const double h = d ? d->heightForRowAtIndexPath(this, ip) : -1;
        m_layout.setRowHeight(ip, h >= 0 ? h : m_rowHeight);
    }
    // Only cells are discarded here; headers and footers keep their views.
    discardVisible([&indexPaths](ElementKind kind, const IndexPath& ip) {
        return kind == Cell && indexPaths.contains(ip);
    });
    applyLayout();
}

void TableView::applyLayout() {
    // The table header and footer views keep the heights they already have. The layout takes those
    // heights and gives the views the full width.
    m_layout.setWidth(width());
    m_layout.setTableHeaderHeight(m_tableHeader ? m_tableHeader->height() : 0);
    m_layout.setTableFooterHeight(m_tableFooter ? m_tableFooter->height() : 0);
    if (m_tableHeader)
        m_tableHeader->setGeometry(m_layout.rectForTableHeader().toAlignedRect());
    if (m_tableFooter)
        m_tableFooter->setGeometry(m_layout.rectForTableFooter().toAlignedRect());
    setContentSize(QSizeF(width(), m_layout.contentHeight()));
}

void TableView::resizeEvent(QResizeEvent* event) {
    // Adding 1 to both sides lets qFuzzyCompare work near 0, where it would never equate 0 with a
    // tiny value. Only a width change relayouts, because the layout's frames use only the width.
    const bool widthChanged = !qFuzzyCompare(m_layout.width() + 1.0, double(width()) + 1.0);
    ReusingScrollView::resizeEvent(event);
    if (widthChanged)
        applyLayout();
}

QList<ReusingScrollView::Element> TableView::elementsInRect(const QRectF& rect) const {
    QList<Element> list;
    for (int s : m_layout.sectionsInRect(rect)) {
        // Headers are tested at their display frame, since a plain table's pinned header can sit
        // below its section top. The element still carries the layout frame.
        const QRectF header = displayFrame(Element{Header, IndexPath{s, 0}, m_layout.rectForHeader(s)});
        if (header.height() > 0 && header.intersects(rect))
            list.append(Element{Header, IndexPath{s, 0}, m_layout.rectForHeader(s)});
        const QRectF footer = m_layout.rectForFooter(s);
        if (footer.height() > 0 && footer.intersects(rect))
            list.append(Element{Footer, IndexPath{s, 0}, footer});
    }
    const std::optional<IndexPath> lifted = m_reorder.lifted();
    if (!lifted) {
        for (const IndexPath& ip : m_layout.indexPathsForRowsInRect(rect))
            list.append(Element{Cell, ip, m_layout.rectForRow(ip)});
        return list;
    }
    // While a row is lifted the others are drawn up to its height aside, and the lifted row goes with
    // the pointer wherever the list has scrolled: its cell stays, for it holds the drag.
    const double gap = m_layout.rectForRow(*lifted).height();
    bool liftedShown = false;
    // Widening the query by the lifted row's height catches rows just outside the rect whose shift
    // brings them into view. Each is kept only if its shifted frame meets the rect, and the lifted
    // row is always kept.
    for (const IndexPath& ip : m_layout.indexPathsForRowsInRect(rect.adjusted(0, -gap, 0, gap))) {
        const Element row{Cell, ip, m_layout.rectForRow(ip)};
        if (ip == *lifted || displayFrame(row).intersects(rect)) {
            list.append(row);
            liftedShown = liftedShown || ip == *lifted;
        }
    }
    // After auto-scroll the lifted row may lie far from the rect, so it is appended here when the
    // loop missed it.
    if (!liftedShown && m_layout.isValid(*lifted))
        list.append(Element{Cell, *lifted, m_layout.rectForRow(*lifted)});
    return list;
}

QRectF TableView::displayFrame(const Element& element) const {
    // Plain headers pin below the top inset. Example: offset 200 and top inset 64 give visibleTop
    // 264. A 20-high header laid out at 100 in a section ending at 500 is drawn at 264.
    if (element.kind == Header && m_style == Style::Plain)
        return m_layout.pinnedRectForHeader(element.indexPath.section,
                                            contentOffset().y() + contentInset().top());
    if (element.kind == Header)
        return m_layout.rectForHeader(element.indexPath.section);
    if (element.kind == Footer)
        return m_layout.rectForFooter(element.indexPath.section);
    // A swiped-open row slides left by the revealed width and ignores any reorder shift.
    if (m_swipeRow == element.indexPath && m_swipe.revealed() > 0)
        return m_layout.rectForRow(element.indexPath).translated(-m_swipe.revealed(), 0);
    // Outside a reorder shiftOf returns 0, so rows sit at their layout frames.
    return m_layout.rectForRow(element.indexPath).translated(0, m_reorder.shiftOf(element.indexPath));
}

QWidget* TableView::viewForElement(const Element& element) {
    TableViewDataSource* source = dataSource();
    TableViewDelegate* d = delegate();
    if (!source)
        return nullptr;
    const int section = element.indexPath.section;
    if (element.kind == Cell) {
        TableViewCell* cell = source->cellForRowAtIndexPath(this, element.indexPath);
        // A missing cell is logged and replaced by a blank cell, so the row still has a view.
        if (!cell) {
            KXLog("The table's data source returned no cell for row %ld in section %ld",
                  element.indexPath.row, section);
            cell = new TableViewCell;
        }
        return cell;
    }
    const bool header = element.kind == Header;
    // A delegate's custom view takes precedence over a title; with neither, the element gets no
    // view.
    if (QWidget* custom =
            d ? (header ? d->viewForHeaderInSection(this, section) : d->viewForFooterInSection(this, section))
              : nullptr)
        return custom;
    const QString title = header ? source->titleForHeaderInSection(this, section)
                                 : source->titleForFooterInSection(this, section);
    if (title.isEmpty())
        return nullptr;
    // The static_cast relies on this identifier being registered with the TitleHeaderView factory
    // in the constructor.
    auto* view = static_cast<TitleHeaderView*>(dequeueReusableView(kTitleHeaderIdentifier));
    view->setTitle(title);
    return view;
}

void TableView::willDisplay(const Element& element, QWidget* view) {
    if (element.kind != Cell)
        return;
    auto* cell = qobject_cast<TableViewCell*>(view);
    if (!cell)
        return;
    // A reused cell is set to the stored selection each time it appears, since it may carry state
    // from another row.
    cell->setSelected(m_selected == element.indexPath);
    if (TableViewDelegate* d = delegate())
        d->willDisplayCell(this, cell, element.indexPath);
}

void TableView::didEndDisplaying(const Element& element, QWidget* view) {
    if (element.kind != Cell)
        return;
    if (auto* cell = qobject_cast<TableViewCell*>(view); cell && delegate())
        delegate()->didEndDisplayingCell(this, cell, element.indexPath);
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& contentPoint) const {
    return m_layout.indexPathForRowAtPoint(contentPoint);
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    // Works from the layout, so it lists rows in the visible rect whether or not views exist for
    // them, unlike visibleCells.
    return m_layout.indexPathsForRowsInRect(visibleRect());
}

QList<TableViewCell*> TableView::visibleCells() const {
    QList<TableViewCell*> cells;
    for (const IndexPath& ip : visibleIndexPaths(Cell)) {
        if (auto* cell = qobject_cast<TableViewCell*>(visibleView(Cell, ip)))
            cells.append(cell);
    }
    return cells;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    return qobject_cast<TableViewCell*>(visibleView(Cell, indexPath));
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    // Linear search over visible cells; a cell that is not shown gives no index path.
    for (const IndexPath& ip : visibleIndexPaths(Cell)) {
        if (visibleView(Cell, ip) == cell)
            return ip;
    }
    return std::nullopt;
}

QWidget* TableView::headerViewForSection(int section) const {
    return visibleView(Header, IndexPath{section, 0});
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position) {
    if (!m_layout.isValid(indexPath))
        return;
    // Only the old cell's view is deselected; no delegate callback is made, unlike in tapRow.
    if (m_selected && *m_selected != indexPath) {
        if (TableViewCell* old = cellForRowAtIndexPath(*m_selected))
            old->setSelected(false, animated);
    }
    // The selection is stored even when the row has no visible cell; willDisplay applies it when
    // the cell appears.
    m_selected = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    // Deselecting any row other than the selected one does nothing.
    if (m_selected != indexPath)
        return;
    m_selected.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::tapRow(const IndexPath& indexPath) {
    if (!m_allowsSelection || !m_layout.isValid(indexPath))
        return;
    // A delegate callback may destroy the table, and the QPointer lets the method stop before
    // touching its members.
    QPointer<TableView> self(this);
    if (m_selected && *m_selected != indexPath) {
        const IndexPath old = *m_selected;
        deselectRowAtIndexPath(old, false);
        if (TableViewDelegate* d = delegate())
            d->didDeselectRowAtIndexPath(this, old);
        if (!self)
            return;
    }
    // Tapping the already selected row selects it again and calls didSelect once more, without
    // didDeselect.
    selectRowAtIndexPath(indexPath, false);
    if (TableViewDelegate* d = delegate())
        d->didSelectRowAtIndexPath(this, indexPath);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    const QRectF row = m_layout.rectForRow(indexPath);
    if (row.isNull())
        return;
    // Example for Middle: top inset 64, height 600 and bottom inset 0 leave 536 visible. A row
    // from 1000 to 1044 centres at 1022, so y = 1022 - 64 - 268 = 690.
    const double top = contentInset().top();
    const double visible = height() - top - contentInset().bottom();
    double y = contentOffset().y();
    switch (position) {
    case ScrollPosition::Top:
        y = row.top() - top;
        break;
    case ScrollPosition::Middle:
        y = row.center().y() - top - visible / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.bottom() - top - visible;
        break;
    case ScrollPosition::None: // the least movement that shows the row
        if (row.top() < y + top)
            y = row.top() - top;
        else if (row.bottom() > y + top + visible)
            y = row.bottom() - top - visible;
        break;
    }
    // The target is clamped to the scrollable range, so rows near either end stop short of the
    // requested position.
    ScrollPhysics bounds;
    bounds.setGeometry(QSizeF(size()), contentSize(), contentInset());
    setContentOffset(QPointF(contentOffset().x(), bounds.clamp(QPointF(contentOffset().x(), y)).y()),
                     animated);
}

// ---- swipe to delete ----

bool TableView::canEditRow(const IndexPath& indexPath) {
    TableViewDataSource* source = dataSource();
    // A row is editable only with a data source, a valid index path and the source's consent.
    return source && m_layout.isValid(indexPath) && source->canEditRowAtIndexPath(this, indexPath);
}

std::optional<IndexPath> TableView::deleteConfirmationIndexPath() const {
    // The swiped row counts only while the swipe is open, not while it is pending or mid-drag.
    return m_swipe.isOpen() ? m_swipeRow : std::nullopt;
}

QWidget* TableView::deleteConfirmationButton() const {
    return m_swipe.isOpen() ? m_deleteButton.data() : nullptr;
}

bool TableView::showDeleteConfirmation(const IndexPath& indexPath) {
    if (!canEditRow(indexPath))
        return false;
    hideDeleteConfirmation();
    m_swipeRow = indexPath;
    // Replays a full swipe. press arms the row, and placeSwipe sizes the button so move can pull
    // by exactly its width. release settles the swipe, and the second placeSwipe places the button
    // for it.
    m_swipe.press(QPointF(), true);
    placeSwipe(); // sizes the button
    m_swipe.move(QPointF(-m_swipe.buttonWidth(), 0));
    m_swipe.release();
    placeSwipe();
    return true;
}

void TableView::hideDeleteConfirmation() {
    // Relayout happens only when a row was swiped, to bring that row back into place.
    const bool wasShown = m_swipeRow.has_value();
    m_swipe.reset();
    m_swipeRow.reset();
    if (m_deleteButton)
        m_deleteButton->hide();
    if (wasShown)
        layoutContent();
}

void TableView::placeSwipe() {
    // Without a valid swiped row the button is hidden; a reload that removed the row ends up here.
    if (!m_swipeRow || !m_layout.isValid(*m_swipeRow)) {
        if (m_deleteButton)
            m_deleteButton->hide();
        return;
    }
    if (!m_deleteButton) {
        auto* button = new Button(Button::Type::Custom, contentView());
        button->setObjectName(QStringLiteral("deleteConfirmationButton"));
        button->setBackgroundColor(QColor(0xff, 0x3b, 0x30));
        button->setTitleColor(Qt::white);
        connect(button, &Button::clicked, this, &TableView::commitSwipeDelete);
        m_deleteButton = button;
    }
    auto* button = static_cast<Button*>(m_deleteButton.data());
    QString title;
    if (TableViewDelegate* d = delegate())
        title = d->titleForDeleteConfirmationButtonForRowAtIndexPath(this, *m_swipeRow);
    if (title.isEmpty())
        title = KXLocalizedString("Delete");
    button->setTitle(title);
    // The button is the title's width plus 15 points on each side, but no narrower than 74.
    m_swipe.setButtonWidth(qMax(74, button->fontMetrics().horizontalAdvance(title) + 30));
    const QRectF row = m_layout.rectForRow(*m_swipeRow);
    button->setGeometry(
        QRectF(row.right() - m_swipe.buttonWidth(), row.top(), m_swipe.buttonWidth(), row.height())
            .toAlignedRect());
    // The button stays hidden until part of it is revealed, so a pending swipe shows nothing.
    button->setVisible(m_swipe.revealed() > 0);
    button->lower(); // under the row, which moves aside to show it
    // Relayout lets the swiped row's display frame follow the new revealed width.
    layoutContent();
}

void TableView::commitSwipeDelete() {
    if (!m_swipeRow || !m_swipe.isOpen())
        return;
    // The row is copied before hideDeleteConfirmation clears m_swipeRow, and the source is told
    // only after the button has closed.
    const IndexPath row = *m_swipeRow;
    hideDeleteConfirmation();
    if (TableViewDataSource* source = dataSource())
        source->commitDeleteForRowAtIndexPath(this, row);
}

bool TableView::keepsDrag(const QPointF& delta) const {
    // The table keeps a drag for itself while a row is lifted or a closing press goes on. It also
    // keeps it during a swipe, or when the delta is one the swipe would take.
    return m_reorder.lifted() || m_swipeClosing || m_swipe.phase() == SwipeToDelete::Phase::Swiping ||
           m_swipe.swipesBy(delta);
}

void TableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_swipe.isOpen()) {
        // The press only closes the open button: no tap, no scroll.
        hideDeleteConfirmation();
        // Marks the moves and the release of this press as consumed.
        m_swipeClosing = true;
        event->accept();
        return;
    }
    // A new press clears any earlier closing state.
    m_swipeClosing = false;
    if (event->button() == Qt::LeftButton && liftRowByHandle(event->position())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The event position is in viewport coordinates; adding the offset turns it into content
        // coordinates for the layout.
        const auto row = indexPathForRowAtPoint(event->position() + contentOffset());
        // Only an editable row arms a swipe; other presses tell the swipe it cannot start, leaving
        // the drag to scrolling.
        m_swipeRow = row && canEditRow(*row) ? row : std::nullopt;
        m_swipe.press(event->position(), m_swipeRow.has_value());
    }
    ReusingScrollView::mousePressEvent(event);
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
    if (m_reorder.lifted()) {
        // Viewport y of the pointer, kept for following the lifted row and for auto-scroll.
        m_reorderPointerY = event->position().y();
        followLiftedRow();
        updateAutoScroll();
        event->accept();
        return;
    }
    if (m_swipeClosing) {
        event->accept();
        return;
    }
    const SwipeToDelete::Phase before = m_swipe.phase();
    // Only a pending or ongoing swipe may take the move; otherwise it goes to the scroll view.
    if (before == SwipeToDelete::Phase::Pending || before == SwipeToDelete::Phase::Swiping) {
        if (m_swipe.move(event->position()) == SwipeToDelete::Phase::Swiping) {
            // Only the move that turns a pending press into a swipe cancels the scroll view's
            // tracking.
            if (before == SwipeToDelete::Phase::Pending)
                cancelTracking(); // the row takes the drag, the list does not scroll
            placeSwipe();
            event->accept();
            return;
        }
    }
    ReusingScrollView::mouseMoveEvent(event);
}

void TableView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_reorder.lifted()) {
        m_reorderPointerY = event->position().y();
        // The release point is converted to content coordinates, so the drop target matches where
        // the pointer let go.
        m_reorder.move(m_reorderPointerY + contentOffset().y());
        dropLiftedRow();
        event->accept();
        return;
    }
    if (m_swipeClosing) {
        m_swipeClosing = false;
        // The press that closed the button ends here, without a tap or scroll reaching the base
        // class.
        m_swipe.reset();
        event->accept();
        return;
    }
    if (m_swipe.phase() == SwipeToDelete::Phase::Swiping) {
        // release decides whether the swipe settles open; if not, the button hides and the row
        // slides back.
        if (m_swipe.release())
            placeSwipe();
        else
            hideDeleteConfirmation();
        event->accept();
        return;
    }
    // A press that never became a swipe still releases the swipe state. The row is forgotten
    // unless the swipe stays open, and the base class then handles the tap or scroll.
    m_swipe.release();
    if (!m_swipe.isOpen())
        m_swipeRow.reset();
    ReusingScrollView::mouseReleaseEvent(event);
}
