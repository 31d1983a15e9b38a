// The share manager: which platforms a panel offers, what a tap tells the delegate and analytics,
// the text each platform gets, and the client's report turned into the share states.
#include "social/KXShareManager.h"
#include "core/Localization.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "services/AppServices.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "support/AnalyticsRecorder.h"
#include "support/FakeShareClient.h"
#include "support/TestHome.h"
#include "ui/Button.h"
#include "uikit/KXPopupView.h"

#include <gtest/gtest.h>

namespace {

// Test delegate that records every share type the manager announces, in arrival order and with
// repeats, so a test can compare the sequence with the tags of the buttons it tapped.
class ShareTaps : public QObject, public KXShareManagerProtocol {
  public:
    void managerWillShare(int shareType) override { taps.append(shareType); }
    QList<int> taps;
};

// Each test gets a fresh FakeShareClient. TearDown undoes every piece of global state a test here
// touches (client, country preference, links, comic URL builder), so one test's country or URL
// builder never decides the next test's results.
class ShareManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        client = std::make_shared<FakeShareClient>();
        // The manager reaches the client through AppServices, so the fake has to be installed
        // before any manager call in the test body.
        AppServices::setShareClient(client);
    }
    void TearDown() override {
        AppServices::setShareClient(nullptr);
        // The country code lives in the shared preferences, which outlive the fixture; removing it
        // stops one test's country from deciding the next test's panel.
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        KXLinks::reset();
        KXUtil::setShareComicURLBuilder(nullptr);
    }
    // Writes the preference whose value the panel cases vary, which is enough to switch the panel
    // between its CN and US shapes.
    void country(const char* code) {
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QString(code));
    }

    // Kept as a shared pointer so the test can still set installed and shareError, and read the
    // recorded shares, after the manager has used the client.
    std::shared_ptr<FakeShareClient> client;
};

TEST_F(ShareManagerTest, ThePanelFollowsTheCountryAndTheInstalledApps) {
    struct Case {
        const char* country;
        QSet<SharePlatform> installed;
        bool copyLink;
        QList<int> expected;
    };
    // In CN with nothing installed only Weibo (1) is left. Installing QQ brings 24 and 6, and
    // WeChat session brings 22 and 23, all after 1. In US, 10 and 11 lead whatever is installed,
    // WeChat still adds 22 and 23, and copyLink true appends 0 at the end.
    const Case cases[] = {
        {"CN", {}, false, {1}},
        {"CN", {SharePlatform::QQ, SharePlatform::WechatSession}, false, {1, 24, 6, 22, 23}},
        {"US", {SharePlatform::WechatSession}, false, {10, 11, 22, 23}},
        {"US", {}, true, {10, 11, 0}},
    };
    // Each case overwrites both the country and the installed set, so the cases do not depend on
    // their order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        country(c.country);
        client->installed = c.installed;
        EXPECT_EQ(KXShareManager::panelShareTypes(c.copyLink), c.expected);
    }
}

TEST_F(ShareManagerTest, ATapTellsTheDelegateAndCountsOnlyPlatformsWithAnEvent) {
    country("CN");
    client->installed = {SharePlatform::QQ};
    AnalyticsRecorder analytics;
    ShareTaps delegate;
    KXShareManager manager;
    manager.setDelegate(&delegate);
    // The panel includes the copy-link button, which is why tag 0 shows up last among the buttons.
    KXPopupView* panel = manager.generatePopupShareListAndCopyLinkButton();
    ASSERT_NE(panel, nullptr);
    QList<Button*> buttons = panel->findChildren<Button*>();
    QList<int> tags;
    // Tags are collected in the same child order as the taps, so the tag list and the delegate's
    // list line up one to one.
    for (Button* button : buttons) {
        tags << button->tag();
        manager.tapShareButton(button);
    }
    EXPECT_EQ(tags, (QList<int>{1, 24, 6, 0}));
    EXPECT_EQ(delegate.taps, (QList<int>{1, 24, 6, 0}));
    // Four taps give only three events: 1 gives SINA, 24 gives QQ and 6 gives ZONE, while the
    // copy-link tap (0) records nothing.
    EXPECT_EQ(analytics.names(), (QStringList{"UM_COMIC_SINA", "UM_COMIC_QQ", "UM_COMIC_ZONE"}));

    // Without a delegate a tap only counts.
    manager.setDelegate(nullptr);
    // The count staying at 4 shows that the cleared delegate is no longer called.
    manager.tapShareButton(buttons.first());
    EXPECT_EQ(delegate.taps.size(), 4);
    // The test deletes the returned panel itself once it is done tapping.
    delete panel;
}

