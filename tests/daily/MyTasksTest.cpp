// The My Tasks page against the test server: marks from a stored record only when it is today's
// until User/my_task answers, the sign-in bar, the month's sign-in records asked only while none are
// counted, both ways back, and a pending day-sign reward.
#include "DailyScreenSupport.h"

#include "api/KXAchievementManager.h"
#include "foundation/KXUtil.h"
#include "rewards/HoveringCoin.h"
#include "rewards/KXMyTaskTableViewController.h"
#include "rewards/WZRewardHUD.h"
#include "store/JSAchievement.h"
#include "ui/ProgressView.h"

#include <QDate>
#include <QUrlQuery>

namespace {

// Builds its own phone-sized window and recorder after the base setup, replacing the base ones,
// with user 1001 signed in.
class MyTasks : public DailyScreenTest {
  protected:
    void SetUp() override {
        DailyScreenTest::SetUp();
        signInAs(1001);
        window = std::make_unique<Window>(Screen::kPhoneSize);
        recorder = std::make_unique<UiRecorder>();
    }
    KXMyTaskTableViewController* make() {
        // Created from the main storyboard as the app would; qobject_cast yields null if the
        // storyboard returns another type.
        return qobject_cast<KXMyTaskTableViewController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXRewardsScreens::kMyTaskTableViewController));
    }
    // The page as the only screen of a presented navigation.
    KXMyTaskTableViewController* presentAlone() {
        // The bare root stays in `root` so tests can dismiss the presented page or push onto it.
        root = new KXBaseNavigationController(new ViewController());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        KXMyTaskTableViewController* page = make();
        root->presentViewController(new KXBaseNavigationController(page), false);
        // Runs the presentation to its end so the page has appeared, and sent its first request,
        // before the test looks.
        AnimationClock::finishAll();
        return page;
    }
    KXTodayTaskTableViewCell* taskRow(KXMyTaskTableViewController* page, int row) {
        // Task rows live in section 1; section 0 holds the sign-days cell.
        return qobject_cast<KXTodayTaskTableViewCell*>(
            page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 1)));
    }
    NavigationController* root = nullptr;
};

TEST_F(MyTasks, AnEarlierDaysRecordMarksNothingUntilTheServerAnswers) {
    // The stored record is from an earlier day, so none of its marks count.
    Settings::saveMyTaskDirectly(
        {{"comic_publish", "1"}, {"day_sign", "1"}, {"time", "2020-01-01 08:00:00"}});
    // Held back, so the page can be checked after asking and before the answer.
    server->setOverride("User", "my_task", TestReply::ok(QJsonObject{{"comic_publish", "1"}}).heldBack());
    KXMyTaskTableViewController* page = presentAlone();
    ASSERT_NE(page, nullptr);
    // Waits for the request to be sent, not answered.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return requestCount("User", "my_task") == 1; }));
    for (int row = 0; row < 7; ++row)
        EXPECT_FALSE(taskRow(page, row)->finishImageView()->isVisible()) << row;
    server->releaseHeld();
    ASSERT_TRUE(waitForAnswers("User", "my_task", 1));
    settleAll();
    // By these checks, row 0 is day_sign, row 1 is comic_publish, row 2 is comic_share, row 3 is
    // follow_by and row 4 has no entry. The answer marks only row 1, and the old day_sign does not
    // carry over.
    EXPECT_TRUE(taskRow(page, 1)->finishImageView()->isVisible());
    EXPECT_FALSE(taskRow(page, 0)->finishImageView()->isVisible());
    // The answer is also stored as the record.
    EXPECT_EQ(Settings::getMyTaskData()->value("comic_publish").toString(), "1");

    // Today's record marks at once, numbers and texts alike; "0" and a missing type do not.
    Settings::saveMyTaskDirectly({{"day_sign", 1},
                                  {"comic_share", "1"},
                                  {"follow_by", "0"},
                                  {"time", KXUtil::getDateString(QDateTime::currentDateTime())}});
    server->setOverride("User", "my_task", TestReply::raw(500, "oops"));
    // The server now fails, so the marks below can only come from today's stored record.
    root->dismissViewController(false);
    page = presentAlone();
    // A number 1 marks the same as the text "1"; "0" and a missing key leave rows 3 and 4
    // unmarked.
    EXPECT_TRUE(taskRow(page, 0)->finishImageView()->isVisible());
    EXPECT_TRUE(taskRow(page, 2)->finishImageView()->isVisible());
    EXPECT_FALSE(taskRow(page, 3)->finishImageView()->isVisible());
    EXPECT_FALSE(taskRow(page, 4)->finishImageView()->isVisible());
    ASSERT_TRUE(waitForAnswers("User", "my_task", 2)) << "every appearance asks";
    settleAll();
    EXPECT_TRUE(taskRow(page, 2)->finishImageView()->isVisible()) << "a failure keeps what showed";
}

