/*
 * Tests the scrollable segment bar. A parameterised table checks how the flow layout turns either
 * an item count per page or a fixed item width into an item size and equal left and right insets
 * for a 360 by 50 area. The fixture places 400 by 50 bars in a host widget and records every index
 * the selection callback receives. Tests act through UiDriver taps or through the bar's selection,
 * red-dot and badge calls, then check the selection, the callback list, cell colours or geometry.
 * Animations run on the manual clock, so AnimationClock::finishAll settles any scrolling before
 * offsets are read.
 */
#include "SegmentTestSupport.h"

#include "uikit/KXScrollableSegmentBar.h"
#include "uikit/KXScrollableSegmentBarCell.h"

#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"

#include <QLabel>
#include <memory>

using namespace SegmentTest;

namespace {

// One table row. A nonzero perPage picks the count-based layout and zero picks the fixed
// itemWidth; the expected values assume a width of 360.
struct LayoutCase {
    qint64 perPage;
    double itemWidth;
    double expectedInset;
    double expectedWidth;
};

class SegmentBarLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SegmentBarLayoutTest, ItemSizeAndInsetsFollowCountOrWidth) {
    const LayoutCase c = GetParam();
    // itemWidth is read only when perPage is 0, so count rows leave it at 0.
    KXScrollableSegmentBarFlowLayout layout =
        c.perPage ? KXScrollableSegmentBarFlowLayout::withItemCountPerPage(c.perPage)
                  : KXScrollableSegmentBarFlowLayout::withItemWidth(c.itemWidth);
    // itemSize and sectionInset are read after prepare, and the height must equal the 50 passed
    // here.
    layout.prepare(QSizeF(360, 50));
    EXPECT_DOUBLE_EQ(layout.itemSize().width(), c.expectedWidth);
    EXPECT_DOUBLE_EQ(layout.itemSize().height(), 50);
    EXPECT_DOUBLE_EQ(layout.sectionInset().left(), c.expectedInset);
    EXPECT_DOUBLE_EQ(layout.sectionInset().right(), c.expectedInset);
}

// With W = 360, perPage 3 gives two 60 insets and three 80-wide items, and 60 + 60 + 3 × 80 = 360.
// perPage 4 gives 45 + 45 + 4 × 67.5 = 360. perPage 1 spends all of W on the two 180 insets, so
// the item width is 0.
INSTANTIATE_TEST_SUITE_P(Table, SegmentBarLayoutTest,
                         ::testing::Values(LayoutCase{1, 0, 180, 0},   // one per page: no width left
                                           LayoutCase{2, 0, 90, 90},   // W/4 and W/4
                                           LayoutCase{3, 0, 60, 80},   // W/6 and 2W/9
                                           LayoutCase{4, 0, 45, 67.5}, // W/8 and 3W/16
                                           LayoutCase{5, 0, 0, 72},    // W/5, no margins
                                           LayoutCase{0, 70, 0, 70})); // fixed width from the left

class ScrollableSegmentBarTest : public ManualClockTest {
  protected:
    // The base SetUp runs first so the clock is manual before any bar can start animating.
    void SetUp() override {
        ManualClockTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 100);
    }
    // Every item uses a gray normal image and a red selected image, so a tap's effect can be read
    // from one pixel of the shown image.
    QList<KXScrollableSegmentBarItemPtr> makeItems(int count) {
        QList<KXScrollableSegmentBarItemPtr> items;
        for (int i = 0; i < count; ++i) {
            items.append(KXScrollableSegmentBarItem::itemWithTitle(QStringLiteral("Tab %1").arg(i),
                                                                   solid(Qt::gray), solid(Qt::red)));
        }
        return items;
    }
    // The host parent owns the bar. The 400 width is the W used in later expectations, and showing
    // the host lets the cells be laid out.
    KXScrollableSegmentBar* makeBar(KXScrollableSegmentBar* bar, int count) {
        bar->setParent(host.get());
        bar->setGeometry(0, 0, 400, 50);
        bar->setItems(makeItems(count), [this](qint64 index) { calls.append(index); });
        host->show();
        return bar;
    }
    // An ASSERT failure here returns only from this helper; the calling test goes on.
    void tapItem(KXScrollableSegmentBar* bar, int index) {
        KXScrollableSegmentBarCell* cell = bar->cellAt(index);
        ASSERT_NE(cell, nullptr);
        UiDriver::tapAt(cell, cell->rect().center());
    }
    std::unique_ptr<QWidget> host;
    QList<qint64> calls;
};

