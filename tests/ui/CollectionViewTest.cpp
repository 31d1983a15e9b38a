/*
 * Checks a flow layout's geometry and a collection view that fills itself from a data source. The
 * layout tests give section sizes and spacing directly, then check item and header frames, content
 * size and hit testing in both scroll directions. The view tests use GridSource as data source and
 * delegate: they register factories for cells and headers, reload, make the window visible, and
 * only then scroll, tap or drag. Counting the cell factory's calls shows whether cells are reused,
 * and AnimationClock::finishAll runs paging animations to their end so offsets can be read at
 * once.
 */
#include "ui/CollectionView.h"
#include "UiTestSupport.h"
#include "ui/UiDriver.h"

namespace {

// `items` holds the item count of each section, two sections of 10 and 5 by default. Each cell is
// labelled "section-item" and each selection is logged in `events`.
class GridSource : public QObject, public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    QList<int> items{10, 5};
    QStringList events;
    int numberOfSectionsInCollectionView(CollectionView*) override { return int(items.size()); }
    int numberOfItemsInSection(CollectionView*, int section) override { return items.at(section); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& ip) override {
        // Dequeues under the identifier given to registerCell; the label is set again on every
        // call, so a reused cell shows its new index path.
        auto* cell = view->dequeueReusableCell("tile", ip);
        cell->setProperty("label", QStringLiteral("%1-%2").arg(ip.section).arg(ip.item()));
        return cell;
    }
    ReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                    const IndexPath& ip) override {
        // Headers come from the factory registered under "head".
        return view->dequeueReusableSupplementaryView(kind, "head", ip);
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& ip) override {
        events << QStringLiteral("select %1-%2").arg(ip.section).arg(ip.item());
    }
};

} // namespace

TEST(FlowLayout, VerticalLinesAreJustifiedExceptTheLast) {
    FlowLayout layout;
    layout.setViewportSize(QSizeF(320, 480));
    FlowLayout::Section s;
    // Seven 90-point items in a 320-wide viewport with 10-point side insets, which leaves 300
    // points for each line.
    s.itemSizes = QList<QSizeF>(7, QSizeF(90, 90));
    s.inset = QMarginsF(10, 5, 10, 5);
    s.lineSpacing = 8;
    s.interitemSpacing = 5;
    s.headerSize = QSizeF(0, 30);
    layout.setSections({s});
    // 300 points across: three 90-point items per line, the spare 30 shared as two gaps of 15.
    EXPECT_EQ(layout.frameForHeader(0), QRectF(0, 0, 320, 30));
    // The first line starts at y 35, the 30-point header plus the 5-point top inset; the next
    // items sit at 10+90+15 = 115 and 220, so the line ends at 310, where the right inset begins.
    EXPECT_EQ(layout.frameForItem({0, 0}), QRectF(10, 35, 90, 90));
    EXPECT_EQ(layout.frameForItem({0, 1}), QRectF(115, 35, 90, 90));
    EXPECT_EQ(layout.frameForItem({0, 2}), QRectF(220, 35, 90, 90));
    // Each line is 90 high plus 8 of line spacing, a step of 98.
    EXPECT_EQ(layout.frameForItem({0, 3}), QRectF(10, 35 + 98, 90, 90));
    // The last line keeps the minimum spacing.
    EXPECT_EQ(layout.frameForItem({0, 6}), QRectF(10, 35 + 2 * 98, 90, 90));
    // 35 to the first line, three lines of 90, two gaps of 8 and the 5-point bottom inset make
    // 326.
    EXPECT_EQ(layout.contentSize(), QSizeF(320, 35 + 3 * 90 + 2 * 8 + 5));
    EXPECT_EQ(layout.indexPathForItemAtPoint(QPointF(120, 40)), (IndexPath{0, 1}));
    // x 107 lies between the first item's right edge at 100 and the second item's left edge at
    // 115.
    EXPECT_EQ(layout.indexPathForItemAtPoint(QPointF(107, 40)), std::nullopt); // in a gap
}

// Four pages the size of the viewport with no spacing: item 2 starts at 2 × 375, and the content
// is four pages wide.
TEST(FlowLayout, HorizontalPagesAndMixedHeights) {
    FlowLayout layout;
    layout.setDirection(FlowLayout::Direction::Horizontal);
    layout.setViewportSize(QSizeF(375, 200));
    FlowLayout::Section s;
    s.itemSizes = QList<QSizeF>(4, QSizeF(375, 200));
    s.lineSpacing = 0;
    s.interitemSpacing = 0;
    layout.setSections({s});
    EXPECT_EQ(layout.frameForItem({0, 2}), QRectF(750, 0, 375, 200));
    EXPECT_EQ(layout.contentSize(), QSizeF(1500, 200));

    FlowLayout vertical;
    vertical.setViewportSize(QSizeF(200, 400));
    FlowLayout::Section m;
    m.itemSizes = {QSizeF(90, 40), QSizeF(90, 80)};
    m.interitemSpacing = 10;
    vertical.setSections({m});
    // Both items share one line as tall as the 80-point item, so the 40-point item is offset by
    // (80 − 40) / 2.
    EXPECT_EQ(vertical.frameForItem({0, 0}).top(), 20); // centred in the 80-point line
}

