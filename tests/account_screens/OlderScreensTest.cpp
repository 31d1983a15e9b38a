// The older screens: the storyboard's sign-in form and e-mail registration, the association page
// with its e-mail and phone form, and the account settings table with its binding form.
#include "AccountScreensSupport.h"

#include "account/AccountController.h"
#include "account/KXAssociationViewController.h"
#include "account/KXRegisterViewController.h"
#include "account/KXTextField.h"
#include "account/LoginViewController.h"
#include "foundation/Settings.h"
#include "ui/LayoutAudit.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

#include <QLabel>

namespace {

// A presenter of the older form: both of its success calls and the cancel, in order.
class OlderGate : public QObject, public LoginViewControllerProtocol {
  public:
    // Each protocol call is recorded in order, the identifier after "with ".
    QStringList heard;
    void userLoginSuccess() override { heard << QStringLiteral("success"); }
    void userLoginSuccessWith(const QString& identifier) override {
        heard << QStringLiteral("with ") + identifier;
    }
    void userLoginCancel() override { heard << QStringLiteral("cancel"); }
};

// Account screen tests with an OlderGate as the older form's presenter.
class OlderScreens : public AccountScreenTest {
  protected:
    OlderGate older;
};

TEST_F(OlderScreens, TheOlderFormSignsInOnceAfterAFifthOfASecondAndTellsBothWays) {
    installDevice();
    // The identifier given here must come back in userLoginSuccessWith.
    LoginViewController* form = LoginViewController::LoginViewWithIdentifier("CommentAfterLogin", &older);
    ASSERT_NE(form, nullptr);
    present(form);
    EXPECT_EQ(form->userField()->placeholderText(), QStringLiteral("Phone number"));
    // With no social buttons the form offers only its own sign-in.
    EXPECT_TRUE(form->buttons().isEmpty()); // no social platform outside "CN" without WeChat

    // An empty user is named; the button still works afterwards.
    tap(form, "oldLoginButton");
    // The emptiness check shows only once the login delay has passed.
    AnimationClock::advance(LoginViewController::kLoginDelayMs);
    EXPECT_EQ(recorder->toasts(), QStringList{"User should be not empty."});

    type(form, "userField", "13800000006");
    type(form, "passwordField", "kiki-first");
    // Two taps within one delay must lead to one login request.
    UiDriver::tap(form->view(), "oldLoginButton");
    UiDriver::tap(form->view(), "oldLoginButton");
    AnimationClock::advance(LoginViewController::kLoginDelayMs);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !older.heard.isEmpty(); }));
    // Finishing animations lets the dismissal complete before the gate is checked.
    AnimationClock::finishAll();
    EXPECT_EQ(older.heard, (QStringList{"success", "with CommentAfterLogin"}));
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_EQ(requestCount("User", "login"), 1);
    // 1006 is the id the test server gives this phone number.
    EXPECT_EQ(Settings::getUserId(), 1006);
}

// Under the navigation bar the form is shorter than the screen: its background and its pictures are
// laid out for the height it has, not cut at the screen's bottom.
TEST_F(OlderScreens, TheOlderFormIsLaidOutForItsHeight) {
    LoginViewController* form = LoginViewController::LoginViewWithIdentifier({}, &older);
    present(form);
    // The test only means something when the view is shorter than the screen, so this is asserted
    // first.
    ASSERT_LT(form->view()->height(), Screen::size().height());
    const QList<LayoutAudit::Finding> findings = LayoutAudit::audit(form->view());
    // On failure the findings are printed.
    EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
}

TEST_F(OlderScreens, LeavingTheOlderFormTellsACancelOnce) {
    LoginViewController* form = LoginViewController::LoginViewWithIdentifier({}, &older);
    present(form);
    // The back button on the navigation bar.
    tapBar("oldLoginBack");
    EXPECT_EQ(older.heard, QStringList{"cancel"});
    EXPECT_EQ(gate->presentedViewController(), nullptr);
}

