// Roads to pages the Home tab opens, as they take the screen: a ranking opened from the ranking menu
// takes the tab bar's place until the user goes back to the menu; a home position's grid of comics
// lies on white.
#include "RoadPlaces.h"

#include "discovery/KXRankCells.h"
#include "discovery/KXRankings.h"
#include "feeds/KXFeaturedRows.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXRecommendController.h"
#include "feeds/KXSubfieldController.h"
#include "shell/HomeTabController.h"
#include "ui/CollectionView.h"
#include "ui/TabBar.h"
#include "ui/TableView.h"
#include "ui/UiDriver.h"
#include "uikit/AdView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace {

HomeTabController* tabsOf(RoadApp& app) {
    return qobject_cast<HomeTabController*>(app.window()->rootViewController());
}

// A card of the ranking menu and the ranking it opens.
struct RankingCase {
    const char* name;
    int card;
    std::function<bool(ViewController*)> isRanking;
};

const RankingCase kRankings[] = {
    {"Comics", 0, [](ViewController* s) { return qobject_cast<KXComicRankTableController*>(s) != nullptr; }},
    {"Authors", 1, [](ViewController* s) { return qobject_cast<KXUserRankController*>(s) != nullptr; }},
    {"Likes", 2, [](ViewController* s) { return qobject_cast<KXUserRankController*>(s) != nullptr; }},
};

void PrintTo(const RankingCase& ranking, std::ostream* out) {
    *out << ranking.name;
}

class RankingRoad : public testing::TestWithParam<RankingCase> {};

TEST_P(RankingRoad, TheRankingTakesTheTabBarsPlaceUntilTheMenuShowsAgain) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    HomeTabController* tabs = tabsOf(app);
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("homeRankButton"))))
        << app.lastFailure().toStdString();
    auto* menu = app.waitForScreen<KXRankTableViewController>();
    ASSERT_TRUE(menu);
    // The card, the menu scrolled up as a user does until it shows.
    QWidget* card = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        card = menu->tableView()->cellForRowAtIndexPath(IndexPath{0, GetParam().card});
        if (card && app.isOnScreen(card))
            return true;
        app.dragPoints(QPoint(187, 450), QPoint(187, 250));
        app.settle(300);
        return false;
    })) << app.screenshot(QStringLiteral("ranking-menu")).toStdString();
    ASSERT_TRUE(app.tap(card)) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return GetParam().isRanking(app.visibleScreen()); }))
        << app.screenshot(QStringLiteral("ranking-not-open")).toStdString();
    app.settle();
    // The tab bar's items (its middle lies under the create button).
    EXPECT_FALSE(app.isOnScreen(tabs->tabBar()->buttonAt(0)))
        << app.screenshot(QStringLiteral("ranking-") + QLatin1String(GetParam().name)).toStdString();

    ASSERT_TRUE(app.tapBack()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForScreen<KXRankTableViewController>());
    app.settle();
    EXPECT_TRUE(app.isOnScreen(tabs->tabBar()->buttonAt(0)));
}

INSTANTIATE_TEST_SUITE_P(Roads, RankingRoad, testing::ValuesIn(kRankings),
                         [](const testing::TestParamInfo<RankingCase>& info) {
                             return std::string(info.param.name);
                         });

// The colour the window shows at a point.
QColor shownAt(RoadApp& app, const QPoint& windowPoint) {
    return app.window()->grab().toImage().pixelColor(windowPoint);
}

TEST(HomePagesRoad, APositionsComicsLieOnWhite) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    // The Featured banner's fourth picture is a position; it opens once it stands in the middle.
    AdView* banner = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            banner = app.window()->findChild<AdView*>();
            return banner && banner->imageLinkURL().size() == 4 && banner->centerImageIndex() == 3;
        },
        20000));
    ASSERT_TRUE(app.tap(banner->centerImageView())) << app.lastFailure().toStdString();
    auto* grid = app.waitForScreen<KXSubfieldController>();
    ASSERT_TRUE(grid);
    // The first comic, as the window shows it (the grid gives each day a section of its own).
    QRect first;
    ASSERT_TRUE(app.waitUntil([&] {
        for (KXComicCollectionCell* cell : app.onScreen<KXComicCollectionCell>()) {
            const QRect shown(app.centreOf(cell) - QPoint(cell->width() / 2, cell->height() / 2),
                              cell->size());
            if (first.isNull() || std::pair(shown.top(), shown.left()) < std::pair(first.top(), first.left()))
                first = shown;
        }
        return !first.isNull();
    })) << app.screenshot(QStringLiteral("position-grid")).toStdString();
    app.settle();
    // The grid's margin beside the first comic and the room right of it.
    ASSERT_GT(first.left(), 1);
    const int y = first.center().y();
    for (const QPoint& point : {QPoint(first.left() - 2, y), QPoint(first.right() + 4, y)})
        EXPECT_EQ(shownAt(app, point).name(), QStringLiteral("#ffffff"))
            << point.x() << "," << point.y() << " "
            << app.screenshot(QStringLiteral("position-grid")).toStdString();
}

// Featured scrolled to its end shows its last Events tile above the tab bar (it used to stay under it).
TEST(HomePagesRoad, FeaturedsEndShowsItsLastEventsTileAboveTheTabBar) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    auto* featured = app.window()->findChild<KXRecommendController*>();
    ASSERT_TRUE(featured);
    TableView* table = featured->tableView();
    ASSERT_TRUE(app.waitUntil([&] { return table->numberOfSections() > 0; }, 15000));
    app.settle(1500); // the rows and their pictures come
    // Pulled up until it goes no further, as a user does.
    double offset = -1;
    for (int pull = 0; pull < 12 && table->contentOffset().y() != offset; ++pull) {
        offset = table->contentOffset().y();
        app.dragPoints(QPoint(187, 500), QPoint(187, 150), 300, 8);
        app.settle(1500);
    }
    auto* events = table->findChild<KXActivitySectionCell*>();
    ASSERT_TRUE(events && events->isVisible())
        << app.screenshot(QStringLiteral("featured-end")).toStdString();
    CollectionView* tiles = events->findChild<CollectionView*>();
    ASSERT_TRUE(tiles);
    const int count = tiles->numberOfItemsInSection(0);
    ASSERT_GT(count, 0);
    QWidget* last = tiles->cellForItemAtIndexPath(IndexPath::forItem(count - 1, 0));
    ASSERT_TRUE(last) << app.screenshot(QStringLiteral("featured-end")).toStdString();
    const QRect shown(last->mapTo(app.window(), QPoint(0, 0)), last->size());
    TabBar* bar = tabsOf(app)->tabBar();
    const int barTop = bar->mapTo(app.window(), QPoint(0, 0)).y();
    EXPECT_LE(shown.bottom(), barTop)
        << "the last tile ends at " << shown.bottom() << ", the tab bar starts at " << barTop << " "
        << app.screenshot(QStringLiteral("featured-end")).toStdString();
    EXPECT_TRUE(app.isOnScreen(last));
}

} // namespace
