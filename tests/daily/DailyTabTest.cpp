// The Daily tab in a window against the test server, at 320 and 375 points: the rows a reply
// makes, today's lines and their claims (sent first, the coin after the answer), the newcomer tiles,
// the sign-in behind the gift, the doors, the screens that complete a task, reloads and the load
// failure view.
#include "DailyScreenSupport.h"

#include "account/KXAccountManager.h"
#include "account/KXLoginViewController.h"
#include "account/KXUserInfo.h"
#include "rewards/HoveringCoin.h"
#include "rewards/KXDailyLoginGiftView.h"
#include "store/JSUserProfile.h"
#include "uikit/KXProgressHUD.h"

#include <QLabel>

namespace {

// Fixture run once per width: the parameter is the window width in points, 320 or 375 as
// instantiated at the end. Each test starts signed in as user 1001, the id the sign-in test
// expects in the user_id query.
class DailyTab : public DailyScreenTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        DailyScreenTest::SetUp();
        signInAs(1001);
    }
    // findChildren searches the whole subtree, so a coin placed anywhere inside today's row is
    // found; tests use it to count flown coins.
    QList<HoveringCoin*> coins(QWidget* in) const { return in->findChildren<HoveringCoin*>(); }
    // True when any screen the recorder saw presented has exactly this class name.
    bool presented(const char* className) const {
        for (const auto& screen : recorder->presents())
            if (screen.className == QLatin1String(className))
                return true;
        return false;
    }
    int width() const { return GetParam(); }
    // Line and header height per width: 45 at 320 and 60 at 375. Today's row is header plus seven
    // lines, 8 × 45 = 360 or 8 × 60 = 480, as checked below.
    double lineHeight() const { return width() == 320 ? 45 : 60; }
};

// Shared reply. By the checks below, ids 1 to 4 become newcomer tiles unless their state is 2, ids
// 5 to 11 become today's seven lines in id order, and id 12 drives the top cell's red dot. For
// example, line index 3 is id 8 with 10 coins.
const QList<DailyScreenTest::TaskRow> kMixedReply = {
    {1, 1, QStringLiteral("设置头像"), 20},       {4, 0, QStringLiteral("填写个人签名"), 20},
    {2, 2, QStringLiteral("设置昵称"), 20},       {5, 0, QStringLiteral("每日签到")},
    {6, 0, QStringLiteral("发布一篇漫画"), 15},   {7, 2, QStringLiteral("分享一篇漫画"), 20},
    {8, 1, QStringLiteral("评论一篇漫画"), 10},   {9, 0, QStringLiteral("关注一位画手"), 5},
    {10, 1, QStringLiteral("为一篇漫画点赞"), 5}, {11, 0, QStringLiteral("向朋友推荐Tessel"), 20},
    {12, 0, QStringLiteral("游戏屋"), 0},
};

