// Sharing from the ranking among followed users: the picture and boast of each ranking kind on each
// kind of platform, the panel made once and kept, and the result toast a moment after the share.
#include "DiscoveryServer.h"

#include "core/Bundle.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/Preferences.h"
#include "discovery/KXFollowingRankController.h"
#include "foundation/KXConstants.h"
#include "services/AppServices.h"
#include "support/FakeShareClient.h"
#include "ui/NavigationItem.h"
#include "ui/UiDriver.h"
#include "uikit/KXPopupView.h"

using namespace DiscoveryTest;

namespace {

// A missing resource gives a null image, which the picture check then fails on.
QImage rankingPicture(const QString& name) {
    const QString path = Bundle::pathForResource(name, QStringLiteral("png"));
    return path.isEmpty() ? QImage() : QImage(path);
}

class FollowingRankShare : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        // The fake client starts with only WeChat installed, and cases add platforms as they need
        // them.
        share = std::make_shared<FakeShareClient>();
        share->installed.insert(SharePlatform::WechatSession);
        AppServices::setShareClient(share);
        sink = KXLogging::addSink([this](const QString& line) { logLines.append(line); });
        // The result's log lines are translated texts, not their keys.
        ASSERT_TRUE(Localization::load(QStringLiteral("en")));
    }
    void TearDown() override {
        // Teardown undoes setup in reverse order, clearing the share client last before the base
        // teardown.
        Localization::unload();
        KXLogging::removeSink(sink);
        AppServices::setShareClient(nullptr);
        Fixture::TearDown();
    }
    // Type 0 builds the comic ranking for comic 5001 at place 12. Types 1 to 3 build the user
    // ranking, with the sort taken from the table by the same index. Index 0 of that table is
    // never read, because type 0 takes the other branch.
    KXFollowingRankController* open(int rankingType, qint64 percentage) {
        KXFollowingRankController* screen = nullptr;
        if (rankingType == 0) {
            auto comic = std::make_shared<JSComic>();
            comic->comic_id = 5001;
            comic->author_id = 1001;
            screen = KXFollowingRankController::forComic(QStringLiteral("rating"), comic, 12, percentage);
        } else {
            const char* sorts[] = {"", "rating", "likes", "comments"};
            auto me = std::make_shared<JSUserInfo>();
            me->user_id = 1001;
            screen = KXFollowingRankController::forUser(QLatin1String(sorts[rankingType]), me, 12, percentage,
                                                        rankingType);
        }
        show(screen);
        return screen;
    }
    // The bar's share button, then the platform's button on the panel.
    void shareThroughPanel(KXFollowingRankController* screen, int shareType) {
        // The bar holds exactly one item, the share button. Triggering it creates the panel, on
        // which the "share_" button with the type's number is tapped.
        const QList<BarButtonItem*> items = screen->navigationItem()->rightBarButtonItems();
        ASSERT_EQ(items.size(), 1);
        BarButtonItem* item = items.first();
        EXPECT_EQ(item->objectName(), "rankShare");
        item->trigger();
        ASSERT_NE(screen->popupView(), nullptr);
        ASSERT_TRUE(UiDriver::tap(screen->popupView(), QStringLiteral("share_%1").arg(shareType)));
    }

    std::shared_ptr<FakeShareClient> share;
    int sink = 0;
    QStringList logLines;
};

} // namespace

