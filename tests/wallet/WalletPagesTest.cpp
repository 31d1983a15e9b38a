// The wallet pages as a user uses them: the account page opened by its identifier lists the server's
// exchange tiers, an "Exchange" tap at its on-screen point asks first and, with enough diamonds, sends
// the exchange, takes the balances the server sends into the profile (saved, told once) and shows the
// coins as a reward; too few diamonds offer the task page and send nothing. The gold page shows the
// coins where its layout puts them and its three uses open the mall, the material shop and the game
// house; leaving the mall for home lands on the first tab.
#include "social_screens/SocialScreensSupport.h"

#include "mall/KXAccountCells.h"
#include "mall/KXGoldViews.h"
#include "mall/KXMyAccountTableViewController.h"
#include "mall/KXMyGoldViewController.h"
#include "mall/KXWalletLayout.h"
#include "rewards/WZRewardEntity.h"
#include "rewards/WZRewardHUD.h"
#include "store/JSMyAccountEg.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/TabBarController.h"
#include "uikit/KXMallNavigationController.h"

#include <QLabel>

namespace {

class WalletPages : public SocialScreenTest {
  protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        signInAs(1001);
    }
    // The user's balances on the server, and the profile loaded again from it.
    void setBalances(qint64 coins, qint64 gems) {
        server->state().update(QStringLiteral("users"), 1001, {{"coins", coins}, {"gems", gems}});
        loadProfile();
    }
    void tapOn(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        UiDriver::tapAt(window.get(), window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
        QCoreApplication::processEvents();
    }
    KXMyAccountTableViewController* openAccount() {
        auto* page =
            qobject_cast<KXMyAccountTableViewController*>(make(KXScreenIds::kMyAccountTableViewController));
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        push(page);
        EXPECT_TRUE(waitForReplies("User", "my_account", 1));
        return page;
    }
    QStringList balanceRows(KXMyAccountTableViewController* page) {
        QStringList rows;
        for (int row = 0; row < 2; ++row)
            if (auto* cell =
                    qobject_cast<KXAccountFirstCell*>(page->tableView()->cellForRowAtIndexPath({0, row})))
                rows << cell->titleLabel()->text();
        return rows;
    }
    KXAccountTableViewCell* tierCell(KXMyAccountTableViewController* page, int row) {
        return qobject_cast<KXAccountTableViewCell*>(page->tableView()->cellForRowAtIndexPath({1, row}));
    }
    AlertController* shownAlert() const {
        return qobject_cast<AlertController*>(navigation->presentedViewController());
    }
    void tapAlertButton(const QString& title) {
        AlertController* alert = shownAlert();
        ASSERT_NE(alert, nullptr);
        tapOn(UiDriver::findButton(alert->view(), title));
        AnimationClock::finishAll();
    }
    QString sentForm(const char* action) const {
        const auto request = server->lastRequest(QStringLiteral("User"), QLatin1String(action));
        if (!request)
            return {};
        QStringList parts;
        for (const auto& [key, value] : request->form)
            parts << key + QLatin1Char('=') + value;
        return parts.join(QLatin1Char('&'));
    }
    WZRewardHUD* rewardHud() const {
        return window->findChild<WZRewardHUD*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QString coins(qint64 n) const { return KXWalletLayout::balanceText(KXLocalizedString("MyCoins"), n); }
    QString gems(qint64 n) const { return KXWalletLayout::balanceText(KXLocalizedString("MyDiamonds"), n); }
};

} // namespace

TEST_F(WalletPages, TheAccountPageListsTheBalancesAndTheServersTiers) {
    KXMyAccountTableViewController* page = openAccount();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sentForm("my_account"), "user_id=1001");
    EXPECT_EQ(page->title(), KXLocalizedString("MyAccount"));
    EXPECT_EQ(balanceRows(page), (QStringList{coins(320), gems(12)}));
    EXPECT_EQ(coins(320), QString::fromUtf8("MyCoins：320")) << "the full-width colon";
    ASSERT_EQ(page->dataArray().size(), 3);
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(1), 3);
    KXAccountTableViewCell* five = tierCell(page, 1);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->goldLabel()->text(), QString::fromUtf8("550金币"));
    // "× 5 = ": the multiplication sign and the 5 in the brand colour, " = " after them plain... but
    // for its last two characters.
    EXPECT_EQ(KXWalletLayout::diamondText(5), QString::fromUtf8("× 5 = "));
    EXPECT_EQ(KXWalletLayout::diamondAccentRange(KXWalletLayout::diamondText(5)), (QPair<int, int>{0, 4}));
    EXPECT_TRUE(five->diamondLabel()->text().contains(QString::fromUtf8("color:#fc6970\">× 5 </span>=")))
        << five->diamondLabel()->text().toStdString();
    EXPECT_EQ(five->exchangeBtn()->tag(), 101);

    // The confirmation names the diamonds the tier spends; CANCEL sends nothing.
    tapOn(five->exchangeBtn());
    AnimationClock::finishAll();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(), KXLocalizedString("Exchange coins or not ?"));
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("Exchange will spend 5 diamond"));
    EXPECT_EQ(page->selectedModel(), page->dataArray().at(1));
    tapAlertButton(QStringLiteral("CANCEL"));
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(requestCount("User", "exg_coin"), 0);
}

