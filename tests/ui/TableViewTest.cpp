/*
 * Tests TableView end to end, and its helpers TableLayout, TableReorder and SwipeToDelete in
 * isolation. The fixture places a 375×440 plain table in the window with a Source that serves as
 * both data source and delegate. Source supplies three sections of 30 rows under 28-point titled
 * headers, with 44-point rows unless `heights` overrides one, and logs selection, scroll-phase and
 * delete events. A second fixture uses Rows and HandleCell for drag reordering, feeding raw mouse
 * events to a handle widget. AnimationClock runs manually, so animated scrolls settle only on
 * finishAll or advance.
 */
#include "ui/TableView.h"
#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"
#include "ui/UiDriver.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// Counts constructions across all instances in `created` and reuses per cell, so tests can tell
// new cells from recycled ones.
class CountingCell : public TableViewCell {
  public:
    static int created;
    int reuses = 0;
    CountingCell() : TableViewCell(Style::Default) { ++created; }
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
};
int CountingCell::created = 0;

// Three sections of 30 rows; section titles; row heights fixed unless `tall` names rows.
class Source : public QObject, public TableViewDataSource, public TableViewDelegate {
  public:
    // Row counts per section; tests shrink or empty it and reload to change the table's shape.
    QList<int> rows{30, 30, 30};
    // Per-row height overrides keyed by index path.
    QHash<IndexPath, double> heights;
    QStringList events;
    // Every index path the table asked a cell for, in order; tests clear it to see which rows a
    // reload requests.
    QList<IndexPath> asked;
    bool allowTop = true;

    int numberOfSectionsInTableView(TableView*) override { return int(rows.size()); }
    int numberOfRowsInSection(TableView*, int section) override { return rows.at(section); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override {
        asked.append(ip);
        // Dequeues by the "row" identifier registered in SetUp, whose factory builds a
        // CountingCell when none is waiting; the text names the index path so the shown order can
        // be read back.
        auto* cell = table->dequeueReusableCellWithIdentifier("row");
        cell->textLabel()->setText(QStringLiteral("%1-%2").arg(ip.section).arg(ip.row));
        return cell;
    }
    QString titleForHeaderInSection(TableView*, int section) override {
        return QStringLiteral("Section %1").arg(section);
    }
    // -1 for rows without an override; with an empty map every row comes out 44 points high, as
    // the content-height test shows.
    double heightForRowAtIndexPath(TableView*, const IndexPath& ip) override { return heights.value(ip, -1); }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& ip) override {
        events << QStringLiteral("select %1-%2").arg(ip.section).arg(ip.row);
    }
    void didDeselectRowAtIndexPath(TableView*, const IndexPath& ip) override {
        events << QStringLiteral("deselect %1-%2").arg(ip.section).arg(ip.row);
    }
    // Scroll phases.
    void scrollViewWillBeginDragging(ScrollView*) override { events << "willBeginDragging"; }
    void scrollViewWillEndDragging(ScrollView*, const QPointF& velocity, QPointF*) override {
        events << (velocity.isNull() ? "willEndDragging(still)" : "willEndDragging(moving)");
    }
    void scrollViewDidEndDragging(ScrollView*, bool decelerate) override {
        events << (decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView*) override { events << "willBeginDecelerating"; }
    void scrollViewDidEndDecelerating(ScrollView*) override { events << "didEndDecelerating"; }
    void scrollViewDidScroll(ScrollView*) override {
        // Consecutive didScroll calls collapse into one entry, so a drag logs a single didScroll
        // between phase events however many offsets it passes.
        if (events.isEmpty() || events.last() != "didScroll")
            events << "didScroll";
    }
    bool scrollViewShouldScrollToTop(ScrollView*) override { return allowTop; }
    void scrollViewDidScrollToTop(ScrollView*) override { events << "didScrollToTop"; }
    // Swipe to delete: rows of section 0 may be deleted, except row 0; a commit removes the row.
    bool canEditRowAtIndexPath(TableView*, const IndexPath& ip) override {
        // Only section 0 is editable, and its first row is excluded, so a swipe on row 0 or on any
        // row of sections 1 and 2 never opens a button.
        return ip.section == 0 && ip.row > 0;
    }
    void commitDeleteForRowAtIndexPath(TableView* table, const IndexPath& ip) override {
        events << QStringLiteral("delete %1-%2").arg(ip.section).arg(ip.row);
        // The count drops before reloadData so the reload sees one row fewer in that section.
        rows[ip.section] -= 1;
        table->reloadData();
    }
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*, const IndexPath& ip) override {
        // An empty title elsewhere; the table then shows "Delete", as the swipe test expects.
        return ip.row == 2 ? QStringLiteral("Unpublish") : QString();
    }
};

class TableViewTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The counter is static and survives between tests, so it is reset for each one.
        CountingCell::created = 0;
        table = new TableView(TableView::Style::Plain, window.get());
        table->setGeometry(0, 0, 375, 440);
        table->registerCell("row", []() { return new CountingCell; });
        table->setDataSource(&source);
        table->setDelegate(&source);
        // Layout is built before the window is shown; the first test reads cells straight after
        // SetUp.
        table->reloadData();
        window->makeKeyAndVisible();
    }
    // Texts of visibleCells in the order the table returns them, which the tests expect to be top
    // to bottom.
    QStringList visibleTexts() const {
        QStringList texts;
        for (TableViewCell* c : table->visibleCells())
            texts << c->textLabel()->text();
        return texts;
    }
    Source source;
    TableView* table = nullptr;
};

} // namespace

TEST_F(TableViewTest, SectionsRowsAndContentHeight) {
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 30);
    // 3 × (28 title header + 30 × 44 rows).
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 3 * (28 + 30 * 44));
    // Section 1's header starts at 28 + 1320 = 1348, and its first row 28 points lower, at 1376.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), QRectF(0, 28 + 30 * 44 + 28, 375, 44));
    // 440 points show the header and rows 0…9 (the tenth cut off at 28 + 440).
    const QList<IndexPath> visible = table->indexPathsForVisibleRows();
    // Rows sit at 28 + 44k; row 9 spans 424 to 468, so it is partly inside 440, while row 10
    // starts at 468 and is not.
    ASSERT_EQ(visible.size(), 10);
    EXPECT_EQ(visible.first(), (IndexPath{0, 0}));
    EXPECT_EQ(visible.last(), (IndexPath{0, 9}));
    EXPECT_EQ(visibleTexts().first(), "0-0");
    // At offset 0 a cell's geometry equals its row rect: 28 + 132 = 160 for row 3.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->geometry(), QRect(0, 28 + 3 * 44, 375, 44));
    EXPECT_NE(table->headerViewForSection(0), nullptr);
}

TEST_F(TableViewTest, ScrollingReusesCellsAndShowsTheRowsThere) {
    const int createdAtStart = CountingCell::created;
    table->setContentOffset(QPointF(0, 2000));
    // Row tops in section 1 start at 28 + 1320 + 28 = 1376: 2000 falls in row (2000-1376)/44 = 14.
    const QList<IndexPath> visible = table->indexPathsForVisibleRows();
    EXPECT_EQ(visible.first(), (IndexPath{1, 14}));
    EXPECT_EQ(visibleTexts().first(), "1-14");
    EXPECT_EQ(table->visibleCells().size(), visible.size());
    // The rect 2000–2440 holds rows 14 to 24 of section 1 (row 24 starts at 1376 + 1056 = 2432),
    // eleven rows against ten before, so at most one cell beyond those already made.
    EXPECT_LE(CountingCell::created, createdAtStart + 1); // the scrolled-out cells came back
    int reused = 0;
    for (TableViewCell* c : table->visibleCells())
        reused += static_cast<CountingCell*>(c)->reuses;
    // Some shown cell went through prepareForReuse, so dequeue handed back cells that scrolled
    // out.
    EXPECT_GT(reused, 0);
    // The floating header of section 1 sits at the top of the visible rect.
    ASSERT_NE(table->headerViewForSection(1), nullptr);
    // Header geometry is in content coordinates: while it floats, its top equals the offset.
    EXPECT_EQ(table->headerViewForSection(1)->geometry().top(), 2000);
    EXPECT_EQ(table->indexPathForCell(table->visibleCells().first()), (IndexPath{1, 14}));
}