TEST_F(FollowingRankShare, EachKindSharesItsPictureAndBoastOnEachKindOfPlatform) {
    // A mix-up of two pictures must show: every picture is there and differs from the others.
    QList<QImage> pictures;
    // Eight resources are checked: sizes s and l, each numbered 01 to 4. Each picture is compared
    // with all those before it, so two equal pictures fail the test.
    for (const char* size : {"s", "l"}) {
        for (int n = 1; n <= 4; ++n) {
            const QString name = QStringLiteral("shareRanking_%1_0%2").arg(QLatin1String(size)).arg(n);
            const QImage picture = rankingPicture(name);
            ASSERT_FALSE(picture.isNull()) << name.toStdString();
            for (const QImage& other : pictures)
                EXPECT_NE(picture, other) << name.toStdString();
            pictures.append(picture);
        }
    }
    const QString store = KXConstants::storePageURL();
    // In China with QQ: Weibo, QQ, QZone, WeChat and Moments on the panel. Facebook and Twitter,
    // offered elsewhere, are asked of the screen as a tap on their button would.
    Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("CN"));
    share->installed.insert(SharePlatform::QQ);
    const struct {
        int rankingType;
        qint64 percentage;
        int shareType;
        bool onPanel;
        SharePlatform platform;
        const char* picture;
        QString text;
    } cases[] = {
        {0, 45, 22, true, SharePlatform::WechatSession, "shareRanking_s_01",
         "Oh yeah! My comic has beaten 45% in the universe."},
        {0, 45, 24, true, SharePlatform::QQ, "shareRanking_l_01",
         "Oh yeah! My comic has beaten 45% in the universe."},
        {1, 80, 1, true, SharePlatform::Sina, "shareRanking_l_02",
         "Oh yeah! My author ranking has beaten 80% in the universe."},
        {1, 80, 22, true, SharePlatform::WechatSession, "shareRanking_s_02",
         "Oh yeah! My author ranking has beaten 80% in the universe."},
        {2, 45, 23, true, SharePlatform::WechatTimeline, "shareRanking_s_03",
         "Oh yeah! My like ranking has beaten 45% in the universe."},
        {2, 0, 6, true, SharePlatform::QZone, "shareRanking_l_03",
         "Opps, I have been beaten by 99% people in the universe."},
        {3, 100, 23, true, SharePlatform::WechatTimeline, "shareRanking_s_04",
         "Oh yeah! My comment ranking has beaten 100% in the universe."},
        // Facebook and Twitter carry the link in the text as well.
        {3, 100, 11, false, SharePlatform::Twitter, "shareRanking_l_04",
         "Oh yeah! My comment ranking has beaten 100% in the universe."},
        {3, 0, 10, false, SharePlatform::Facebook, "shareRanking_l_04",
         "Opps, I have been beaten by 99% people in the universe."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.rankingType << " on " << c.shareType);
        auto* screen = open(c.rankingType, c.percentage);
        EXPECT_EQ(screen->shareContent(), c.text);
        const qsizetype before = share->shares.size();
        if (c.onPanel) {
            shareThroughPanel(screen, c.shareType);
        } else {
            screen->onShare();
            screen->managerWillShare(c.shareType);
        }
        // Each case expects exactly one new share call on the fake client.
        ASSERT_TRUE(waitFor([&] { return share->shares.size() == before + 1; }));
        const FakeShareClient::ShareCall call = share->shares.last();
        EXPECT_EQ(call.platform, c.platform);
        // Types 10 and 11 get the text, a space and the store link. The others get the text alone.
        // Every platform gets the store link as the url and the text as the title.
        const bool linked = c.shareType == 10 || c.shareType == 11;
        EXPECT_EQ(call.content.text, linked ? c.text + QLatin1Char(' ') + store : c.text);
        EXPECT_EQ(call.content.title, c.text);
        EXPECT_EQ(call.content.url, QUrl(store));
        EXPECT_EQ(call.content.image, rankingPicture(QLatin1String(c.picture)));
        // Clearing the root and flushing deferred deletes removes the screen before the next case
        // opens a new one.
        window->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FollowingRankShare, ThePanelIsMadeOnTheFirstTapAndKept) {
    auto* screen = open(1, 80);
    // Neither the manager nor the panel exists before the first share tap.
    EXPECT_EQ(screen->shareManager(), nullptr);
    EXPECT_EQ(screen->popupView(), nullptr);
    screen->onShare();
    KXShareManager* manager = screen->shareManager();
    KXPopupView* panel = screen->popupView();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(manager->delegate(), screen);

    // A platform tapped hides the panel; the next tap shows the same one again.
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("share_22")));
    ASSERT_TRUE(waitFor([&] { return share->shares.size() == 1; }));
    // Finishing the hide animation and flushing deferred deletes shows that the hidden panel is
    // kept, not deleted.
    AnimationClock::finishAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(screen->popupView(), panel);
    EXPECT_FALSE(panel->isVisible());
    // A second tap reuses both objects and shows the same panel again.
    screen->onShare();
    EXPECT_EQ(screen->shareManager(), manager);
    EXPECT_EQ(screen->popupView(), panel);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(UiDriver::tap(panel, QStringLiteral("share_23")));
    ASSERT_TRUE(waitFor([&] { return share->shares.size() == 2; }));
    EXPECT_EQ(share->shares.last().platform, SharePlatform::WechatTimeline);
}