TEST_F(MyTasks, TheBarFillsAtSevenDaysAndTheMonthsRecordsAreAskedOnlyWhileNoneAreCounted) {
    for (const qint64 days : {7, 9}) {
        // Seven and nine days both fill the bar, so the progress is capped at 1.0.
        Settings::saveSignDayCount({{"day_num", days}});
        // Clearing the counted days is what makes each appearance ask for the month's records.
        Settings::clearTaskSignDays();
        const qsizetype asked = requestCount("User", "achievement_list");
        KXMyTaskTableViewController* page = presentAlone();
        auto* cell = qobject_cast<KXSignDaysTableViewCell*>(
            page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        ASSERT_NE(cell, nullptr);
        EXPECT_DOUBLE_EQ(cell->signDayProgress()->progress(), 1.0) << days;
        EXPECT_TRUE(cell->signDayLabel()->text().contains(QString::number(days))) << days;
        ASSERT_TRUE(waitForAnswers("User", "achievement_list", asked + 1));
        settleAll();
        root->dismissViewController(false);
    }
    const auto request = server->lastRequest("User", "achievement_list");
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->method, "GET");
    const QDate today = QDate::currentDate();
    QStringList keys;
    for (const auto& [key, value] : request->query)
        if (key != "m" && key != "c" && key != "a")
            keys << key;
    EXPECT_EQ(keys, (QStringList{"from", "order", "page", "pagesize", "sort", "to", "type"}));
    // The range starts at midnight on the first of the current month and ends on today's date.
    EXPECT_EQ(request->queryValue("from"), today.toString("yyyy-MM") + "-01 00:00:00");
    EXPECT_EQ(request->queryValue("order"), "ASC");
    EXPECT_EQ(request->queryValue("pagesize"), "60");
    EXPECT_EQ(request->queryValue("type"), "_sign");
    EXPECT_TRUE(request->queryValue("to").startsWith(today.toString(Qt::ISODate)));

    // Counted days: no question.
    Settings::saveTaskSignDays(3);
    const qsizetype asked = requestCount("User", "achievement_list");
    presentAlone();
    settleAll();
    EXPECT_EQ(requestCount("User", "achievement_list"), asked);
}

TEST_F(MyTasks, BackDismissesAPresentedPageAndPopsAPushedOne) {
    KXMyTaskTableViewController* page = presentAlone();
    ASSERT_TRUE(UiDriver::tap(page->navigationController()->view(), "myTaskBack"));
    AnimationClock::finishAll();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Dismissing a presented page logs this event.
    EXPECT_TRUE(analytics.names().contains("UM_MALL_BACKMAIN"));

    KXMyTaskTableViewController* pushed = make();
    root->pushViewController(pushed, false);
    AnimationClock::finishAll();
    ASSERT_TRUE(UiDriver::tap(root->view(), "myTaskBack"));
    AnimationClock::finishAll();
    // The same back control pops when the page was pushed, leaving only the root.
    EXPECT_EQ(root->viewControllers().size(), 1);
    settleAll();
}

TEST_F(MyTasks, DaySignPresentsAStoredRewardAndMarksTheSignIn) {
    KXMyTaskTableViewController* page = presentAlone();
    settleAll();
    Settings::saveMyTaskDirectly({{"comic_share", "1"}, {"time", "2026-12-14 08:00:00"}});
    JSAchievement record;
    record.type = QStringLiteral("oneday_sign");
    record.coins = 5;
    record.created = QStringLiteral("2026-12-14 08:00:00");
    record.data = QStringLiteral("2");
    record.state = 1;
    KXAchievementManager::handleDaySign(record);
    ASSERT_NE(KXAchievementManager::getDaySignFromLocal(), nullptr);
    // Cleared so the check below sees only what daySign posts.
    posted.clear();
    page->daySign();
    // The stored reward is consumed.
    EXPECT_EQ(KXAchievementManager::getDaySignFromLocal(), nullptr);
    EXPECT_EQ(Settings::getMyTaskData()->value("day_sign").toString(), "1");
    // The sign-in mark is added to the stored record without dropping the entries already there.
    EXPECT_EQ(Settings::getMyTaskData()->value("comic_share").toString(), "1");
    EXPECT_TRUE(posted.contains(KXFoundationNotification::UserProfileChanged));
    EXPECT_EQ(window->findChildren<HoveringCoin*>().size(), 1) << "five coins fly";
    AnimationClock::finishAll();

    // Nothing stored: nothing shown.
    page->daySign();
    // With no stored reward, the second call shows no reward view.
    EXPECT_TRUE(window->findChildren<WZRewardHUD*>().isEmpty());
}

} // namespace