TEST_F(TableViewTest, ComputedHeightsAndReloads) {
    source.heights.insert({0, 1}, 100);
    table->reloadData();
    // Row 1 now takes 100 points, so row 2 starts at 28 + 44 + 100 = 172.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).top(), 28 + 44 + 100);

    source.heights.insert({0, 0}, 10);
    source.asked.clear();
    table->reloadRowsAtIndexPaths({{0, 0}});
    EXPECT_EQ(source.asked, QList<IndexPath>({{0, 0}})); // only that row was asked again
    // With row 0 at 10 points: 28 + 10 + 100 = 138.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).top(), 28 + 10 + 100);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->y(), 28 + 10 + 100); // shown cells moved with it

    // With the end of section 0 and the start of section 1 on screen, reloading section 1 asks
    // for its shown rows only.
    table->setContentOffset(QPointF(0, 1200));
    source.asked.clear();
    // Section 0 now ends at 28 + 10 + 100 + 28 × 44 = 1370, so the visible 1200–1640 holds its
    // last rows plus section 1's header and rows 0 to 5.
    table->reloadSections({1});
    ASSERT_FALSE(source.asked.isEmpty());
    for (const IndexPath& ip : source.asked)
        EXPECT_EQ(ip.section, 1);
    // After a partial reload the shown cells still match the visible rows one for one.
    EXPECT_EQ(table->visibleCells().size(), table->indexPathsForVisibleRows().size());

    source.rows[0] = 2;
    table->setContentOffset(QPointF(0, 0));
    // Only section 0 changes: its two rows keep the 10- and 100-point overrides, so section 1's
    // header and first row follow at 138 and 166, and the third shown cell is 1-0.
    table->reloadSections({0});
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(visibleTexts().mid(0, 3), QStringList({"0-0", "0-1", "1-0"}));

    source.rows = {};
    // No sections at all: the table shows no cells and has zero content height.
    table->reloadData();
    EXPECT_TRUE(table->visibleCells().isEmpty());
    EXPECT_EQ(table->contentSize().height(), 0);
}

