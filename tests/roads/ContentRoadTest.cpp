// Roads to pages that must not come up blank or silent: the Featured banner's pictures, the ranking rules,
// a purchase the user cannot pay for, a search that finds nothing, the settings page the Me tab opens,
// the Featured page's positions (the comic special's banner, the activities' pictures), a like the
// server refuses for a lost session. Each checks what the user is shown, or for a page the app hands to
// the browser, that its address answers with the page.
#include "RoadPlaces.h"

#include "core/Localization.h"
#include "discovery/KXPositionScreens.h"
#include "discovery/KXRankCells.h"
#include "discovery/KXSearchResultsController.h"
#include "feeds/KXFeaturedRows.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXFeedsLogic.h"
#include "feeds/KXSubfieldController.h"
#include "foundation/Settings.h"
#include "net/ImageDownloader.h"
#include "reader/KXWebViewController.h"
#include "services/ServiceKeys.h"
#include "testserver/TestServerState.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/SearchBar.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableViewCell.h"
#include "ui/UiDriver.h"
#include "uikit/AdView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXLeftImageViewCell.h"
#include "uikit/SettingController.h"
#include "web/WebView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The body text of a page a web view shows ("" until it has one).
QString pageText(RoadApp& app, WebView* view) {
    QString text;
    bool done = false;
    view->evaluateJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                             [&](const QJsonValue& result, std::optional<KXError>) {
                                 text = result.toString();
                                 done = true;
                             });
    app.waitUntil([&] { return done; }, 5000);
    return text;
}

// A picture of the Featured banner and what its tap must show.
struct BannerCase {
    const char* name;
    int picture;
    std::function<void(RoadApp&)> shows;
};

// The reader on this comic.
std::function<void(RoadApp&)> readerOn(qint64 comicId) {
    return [comicId](RoadApp& app) {
        EXPECT_TRUE(app.waitForReader(comicId)) << app.lastFailure().toStdString();
    };
}

const BannerCase kBannerPictures[] = {
    {"FirstComic", 0, readerOn(5002)},
    {"SecondComic", 1, readerOn(5003)},
    {"News", 2,
     [](RoadApp& app) {
         auto* news = app.waitForScreen<KXWebViewController>();
         ASSERT_TRUE(news);
         const QJsonObject held = RoadPlaces::stateRow(QStringLiteral("news"), news->newsId());
         ASSERT_FALSE(held.isEmpty()) << "news " << news->newsId() << " is not on the server";
         EXPECT_EQ(news->title(), RoadPlaces::asRead(held.value("title").toString()));
         QString shown;
         EXPECT_TRUE(app.waitUntil([&] {
             return (shown = pageText(app, news->webView()))
                 .contains(QStringLiteral("December Drawing Challenge"));
         })) << shown.toStdString();
         // The details came: the bar with the like count shows under the story, whole, in the tab bar's
         // place (the tab bar stayed under it).
         ASSERT_TRUE(app.waitUntil([&] { return news->newsInfo() && news->barView(); }));
         app.settle();
         EXPECT_TRUE(app.isWhollyOnScreen(news->barView()) &&
                     !RoadPlaces::createButtonLiesOver(app, news->barView()))
             << app.screenshot(QStringLiteral("banner-news-bar")).toStdString();
         auto* tabs = qobject_cast<TabBarController*>(app.window()->rootViewController());
         ASSERT_TRUE(tabs);
         EXPECT_FALSE(tabs->tabBar()->isVisible());
     }},
    {"Position", 3,
     [](RoadApp& app) {
         // The position's comics, each one the server holds; the first opens in the reader.
         ASSERT_TRUE(app.waitForScreen<KXSubfieldController>());
         KXComicCollectionCell* first = nullptr;
         ASSERT_TRUE(app.waitUntil([&] {
             const auto cells = app.onScreen<KXComicCollectionCell>();
             return !cells.isEmpty() && !(first = cells.first())->titleLabel()->text().isEmpty();
         }));
         // The grid quotes the title: “…”.
         QString title = first->titleLabel()->text();
         if (title.startsWith(QChar(0x201C)) && title.endsWith(QChar(0x201D)))
             title = title.mid(1, title.size() - 2);
         const qint64 comicId = RoadPlaces::comicTitled(title);
         ASSERT_NE(comicId, 0) << title.toStdString();
         ASSERT_TRUE(app.tap(first)) << app.lastFailure().toStdString();
         EXPECT_TRUE(app.waitForReader(comicId)) << app.lastFailure().toStdString();
     }},
};

