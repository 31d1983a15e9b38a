// Roads to pages that must not come up blank or silent: the Featured banner's pictures, the ranking rules,
// a purchase the user cannot pay for, a search that finds nothing. Each checks what the user is
// shown, or for a page the app hands to the browser, that its address answers with the page.
#include "RoadPlaces.h"

#include "core/Localization.h"
#include "discovery/KXRankCells.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXSubfieldController.h"
#include "reader/KXWebViewController.h"
#include "services/ServiceKeys.h"
#include "ui/SearchBar.h"
#include "ui/UiDriver.h"
#include "uikit/AdView.h"
#include "web/WebView.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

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

// What an address answers: status and body.
std::pair<int, QString> fetch(RoadApp& app, const QUrl& url) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    app.waitUntil([&] { return reply->isFinished(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString body = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return {status, body};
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
         EXPECT_EQ(news->title(), held.value("title").toString());
         QString shown;
         EXPECT_TRUE(app.waitUntil([&] {
             return (shown = pageText(app, news->webView())).contains(QStringLiteral("十二月画画挑战"));
         })) << shown.toStdString();
         // The details came: the bar with the like count shows under the story.
         EXPECT_TRUE(app.waitUntil([&] { return news->newsInfo() && news->barView(); }));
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
    // The product's web site is a plain "http" address here: the page goes to the browser.
    ASSERT_TRUE(app.waitUntil([&] { return !app.openedInBrowser().isEmpty(); }))
        << page->urlString().toStdString();
    const QUrl rules = app.openedInBrowser().first();
    EXPECT_TRUE(rules.toString().startsWith(ServiceKeys::websiteUrl())) << rules.toString().toStdString();
    const auto [status, body] = fetch(app, rules);
    EXPECT_EQ(status, 200) << rules.toString().toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("<h1>"))) << body.toStdString();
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
    ASSERT_TRUE(bar && app.tap(bar->textField()) && app.type(QStringLiteral("火星来客")) && app.pressReturn())
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("Comic"), QStringLiteral("comic_search_new")));
    EXPECT_TRUE(app.waitUntil([&] { return app.toast() == KXLocalizedString("We got nothing."); }))
        << app.toast().toStdString();
}

} // namespace