TEST_F(OlderScreens, TheMailVariantAsksForAnAddressToResetAPassword) {
    LoginViewController* form = LoginViewController::LoginViewWithIdentifier({}, &older);
    present(form);
    tap(form, "mailLoginButton");
    // The mail button pushes a second LoginViewController in its mail variant.
    auto* mail = qobject_cast<LoginViewController*>(top());
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->isMailLog());
    EXPECT_EQ(mail->userField()->placeholderText(), QStringLiteral("Mail/Username"));
    // The mail variant has no register button on the bar.
    EXPECT_EQ(UiDriver::findButton(navigation()->navigationBar(), "oldLoginRegister"), nullptr);
    tap(mail, "oldForgotButton");
    ASSERT_NE(alert(), nullptr);
    // An address of blanks only is refused with a toast.
    alert()->textFields().first()->setText(QStringLiteral("  "));
    alert()->tapAction(1);
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("Type something please.")));
    tap(mail, "oldForgotButton");
    alert()->textFields().first()->setText(QStringLiteral("deer@example.com"));
    alert()->tapAction(1);
    // Waits for the forgot request and the alert that follows it.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestCount("User", "forgot") == 1 && alert(); }));
    EXPECT_EQ(alert()->message(), QStringLiteral("An email with instructions has been sent to you."));
    EXPECT_EQ(server->lastRequest("User", "forgot")->formValue("email"), QStringLiteral("deer@example.com"));
}

TEST_F(OlderScreens, TheOlderRegistrationChecksItsFieldsAndRegistersAnAddress) {
    installDevice();
    // The registration screen comes from the main storyboard, with the gate as its delegate.
    auto* form = qobject_cast<KXRegisterViewController*>(
        Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
            .instantiateViewController(KXScreenIds::kRegisterViewController));
    ASSERT_NE(form, nullptr);
    form->setDelegate(gate);
    present(form);
    type(form, "registerUser", "new.reader@example.com");
    type(form, "registerPassword", "reader-one");
    // Mismatched passwords are refused before any register request.
    type(form, "registerConfirm", "reader-two");
    tap(form, "oldRegisterButton");
    EXPECT_EQ(recorder->toasts(), QStringList{"Passwords are not the same."});
    EXPECT_EQ(requestCount("User", "register"), 0);

    type(form, "registerConfirm", "reader-one");
    tap(form, "oldRegisterButton");
    // The mask is checked right after the tap, while the request is still on its way.
    EXPECT_NE(window->findChild<QWidget*>("registerMask"), nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !gate->heard.isEmpty(); }));
    // One success call reaches the gate.
    EXPECT_EQ(gate->heard, QStringList{"success "});
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_EQ(server->lastRequest("User", "register")->formValue("email"),
              QStringLiteral("new.reader@example.com"));
    EXPECT_TRUE(Settings::isLogin());
}

TEST_F(OlderScreens, TheTermsOpenTheWebPageWithTheAddressOfTheUsersLanguage) {
    // The web page is replaced by a stub that keeps the given address in its urlString property.
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kWebViewController, [] {
        struct Page : ViewController, KXWebPageReceiver {
            void setUrlString(const QString& url) override { setProperty("urlString", url); }
        };
        return new Page();
    });
    auto* form = present(new KXRegisterViewController());
    tap(form, "termsButton");
    ASSERT_NE(top(), form);
    // The address comes from termsAddress.
    EXPECT_EQ(top()->property("urlString").toString(), KXRegisterViewController::termsAddress());
    EXPECT_EQ(top()->title(), QStringLiteral("Terms & Privacy"));
}

