// Roads to screens that must show something on the demo data: what the Me tab's Settings button
// opens, the Featured page's positions (the comic special, the activities, the banner's position grid)
// with their pictures, what a refused action tells the user.
#include "RoadApp.h"

#include "discovery/KXPositionScreens.h"
#include "feeds/KXFeaturedRows.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXFeedsLogic.h"
#include "feeds/KXSubfieldController.h"
#include "foundation/Settings.h"
#include "net/ImageDownloader.h"
#include "testserver/TestServerState.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/TableViewCell.h"
#include "uikit/AdView.h"
#include "uikit/KXAppImage.h"
#include "uikit/ProgressHUD.h"
#include "uikit/SettingController.h"

#include <QLabel>
#include <QMap>
#include <gtest/gtest.h>
#include <ostream>

TEST(ContentRoad, SettingsButtonOpensTheSettingsPageWithItsRows) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << app.lastFailure().toStdString();
    app.settle(800);
    ASSERT_TRUE(app.tapText(QStringLiteral("Settings"))) << app.lastFailure().toStdString();
    auto* settings = app.waitForScreen<SettingViewController>();
    ASSERT_NE(settings, nullptr) << app.screenshot(QStringLiteral("settings")).toStdString();
    app.settle(800);
    QMap<QString, TableViewCell*> rows;
    for (TableViewCell* cell : settings->tableView()->visibleCells())
        if (app.isOnScreen(cell))
            rows.insert(cell->textLabel()->text(), cell);
    for (const char* row : {"Notification", "General", "Delete Cache", "Download When Cellular",
                            "Account Association", "About", "Logout"})
        EXPECT_TRUE(rows.contains(QString::fromUtf8(row)))
            << row << " " << app.screenshot(QStringLiteral("settings")).toStdString();
    // A row whose page is not built opens its stand-in, not an empty table.
    ASSERT_TRUE(rows.contains(QStringLiteral("About")));
    ASSERT_TRUE(app.tap(rows.value(QStringLiteral("About")))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return app.visibleScreen() != settings; }));
    EXPECT_FALSE(qobject_cast<SettingViewController*>(app.visibleScreen()));
}

TEST(ContentRoad, SignOutFromTheSettingsPage) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const QString token = Settings::getInstallToken();
    ASSERT_TRUE(app.tapText(QStringLiteral("Me"))) << app.lastFailure().toStdString();
    app.settle(800);
    ASSERT_TRUE(app.tapText(QStringLiteral("Settings"))) << app.lastFailure().toStdString();
    QPointer<SettingViewController> settings = app.waitForScreen<SettingViewController>();
    ASSERT_TRUE(settings);
    app.settle(800);
    TableViewCell* logout = nullptr;
    for (TableViewCell* cell : settings->tableView()->visibleCells())
        if (cell->textLabel()->text() == QStringLiteral("Logout"))
            logout = cell;
    ASSERT_TRUE(logout && app.tap(logout)) << app.lastFailure().toStdString();
    app.settle(600);
    ASSERT_TRUE(app.tapText(QStringLiteral("Sure"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([] { return !Settings::isLogin(); }))
        << app.screenshot(QStringLiteral("sign-out")).toStdString();
    // A new anonymous installation: the server's new token, and the settings screen is gone.
    EXPECT_NE(Settings::getInstallToken(), token);
    EXPECT_FALSE(Settings::getInstallToken().isEmpty());
    EXPECT_TRUE(app.waitUntil([&] { return app.visibleScreen() != settings.data(); }));
}

// The Featured page's position tiles: a tap opens the position's page, whose pictures are there.
ImageView* waitForPicture(RoadApp& app, const std::function<QList<ImageView*>()>& views,
                          const QString& placeholder) {
    ImageView* shown = nullptr;
    app.waitUntil([&] {
        if (ImageDownloader::shared().transferCount() > 0)
            return false;
        const QImage stand = KXAppImage::named(placeholder);
        for (ImageView* view : views())
            if (!view->image().isNull() && view->image() != stand)
                return (shown = view) != nullptr;
        return false;
    });
    return shown;
}

KXActivitySectionCell* positionTiles(RoadApp& app) {
    KXActivitySectionCell* tiles = nullptr;
    app.waitUntil([&] {
        const auto cells = app.window()->findChildren<KXActivitySectionCell*>();
        for (KXActivitySectionCell* cell : cells)
            if (cell->isVisible() && !cell->tiles().isEmpty())
                return (tiles = cell) != nullptr;
        return false;
    });
    return tiles;
}

bool tapTile(RoadApp& app, KXActivitySectionCell* tiles, int kind) {
    for (int i = 0; i < tiles->tiles().size(); ++i)
        if (tiles->tiles().at(i)->category.value_or(QString()) == QString::number(kind))
            return app.tap(tiles->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(i, 0)));
    return false;
}