TEST_F(WalletPages, EnoughDiamondsExchangeAtTheServersRateAndTheProfileTakesItsBalances) {
    setBalances(320, 5);
    KXMyAccountTableViewController* page = openAccount();
    ASSERT_NE(page, nullptr);
    posted.clear();
    tapOn(tierCell(page, 1)->exchangeBtn());
    AnimationClock::finishAll();
    tapAlertButton(QStringLiteral("OK"));
    ASSERT_TRUE(waitForReplies("User", "exg_coin", 1));
    EXPECT_EQ(sentForm("exg_coin"), "user_id=1001&gem_num=5");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rewardHud() != nullptr; }));
    // The presenter shows the tier's 550 coins.
    auto entity = std::dynamic_pointer_cast<WZRewardCoinEntity>(rewardHud()->rewardEntity());
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(entity->rewardContent.contains(QStringLiteral("550"))) << entity->rewardContent.toStdString();
    EXPECT_EQ(profile()->coins.value_or(0), 870);
    EXPECT_EQ(profile()->gems.value_or(-1), 0);
    EXPECT_EQ(balanceRows(page), (QStringList{coins(870), gems(0)}));
    EXPECT_EQ(postedNames().count(QStringLiteral("UserProfileChangedNotificaiton")), 1)
        << postedNames().join(',').toStdString();
    // The login record was stored with the new balances.
    manager().reset();
    EXPECT_EQ(profile()->coins.value_or(0), 870);
    EXPECT_EQ(profile()->gems.value_or(-1), 0);
    EXPECT_EQ(requestCount("User", "my_account"), 1) << "the reply's assets were enough";
}

TEST_F(WalletPages, AReplyWithoutBalancesIsFollowedByTheAccountsOwn) {
    setBalances(320, 12);
    KXMyAccountTableViewController* page = openAccount();
    ASSERT_NE(page, nullptr);
    // The server exchanged (its state says so) but said nothing of the balances.
    server->setOverride("User", "exg_coin", TestReply::ok(QJsonObject()));
    server->state().update(QStringLiteral("users"), 1001, {{"coins", 1520}, {"gems", 2}});
    posted.clear();
    tapOn(tierCell(page, 2)->exchangeBtn());
    AnimationClock::finishAll();
    tapAlertButton(QStringLiteral("OK"));
    ASSERT_TRUE(waitForReplies("User", "my_account", 2));
    EXPECT_EQ(sentForm("exg_coin"), "user_id=1001&gem_num=10");
    EXPECT_EQ(profile()->coins.value_or(0), 1520);
    EXPECT_EQ(profile()->gems.value_or(-1), 2);
    EXPECT_EQ(balanceRows(page), (QStringList{coins(1520), gems(2)}));
    EXPECT_EQ(postedNames().count(QStringLiteral("UserProfileChangedNotificaiton")), 1);
}

TEST_F(WalletPages, TooFewDiamondsOfferTheTasksAndSendNothing) {
    setBalances(320, 4);
    KXMyAccountTableViewController* page = openAccount();
    ASSERT_NE(page, nullptr);
    tapOn(tierCell(page, 1)->exchangeBtn());
    AnimationClock::finishAll();
    tapAlertButton(QStringLiteral("OK"));
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->alertTitle(),
              KXLocalizedString("Your diamonds are not enough to exchange, want more diamonds ?"));
    EXPECT_TRUE(shownAlert()->message().isEmpty());
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("User", "exg_coin"), 0);
    EXPECT_EQ(profile()->gems.value_or(-1), 4);
    // "OK" leads to the task page.
    tapAlertButton(QStringLiteral("OK"));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->storyboardIdentifier(), KXScreenIds::kMyTaskTableViewController);
    EXPECT_EQ(requestCount("User", "exg_coin"), 0);
}