TEST_F(OlderScreens, TheAssociationPageKeepsTheLastAccountAndNeedsWechatsApp) {
    installDevice();
    // This account has a phone and a WeChat account stored.
    manager().loginWithUserName("13800000001", "deer-2026"); // a phone and a WeChat account
    ASSERT_TRUE(waitForReports(1));
    auto* page = KXAssociationViewController::initCNMarket();
    // The CN market lists Facebook, Twitter and WeChat, in that order.
    EXPECT_EQ(page->platformNames(), (QStringList{KXSNSPlatformName::Facebook, KXSNSPlatformName::Twitter,
                                                  KXSNSPlatformName::Wechat}));
    present(page);
    KXAssociateButton* wechat = page->buttonForPlatform(KXSNSPlatformName::Wechat);
    ASSERT_NE(wechat, nullptr);
    EXPECT_EQ(wechat->titleForState(Button::Normal), QStringLiteral("Cancel association"));
    // Two accounts are stored, so unbinding WeChat still leaves one.
    EXPECT_TRUE(wechat->isEnabled()); // two accounts stored: WeChat and the phone
    KXAssociateButton* twitter = page->buttonForPlatform(KXSNSPlatformName::Twitter);
    EXPECT_EQ(twitter->titleForState(Button::Normal), QStringLiteral("Associate"));

    // With one stored account left, its button is off; WeChat without its app cannot be associated.
    manager().removeSnsAccountWithPlatformName(KXSNSPlatformName::Phone);
    gate->dismissViewController(false);
    auto* cn = present(KXAssociationViewController::initCNMarket());
    EXPECT_FALSE(cn->buttonForPlatform(KXSNSPlatformName::Wechat)->isEnabled());
    // With WeChat gone too, its button offers to associate but stays disabled.
    manager().removeSnsAccountWithPlatformName(KXSNSPlatformName::Wechat);
    gate->dismissViewController(false);
    auto* fresh = present(KXAssociationViewController::initCNMarket());
    EXPECT_EQ(fresh->buttonForPlatform(KXSNSPlatformName::Wechat)->titleForState(Button::Normal),
              QStringLiteral("Associate"));
    EXPECT_FALSE(fresh->buttonForPlatform(KXSNSPlatformName::Wechat)->isEnabled());
    gate->dismissViewController(false);
    // The US market page offers an e-mail button, which is enabled.
    auto* again = present(KXAssociationViewController::initUSMarket());
    KXAssociateButton* email = again->buttonForPlatform(KXSNSPlatformName::Email);
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->isEnabled());
}

TEST_F(OlderScreens, ThePhoneFormVerifiesACodeAndGivesTheReportsBack) {
    installDevice();
    auto* page = present(KXAssociationViewController::initUSMarket());
    QObject* before = &reports;
    manager().setDelegate(before);
    KXAssociateButton* phone = page->buttonForPlatform(KXSNSPlatformName::Phone);
    ASSERT_NE(phone, nullptr);
    // Tapping the phone button and finishing animations opens the alter form on top.
    UiDriver::tapAt(phone, phone->rect().center());
    AnimationClock::finishAll();
    auto* form = qobject_cast<KXAssociationAlterViewController*>(top());
    ASSERT_NE(form, nullptr);
    type(form, "alterEntry", "13900000555");
    tap(form, "alterSubmit");
    // Submitting the number must bring up the code field.
    ASSERT_TRUE(TestSupport::waitUntil([form] { return form->verifyCodeInput() != nullptr; }));
    // The code is read from the test server's state under "verify_mobile:" plus the user id, field
    // "code".
    const QString code = server->state()
                             .value(QStringLiteral("verify_mobile:") + QString::number(currentUserId()))
                             .toObject()
                             .value(QStringLiteral("code"))
                             .toString();
    ASSERT_FALSE(code.isEmpty());
    type(form, "alterCode", code);
    tap(form, "alterSubmit");
    // The success leaves a pending pop back that runs after kPhonePopBackMs.
    ASSERT_TRUE(TestSupport::waitUntil([form] { return form->popBackPending(); }));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("Successfully associate phone number")));
    // The manager's reports go back to whoever had them before the form.
    EXPECT_EQ(manager().delegate(), page);
    AnimationClock::advance(KXAssociationAlterViewController::kPhonePopBackMs);
    EXPECT_EQ(top(), page);
    // The phone account stored is the number just typed.
    EXPECT_EQ(manager().getSnsAccountWithPlatformName(KXSNSPlatformName::Phone)->username,
              QStringLiteral("13900000555"));
}

