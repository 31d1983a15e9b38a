// The account association list against the test server: the rows follow the server's list, a bind
// goes through the account manager and the list reloads, an unbind is confirmed and leaves the
// manager's accounts and record right, the user's last way to sign in is kept with the server's
// refusal shown, and nothing is started while the list reloads.
#include "AccountScreensSupport.h"

#include "account/KXLoginThirdPartyListViewController.h"
#include "foundation/Settings.h"
#include "ui/RefreshControl.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>

namespace {

// Account screens against the test server, with helpers for signing in, showing the list and
// reading its rows.
class AssociationList : public AccountScreenTest {
  protected:
    void signInWithPassword(const QString& phone, const QString& password) {
        installDevice();
        manager().loginWithUserName(phone, password);
        // One report is awaited; it is cleared after markSignedIn so later waits see only new
        // reports.
        ASSERT_TRUE(waitForReports(1));
        markSignedIn();
        reports.reports.clear();
    }
    KXLoginThirdPartyListViewController* showList() {
        auto* list = present(new KXLoginThirdPartyListViewController());
        // This is an EXPECT and not an ASSERT, so the list is returned even if loading times out.
        EXPECT_TRUE(
            TestSupport::waitUntil([list] { return list->bindDict().has_value() && !list->isRefreshing(); }));
        return list;
    }
    KXLoginThirdPartyListViewCell* row(KXLoginThirdPartyListViewController* list, int index) {
        // Row index within section 0; the cast gives null if the cell is of another type.
        return qobject_cast<KXLoginThirdPartyListViewCell*>(
            list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
    }
    QStringList buttonTitles(KXLoginThirdPartyListViewController* list) {
        QStringList titles;
        for (int i = 0; i < list->tableView()->numberOfRowsInSection(0); ++i)
            titles << row(list, i)->titleLabel()->text() + ":" + row(list, i)->button()->text();
        return titles;
    }
    void tapRowButton(KXLoginThirdPartyListViewController* list, int index) {
        KXPlainButton* button = row(list, index)->button();
        UiDriver::tapAt(button, button->rect().center());
        // Finishing animations lets whatever the tap started, such as an alert, appear at once.
        AnimationClock::finishAll();
    }
    // A reload counts only when the account_list request count passes the count taken before the
    // action and refreshing has stopped, so callers must take that count before they tap.
    bool reloadedAfter(KXLoginThirdPartyListViewController* list, qsizetype lists) {
        return TestSupport::waitUntil([this, list, lists] {
            return requestCount("User", "account_list") > lists && !list->isRefreshing();
        });
    }
};

TEST_F(AssociationList, RowsFollowTheServersListAndABindReloadsIt) {
    signInWithPassword("13800000001", "deer-2026");
    KXLoginThirdPartyListViewController* list = showList();
    // The password account starts with WeChat bound and the other two platforms free.
    EXPECT_EQ(buttonTitles(list), (QStringList{"Weibo:Associate", "QQ:Associate", "Wechat:Unbind"}));
    EXPECT_EQ(list->title(), QStringLiteral("Account Association"));

    // The QQ authorization that the tap starts gives back this user, whose username is checked on
    // the manager afterwards.
    share->authUser = platformUser("qq", "qq_1001_second", "Deer");
    // Taken before the tap, so reloadedAfter can see a new request.
    const qsizetype lists = requestCount("User", "account_list");
    tapRowButton(list, 1);
    ASSERT_TRUE(reloadedAfter(list, lists));
    EXPECT_EQ(buttonTitles(list), (QStringList{"Weibo:Associate", "QQ:Unbind", "Wechat:Unbind"}));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("Successfully associate with QQ")));
    // The bind also reaches the account manager's map, not only the list.
    const auto qq = manager().getSnsAccountWithPlatformName(KXSNSPlatformName::QQ);
    ASSERT_NE(qq, nullptr);
    EXPECT_EQ(qq->username, QStringLiteral("qq_1001_second"));
}