void PrintTo(const BannerCase& banner, std::ostream* out) {
    *out << banner.name;
}

class BannerRoad : public testing::TestWithParam<BannerCase> {};

TEST_P(BannerRoad, APictureOpensWhatItShows) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    // The banner turns by itself; the picture is tapped once it stands in the middle.
    AdView* banner = nullptr;
    const int picture = GetParam().picture;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            banner = app.window()->findChild<AdView*>();
            return banner && banner->imageLinkURL().size() == 4 && int(banner->centerImageIndex()) == picture;
        },
        20000));
    ASSERT_TRUE(app.tap(banner->centerImageView())) << app.lastFailure().toStdString();
    GetParam().shows(app);
    if (HasFailure())
        ADD_FAILURE()
            << app.screenshot(QStringLiteral("banner-") + QLatin1String(GetParam().name)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, BannerRoad, testing::ValuesIn(kBannerPictures),
                         [](const testing::TestParamInfo<BannerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ContentRoad, TheRankingsRuleButtonOpensTheRulePage) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("homeRankButton"))))
        << app.lastFailure().toStdString();
    KXRankMenuCell* comics = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        const auto cards = app.onScreen<KXRankMenuCell>();
        return !cards.isEmpty() && (comics = cards.first()) != nullptr;
    }));
    ASSERT_TRUE(app.tap(comics)) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("rankRule"))))
        << app.lastFailure().toStdString();
    auto* page = app.waitForScreen<KXWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), KXLocalizedString("Ranking Rule"));
    EXPECT_TRUE(page->urlString().startsWith(ServiceKeys::websiteUrl())) << page->urlString().toStdString();
    // The product's web site is a plain "http" address: its page shows here, not in the browser.
    ASSERT_TRUE(app.waitUntil([&] {
        return app.pageTexts(page->webView(), QStringLiteral("h1")) ==
               QStringList{QStringLiteral("Ranking Rule")};
    })) << app.screenshot(QStringLiteral("content-rank-rule")).toStdString();
    EXPECT_TRUE(app.isOnScreen(page->webView()));
    EXPECT_TRUE(
        app.pageTexts(page->webView(), QStringLiteral("p")).join(' ').contains(QStringLiteral("points")));
    // Its row holds it whole, down to the last line and the margin under it.
    double end = 0;
    bool measured = false;
    page->webView()->evaluateJavaScript(
        QStringLiteral(
            "document.querySelector('p:last-of-type').getBoundingClientRect().bottom + window.scrollY"),
        [&](const QJsonValue& v, std::optional<KXError>) { end = v.toDouble(), measured = true; });
    ASSERT_TRUE(app.waitUntil([&] { return measured; }));
    EXPECT_GT(end, 100);
    EXPECT_GE(page->webViewHeight(), end)
        << app.screenshot(QStringLiteral("content-rank-rule")).toStdString();
    EXPECT_TRUE(app.openedInBrowser().isEmpty()) << app.openedInBrowser().first().toString().toStdString();
}

TEST(ContentRoad, AClothesPackageTheUserCannotPayForSaysSo) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    const qint64 coins = RoadPlaces::coinsOf(RoadApp::kDemoUser);
    ASSERT_TRUE(app.tap(UiDriver::findWidget(app.window(), QStringLiteral("centerMaskBtn"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("springMenuButton2"))))
        << app.lastFailure().toStdString();
    // The shop opens on its recommended packages with the first one shown: the dearest, above the coins.
    QWidget* buy = RoadPlaces::waitForNamed(app, QStringLiteral("beautyBuy"));
    ASSERT_TRUE(buy) << app.screenshot(QStringLiteral("content-clothes")).toStdString();
    app.settle();
    ASSERT_TRUE(app.tap(buy)) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Spdiy"), QStringLiteral("package_buy")));
    EXPECT_TRUE(app.waitUntil([&] { return app.toast() == KXLocalizedString("你的金币不够哦"); }))
        << app.toast().toStdString() << app.screenshot(QStringLiteral("content-clothes")).toStdString();
    EXPECT_EQ(RoadPlaces::coinsOf(RoadApp::kDemoUser), coins);
}