TEST_F(TableViewTest, TapSelectsAndTellsTheDelegate) {
    // y 82 lies in row 1 (72–116), and the next tap's 170 lies in row 3 (160–204).
    UiDriver::tapAt(table, QPoint(100, 28 + 44 + 10));     // row 0-1
    UiDriver::tapAt(table, QPoint(100, 28 + 3 * 44 + 10)); // row 0-3
    // filter matches substrings, so "deselect" entries are kept too: selecting 0-3 deselects 0-1
    // first, between the two selects.
    EXPECT_EQ(source.events.filter("select"), QStringList({"select 0-1", "deselect 0-1", "select 0-3"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    // A tap on a header selects nothing.
    UiDriver::tapAt(table, QPoint(100, 10));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    table->deselectRowAtIndexPath({0, 3}, false);
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
}

TEST_F(TableViewTest, ScrollToRowPositions) {
    table->scrollToRowAtIndexPath({1, 5}, TableView::ScrollPosition::Top, false);
    // Top: the row's top, 1376 + 5 × 44 = 1596, becomes the offset.
    EXPECT_EQ(table->contentOffset().y(), table->rectForRowAtIndexPath({1, 5}).top());
    table->scrollToRowAtIndexPath({1, 5}, TableView::ScrollPosition::Bottom, false);
    // Bottom: the row's bottom, 1640, minus the 440-point height gives an offset of 1200.
    EXPECT_EQ(table->contentOffset().y(), table->rectForRowAtIndexPath({1, 5}).bottom() - 440);
    // Already visible: no movement.
    const QPointF before = table->contentOffset();
    // Row 1-3 spans 1508–1552, inside the visible 1200–1640, so None leaves the offset alone.
    table->scrollToRowAtIndexPath({1, 3}, TableView::ScrollPosition::None, false);
    EXPECT_EQ(table->contentOffset(), before);
    // Near the end: clamped to the last possible offset.
    table->scrollToRowAtIndexPath({2, 29}, TableView::ScrollPosition::Top, true);
    AnimationClock::finishAll();
    EXPECT_EQ(table->contentOffset().y(), table->contentSize().height() - 440);
}

TEST_F(TableViewTest, ScrollPhasesOfADragThatDecelerates) {
    source.events.clear();
    // A 300-point upward drag; the last argument is 0 here and 300 in the next test, where the
    // pointer rests before lifting, so here the release carries velocity.
    UiDriver::drag(table, QPoint(200, 400), QPoint(200, 100), 100, 5, 0);
    AnimationClock::finishAll();
    // Drag start, scrolling, end of drag with velocity, then deceleration with more scrolling
    // until it ends.
    EXPECT_EQ(source.events, QStringList({"willBeginDragging", "didScroll", "willEndDragging(moving)",
                                          "didEndDragging(decelerate)", "willBeginDecelerating", "didScroll",
                                          "didEndDecelerating"}));
    EXPECT_GT(table->contentOffset().y(), 300); // it went on past the finger
    EXPECT_FALSE(table->isDecelerating());
}

TEST_F(TableViewTest, ScrollPhasesOfADragThatStops) {
    source.events.clear();
    // The pointer rests before it is lifted: no velocity, no deceleration.
    UiDriver::drag(table, QPoint(200, 400), QPoint(200, 100), 100, 5, 300);
    AnimationClock::finishAll();
    EXPECT_EQ(source.events,
              QStringList({"willBeginDragging", "didScroll", "willEndDragging(still)", "didEndDragging"}));
    // With no deceleration the offset equals the 300 points the pointer travelled.
    EXPECT_EQ(table->contentOffset().y(), 300); // follows the pointer
}

TEST_F(TableViewTest, PullingPastTheTopBouncesBack) {
    source.events.clear();
    // Dragging down 200 points at offset 0 pulls past the top; even with a resting pointer the
    // release decelerates, since the offset must return to 0.
    UiDriver::drag(table, QPoint(200, 100), QPoint(200, 300), 100, 5, 300);
    EXPECT_LT(table->contentOffset().y(), 0); // rubber band: half the distance
    EXPECT_GT(table->contentOffset().y(), -200);
    EXPECT_TRUE(source.events.contains("didEndDragging(decelerate)"));
    AnimationClock::finishAll();
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_EQ(source.events.last(), "didEndDecelerating");
}

TEST_F(TableViewTest, ScrollToTopAsksTheDelegate) {
    table->setContentOffset(QPointF(0, 900));
    source.events.clear();
    source.allowTop = false;
    // The delegate's veto makes scrollToTop return false.
    EXPECT_FALSE(table->scrollToTop());
    source.allowTop = true;
    EXPECT_TRUE(table->scrollToTop());
    AnimationClock::finishAll();
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_EQ(source.events.last(), "didScrollToTop");
    table->setScrollsToTop(false);
    // With scrollsToTop off the call fails even though the delegate would allow it.
    EXPECT_FALSE(table->scrollToTop());
}

TEST_F(TableViewTest, SwipingARowLeftOpensItsDeleteButtonAndATapOnItDeletesTheRow) {
    const int y = 28 + 44 + 20; // row 0-1
    source.events.clear();
    // A 150-point leftward drag on editable row 0-1, with only 4 points of vertical drift.
    UiDriver::drag(table, QPoint(300, y), QPoint(150, y + 4), 100, 5, 0);
    ASSERT_EQ(table->deleteConfirmationIndexPath(), (IndexPath{0, 1}));
    // The row moved aside; the list did not scroll and nothing was selected.
    EXPECT_LT(table->cellForRowAtIndexPath({0, 1})->x(), 0);
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_TRUE(source.events.filter("select").isEmpty());
    // The table never began a scroll drag: willBeginDragging was not reported.
    EXPECT_FALSE(source.events.contains("willBeginDragging"));
    auto* button = qobject_cast<Button*>(table->deleteConfirmationButton());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "Delete");
    EXPECT_TRUE(UiDriver::tap(table, "deleteConfirmationButton"));
    EXPECT_EQ(source.events.filter("delete"), QStringList({"delete 0-1"}));
    // The commit ran through Source, which shrank section 0 and reloaded; the swipe state is
    // cleared, and the row now at 0-1 sits back at x 0.
    EXPECT_EQ(table->numberOfRowsInSection(0), 29);
    EXPECT_FALSE(table->deleteConfirmationIndexPath().has_value());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->x(), 0);
}

TEST_F(TableViewTest, ASwipeOnlyOpensOnEditableRowsAndAnyPressClosesTheButton) {
    // Row 0 may not be edited: the same drag does nothing to it.
    UiDriver::drag(table, QPoint(300, 28 + 20), QPoint(150, 28 + 20), 100, 5, 0);
    EXPECT_FALSE(table->deleteConfirmationIndexPath().has_value());
    // A short swipe springs back.
    UiDriver::drag(table, QPoint(300, 28 + 44 + 20), QPoint(290, 28 + 44 + 20), 100, 5, 0);
    EXPECT_FALSE(table->deleteConfirmationIndexPath().has_value());
    // The delegate's title; a tap elsewhere closes the button without selecting or deleting.
    UiDriver::drag(table, QPoint(300, 28 + 88 + 20), QPoint(100, 28 + 88 + 20), 100, 5, 0);
    ASSERT_EQ(table->deleteConfirmationIndexPath(), (IndexPath{0, 2}));
    EXPECT_EQ(qobject_cast<Button*>(table->deleteConfirmationButton())->currentTitle(), "Unpublish");
    source.events.clear();
    // The tap lands on row 3 (160–204), yet it only closes the button: no select or delete event
    // is logged.
    UiDriver::tapAt(table, QPoint(100, 28 + 3 * 44 + 10));
    EXPECT_FALSE(table->deleteConfirmationIndexPath().has_value());
    EXPECT_TRUE(source.events.isEmpty()) << source.events.join(", ").toStdString();
    EXPECT_EQ(table->numberOfRowsInSection(0), 30);
    // A vertical drag on an editable row still scrolls.
    UiDriver::drag(table, QPoint(200, 400), QPoint(200, 100), 100, 5, 300);
    EXPECT_EQ(table->contentOffset().y(), 300);
    EXPECT_FALSE(table->deleteConfirmationIndexPath().has_value());
    // Shown by hand only where the data source allows it.
    EXPECT_FALSE(table->showDeleteConfirmation({1, 3}));
    EXPECT_TRUE(table->showDeleteConfirmation({0, 8}));
    EXPECT_EQ(table->deleteConfirmationIndexPath(), (IndexPath{0, 8}));
    // A reload drops any open confirmation.
    table->reloadData();
    EXPECT_FALSE(table->deleteConfirmationIndexPath().has_value());
}

namespace {

// A row with a "≡" handle at its left end.
class HandleCell : public TableViewCell {
  public:
    // The handle is a label in the content view at x 8–32, y 12–32, registered as the reorder
    // handle; only presses on it lift the row.
    HandleCell() : TableViewCell(Style::Default) {
        handle = new QLabel(QStringLiteral("≡"), contentView());
        handle->setGeometry(8, 12, 24, 20);
        setReorderHandle(handle);
    }
    QLabel* handle;
};

// Eight rows named a…h; all but the last may move.
class Rows : public QObject, public TableViewDataSource, public TableViewDelegate {
  public:
    // Current order of the rows; moveRowAtIndexPath rearranges it, so later cells show the new
    // order.
    QStringList names{"a", "b", "c", "d", "e", "f", "g", "h"};
    // Each committed move as (from row, to row).
    QList<QPair<int, int>> moves;
    QList<int> selected;
    int numberOfRowsInSection(TableView*, int) override { return int(names.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& ip) override {
        auto* cell = table->dequeueReusableCellWithIdentifier("handle");
        cell->textLabel()->setText(names.at(ip.row));
        return cell;
    }
    bool canMoveRowAtIndexPath(TableView*, const IndexPath& ip) override { return ip.row != 7; }
    void moveRowAtIndexPath(TableView*, const IndexPath& from, const IndexPath& to) override {
        moves.append({from.row, to.row});
        // QList::move takes the element out and reinserts it at `to`: moving 5 to 1 turns a b c d
        // e f g h into a f b c d e g h, the order shown after the drop.
        names.move(from.row, to.row);
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& ip) override { selected.append(ip.row); }
};

class TableReorderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        table = new TableView(TableView::Style::Plain, window.get());
        table->setGeometry(0, 0, 375, 440);
        table->registerCell("handle", []() { return new HandleCell; });
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        window->makeKeyAndVisible();
    }
    // Valid only for rows that have a shown cell; the static cast relies on the "handle"
    // registration.
    QLabel* handleOf(int row) const {
        return static_cast<HandleCell*>(table->cellForRowAtIndexPath({0, row}))->handle;
    }
    // A pointer event of the press that started on `on` (it keeps the moves and the release).
    static void send(QWidget* on, QEvent::Type type, const QPoint& inTable, QWidget* table) {
        // The position is given in table coordinates and mapped through global coordinates into
        // the receiving widget.
        const QPointF global = table->mapToGlobal(QPointF(inTable));
        // Moves carry the left button as held and the release carries none, as in a real
        // press-move-release sequence.
        QMouseEvent event(type, on->mapFromGlobal(global), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // Sent straight to `on`, the widget that got the press, as a mouse grab would route it.
        QCoreApplication::sendEvent(on, &event);
    }
    QStringList shownNames() const {
        QStringList names;
        for (TableViewCell* cell : table->visibleCells())
            names << cell->textLabel()->text();
        return names;
    }
    Rows rows;
    TableView* table = nullptr;
};

} // namespace

TEST_F(TableReorderTest, ARowDraggedByItsHandleFollowsThePointerWhileTheOthersMakeRoom) {
    QLabel* handle = handleOf(5); // "f", its top at 5 × 44
    const QPoint start = handle->mapTo(table, handle->rect().center());
    send(handle, QEvent::MouseButtonPress, start, table);
    ASSERT_EQ(table->reorderingRow(), (IndexPath{0, 5}));
    // Up past rows d, c and b: the row goes with the pointer, those three move down a row.
    for (int up : {44, 88, 132, 186})
        send(handle, QEvent::MouseMove, start - QPoint(0, up), table);
    // The lifted row's top is 220 − 186 = 34, and rows 1 to 4, which it passed, each sit one row
    // lower, leaving slot 1 open.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 5})->y(), 5 * 44 - 186);
    for (int row : {1, 2, 3, 4})
        EXPECT_EQ(table->cellForRowAtIndexPath({0, row})->y(), (row + 1) * 44) << row;
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->y(), 0);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 6})->y(), 6 * 44);
    EXPECT_EQ(table->contentOffset().y(), 0); // the list itself stays
    send(handle, QEvent::MouseButtonRelease, start - QPoint(0, 186), table);

    // The drop commits a single move, from 5 to slot 1, and every row is laid out at row × 44
    // again.
    EXPECT_EQ(rows.moves, (QList<QPair<int, int>>{{5, 1}}));
    EXPECT_FALSE(table->reorderingRow().has_value());
    EXPECT_EQ(shownNames(), (QStringList{"a", "f", "b", "c", "d", "e", "g", "h"}));
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(table->cellForRowAtIndexPath({0, row})->y(), row * 44) << row;
    // A reorder drag does not select the row.
    EXPECT_TRUE(rows.selected.isEmpty());
}