TEST_F(AssociationList, AnUnbindIsConfirmedAndTheManagersAccountsFollow) {
    signInWithPassword("13800000001", "deer-2026");
    ASSERT_NE(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat), nullptr);
    KXLoginThirdPartyListViewController* list = showList();
    // Row 2 is WeChat, which shows "Unbind".
    tapRowButton(list, 2);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), QStringLiteral("Are you sure to unbind?"));
    ASSERT_EQ(alert()->actions().size(), 2);
    EXPECT_EQ(alert()->actions()[0].title, QStringLiteral("Cancel"));
    EXPECT_EQ(alert()->actions()[1].style, AlertAction::Style::Destructive);
    // Action 0 is Cancel; settle leaves 50 ms for a stray unbind request to appear.
    alert()->tapAction(0);
    AnimationClock::finishAll();
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("User", "unbind_account"), 0);

    const qsizetype lists = requestCount("User", "account_list");
    tapRowButton(list, 2);
    // Action 1 is the destructive confirm.
    alert()->tapAction(1);
    AnimationClock::finishAll();
    ASSERT_TRUE(reloadedAfter(list, lists));
    EXPECT_EQ(buttonTitles(list), (QStringList{"Weibo:Associate", "QQ:Associate", "Wechat:Associate"}));
    const auto unbind = server->lastRequest("User", "unbind_account");
    ASSERT_TRUE(unbind);
    // The form carries the platform name in lower case and the bound account's username.
    EXPECT_EQ(unbind->formValue("name"), QStringLiteral("wechat"));
    EXPECT_EQ(unbind->formValue("username"), QStringLiteral("wx_o6_demo1001"));
    // The manager's map and the stored record lost the account too.
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat), nullptr);
    // Resetting and loading from the file checks the stored record as well as the in-memory map.
    manager().reset();
    ASSERT_TRUE(manager().loadUserInfoFromFile());
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Wechat), nullptr);
}

TEST_F(AssociationList, TheLastWayToSignInIsKeptAndTheRefusalShown) {
    installDevice();
    // Signing in through QQ alone makes QQ the only way to sign in.
    share->authUser = platformUser("qq", "qq_only_reader", "Only");
    manager().loginWith3rdPartyAccount(KXSNSPlatformName::QQ);
    ASSERT_TRUE(TestSupport::waitUntil([this] {
        // Other report kinds may come first, so the wait looks for a "login" report in particular.
        for (const auto& r : reports.reports)
            if (r.kind == "login")
                return true;
        return false;
    }));
    markSignedIn();
    KXLoginThirdPartyListViewController* list = showList();
    EXPECT_EQ(buttonTitles(list), (QStringList{"Weibo:Associate", "QQ:Unbind", "Wechat:Associate"}));
    tapRowButton(list, 1);
    // Confirming the unbind of that only account gets a refusal from the server, shown as a toast,
    // and the rows and the manager's QQ account stay as they were.
    alert()->tapAction(1);
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return recorder->toasts().contains(QStringLiteral("Keep at least one way to sign in")); }));
    EXPECT_EQ(buttonTitles(list), (QStringList{"Weibo:Associate", "QQ:Unbind", "Wechat:Associate"}));
    EXPECT_NE(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::QQ), nullptr);
}

TEST_F(AssociationList, NothingStartsWhileTheListReloads) {
    signInWithPassword("13800000001", "deer-2026");
    KXLoginThirdPartyListViewController* list = showList();
    // A silent reply never answers, so the refresh started next stays on.
    server->setOverride("User", "account_list", TestReply::silence());
    list->beginRefreshing();
    ASSERT_TRUE(list->isRefreshing());
    // Taps an Unbind row and an Associate row; neither an alert nor an authorization may start.
    tapRowButton(list, 2);
    tapRowButton(list, 0);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(share->authorizations.isEmpty());
}

TEST_F(AssociationList, AFailedFirstLoadLeavesTheListEmpty) {
    signInWithPassword("13800000001", "deer-2026");
    // The error's message is what the toast must show.
    server->setOverride("User", "account_list", TestReply::error("error_888", "稍后再试"));
    auto* list = present(new KXLoginThirdPartyListViewController());
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return recorder->toasts().contains(QStringLiteral("稍后再试")); }));
    // After the failure there is no bind data, no row, and refreshing has ended.
    EXPECT_FALSE(list->bindDict().has_value());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(list->isRefreshing());
}

} // namespace