// Four rows, in order: top cell, money cell, tile row and today's row.
TEST_P(DailyTab, AReplyMakesTheRowsTilesLinesAndTheRedDot) {
    server->setOverride("Task", "my_task", taskReply(kMixedReply));
    KXDailyViewController* tab = showTab(width());
    EXPECT_EQ(tab->cellRowArr(), 4);
    EXPECT_EQ(tab->customTableView()->numberOfRowsInSection(0), 4);
    auto* tiles = rowCell<KXNewManTaskCell>(tab, 2);
    ASSERT_NE(tiles, nullptr);
    QList<int> kinds;
    for (KXNewManTaskView* t : tiles->tiles())
        kinds << t->tag();
    // Only ids 1 and 4 become tiles: id 2 is in state 2 and id 3 is not in the reply.
    EXPECT_EQ(kinds, (QList<int>{1, 4}));
    // A tile in state 1 shows the localized claim title, while a state 0 tile shows its own task
    // title.
    EXPECT_EQ(tiles->tiles().at(0)->titleButton()->currentTitle(), KXLocalizedString("领取"));
    EXPECT_EQ(tiles->tiles().at(1)->titleButton()->currentTitle(), QStringLiteral("填写个人签名"));
    // Ids 5 to 11 give seven lines; id 12 is not a line.
    EXPECT_EQ(todayRow(tab)->customTableView()->numberOfRowsInSection(0), 7);
    auto* top = rowCell<KXDailyTopCell>(tab, 0);
    ASSERT_NE(top, nullptr);
    // The dot shows while the id 12 row is in state 0.
    EXPECT_TRUE(top->redBtn()->isVisible());
    auto* money = rowCell<KXDailyMoneyCell>(tab, 1);
    EXPECT_EQ(money->moneyLabel()->text(), "320");
    EXPECT_TRUE(money->conutLabel()->text().contains(">40<")) << money->conutLabel()->text().toStdString();
    EXPECT_TRUE(money->conutLabel()->text().contains(" / 85")) << money->conutLabel()->text().toStdString();

    // Heights by width: the lines, the header and today's row.
    const TableLayout& inner = todayRow(tab)->customTableView()->layout();
    EXPECT_EQ(inner.rectForRow(IndexPath::forRow(0, 0)).height(), lineHeight());
    EXPECT_EQ(inner.rectForHeader(0).height(), lineHeight());
    // Row 3 is today's row, eight line heights tall.
    EXPECT_EQ(tab->customTableView()->rectForRowAtIndexPath(IndexPath::forRow(3, 0)).height(),
              width() == 320 ? 360 : 480);

    // Only claimed newcomer tasks: three rows; the game-house row done hides the dot.
    server->setOverride(
        "Task", "my_task",
        taskReply({{1, 2, "a"}, {2, 2, "b"}, {5, 0, QStringLiteral("每日签到")}, {12, 1, "g"}}));
    // Both newcomer ids are now state 2, so the tile row goes (three rows), and id 12 in state 1
    // hides the dot.
    NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
    // Waits for as many answers as requests made so far, so the reload's reply has landed before
    // rows are counted.
    ASSERT_TRUE(waitForAnswers("Task", "my_task", requestCount("Task", "my_task")));
    settleAll();
    EXPECT_EQ(tab->cellRowArr(), 3);
    EXPECT_EQ(tab->customTableView()->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(rowCell<KXDailyTopCell>(tab, 0)->redBtn()->isVisible());
}

TEST_P(DailyTab, AClaimIsSentFirstAndTheCoinFliesFromTheLineOnlyAfterIt) {
    server->setOverride("Task", "my_task", taskReply(kMixedReply));
    KXDailyViewController* tab = showTab(width());
    KXTodayCollectionViewCell* comment = line(tab, 3);
    ASSERT_NE(comment, nullptr);
    Button* button = comment->reqeustBtn();
    EXPECT_EQ(button->currentTitle(), KXLocalizedString("领取"));
    // The button's centre is taken before the tap and compared with the coin's centre once the
    // answer arrives.
    const QPointF centre = QRectF(button->geometry()).center();
    const qsizetype loads = requestCount("Task", "my_task");
    // The 200 ms delay leaves a window in which the state before the answer can be checked.
    server->setOverride("Task", "task_receive", TestReply::ok(QJsonObject{}).delayed(200));
    tapThroughWindow(button);
    // The button is disabled while the claim is in flight, so a second tap cannot send again.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(coins(todayRow(tab)).isEmpty()) << "no coin before the answer";
    ASSERT_TRUE(waitForAnswers("Task", "task_receive", 1));
    const auto claim = server->lastRequest("Task", "task_receive");
    EXPECT_EQ(claim->method, "POST");
    // The body carries the tapped line's type id, 8 for the comment line.
    EXPECT_EQ(claim->body, "type_id=8&version=1");
    const QList<HoveringCoin*> flying = coins(todayRow(tab));
    ASSERT_EQ(flying.size(), 1);
    // The coin carries the line's own coin count, 10 in the shared reply.
    EXPECT_EQ(flying.first()->amount(), 10);
    EXPECT_EQ(QRectF(flying.first()->geometry()).center(), centre + QPointF(0, 4 * lineHeight()));
    EXPECT_TRUE(analytics.names().contains("UM_D_TASK_G_D_COMMENT"));
    // `loads` was read before the tap, so exactly this claim's reload is waited for.
    ASSERT_TRUE(waitForAnswers("Task", "my_task", loads + 1)) << "the claim reloads";
    settleAll();

    // A refused claim: no coin, the button back, the error shown.
    KXTodayCollectionViewCell* like = line(tab, 5);
    ASSERT_NE(like, nullptr);
    server->setOverride("Task", "task_receive", TestReply::raw(500, "oops"));
    // Removes the first claim's coins so the emptiness check below sees only what the refused
    // claim did.
    for (HoveringCoin* c : coins(todayRow(tab)))
        delete c;
    tapThroughWindow(like->reqeustBtn());
    // The count is cumulative: the earlier claim plus this refused one.
    ASSERT_TRUE(waitForAnswers("Task", "task_receive", 2));
    settleAll();
    EXPECT_TRUE(coins(todayRow(tab)).isEmpty());
    EXPECT_TRUE(like->reqeustBtn()->isEnabled());
    EXPECT_FALSE(recorder->toasts().isEmpty());
}

TEST_P(DailyTab, ANewcomerTileClaimsItselfAndFadesOnTheClock) {
    server->setOverride("Task", "my_task", taskReply(kMixedReply));
    KXDailyViewController* tab = showTab(width());
    KXNewManTaskView* avatar = tile(tab, 1);
    ASSERT_NE(avatar, nullptr);
    // A tap beside "领取" on a claimable tile does nothing.
    UiDriver::tapAt(window.get(), avatar->mapTo(window.get(), QPoint(8, 75)));
    settleAll();
    EXPECT_EQ(requestCount("Task", "task_receive"), 0);
    EXPECT_TRUE(recorder->pushes().isEmpty());
    EXPECT_TRUE(recorder->presents().isEmpty());

    // A failed claim keeps the tile.
    server->setOverride("Task", "task_receive", TestReply::raw(500, "oops"), 1);
    tapThroughWindow(avatar->titleButton());
    ASSERT_TRUE(waitForAnswers("Task", "task_receive", 1));
    settleAll();
    // The same tile object is still in place, so a failure neither removes nor rebuilds it.
    ASSERT_EQ(tile(tab, 1), avatar);
    EXPECT_TRUE(avatar->titleButton()->isEnabled());
    EXPECT_FALSE(recorder->toasts().isEmpty());

    const qsizetype loads = requestCount("Task", "my_task");
    server->setOverride("Task", "task_receive", TestReply::ok(QJsonObject{}));
    tapThroughWindow(avatar->titleButton());
    ASSERT_TRUE(waitForAnswers("Task", "task_receive", 2));
    // A short settle, so the fade stays on the animation clock, which the test then drives by
    // hand.
    TestSupport::settle(30);
    EXPECT_EQ(server->lastRequest("Task", "task_receive")->body, "type_id=1&version=1");
    ASSERT_NE(avatar->findChild<QWidget*>("claimBadge"), nullptr);
    // After 1400 ms the avatar event is not yet logged, and after 1600 ms it is. The fade
    // therefore ends after 1400 ms and no later than 1600 ms, and the event follows it.
    AnimationClock::advance(1400);
    EXPECT_FALSE(analytics.names().contains("UM_D_TASK_G_AVATAR")) << "still fading";
    AnimationClock::advance(200);
    TestSupport::settle(30);
    EXPECT_TRUE(analytics.names().contains("UM_D_TASK_G_AVATAR"));
    EXPECT_TRUE(waitForAnswers("Task", "my_task", loads + 1)) << "the claim reloads";
}

TEST_P(DailyTab, TheSignInLineShowsTheGiftAndReportsTheDaysFromTheReply) {
    server->setOverride("Task", "my_task", taskReply(kMixedReply));
    server->setOverride("App", "get_sevenday_sign", TestReply::ok(QJsonObject{{"day_num", 3}}));
    KXDailyViewController* tab = showTab(width());
    KXTodayCollectionViewCell* sign = line(tab, 0);
    ASSERT_NE(sign, nullptr);
    // The sign-in line opens the gift view at once instead of claiming; task_receive stays
    // untouched, as the last check shows.
    tapThroughWindow(sign->reqeustBtn());
    EXPECT_NE(window->findChild<KXDailyLoginGiftView*>(), nullptr);
    ASSERT_TRUE(waitForAnswers("App", "get_sevenday_sign", 1));
    const auto request = server->lastRequest("App", "get_sevenday_sign");
    EXPECT_EQ(request->method, "GET");
    EXPECT_EQ(request->queryValue("user_id"), "1001");
    settleAll();
    EXPECT_TRUE(analytics.names().contains("UM_D_TASK_G_D_DAYSIGN"));
    // The reply's day_num of 3 is what selects this three-day event.
    EXPECT_TRUE(analytics.names().contains("UM_D_THREEDAY"));
    EXPECT_TRUE(sign->reqeustBtn()->isEnabled());
    EXPECT_EQ(requestCount("Task", "task_receive"), 0);
}

TEST_P(DailyTab, DoorsOpenTheGameHouseAfterItsReportAndTheMallWithoutSignIn) {
    KXDailyViewController* tab = showTab(width());
    auto* top = rowCell<KXDailyTopCell>(tab, 0);
    ASSERT_NE(top, nullptr);
    tapThroughWindow(top->gameHouseButton());
    // The game house reports to Task/game_house before its screen is presented.
    EXPECT_TRUE(waitForAnswers("Task", "game_house", 1));
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(qobject_cast<DailyRecordedScreen*>(navigation->presentedViewController())->identifier(),
              KXScreenIds::kGameViewController);
    navigation->dismissViewController(false);
    settleAll();

    // Signed out from here on: the mall still opens, while the game house below asks for the
    // sign-in.
    Settings::setLogin(false);
    tapThroughWindow(rowCell<KXDailyTopCell>(tab, 0)->mallButton());
    auto* mall = qobject_cast<NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(mall, nullptr) << "the mall needs no sign-in";
    EXPECT_EQ(qobject_cast<DailyRecordedScreen*>(mall->topViewController())->identifier(),
              KXScreenIds::kMallNavigation);
    EXPECT_TRUE(analytics.names().contains("UM_D_OPEN_MALL"));
    // The tab is the mall's delegate but answers nothing: going home only closes the mall.
    auto* mallStack = qobject_cast<KXMallNavigationController*>(mall);
    ASSERT_NE(mallStack, nullptr);
    EXPECT_EQ(mallStack->mallDelegate(), tab);
    // The tab is set as the mall's delegate yet does not implement the delegate interface, so the
    // dynamic_cast yields null.
    EXPECT_EQ(dynamic_cast<KXMallNavigationDelegate*>(tab), nullptr);
    // With no delegate answer, going home only dismisses the mall.
    mallStack->weNeedGoHome();
    settleAll();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    tapThroughWindow(rowCell<KXDailyTopCell>(tab, 0)->gameHouseButton());
    auto* signIn = qobject_cast<NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(signIn, nullptr);
    EXPECT_NE(qobject_cast<KXLoginViewController*>(signIn->topViewController()), nullptr);
    navigation->dismissViewController(false);
    settleAll();
}

// Only ids 2, 3 and 4 are unclaimed tiles, and 5 and 11 are the only lines. That makes line index
// 1 the id 11 line, which opens the QR code screen.
TEST_P(DailyTab, TilesAndLinesOpenTheScreensThatCompleteTheirTasks) {
    server->setOverride("Task", "my_task",
                        taskReply({{2, 0, QStringLiteral("设置昵称")},
                                   {3, 0, QStringLiteral("发布第一篇漫画")},
                                   {4, 0, QStringLiteral("填写个人签名")},
                                   {5, 0, QStringLiteral("每日签到")},
                                   {11, 0, QStringLiteral("向朋友推荐Tessel")}}));
    KXDailyViewController* tab = showTab(width());
    struct Case {
        // A lookup rather than a stored pointer: each round finds the widget the tab shows at tap
        // time, after the previous pop.
        std::function<QWidget*()> control;
        QString identifier;
        QString type;
    };
    // Each case gives the control to tap, the identifier of the screen it should push, and that
    // screen's modifyType. An empty type means the drawing screen, which is checked for
    // createDirectly instead.
    const QList<Case> cases = {
        {[&] { return tile(tab, 2)->backgroundImageButton(); }, "ModifyInfoViewController",
         KXLocalizedString("Nickname")},
        {[&] { return tile(tab, 4)->backgroundImageButton(); }, "ModifyInfoViewController",
         KXLocalizedString("Introduction")},
        {[&] { return line(tab, 1)->reqeustBtn(); }, "ModifyInfoViewController", KXLocalizedString("QRCode")},
        {[&] { return tile(tab, 3)->backgroundImageButton(); }, KXScreenIds::kDrawViewController, {}},
    };
    for (const Case& c : cases) {
        tapThroughWindow(c.control());
        AnimationClock::finishAll();
        DailyRecordedScreen* pushed = top();
        ASSERT_NE(pushed, nullptr) << c.identifier.toStdString();
        EXPECT_EQ(pushed->identifier(), c.identifier);
        EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
        if (!c.type.isEmpty())
            EXPECT_EQ(pushed->property("modifyType").toString(), c.type);
        else
            EXPECT_TRUE(pushed->property("createDirectly").toBool());
        // Returns to the tab so every case starts from the same stack.
        navigation->popToRootViewController(false);
        AnimationClock::finishAll();
    }
    EXPECT_TRUE(analytics.names().contains("UM_D_TASK_NICKNAME"));

    // Signed out, a tile and a line ask for the sign-in.
    Settings::setLogin(false);
    tapThroughWindow(tile(tab, 2)->backgroundImageButton());
    auto* signIn = qobject_cast<NavigationController*>(navigation->presentedViewController());
    ASSERT_NE(signIn, nullptr);
    EXPECT_NE(qobject_cast<KXLoginViewController*>(signIn->topViewController()), nullptr);
    // The sign-in is presented, and nothing is pushed onto the tab's stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    navigation->dismissViewController(false);
    settleAll();
}

TEST_P(DailyTab, NotificationsReloadOnceEachAndAFailedLoadOffersAReload) {
    KXDailyViewController* tab = showTab(width());
    qsizetype loads = requestCount("Task", "my_task");
    // Each notification must cause exactly one load. The equality after settling would catch a
    // second request, and `loads` is moved on for the next name.
    for (const QString& name : {KXAPINotification::ReloadDaily, QStringLiteral("LogoutNotification")}) {
        NotificationCenter::defaultCenter().post(name);
        ASSERT_TRUE(waitForAnswers("Task", "my_task", loads + 1)) << name.toStdString();
        settleAll();
        EXPECT_EQ(requestCount("Task", "my_task"), loads + 1) << name.toStdString();
        loads = requestCount("Task", "my_task");
    }

    server->setOverride("Task", "my_task", TestReply::raw(500, "oops"));
    NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
    ASSERT_TRUE(waitForAnswers("Task", "my_task", loads + 1));
    settleAll();
    ASSERT_NE(tab->errorBackgroundView(), nullptr);
    EXPECT_TRUE(tab->errorBackgroundView()->isVisible());
    EXPECT_FALSE(recorder->toasts().isEmpty());
    // The failed reload keeps the four rows from before; the error view covers them.
    EXPECT_EQ(tab->cellRowArr(), 4) << "what was shown stays underneath";

    server->clearOverrides();
    // The tap removes the error view at once, before any answer, and sends a new load: loads + 2,
    // because the failed one was loads + 1.
    tapThroughWindow(tab->errorButton());
    EXPECT_EQ(tab->errorBackgroundView(), nullptr);
    ASSERT_TRUE(waitForAnswers("Task", "my_task", loads + 2));
    settleAll();
    EXPECT_EQ(tab->errorBackgroundView(), nullptr);
}

// The balance as the account keeps it (what the Me tab and the coin row show).
std::optional<qint64> keptCoins() {
    // Read through the shared account manager, so it reflects whatever the replies stored for the
    // signed-in user.
    return KXAccountManager::sharedManager().currentUserInfo()->detailProfile()->coins;
}

TEST_P(DailyTab, AReloadWithoutTheBalanceLeavesTheCoinsAsTheyWere) {
    server->setOverride("Task", "my_task", taskReply(kMixedReply));
    KXDailyViewController* tab = showTab(width());
    ASSERT_EQ(keptCoins(), 320);
    // The claim's reload answers the day's counts but no balance.
    const qsizetype loads = requestCount("Task", "my_task");
    server->setOverride("Task", "my_task",
                        taskReply(kMixedReply, {{"total_coin", 95}, {"surplus_coin", 50}}));
    tapThroughWindow(line(tab, 3)->reqeustBtn());
    ASSERT_TRUE(waitForAnswers("Task", "task_receive", 1));
    ASSERT_TRUE(waitForAnswers("Task", "my_task", loads + 1)) << "the claim reloads";
    settleAll();
    EXPECT_EQ(keptCoins(), 320);
    // Scrolls back to the top before the money row is read.
    tab->customTableView()->setContentOffset(QPointF(0, 0), false);
    auto* money = rowCell<KXDailyMoneyCell>(tab, 1);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->moneyLabel()->text(), "320");
    EXPECT_TRUE(money->conutLabel()->text().contains(" / 95")) << money->conutLabel()->text().toStdString();

    // A balance in the next reply is taken.
    server->setOverride("Task", "my_task", taskReply(kMixedReply, {{"my_coin", 330}, {"total_coin", 95}}));
    NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
    // Two loads on from `loads`: the claim's reload and this notification's.
    ASSERT_TRUE(waitForAnswers("Task", "my_task", loads + 2));
    settleAll();
    EXPECT_EQ(keptCoins(), 330);
    EXPECT_EQ(rowCell<KXDailyMoneyCell>(tab, 1)->moneyLabel()->text(), "330");
}

INSTANTIATE_TEST_SUITE_P(Widths, DailyTab, ::testing::Values(320, 375));

} // namespace