TEST_F(ScrollableSegmentBarTest, SettingItemsSelectsTheFirstWithoutCallingBack) {
    KXScrollableSegmentBar* bar = makeBar(new KXScrollableSegmentBar, 3);
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_TRUE(calls.isEmpty());
    // A bar without a layout of its own shows three items centred with W/6 margins.
    EXPECT_NEAR(bar->cellAt(0)->geometry().x() - bar->collectionView()->contentOffset().x(), 400.0 / 6, 1.0);
    EXPECT_NEAR(bar->cellAt(0)->width(), 800.0 / 9, 1.5);
    EXPECT_EQ(bar->cellAt(0)->titleLabel()->palette().color(QPalette::WindowText),
              KXScrollableSegmentBarCell::selectedTitleColor());
    EXPECT_EQ(bar->cellAt(1)->titleLabel()->palette().color(QPalette::WindowText),
              KXScrollableSegmentBarCell::normalTitleColor());
}

TEST_F(ScrollableSegmentBarTest, BarIsWhiteWithALightGreyBorder) {
    // A single 50-wide item leaves x = 300 over the bare white background, while columns 0 and 399
    // at half height show the border. Logical points are multiplied by the device pixel ratio so
    // the sampled pixels match on high-density screens.
    KXScrollableSegmentBar* bar = makeBar(KXScrollableSegmentBar::createWithItemWidth(50), 1);
    const QImage shot = bar->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    EXPECT_TRUE(sameColor(shot.pixelColor(0, int(25 * scale)), KXScrollableSegmentBar::borderColor(), 2));
    EXPECT_TRUE(sameColor(shot.pixelColor(int(399 * scale), int(25 * scale)),
                          KXScrollableSegmentBar::borderColor(), 2));
    EXPECT_TRUE(sameColor(shot.pixelColor(int(300 * scale), int(25 * scale)), Qt::white, 0));
}