TEST(ContentRoad, ASearchThatFindsNothingSaysSo) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("searchButton"))))
        << app.lastFailure().toStdString();
    auto* bar = app.waitUntil([&] { return app.window()->findChild<SearchBar*>() != nullptr; })
                    ? app.window()->findChild<SearchBar*>()
                    : nullptr;
    ASSERT_TRUE(bar);
    const auto userRows = [&app] { return app.onScreen<KXLeftImageViewCell>(); };
    const QString nothing = KXLocalizedString("We got nothing.");

    // Before a search the Users segment recommends the other demo users, each by name.
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("segmentUsers"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] { return !userRows().isEmpty(); }));
    app.settle();
    const qsizetype others =
        RoadApp::server()
            .state()
            .find(QStringLiteral("users"),
                  [](const QJsonObject& u) {
                      return !u.value("guest").toBool() && u.value("id").toInteger() != RoadApp::kDemoUser;
                  })
            .size();
    EXPECT_EQ(userRows().size(), others)
        << app.screenshot(QStringLiteral("content-recommended")).toStdString();
    for (KXLeftImageViewCell* row : userRows())
        EXPECT_FALSE(row->titleLabel()->text().isEmpty());

    // A keyword no user has: the toast, and no user listed as if found.
    ASSERT_TRUE(app.tap(bar->textField()) && app.type(QStringLiteral("火星来客")) && app.pressReturn())
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("comic_search_new")));
    EXPECT_TRUE(app.waitUntil([&] { return app.toast() == nothing; })) << app.toast().toStdString();
    EXPECT_TRUE(userRows().isEmpty()) << app.screenshot(QStringLiteral("content-no-users")).toStdString();

    // Nor a comic: the toast again, over the hot keywords.
    app.waitUntil([&] { return app.toast().isEmpty(); });
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("segmentManga"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("comic_search_new"), 2));
    EXPECT_TRUE(app.waitUntil([&] { return app.toast() == nothing; })) << app.toast().toStdString();
    EXPECT_EQ(RoadApp::server()
                  .lastRequest(QStringLiteral("Comic"), QStringLiteral("comic_search_new"))
                  ->formValue("list"),
              QStringLiteral("comic"));
    EXPECT_FALSE(app.onScreen<KXSamleUseCell>().isEmpty());
}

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
    // About opens its own page, not another settings table.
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

// The first of the views that shows its picture, once no picture is on its way (null when none does).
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

// The Featured page's tile of a position kind, the page scrolled up as a user does until it shows.
QWidget* positionTile(RoadApp& app, int kind) {
    QWidget* found = nullptr;
    app.waitUntil(
        [&] {
            for (KXActivitySectionCell* cell : app.window()->findChildren<KXActivitySectionCell*>()) {
                if (!cell->isVisible())
                    continue;
                for (int i = 0; i < cell->tiles().size(); ++i) {
                    if (cell->tiles().at(i)->category.value_or(QString()) != QString::number(kind))
                        continue;
                    QWidget* tile = cell->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(i, 0));
                    if (tile && app.isOnScreen(tile))
                        return (found = tile) != nullptr;
                }
            }
            app.dragPoints(QPoint(187, 520), QPoint(187, 320));
            app.settle(300);
            return false;
        },
        20000);
    return found;
}

TEST(ContentRoad, TheComicSpecialOfTheDemoShowsItsBanner) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    QWidget* tile = positionTile(app, KXFeaturedSections::kHotComics);
    ASSERT_NE(tile, nullptr) << app.screenshot(QStringLiteral("featured")).toStdString();
    ASSERT_TRUE(app.tap(tile)) << app.lastFailure().toStdString();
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
    QWidget* tile = positionTile(app, KXFeaturedSections::kActivities);
    ASSERT_NE(tile, nullptr) << app.screenshot(QStringLiteral("featured")).toStdString();
    ASSERT_TRUE(app.tap(tile)) << app.lastFailure().toStdString();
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
    EXPECT_TRUE(app.waitUntil([&] { return app.toast() == QStringLiteral("Please sign in first"); }))
        << app.toast().toStdString() << " "
        << app.screenshot(QStringLiteral("lost-session-refused")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Feeds, LostSessionRoad,
                         ::testing::Values(LikeFeed{"Square", "Latest", "favorButton"},
                                           LikeFeed{"Home", "Following", "likeBtn"}),
                         [](const auto& info) { return std::string(info.param.segment); });

} // namespace
