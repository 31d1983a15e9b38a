// The avatar decorations in a window against the test server: paging of the popular ones, buying at
// the exact balance (once), the shortage alert, take-off, refresh and leaving.
#include "SettingsScreenSupport.h"

#include "profile/KXAvaterDecorateViewController.h"
#include "profile/KXDecorateCells.h"
#include "store/JSAvatarDecorate.h"
#include "support/ListGestures.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"

namespace {

class Decorations : public SettingsScreenTest {
  protected:
    // Every test starts with no owned decorations and user 1001 at 60 coins, 0 gems and nothing
    // worn, then signs in the demo user.
    void SetUp() override {
        SettingsScreenTest::SetUp();
        server->state().removeWhere(QStringLiteral("pendant_owned"), [](const QJsonObject&) { return true; });
        server->state().update(QStringLiteral("users"), 1001, {{"coins", 60}, {"gems", 0}, {"wear_p_id", 0}});
        signInDemoUser();
    }
    // Popular decorations beyond the demo's two, 10 coins each.
    void addPopular(int n) {
        // Each gets its own name and image path and recommended 0, so adding 13 leaves the
        // recommended list at two.
        for (int i = 0; i < n; ++i)
            server->state().insert(QStringLiteral("pendants"),
                                   QJsonObject{{"p_name", QStringLiteral("P%1").arg(i)},
                                               {"pay_type", 1},
                                               {"pay_price", 10},
                                               {"p_url", QStringLiteral("app/pendants/x%1.png").arg(i)},
                                               {"recommended", 0}});
    }
    // Pushes the screen without animation and waits for its first pendant_list request. Finishing
    // animations before and after lets the push and the reloaded grid settle.
    KXAvaterDecorateViewController* open() {
        screen = qobject_cast<KXAvaterDecorateViewController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXProfileScreens::kAvaterDecorateViewController));
        navigation->pushViewController(screen, false);
        AnimationClock::finishAll();
        EXPECT_TRUE(waitForRequests("User", "pendant_list", 1));
        AnimationClock::finishAll();
        return screen;
    }
    // Taps the grid's item showing the decoration with this id.
    void pick(qint64 id) {
        // Section 0 is the recommended list and section 1 the popular one. The item is scrolled to
        // the center first so its cell is on screen when it is looked up.
        for (int section = 0; section < 2; ++section) {
            const auto& list = section == 0 ? screen->recomments() : screen->dataArray();
            for (int i = 0; i < list.size(); ++i)
                if (list.at(i)->p_id.value_or(0) == id) {
                    screen->collectionView()->scrollToItemAtIndexPath(
                        IndexPath::forItem(i, section), CollectionView::ScrollPosition::Center, false);
                    AnimationClock::finishAll();
                    tapWidget(
                        screen->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(i, section)));
                    return;
                }
        }
        // Reached only when no item in either section has the id.
        ADD_FAILURE() << "no decoration " << id;
    }
    qint64 serverCoins() {
        // Reads the balance from the server's state, not from the app's profile.
        return server->state().row(QStringLiteral("users"), 1001)->value("coins").toInteger();
    }
    KXAvaterDecorateViewController* screen = nullptr;
};

TEST_F(Decorations, EightPopularOnesAskForAnotherPageAndSevenEndTheList) {
    // With two recommended already, 13 more gives 15 popular. Page 1 returns 8 and does not end
    // the list; page 2 returns 7, which does.
    addPopular(13); // 15 popular in all: 8, then 7
    open();
    EXPECT_EQ(screen->dataArray().size(), 8);
    EXPECT_EQ(screen->recomments().size(), 2);
    EXPECT_FALSE(screen->isAll());
    TestSupport::scrollToEnd(screen->collectionView());
    ASSERT_TRUE(waitForRequests("User", "pendant_list", 2));
    AnimationClock::finishAll();
    EXPECT_EQ(
        server->lastRequest(QStringLiteral("User"), QStringLiteral("pendant_list"))->formValue("page_id"),
        QStringLiteral("2"));
    EXPECT_EQ(screen->dataArray().size(), 15);
    EXPECT_TRUE(screen->isAll());
    // A refresh starts at page 1 and replaces both lists.
    TestSupport::pullDown(screen->collectionView());
    ASSERT_TRUE(waitForRequests("User", "pendant_list", 3));
    AnimationClock::finishAll();
    EXPECT_EQ(
        server->lastRequest(QStringLiteral("User"), QStringLiteral("pendant_list"))->formValue("page_id"),
        QStringLiteral("1"));
    EXPECT_EQ(screen->dataArray().size(), 8);
    EXPECT_EQ(screen->recomments().size(), 2);
}