TEST_F(OlderScreens, ThePhoneStepGivesWayToTheCodeStepAtOnce) {
    auto* page = present(KXAssociationViewController::initUSMarket());
    KXAssociateButton* phone = page->buttonForPlatform(KXSNSPlatformName::Phone);
    ASSERT_NE(phone, nullptr);
    UiDriver::tapAt(phone, phone->rect().center());
    AnimationClock::finishAll();
    auto* form = qobject_cast<KXAssociationAlterViewController*>(top());
    ASSERT_NE(form, nullptr);
    // The manager says the code is on its way; before the event loop turns again, only the code's
    // field and button are there to type into and tap.
    form->willAuthForPlatformName(&manager(), KXSNSPlatformName::Phone);
    ASSERT_NE(form->verifyCodeInput(), nullptr);
    // The submit button found by name is the form's own, and the entry field is gone.
    EXPECT_EQ(UiDriver::findButton(form->view(), "alterSubmit"), form->submitButton());
    EXPECT_EQ(UiDriver::findWidget(form->view(), "alterEntry"), nullptr);
}

TEST_F(OlderScreens, TheSettingsTableOpensTheBindingFormAndStartsBinds) {
    // The settings screen comes from the storyboard; the AccountController and the screen are
    // linked both ways.
    auto* screen = qobject_cast<SettingViewController*>(
        Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
            .instantiateViewController(KXScreenIds::kSettingViewController));
    ASSERT_NE(screen, nullptr);
    auto* page = new AccountController();
    page->initWithViewController(screen);
    screen->setController(page);
    present(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("Account Association"));
    EXPECT_EQ(page->titles(), (QList<QStringList>{{"My ID", "Phone", "Email", "QQ", "Weibo"}, {"Password"}}));
    EXPECT_EQ(page->sectionTitles(), (QStringList{"Associations", "Security"}));

    // "My ID" opens nothing, so the screen stays on top.
    screen->tableView()->tapRow(IndexPath::forRow(0, 0)); // "My ID"
    AnimationClock::finishAll();
    EXPECT_EQ(top(), screen);

    struct Case {
        IndexPath row;
        QString bindType;
        const char* title;
    };
    // Each row opens a BindingViewController with its own bind type and title.
    const Case cases[] = {
        {IndexPath::forRow(1, 0), KXSNSPlatformName::Phone, "Associate Mobile Phone"},
        {IndexPath::forRow(2, 0), KXSNSPlatformName::Email, "Associate Email"},
        {IndexPath::forRow(0, 1), AccountController::kBindingResetPassword, "Set Password"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        screen->tableView()->tapRow(c.row);
        AnimationClock::finishAll();
        auto* form = qobject_cast<BindingViewController*>(top());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->bindType(), c.bindType);
        EXPECT_EQ(form->title(), QString::fromUtf8(c.title));
        // Its button sends nothing and the form stays.
        const qsizetype sent = server->requests().size();
        tap(form, "bindingCenter");
        TestSupport::settle(30);
        EXPECT_EQ(server->requests().size(), sent);
        EXPECT_EQ(top(), form);
        // Going back before the next case keeps the settings screen on top.
        tapBar("bindingBack");
    }
    screen->tableView()->tapRow(IndexPath::forRow(3, 0)); // "QQ"
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !share->authorizations.isEmpty(); }));
    // QQ signs in through its share type 6.
    EXPECT_EQ(share->authorizations.first(), SharePlatform::QZone);
}

} // namespace