TEST_F(ShareManagerTest, TheClientsReportBecomesTheShareState) {
    struct Case {
        const char* name;
        int type;
        std::optional<KXError> error;
        int state;
        QString text;
    };
    // State 1 is success, 3 is an error in the client's domain with the Cancelled code, and any
    // other code (9 here) gives 2. Twitter (11) gets "T L", the text and link joined by one space,
    // while WeChat keeps "T". The url is "L" in every case.
    const Case cases[] = {
        {"twitter gets the link in its text", 11, std::nullopt, 1, "T L"},
        {"wechat does not", 22, std::nullopt, 1, "T"},
        {"cancelled", 22, KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, "c"), 3, "T"},
        {"failed", 1, KXError(ShareClient::kErrorDomain, 9, "down"), 2, "T"},
    };
    KXShareManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // nullopt makes the fake report success; a set error is handed back as the share's result.
        client->shareError = c.error;
        // A fresh optional per case, so the wait below cannot pass on the previous case's state.
        std::optional<int> state;
        manager.shareContent(
            "T", QImage(), QUrl(), "Title", "L", 2, c.type, nullptr,
            [&state](int, int s, const QVariantMap&, std::optional<KXError>, bool) { state = s; });
        // The result block fires asynchronously, so the test polls for it instead of checking
        // right after shareContent returns.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return state.has_value(); }));
        EXPECT_EQ(*state, c.state);
        // Shares accumulate across cases, so only the last one belongs to this case.
        EXPECT_EQ(client->shares.last().content.text, c.text);
        EXPECT_EQ(client->shares.last().content.url, QUrl("L"));
    }
}

TEST_F(ShareManagerTest, AComicIsSharedWithItsWebLinkOnlyOnceItIsOnTheServer) {
    KXUtil::setShareComicURLBuilder([](qint64 id, const QString&, bool) {
        return QUrl(QStringLiteral("http://share.test/?c=%1").arg(id));
    });
    auto published = std::make_shared<JSComic>();
    published->comic_id = 42;
    std::optional<int> state;
    std::optional<KXError> syncError;
    KXShareManager manager;
    // With false the comic needs no sync, and the built link is used instead of the "fallback" URL
    // passed in.
    manager.shareComic(
        published, false, "T", QImage(), QUrl(), "Title", "fallback", 2, 1, nullptr,
        [&syncError](std::optional<KXError> e, std::shared_ptr<JSComic>) { syncError = e; },
        [&state](int, int s, const QVariantMap&, std::optional<KXError>, bool) { state = s; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return state.has_value(); }));
    EXPECT_FALSE(syncError);
    ASSERT_EQ(client->shares.size(), 1);
    // Sina Weibo carries the link in its text too.
    EXPECT_EQ(client->shares.first().content.url, QUrl("http://share.test/?c=42"));
    EXPECT_EQ(client->shares.first().content.text, "T http://share.test/?c=42");

    // A comic that must be synced first, with no sync at hand: nothing is shared.
    state.reset();
    // With true the comic must be synced first. With no sync available, the sync block gets an
    // error and the share is never handed to the client.
    manager.shareComic(
        published, true, "T", QImage(), QUrl(), "Title", "fallback", 2, 22, nullptr,
        [&syncError](std::optional<KXError> e, std::shared_ptr<JSComic>) { syncError = e; },
        [&state](int, int s, const QVariantMap&, std::optional<KXError>, bool) { state = s; });
    // Checked without waiting: the sync block has already run by the time shareComic returns.
    EXPECT_TRUE(syncError.has_value());
    // Gives a late asynchronous result time to arrive before the test asserts that none came.
    TestSupport::settle(50);
    EXPECT_FALSE(state.has_value());
    EXPECT_EQ(client->shares.size(), 1);
}