TEST_F(UiFixture, CollectionViewShowsReusesAndSelects) {
    GridSource source;
    auto* grid = new CollectionView(window.get());
    grid->setGeometry(0, 0, 320, 250);
    // Three 100-point items with two 10-point gaps fill the 320-point width exactly.
    grid->setItemSize(QSizeF(100, 100));
    grid->setMinimumInteritemSpacing(10);
    grid->setMinimumLineSpacing(10);
    grid->setHeaderReferenceSize(QSizeF(0, 40));
    int made = 0;
    // Counts the cells the factory builds, so the test can tell reuse from new builds.
    grid->registerCell("tile", [&made]() {
        ++made;
        return new CollectionViewCell;
    });
    grid->registerSupplementaryView(CollectionView::kSectionHeader, "head",
                                    []() { return new ReusableView; });
    grid->setDataSource(&source);
    grid->setDelegate(&source);
    grid->reloadData();
    window->makeKeyAndVisible();

    EXPECT_EQ(grid->numberOfItemsInSection(0), 10);
    // Header 40, rows at 40, 150 (the third row at 260 is below 250).
    EXPECT_EQ(grid->indexPathsForVisibleItems(),
              QList<IndexPath>({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    EXPECT_EQ(grid->visibleCells().size(), 6);
    EXPECT_NE(grid->supplementaryView(CollectionView::kSectionHeader, {0, 0}), nullptr);

    grid->setContentOffset(QPointF(0, 400)); // rows 3 (370) … of section 0 and section 1's header
    const QList<IndexPath> visible = grid->indexPathsForVisibleItems();
    ASSERT_FALSE(visible.isEmpty());
    // Rows of three start at 40, 150, 260 and 370; the row at 260 ends at 360, above the offset of
    // 400, so item 9, alone on the row at 370, comes first.
    EXPECT_EQ(visible.first(), (IndexPath{0, 9}));
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 9})->property("label").toString(), "0-9");
    EXPECT_LE(made, 9); // cells came back from the pool
    // There are as many visible cells as visible index paths, so cells scrolled off are not kept
    // as visible.
    EXPECT_EQ(grid->visibleCells().size(), visible.size());

    grid->setContentOffset(QPointF(0, 0));
    // At the top again, y 60 is in the first row (40 to 140) and x 160 is in the middle column
    // (110 to 210).
    UiDriver::tapAt(grid, QPoint(160, 60)); // item 0-1
    EXPECT_EQ(source.events, QStringList({"select 0-1"}));
    // A selection marks the cell itself as well as telling the delegate.
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 1})->isSelected());
}

TEST_F(UiFixture, HorizontalPagingSnapsToPages) {
    GridSource source;
    source.items = {4};
    auto* pager = new CollectionView(window.get());
    pager->setGeometry(0, 0, 375, 200);
    pager->setScrollDirection(FlowLayout::Direction::Horizontal);
    pager->setItemSize(QSizeF(375, 200));
    pager->setMinimumInteritemSpacing(0);
    pager->setMinimumLineSpacing(0);
    // With paging on, a drag settles at a whole multiple of the 375-point page width.
    pager->setPagingEnabled(true);
    pager->registerCell("tile", []() { return new CollectionViewCell; });
    pager->setDataSource(&source);
    pager->reloadData();
    window->makeKeyAndVisible();

    // A slow, short drag that rests: back to the same page.
    UiDriver::drag(pager, QPoint(300, 100), QPoint(200, 100), 300, 5, 300);
    // Runs the settling animation to its end so the offset can be read straight away.
    AnimationClock::finishAll();
    EXPECT_EQ(pager->contentOffset().x(), 0);
    // A quick flick: exactly one page on.
    UiDriver::drag(pager, QPoint(300, 100), QPoint(200, 100), 50, 5, 0);
    AnimationClock::finishAll();
    EXPECT_EQ(pager->contentOffset().x(), 375);
    EXPECT_EQ(pager->currentPage(), 1);
    // A long slow drag past the middle of the next page: that page.
    UiDriver::drag(pager, QPoint(350, 100), QPoint(100, 100), 500, 10, 300);
    AnimationClock::finishAll();
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_EQ(pager->indexPathsForVisibleItems(), QList<IndexPath>({{0, 2}}));
    // A jump without animation updates currentPage at once.
    pager->scrollToItemAtIndexPath({0, 3}, CollectionView::ScrollPosition::Start, false);
    EXPECT_EQ(pager->currentPage(), 3);
}
