// Push messages through the running app into the social screens: a follow message opens the
// follow category's list, which reads its pages and marks them read; a series message from the push
// client raises the system count that the message centre shows.
#include "LaunchHarness.h"

#include "shell/HomeTabController.h"
#include "social/KXMessageTableController.h"
#include "social/MessageListViewController.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "ui/NavigationController.h"
#include "ui/RefreshControl.h"
#include "uikit/KXUnreadBadge.h"
#include "works/KXMyViewController.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Each test starts from the same signed-in returning user 1001 on the shared harness server, with
// the follow, system and total unread counters zeroed, so every count checked later comes only
// from what that test did.
class SocialPushRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        LaunchHarness::makeReturningUser(true);
        // The install token is the one the test server hands out for user 1001, so later requests
        // from the app are accepted as that user.
        Settings::setInstallToken(server().signIn(1001));
        Settings::setUserId(1001);
        // The second test expects exactly 1 after a single message, which only holds if counts
        // left by an earlier test are cleared here.
        for (const char* key : {"KeyUnreadFollow", "KeyUnreadSYSTEM", "KeyUnreadNumber"})
            Settings::setUnreadNumberWith(0, QString::fromLatin1(key));
    }
    static TestServer& server() { return LaunchHarness::server(); }
    // Null until the launched app's root is a HomeTabController, which is why both tests poll it
    // after launch.
    HomeTabController* tabs() const { return qobject_cast<HomeTabController*>(app.root()); }
    // Null when there are no tabs yet or the selected tab is not a NavigationController; otherwise
    // the screen last pushed on the selected tab, which is how the tests find the screen a push or
    // tap opened.
    ViewController* topOfSelectedTab() const {
        auto* navigation =
            tabs() ? qobject_cast<NavigationController*>(tabs()->selectedViewController()) : nullptr;
        return navigation ? navigation->topViewController() : nullptr;
    }
    // The count is the total number of recorded Notification requests with that action, not new
    // ones, so the second page is awaited with 2; animations are finished after the wait so a
    // pushed screen is settled before it is inspected.
    bool waitForReplies(const char* action, qsizetype count) {
        const bool ok = TestSupport::waitForReplies(server(), QStringLiteral("Notification"),
                                                    QLatin1String(action), count);
        AnimationClock::finishAll();
        return ok;
    }
    // Each row is unread (status 0) from sender 1002 to user 1001, titled "message i", with a
    // distinct two-digit minute, e.g. i = 7 gives "2026-11-01 10:07:00".
    void addNotifications(int type, int count) {
        for (int i = 0; i < count; ++i)
            server().state().insert(
                QStringLiteral("notifications"),
                QJsonObject{
                    {"user_id", 1001},
                    {"type", type},
                    {"title", QStringLiteral("message %1").arg(i)},
                    {"content", ""},
                    {"data", 0},
                    {"sender_id", 1002},
                    {"status", 0},
                    {"created", QStringLiteral("2026-11-01 10:%1:00").arg(i, 2, 10, QLatin1Char('0'))}});
    }

    LaunchHarness app;
};

TEST_F(SocialPushRoad, AFollowMessageOpensTheFollowListWhichReadsBothPages) {
    // Old follow rows (type 3) are cleared first so exactly 27 exist: a full page of 20 and a
    // second page of 7.
    server().state().removeWhere(QStringLiteral("notifications"),
                                 [](const QJsonObject& n) { return n.value("type").toInt() == 3; });
    addNotifications(3, 27);
    // A non-zero stored count, so the final 0 shows that reading the list cleared it.
    Settings::setUnreadNumberWith(4, QStringLiteral("KeyUnreadFollow"));
    AppDelegate& delegate = app.launch();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tabs() != nullptr; }, 15000));
    AnimationClock::finishAll();

    QStringList heard;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(
        &listener, QStringLiteral("JumpToMessageListNotification"),
        [&heard](const Notification& n) { heard << n.userInfo.value("user_id").toString(); });
    // The payload is a JSON string; the test expects it to post JumpToMessageListNotification with
    // user_id "42" and to push the follow list.
    delegate.didReceiveRemoteNotification({{"payload", QStringLiteral("\"u1::5::42\"")}});
    AnimationClock::finishAll();
    EXPECT_EQ(heard, QStringList{QStringLiteral("42")});

    auto* list = qobject_cast<KXMessageTableController*>(topOfSelectedTab());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->messageType(), 3);
    ASSERT_TRUE(waitForReplies("notification_category_page", 1));
    // The client takes the reply a moment after the server recorded it.
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->messages().has_value(); }));
    EXPECT_EQ(list->messages()->size(), 20);

    ScrollView* table = list->tableView();
    // Scrolls to the bottom edge: content height plus bottom inset minus view height, clamped at 0
    // when the content is shorter than the view.
    table->setContentOffset(QPointF(
        0, std::max(0.0, table->contentSize().height() + table->contentInset().bottom() - table->height())));
    // didScroll is emitted by hand so the list's load-more check runs on the new offset.
    emit table->didScroll(table->contentOffset());
    ASSERT_TRUE(waitForReplies("notification_category_page", 2));
    const auto second =
        server().lastRequest(QStringLiteral("Notification"), QStringLiteral("notification_category_page"));
    EXPECT_EQ(second->queryValue("page"), "2");
    EXPECT_EQ(second->queryValue("type"), "3");
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->messages()->size() > 20; }));
    EXPECT_EQ(list->messages()->size(), 27);
    // 27 rows after two pages of at most 20 leave nothing more to load.
    EXPECT_TRUE(list->isAll());
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadFollow")), 0);
}

TEST_F(SocialPushRoad, ASeriesMessageFromThePushClientShowsOnTheCentresBadge) {
    // The server's seeds hold the same one unread series message of user 1001.
    AppDelegate& delegate = app.launch();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return tabs() != nullptr; }, 15000));
    AnimationClock::finishAll();
    QStringList heard;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(&listener,
                                                    QStringLiteral("UpdateGroupStatusNotification"),
                                                    [&heard](const Notification&) { heard << "status"; });
    // Handled synchronously: the notification and both counters are checked right after the call,
    // without waiting.
    delegate.handleRelayedPayload(R"({"messageType":13,"group_id":5,"status":1})");
    EXPECT_EQ(heard, QStringList{QStringLiteral("status")});
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadSYSTEM")), 1);
    EXPECT_EQ(Settings::getUnreadNumberWith(QStringLiteral("KeyUnreadNumber")), 1);

    // Index 4 is the tab whose top screen is KXMyViewController.
    tabs()->setSelectedIndex(4);
    AnimationClock::finishAll();
    auto* me = qobject_cast<KXMyViewController*>(topOfSelectedTab());
    ASSERT_NE(me, nullptr);
    me->onMail();
    AnimationClock::finishAll();
    auto* centre = qobject_cast<MessageListViewController*>(topOfSelectedTab());
    ASSERT_NE(centre, nullptr);
    // Step 0 reads the badge built from the stored counts before any reply; step 1 reads it again
    // after the notification_page reply, which must still show the one seeded unread message.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "stored count" : "server count");
        if (step == 1)
            ASSERT_TRUE(waitForReplies("notification_page", 1));
        auto* serial = qobject_cast<KXMessageListCell*>(
            centre->myTableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 1)));
        ASSERT_NE(serial, nullptr);
        EXPECT_FALSE(serial->msgUnreadBadge()->isHidden());
        EXPECT_EQ(serial->msgUnreadBadge()->badge(), 1);
    }
}

} // namespace