TEST_F(ShareManagerTest, ASeriesIsSharedWithItsOwnTextCutForWeiboAtACharacterBoundary) {
    const QString link = QStringLiteral("http://s/g?group_id=5");
    const QString summary150(150, QLatin1Char('s'));
    // 97 units of "《N》" and 'x', then an emoji across units 100 and 101.
    const QString pairAtTheCut = QString(96, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "yy";
    struct Case {
        const char* name;
        QString summary;
        int type;
        QString expected;
    };
    // 3 + 150 = 153 units are cut to 100, keeping "《N》" and 97 s's. "《N》short" is 8 units and
    // stays whole. WeChat and Twitter get the bare summary, without name, @TesselAPP or link.
    const Case cases[] = {
        {"weibo cuts to 100 units", summary150, 1,
         (QStringLiteral("《N》") + summary150).left(100) + " @TesselAPP " + link},
        {"weibo keeps a short text", "short", 1, QStringLiteral("《N》short @TesselAPP ") + link},
        {"weibo never splits a pair", pairAtTheCut, 1,
         QStringLiteral("《N》") + QString(96, QLatin1Char('x')) + " @TesselAPP " + link},
        {"wechat gets the summary", summary150, 22, summary150},
        {"twitter gets the summary", "short", 11, "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // groupShareText is static, so the text rule is tested without a manager or client.
        EXPECT_EQ(KXShareManager::groupShareText("N", c.summary, link, c.type), c.expected);
    }
}

TEST_F(ShareManagerTest, ASeriesShareCountsItsPlatformAndFallsBackToTheDefaultSummary) {
    AnalyticsRecorder analytics;
    KXShareManager manager;
    auto group = std::make_shared<JSComicGroup>();
    group->name = "N";
    // An empty summary makes the manager send the localized default summary instead.
    group->summary = "";
    group->group_id = 5;
    std::optional<int> state;
    manager.shareWithGroup(
        group, 22, nullptr,
        [&state](int, int s, const QVariantMap&, std::optional<KXError>, bool) { state = s; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return state.has_value(); }));
    EXPECT_EQ(*state, KXShareManager::Success);
    ASSERT_EQ(client->shares.size(), 1);
    EXPECT_EQ(client->shares.first().content.title, "N");
    EXPECT_EQ(client->shares.first().content.text, KXLocalizedString("Comic group summary default"));
    // The series link is built from group_id 5.
    EXPECT_TRUE(client->shares.first().content.url.toString().endsWith("group_id=5"));
    // A series share to WeChat (22) records exactly one event, distinct from the comic events.
    EXPECT_EQ(analytics.names(), QStringList{"UM_G_SHARE_WX"});
    // Facebook has no series event.
    EXPECT_TRUE(KXShareManager::analyticsKeyForGroupShareWithType(10).isEmpty());
}

TEST_F(ShareManagerTest, BlankAndPublishedComicShares) {
    KXUtil::setShareComicURLBuilder([](qint64 id, const QString&, bool) {
        return QUrl(QStringLiteral("http://share.test/?c=%1").arg(id));
    });
    KXShareManager manager;
    bool called = false;
    auto result = [&called](int, int, const QVariantMap&, std::optional<KXError>, bool) { called = true; };

    // A comic the server does not know is not shared by its own text, and no block is called.
    auto unsent = std::make_shared<JSComic>();
    unsent->title = "T";
    manager.shareWithComic(unsent, 1, nullptr, result);
    TestSupport::settle(50);
    EXPECT_FALSE(called);
    EXPECT_TRUE(client->shares.isEmpty());

    auto published = std::make_shared<JSComic>();
    published->comic_id = 7;
    published->title = "T";
    published->nickname = "Ann";
    // A published comic shared to Weibo (1): nickname, localized phrase, title and built link.
    manager.shareWithComic(published, 1, nullptr, result);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return called; }));
    ASSERT_EQ(client->shares.size(), 1);
    EXPECT_EQ(client->shares.last().content.text,
              QStringLiteral("Ann %1 T http://share.test/?c=7")
                  .arg(KXLocalizedString("creates a masterpiece with Tessel ")));

    // Reset so the wait below needs the blank share's own result.
    called = false;
    manager.shareBlankContentWithShareType(22, nullptr, result);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return called; }));
    ASSERT_EQ(client->shares.size(), 2);
    // The blank share still reaches the client as the second share, but with empty text and url.
    EXPECT_TRUE(client->shares.last().content.text.isEmpty());
    EXPECT_TRUE(client->shares.last().content.url.isEmpty());
}

} // namespace