TEST_F(WalletPages, ARefusedExchangeToastsAndChangesNothing) {
    setBalances(320, 5);
    KXMyAccountTableViewController* page = openAccount();
    ASSERT_NE(page, nullptr);
    server->setOverride("User", "exg_coin",
                        TestReply::error(QStringLiteral("error_340"), QStringLiteral("宝石不足")));
    posted.clear();
    tapOn(tierCell(page, 1)->exchangeBtn());
    AnimationClock::finishAll();
    tapAlertButton(QStringLiteral("OK"));
    ASSERT_TRUE(waitForReplies("User", "exg_coin", 1));
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return recorder->toasts().contains(QString::fromUtf8("宝石不足"));
    })) << recorder->toasts().join('\n').toStdString();
    EXPECT_EQ(rewardHud(), nullptr);
    EXPECT_EQ(profile()->coins.value_or(0), 320);
    EXPECT_EQ(profile()->gems.value_or(-1), 5);
    EXPECT_FALSE(postedNames().contains(QStringLiteral("UserProfileChangedNotificaiton")));
}

TEST_F(WalletPages, TheGoldPageShowsTheCoinsAndOpensItsThreeUses) {
    // The page in the second tab of a tab bar, as a Me-tab screen would push it.
    auto* tabs = new TabBarController();
    auto* first = new KXBaseNavigationController(new ViewController());
    auto* second = new KXBaseNavigationController(new ViewController());
    tabs->setViewControllers({first, second});
    window->setRootViewController(tabs);
    navigation = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tabs->setSelectedIndex(1);
    auto* page = qobject_cast<KXMyGoldViewController*>(make(KXScreenIds::kMyGoldViewController));
    ASSERT_NE(page, nullptr);
    second->pushViewController(page, false);
    AnimationClock::finishAll();
    EXPECT_EQ(page->title(), KXLocalizedString("Gold"));
    EXPECT_EQ(page->goldNumLabel()->text(), "320");
    const QSizeF size = page->view()->size();
    EXPECT_DOUBLE_EQ(page->scaleFactor(), 2.0 / 3.0);
    EXPECT_EQ(page->goldNumLabel()->y(), qRound(size.height() * 2 / 3));
    EXPECT_NEAR(page->goldNumLabel()->geometry().center().x(), size.width() / 2 + 15, 1);
    EXPECT_EQ(page->coinView()->geometry().right() + 1, page->goldNumLabel()->x());
    EXPECT_FALSE(page->backgroundView()->posterImageView()->image().isNull());
    EXPECT_EQ(page->goldUseView()->geometry().top(), qRound(size.height() * 2 / 3 + 40));

    // Redeeming gifts presents the mall from the tab bar.
    tapOn(page->goldUseView()->giftButton());
    AnimationClock::finishAll();
    auto* mall = qobject_cast<NavigationController*>(tabs->presentedViewController());
    ASSERT_NE(mall, nullptr);
    EXPECT_EQ(mall->storyboardIdentifier(), KXScreenIds::kMallNavigation);
    mall->dismissViewController(false);
    AnimationClock::finishAll();
    // Buying material pushes the material shop; playing, the game house.
    tapOn(page->goldUseView()->shopButton());
    AnimationClock::finishAll();
    EXPECT_EQ(second->topViewController()->storyboardIdentifier(), KXScreenIds::kShopBaseViewController);
    second->popViewController(false);
    AnimationClock::finishAll();
    // The shop goes (and its loading box with it) once the loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tapOn(page->goldUseView()->gameButton());
    AnimationClock::finishAll();
    EXPECT_EQ(second->topViewController()->storyboardIdentifier(), KXScreenIds::kGameViewController);

    // Home from the mall: the page hears it as the mall's delegate, selects the first tab and pops its
    // stack to the root; the mall closes.
    second->popToViewController(page, false);
    AnimationClock::finishAll();
    tapOn(page->goldUseView()->giftButton());
    AnimationClock::finishAll();
    auto* opened = qobject_cast<KXMallNavigationController*>(tabs->presentedViewController());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->mallDelegate(), page);
    opened->weNeedGoHome();
    AnimationClock::finishAll();
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(second->viewControllers().size(), 1);
}