// A tap on the already selected item still reports its index, so calls grows to {2, 2}.
TEST_F(ScrollableSegmentBarTest, TapSelectsAndReportsEvenTheSelectedItem) {
    KXScrollableSegmentBar* bar = makeBar(new KXScrollableSegmentBar, 3);
    tapItem(bar, 2);
    EXPECT_EQ(calls, (QList<qint64>{2}));
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(bar->cellAt(2)->shownImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(bar->cellAt(0)->shownImage().pixelColor(1, 1), QColor(Qt::gray));
    tapItem(bar, 2);
    EXPECT_EQ(calls, (QList<qint64>{2, 2}));
}

TEST_F(ScrollableSegmentBarTest, TappedBadgeGoesAwayBeforeTheCallbackAndStaysAway) {
    auto* bar = new KXScrollableSegmentBar;
    bar->setParent(host.get());
    bar->setGeometry(0, 0, 400, 50);
    QList<KXScrollableSegmentBarItemPtr> items = makeItems(2);
    // Item 1 is built with the extra true argument, and the ASSERT below confirms its badge shows
    // before any tap.
    items[1] = KXScrollableSegmentBarItem::itemWithTitle(QStringLiteral("New"), solid(Qt::gray),
                                                         solid(Qt::red), true);
    QList<bool> badgeAtCallback;
    // The callback reads the item's flag at call time, so both false entries show the badge was
    // cleared before the report.
    bar->setItems(items, [&badgeAtCallback, bar](qint64 index) {
        badgeAtCallback.append(bar->items().at(index)->showNewImageView);
    });
    host->show();
    ASSERT_TRUE(bar->cellAt(1)->resNewImageView()->isVisibleTo(bar->cellAt(1)));
    tapItem(bar, 1);
    tapItem(bar, 1);
    EXPECT_EQ(badgeAtCallback, (QList<bool>{false, false}));
    EXPECT_FALSE(bar->cellAt(1)->resNewImageView()->isVisibleTo(bar->cellAt(1)));
}

TEST_F(ScrollableSegmentBarTest, ProgrammaticSelectionNotifiesOnlyWhenAskedAndChecksTheIndex) {
    KXScrollableSegmentBar* bar = makeBar(KXScrollableSegmentBar::createWithItemWidth(120), 6);
    bar->selectIndex(2, false);
    AnimationClock::finishAll();
    // Item 2 spans 240 to 360, so its centre is at 300. An offset of 100 moves that centre to 200,
    // the middle of the 400-wide bar.
    EXPECT_DOUBLE_EQ(bar->collectionView()->contentOffset().x(), 100); // item 240…360 centred in 400
    bar->selectIndex(4, false);
    EXPECT_EQ(bar->selectedIndex(), 4);
    EXPECT_TRUE(calls.isEmpty());
    bar->selectIndex(5, true);
    EXPECT_EQ(calls, (QList<qint64>{5}));
    // -1, the item count 6 and 100 all fall outside 0 to 5. Selection stays 5 and no callback is
    // added.
    for (qint64 bad : {qint64(-1), qint64(6), qint64(100)}) {
        bar->selectIndex(bad, true);
        EXPECT_EQ(bar->selectedIndex(), 5);
    }
    EXPECT_EQ(calls, (QList<qint64>{5}));
}

TEST_F(ScrollableSegmentBarTest, RedDotAndBadgeReplaceTheItemAndKeepItsSelection) {
    auto* bar = new KXScrollableSegmentBar;
    bar->setParent(host.get());
    bar->setGeometry(0, 0, 400, 50);
    QList<KXScrollableSegmentBarItemPtr> items = makeItems(3);
    items[0] = KXScrollableSegmentBarItem::itemWithTitle(QStringLiteral("A"), solid(Qt::gray), solid(Qt::red),
                                                         true, true, false);
    bar->setItems(items, [](qint64) {});
    host->show();

    // After the badge is set on item 0, its red-dot and separator flags read false and both views
    // are fully transparent, while its title and selection are kept.
    bar->showResNewImageView(true, 0);
    const KXScrollableSegmentBarItemPtr first = bar->items().at(0);
    EXPECT_TRUE(first->showNewImageView);
    EXPECT_FALSE(first->showRedDot);
    EXPECT_FALSE(first->showSeparatorLine);
    EXPECT_TRUE(first->selected);
    EXPECT_EQ(first->buttonTitle, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(bar->cellAt(0)->redDot()), 0.0);
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(bar->cellAt(0)->leftVerticalSeparatorLine()), 0.0);

    bar->showRedDot(true, 2);
    EXPECT_TRUE(bar->items().at(2)->showRedDot);
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(bar->cellAt(2)->redDot()), 1.0);
    EXPECT_FALSE(bar->items().at(2)->selected);

    // Index 3 is one past the three items and -1 is before them. Comparing with this snapshot
    // shows neither call changed the list.
    const QList<KXScrollableSegmentBarItemPtr> before = bar->items();
    bar->showRedDot(true, 3);
    bar->showResNewImageView(true, -1);
    EXPECT_EQ(bar->items(), before);
}

TEST_F(ScrollableSegmentBarTest, LayoutByCountFollowsEachItemListUnlessTheBarHasItsOwn) {
    auto* bar = makeBar(new KXScrollableSegmentBar, 5);
    // A bar without its own layout takes the count from each item list: five items give 400/5 = 80
    // and fill the bar. Two items then give W/4 = 100 widths starting at W/4 = 100.
    EXPECT_EQ(bar->cellAt(0)->width(), 80); // W / 5, no margins
    EXPECT_EQ(bar->cellAt(4)->geometry().right() + 1, 400);
    bar->setItems(makeItems(2), [](qint64) {});
    EXPECT_EQ(bar->activeLayout().itemCountPerPage, 2);
    EXPECT_EQ(bar->cellAt(0)->width(), 100);
    EXPECT_EQ(bar->cellAt(0)->x(), 100);

    // A bar created with a fixed width keeps 70 for a new list. Eight items make 8 × 70 = 560 of
    // content, wider than 400, so the bar scrolls from x = 0.
    auto* fixed = makeBar(KXScrollableSegmentBar::createWithItemWidth(70), 3);
    fixed->setItems(makeItems(8), [](qint64) {});
    EXPECT_DOUBLE_EQ(fixed->activeLayout().itemWidth, 70);
    EXPECT_EQ(fixed->cellAt(0)->x(), 0);
    EXPECT_EQ(fixed->cellAt(0)->width(), 70);
    EXPECT_DOUBLE_EQ(fixed->collectionView()->contentSize().width(), 560); // scrolls: 8 × 70 > 400
}

} // namespace