TEST_F(Decorations, OnePricedAtTheBalanceIsBoughtOnceAndALaterFinishDeductsNothing) {
    open();
    pick(22); // 60 coins, the user's balance
    EXPECT_EQ(screen->selectedModel()->p_id.value_or(0), 22);
    // Exchange first asks for confirmation showing the price; only OK sends put_pendant.
    tapWidget(screen->exchangeBtn());
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("Exchange will spend 60 coins"));
    ASSERT_TRUE(UiDriver::tap(alert()->view(), QStringLiteral("OK")));
    ASSERT_TRUE(waitForRequests("User", "put_pendant", 1));
    // The request carries only user_id and p_id.
    EXPECT_EQ(server->lastRequest(QStringLiteral("User"), QStringLiteral("put_pendant"))->form,
              (QList<QPair<QString, QString>>{{"user_id", "1001"}, {"p_id", "22"}}));
    // The server balance goes from 60 to 0; the profile follows later, hence the wait.
    EXPECT_EQ(serverCoins(), 0);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return profile()->coins.value_or(-1) == 0; }));
    // The picked decoration is marked owned and worn, and the screen stays open after buying.
    EXPECT_EQ(screen->selectedModel()->have_flag.value_or(0), 1);
    EXPECT_EQ(profile()->wear_p_id.value_or(0), 22);
    EXPECT_EQ(top(), screen);

    // Finish sends put_pendant a second time for the decoration already owned. The balance must
    // stay 0, and the screen pops back to root.
    tapWidget(screen->fihishBtn());
    ASSERT_TRUE(waitForRequests("User", "put_pendant", 2));
    TestSupport::settle(100);
    AnimationClock::finishAll();
    EXPECT_EQ(serverCoins(), 0);
    EXPECT_EQ(profile()->coins.value_or(-1), 0);
    EXPECT_EQ(top(), root);
}

TEST_F(Decorations, AShortBalanceOffersTheTasksAndSendsNothing) {
    // Server and local profile are both set to 59, one coin short of decoration 22's price of 60.
    server->state().update(QStringLiteral("users"), 1001, {{"coins", 59}});
    profile()->coins = 59;
    open();
    pick(22);
    tapWidget(screen->exchangeBtn());
    // The confirmation is accepted, and a shortage alert follows instead of a request.
    ASSERT_TRUE(UiDriver::tap(alert()->view(), QStringLiteral("OK")));
    AnimationClock::finishAll();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), QStringLiteral("Your coins are not enough to exchange"));
    EXPECT_EQ(alert()->message(), QStringLiteral("Go to do task "));
    // Accepting the shortage alert leaves the screen, and no put_pendant was ever sent.
    ASSERT_TRUE(UiDriver::tap(alert()->view(), QStringLiteral("OK")));
    AnimationClock::finishAll();
    EXPECT_EQ(requestCount("User", "put_pendant"), 0);
    EXPECT_NE(top(), screen); // the task page (a stand-in here)
}

TEST_F(Decorations, ExchangeNeedsAPickAndFinishWithoutOneStays) {
    open();
    // With nothing picked, exchange shows no alert, and finish sends nothing and stays on the
    // screen.
    tapWidget(screen->exchangeBtn());
    EXPECT_EQ(alert(), nullptr);
    tapWidget(screen->fihishBtn());
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("User", "put_pendant"), 0);
    EXPECT_EQ(top(), screen);
}

TEST_F(Decorations, TakeOffSendsTheWornOneAndClearsTheWornFields) {
    // Decoration 23 is owned and worn on the server, and loadProfile brings that into the local
    // profile before the screen opens.
    server->state().insert(QStringLiteral("pendant_owned"), QJsonObject{{"user_id", 1001}, {"p_id", 23}});
    server->state().update(QStringLiteral("users"), 1001,
                           {{"wear_p_id", 23}, {"wear_p_url", "app/pendants/p_23.png"}});
    loadProfile();
    open();
    // cancelPut sends off_pendant with the worn id. The profile's wear_p_id becomes 0 and the
    // server row is cleared too.
    tapWidget(screen->cancelPut());
    ASSERT_TRUE(waitForRequests("User", "off_pendant", 1));
    EXPECT_EQ(server->lastRequest(QStringLiteral("User"), QStringLiteral("off_pendant"))->formValue("p_id"),
              QStringLiteral("23"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return profile()->wear_p_id.value_or(-1) == 0; }));
    // The fallback "x" makes an unset url fail the check, so the field must be present and empty.
    EXPECT_TRUE(profile()->wear_p_url.value_or(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(server->state().row(QStringLiteral("users"), 1001)->value("wear_p_id").toInteger(), 0);
}

TEST_F(Decorations, BackAlwaysAsksBeforeLeaving) {
    open();
    // The back item is found by its name on the navigation bar; the alert appears even though
    // nothing was changed.
    ASSERT_TRUE(UiDriver::tap(navigation->navigationBar(), QStringLiteral("decorateBack")));
    AnimationClock::finishAll();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), QStringLiteral("You have not saved changes"));
    // CANCEL keeps the screen; a second back followed by OK pops to root.
    ASSERT_TRUE(UiDriver::tap(alert()->view(), QStringLiteral("CANCEL")));
    AnimationClock::finishAll();
    EXPECT_EQ(top(), screen);
    ASSERT_TRUE(UiDriver::tap(navigation->navigationBar(), QStringLiteral("decorateBack")));
    ASSERT_TRUE(UiDriver::tap(alert()->view(), QStringLiteral("OK")));
    AnimationClock::finishAll();
    EXPECT_EQ(top(), root);
}

TEST(KXDecorateLayout, FourItemsARowWithTheirGaps) {
    // At width 375 the spacing is (375 - 240 - 10) / 4 = 31.25. At 200 the same expression would
    // give -12.5, and the expected spacing is 0 instead.
    EXPECT_DOUBLE_EQ(KXDecorateLayout::interitemSpacing(375), (375 - 240 - 10) / 4.0);
    EXPECT_DOUBLE_EQ(KXDecorateLayout::interitemSpacing(200), 0);
}

} // namespace