TEST(ContentRoad, TheComicSpecialOfTheDemoShowsItsBanner) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    KXActivitySectionCell* tiles = positionTiles(app);
    ASSERT_NE(tiles, nullptr) << app.screenshot(QStringLiteral("featured")).toStdString();
    ASSERT_TRUE(tapTile(app, tiles, KXFeaturedSections::kHotComics)) << app.lastFailure().toStdString();
    auto* special = app.waitForScreen<KXTopicComicViewController>();
    ASSERT_NE(special, nullptr);
    EXPECT_NE(
        waitForPicture(
            app,
            [special] { return special->view()->findChildren<ImageView*>(QStringLiteral("positionBanner")); },
            QStringLiteral("BannerLoading")),
        nullptr)
        << app.screenshot(QStringLiteral("comic-special")).toStdString();
}

TEST(ContentRoad, TheActivitiesOfTheDemoShowTheirPictures) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    KXActivitySectionCell* tiles = positionTiles(app);
    ASSERT_NE(tiles, nullptr) << app.screenshot(QStringLiteral("featured")).toStdString();
    ASSERT_TRUE(tapTile(app, tiles, KXFeaturedSections::kActivities)) << app.lastFailure().toStdString();
    auto* activities = app.waitForScreen<KXTopicActivityViewController>();
    ASSERT_NE(activities, nullptr);
    ASSERT_TRUE(app.waitUntil([activities] { return !activities->activities().isEmpty(); }));
    EXPECT_NE(
        waitForPicture(
            app,
            [activities] { return activities->view()->findChildren<ImageView*>(QStringLiteral("iconView")); },
            QStringLiteral("LoadingImage")),
        nullptr)
        << app.screenshot(QStringLiteral("activities")).toStdString();
}

// The Featured banner's position slide opens the position's grid: its comics by day, with covers.
TEST(ContentRoad, TheBannersPositionShowsItsComicsByDay) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    AdView* banner = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        for (AdView* ad : app.onScreen<AdView>())
            if (ad->pageControlNumberOfPages() == 4)
                return (banner = ad) != nullptr;
        return false;
    })) << app.screenshot(QStringLiteral("featured")).toStdString();
    // The demo banner: two comics, a news item, then the editors' picks position.
    ASSERT_TRUE(app.waitUntil([&] { return banner->pageControlCurrentPage() == 3; }, 30000));
    ASSERT_TRUE(app.tap(banner)) << app.lastFailure().toStdString();
    auto* grid = app.waitForScreen<KXSubfieldController>();
    ASSERT_NE(grid, nullptr) << app.screenshot(QStringLiteral("banner-position")).toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return !grid->comics().isEmpty(); }))
        << app.screenshot(QStringLiteral("position-grid")).toStdString();
    EXPECT_NE(waitForPicture(
                  app,
                  [grid] {
                      QList<ImageView*> covers;
                      for (auto* cell : grid->collectionView()->findChildren<KXComicCollectionCell*>())
                          covers.append(cell->titleImageView());
                      return covers;
                  },
                  QStringLiteral("LoadingImage")),
              nullptr)
        << app.screenshot(QStringLiteral("position-grid")).toStdString();
}

// Where a feed shows a like button: the tab, the page's segment and the button's name.
struct LikeFeed {
    const char* tab;
    const char* segment;
    const char* button;
};

// Names the case in the test list (CTest lists each road by it).
void PrintTo(const LikeFeed& feed, std::ostream* out) {
    *out << feed.tab << " " << feed.segment;
}

class LostSessionRoad : public ::testing::TestWithParam<LikeFeed> {};

TEST_P(LostSessionRoad, ALikeRefusedForALostSessionSaysSo) {
    const LikeFeed feed = GetParam();
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    // The server has forgotten the session: every action it must know the user for is refused.
    RoadApp::server().state().mutate([](TestServerState& state) {
        for (const QString& token : state.installTokens())
            state.setSessionUser(token, 0);
    });
    ASSERT_TRUE(app.tapText(QString::fromUtf8(feed.tab))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tapSegment(QString::fromUtf8(feed.segment))) << app.lastFailure().toStdString();
    app.settle(1000);
    QWidget* like = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        for (QWidget* w : app.window()->findChildren<QWidget*>(QString::fromUtf8(feed.button)))
            if (w->isVisible() && w->isEnabled() && app.tap(w))
                return (like = w) != nullptr;
        return false;
    })) << app.lastFailure().toStdString()
        << app.screenshot(QStringLiteral("lost-session")).toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("like")));
    EXPECT_TRUE(app.waitUntil([] { return ProgressHUD::shared()->status() == QStringLiteral("请先登录"); }))
        << ProgressHUD::shared()->status().toStdString() << " "
        << app.screenshot(QStringLiteral("lost-session-refused")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Feeds, LostSessionRoad,
                         ::testing::Values(LikeFeed{"Square", "Latest", "favorButton"},
                                           LikeFeed{"Home", "Following", "likeBtn"}),
                         [](const auto& info) { return std::string(info.param.segment); });