TEST_F(TableReorderTest, OnlyAPressOnTheHandleOfAMovableRowLiftsItAndADropInPlaceMovesNothing) {
    struct Case {
        const char* name;
        int row;
        bool onHandle;
        int by; // points down
    };
    // A press beside the handle, a press on fixed row h's handle, and a 10-point drag that keeps
    // row c in its own slot: none may call moveRowAtIndexPath.
    const Case cases[] = {
        {"beside the handle", 2, false, 88},
        {"the fixed row's handle", 7, true, -88},
        {"dropped where it was", 2, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* handle = handleOf(c.row);
        const QPoint from = c.onHandle ? handle->mapTo(table, handle->rect().center())
                                       : table->cellForRowAtIndexPath({0, c.row})->geometry().center();
        UiDriver::drag(table, from, from + QPoint(0, c.by), 100, 5, 0);
        // Settles any bounce or spring-back before the next case.
        AnimationClock::finishAll();
        EXPECT_TRUE(rows.moves.isEmpty());
        EXPECT_EQ(shownNames(), (QStringList{"a", "b", "c", "d", "e", "f", "g", "h"}));
    }
    // Dragged past the end, a row lands at the end.
    QLabel* handle = handleOf(0);
    const QPoint from = handle->mapTo(table, handle->rect().center());
    // 400 points down from row a passes the end of the 8 × 44 = 352-point list; the drop takes the
    // last slot, 7, even though row h there cannot itself be lifted.
    UiDriver::drag(table, from, from + QPoint(0, 400), 100, 8, 0);
    EXPECT_EQ(rows.moves, (QList<QPair<int, int>>{{0, 7}}));
}

TEST(TableReorder, AutoScrollSpeedGrowsTowardsTheEdges) {
    struct Case {
        double y;
        double height;
        double speed;
    };
    const double max = TableReorder::kMaxAutoScrollSpeed;
    // The cases fit a linear ramp over an edge band of 50 points, or a third of the height for a
    // short list, capped at max beyond the edges. At height 440, 25 in from the top is half the
    // band, giving -max/2. At height 90 the band is 30, and 10 in is 20/30 of it, giving -2/3 max.
    // Negative values belong to the top edge.
    const Case cases[] = {
        {220, 440, 0},          {50, 440, 0},     {390, 440, 0},       {25, 440, -max / 2},
        {0, 440, -max},         {-30, 440, -max}, {415, 440, max / 2}, {440, 440, max},
        {500, 440, max},        {30, 90, 0}, // a short list keeps its middle third still
        {10, 90, -max * 2 / 3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TableReorder::autoScrollSpeed(c.y, c.height), c.speed) << c.y << " of " << c.height;
}

TEST_F(TableReorderTest, ARowHeldNearAnEdgeScrollsTheListSoItCanLandBeyondWhatWasShown) {
    rows.names.clear();
    for (int i = 0; i < 30; ++i)
        rows.names << QString::number(i);
    table->reloadData();
    // The largest offset for 30 rows of 44 in a 440-point table: 1320 − 440 = 880.
    const double end = 30 * 44 - 440;
    // Advances the manual clock in 16 ms steps, as frames would.
    const auto hold = [](int ms) {
        for (int t = 0; t < ms; t += 16)
            AnimationClock::advance(16);
    };
    QLabel* handle = handleOf(1);
    const QPoint start = handle->mapTo(table, handle->rect().center());
    {
        // HeldPointer presses on construction and releases when it leaves scope; that release
        // commits the move checked after the block.
        UiDriver::HeldPointer pointer(table, start);
        ASSERT_EQ(table->reorderingRow(), (IndexPath{0, 1}));
        // y 220 is outside both edge bands, so the auto-scroll speed is 0.
        pointer.moveTo(QPoint(start.x(), 220), 4); // the middle: the list stays
        hold(500);
        EXPECT_EQ(table->contentOffset().y(), 0);
        // 430 is 10 points from the bottom edge, inside the band.
        pointer.moveTo(QPoint(start.x(), 430), 4); // near the bottom: it scrolls, then stops at the end
        hold(300);
        const double scrolled = table->contentOffset().y();
        EXPECT_GT(scrolled, 0);
        EXPECT_LT(scrolled, end);
        // The lifted row stays under the pointer as the list moves.
        EXPECT_NEAR(table->cellForRowAtIndexPath({0, 1})->y() - scrolled + handle->y() + handle->height() / 2,
                    430, 1);
        hold(5000);
        EXPECT_EQ(table->contentOffset().y(), end);
    }
    // Dropped with the list at its end, row 1 lands in the last slot, 29.
    EXPECT_EQ(rows.moves, (QList<QPair<int, int>>{{1, 29}}));
    EXPECT_EQ(table->contentOffset().y(), end);
    // Releasing stops the auto-scroll; nothing is left running on the clock.
    EXPECT_EQ(AnimationClock::instance()->runningCount(), 0);

    // Held at the top, a row goes all the way up.
    handle = handleOf(27);
    // At offset 880, row 27 spans 1188–1232, which is 308 points down the visible area.
    const QPoint low = handle->mapTo(table, handle->rect().center());
    UiDriver::HeldPointer pointer(table, low);
    // y 5 is inside the top band.
    pointer.moveTo(QPoint(low.x(), 5), 4);
    hold(5000);
    EXPECT_EQ(table->contentOffset().y(), 0);
    pointer.release();
    EXPECT_EQ(rows.moves.last(), (QPair<int, int>{27, 0}));
}

TEST(SwipeToDelete, ThePressDecidesBetweenSwipeAndScroll) {
    struct Case {
        const char* name;
        bool editable;
        QPointF to;
        SwipeToDelete::Phase phase;
        bool opens;
    };
    // The first move after the press decides the phase. Moving 3 points stays Pending inside the
    // slop. Leftward travel on an editable row is a swipe, while a fixed row, rightward travel or
    // a mostly vertical move hands the gesture to scrolling. Release opens only after enough
    // travel (60 of an 80-point button, not 30), and revealed then snaps to the full width.
    const Case cases[] = {
        {"within the slop", true, {-3, 0}, SwipeToDelete::Phase::Pending, false},
        {"left on an editable row", true, {-60, 5}, SwipeToDelete::Phase::Swiping, true},
        {"left but not far enough", true, {-30, 0}, SwipeToDelete::Phase::Swiping, false},
        {"left on a fixed row", false, {-60, 0}, SwipeToDelete::Phase::Scrolling, false},
        {"rightwards", true, {60, 0}, SwipeToDelete::Phase::Scrolling, false},
        {"mostly vertical", true, {-20, 40}, SwipeToDelete::Phase::Scrolling, false},
    };
    for (const Case& c : cases) {
        SwipeToDelete swipe;
        swipe.setButtonWidth(80);
        swipe.press(QPointF(300, 100), c.editable);
        EXPECT_EQ(swipe.move(QPointF(300, 100) + c.to), c.phase) << c.name;
        EXPECT_EQ(swipe.release(), c.opens) << c.name;
        EXPECT_EQ(swipe.revealed(), c.opens ? 80 : 0) << c.name;
    }
    // The row follows the pointer no further than the button's width; a press on an open row closes it.
    SwipeToDelete swipe;
    swipe.setButtonWidth(80);
    swipe.press(QPointF(300, 100), true);
    // 200 points left is clamped to the 80-point width.
    swipe.move(QPointF(100, 100));
    EXPECT_EQ(swipe.revealed(), 80);
    ASSERT_TRUE(swipe.release());
    // The press is far from the first one, yet still starts Closing, and isOpen is false at once.
    swipe.press(QPointF(10, 10), true);
    EXPECT_EQ(swipe.phase(), SwipeToDelete::Phase::Closing);
    EXPECT_FALSE(swipe.isOpen());
}

TEST(TableLayout, RowsInRectAndAtPoint) {
    TableLayout layout;
    layout.setWidth(100);
    layout.setTableHeaderHeight(50);
    // Section 0 has header 20, footer 10 and rows 30, 0, 30; section 1 has no header or footer and
    // one 40-point row. Layout: table header 0–50, section 0 header 50–70, rows 70–100, 100–100
    // and 100–130, footer 130–140, section 1 row 140–180.
    layout.setSections({{20, 10, {30, 0, 30}}, {0, 0, {40}}});
    EXPECT_DOUBLE_EQ(layout.contentHeight(), 50 + 20 + 60 + 10 + 40);
    // The zero-height row is never visible; a rect ending exactly at a row's top excludes it.
    EXPECT_EQ(layout.indexPathsForRowsInRect(QRectF(0, 0, 100, 100)), QList<IndexPath>({{0, 0}}));
    // 60–260 covers every row except the zero-height 0-1.
    EXPECT_EQ(layout.indexPathsForRowsInRect(QRectF(0, 60, 100, 200)),
              QList<IndexPath>({{0, 0}, {0, 2}, {1, 0}}));
    EXPECT_EQ(layout.indexPathForRowAtPoint(QPointF(10, 71)), (IndexPath{0, 0}));
    EXPECT_EQ(layout.indexPathForRowAtPoint(QPointF(10, 60)), std::nullopt);  // the header
    EXPECT_EQ(layout.indexPathForRowAtPoint(QPointF(10, 135)), std::nullopt); // the footer
    // x 150 is past the 100-point width.
    EXPECT_EQ(layout.indexPathForRowAtPoint(QPointF(150, 71)), std::nullopt);
    EXPECT_EQ(layout.rectForFooter(0), QRectF(0, 130, 100, 10));
    // The header floats at the visible top, then is pushed up by the section's end.
    EXPECT_EQ(layout.pinnedRectForHeader(0, 0).top(), 50);
    EXPECT_EQ(layout.pinnedRectForHeader(0, 90).top(), 90);
    // Offset 200 is past the section, so the header rests with its bottom at the section's end,
    // footer included: 140 − 20 = 120.
    EXPECT_EQ(layout.pinnedRectForHeader(0, 200).top(), 140 - 20);
    EXPECT_FALSE(layout.isValid({2, 0}));
    // Section 0 has no row 9; its rect is null.
    EXPECT_TRUE(layout.rectForRow({0, 9}).isNull());
}

// A tap at y 10 of the window, above the table placed at y 20 in the root controller's view,
// scrolls that table to the top and tells its delegate.
TEST_F(UiFixture, StatusBarTapScrollsTheScreensListToTheTop) {
    Source source;
    auto* screen = new ViewController;
    window->setRootViewController(screen);
    auto* table = new TableView(TableView::Style::Plain, screen->view());
    table->setGeometry(0, 20, 375, 600);
    // Plain default cells; Source dequeues them by "row" and sets their text.
    table->registerCell("row", []() { return new TableViewCell; });
    table->setDataSource(&source);
    table->setDelegate(&source);
    table->reloadData();
    window->makeKeyAndVisible();
    table->setContentOffset(QPointF(0, 1500));
    UiDriver::tapAt(window.get(), QPoint(187, 10));
    AnimationClock::finishAll();
    EXPECT_EQ(table->contentOffset().y(), 0);
    EXPECT_EQ(source.events.last(), "didScrollToTop");
}