TEST_F(FollowingRankShare, TheResultIsToldHalfASecondAfterTheShareEnds) {
    const struct {
        const char* name;
        std::optional<KXError> error;
        QString toast; // empty: none
        QString logged;
    } cases[] = {
        {"shared", std::nullopt, "Share success!", "Shared!"},
        {"failed", KXError(ShareClient::kErrorDomain, ShareClient::NotAvailable, QStringLiteral("no client")),
         "Share failed.", "Share failed: error 1, no client"},
        {"cancelled", KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, QStringLiteral("Cancelled")),
         QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake client reports this error, or success, to the screen for the next share.
        share->shareError = c.error;
        recorder.clear();
        logLines.clear();
        auto* screen = open(2, 45);
        const qsizetype before = share->shares.size();
        shareThroughPanel(screen, 22);
        ASSERT_TRUE(waitFor([&] { return share->shares.size() == before + 1; }));
        // Only the result lines are kept, leaving out anything else the screen logs.
        const auto resultLines = [this] {
            QStringList lines;
            for (const QString& line : logLines)
                if (line == QLatin1String("Shared!") || line.startsWith(QLatin1String("Share failed")))
                    lines.append(line);
            return lines;
        };
        if (c.logged.isEmpty()) {
            // With no result line expected, one pass of the event loop is given before checking
            // that none appeared.
            QCoreApplication::processEvents();
            EXPECT_TRUE(resultLines().isEmpty()) << resultLines().join('\n').toStdString();
        } else {
            const QString logged = c.logged;
            EXPECT_TRUE(waitFor([&] { return resultLines() == QStringList{logged}; }))
                << resultLines().join('\n').toStdString();
        }
        // At 499 ms no toast has shown yet. One more millisecond reaches the 500 ms delay.
        step(499);
        EXPECT_FALSE(recorder.toasts().contains(c.toast.isEmpty() ? "Share success!" : c.toast));
        step(1);
        if (c.toast.isEmpty()) {
            // For a cancelled share, another second passes to show that no toast arrives late.
            step(1000);
            EXPECT_FALSE(recorder.toasts().contains("Share success!"));
            EXPECT_FALSE(recorder.toasts().contains("Share failed."));
        } else {
            EXPECT_EQ(recorder.toasts(), QStringList{c.toast});
        }
        window->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FollowingRankShare, AScreenGoneBeforeTheResultShowsNoToast) {
    // The QPointer becomes null when the screen is deleted, so the deletion can be checked.
    QPointer<KXFollowingRankController> screen = open(0, 45);
    shareThroughPanel(screen, 22);
    ASSERT_TRUE(waitFor([&] { return share->shares.size() == 1; }));
    // The result has been logged, but its toast is still waiting on the 500 ms delay when the
    // screen is removed.
    ASSERT_TRUE(waitFor([&] { return logLines.contains(QStringLiteral("Shared!")); }));
    window->setRootViewController(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(screen.isNull());
    // 600 ms passes the delay, and the deleted screen must not show the toast.
    step(600);
    EXPECT_FALSE(recorder.toasts().contains("Share success!"));
}
