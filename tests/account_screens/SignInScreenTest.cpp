// The sign-in screen in a window against the test server: a gate's action resumed after signing in,
// the checks before anything is sent, one request per sign-in however often the button is tapped,
// a refused password, the way back, the social row and a first social sign-in with its follow
// suggestions.
#include "AccountScreensSupport.h"

#include "account/KXGuessLikeController.h"
#include "account/KXStartVCRegistViewController.h"
#include "account/KXTextField.h"
#include "foundation/Settings.h"
#include "ui/Button.h"
#include "uikit/KXModalHost.h"

namespace {

// Fixture for the sign-in screen; gate, present, type, tap and the other helpers it uses come from
// the account-screen support it builds on, and each test presents its own login screen.
class SignInScreen : public AccountScreenTest {
  protected:
    // Makes a new login screen with the test's gate as its delegate and presents it; the
    // identifier is the action the gate is to resume, and it comes back as "success <identifier>"
    // in gate->heard.
    KXLoginViewController* presentLogin(const QString& identifier = {}) {
        auto* login = new KXLoginViewController();
        login->setDelegate(gate);
        login->setIdentifier(identifier);
        return present(login);
    }
    // Fills the phone field, then the password field, then taps the button, so the check made on
    // the tap sees both fields as typed, blanks included.
    void signIn(KXLoginViewController* login, const QString& phone, const QString& password) {
        type(login, "loginPhoneField", phone);
        type(login, "loginPasswordField", password);
        tap(login, "loginButton");
    }
};

TEST_F(SignInScreen, AGateResumesItsActionAfterSigningIn) {
    installDevice();
    KXLoginViewController* login = presentLogin("CommentAfterLogin");
    // Blanks around the number and the password are not sent.
    signIn(login, " 13800000002 ", "momo-cafe ");
    // Still signing in right after the tap, so the request is in flight; the wait below covers the
    // reply arriving later.
    EXPECT_TRUE(login->isSigningIn());
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !gate->heard.isEmpty(); }));

    EXPECT_EQ(gate->heard, QStringList{"success CommentAfterLogin"});
    // Once success is heard, the gate has nothing presented: the login screen is gone.
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), 1002);
    const auto request = server->lastRequest("User", "login");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->formValue("user"), QStringLiteral("13800000002"));
    // The screen's announcements, in this order; the account's sync may add a daily reload at any time after.
    const qsizetype profileAt = posted.lastIndexOf(KXFoundationNotification::UserProfileChanged);
    ASSERT_GE(profileAt, 1);
    const QStringList mine = posted.mid(profileAt - 1, 3);
    EXPECT_EQ(mine, (QStringList{KXAPINotification::ReloadDaily, KXFoundationNotification::UserProfileChanged,
                                 QStringLiteral("LoginNotification")}));
    EXPECT_TRUE(analytics.names().contains(QStringLiteral("UM_REGISTE")));
}

// Two more taps while the first request is outstanding; settle(100) after success gives any extra
// request time to reach the server before the count, which must stay at one.
TEST_F(SignInScreen, ASecondTapWhileSigningInSendsNothing) {
    installDevice();
    KXLoginViewController* login = presentLogin();
    signIn(login, "13800000001", "deer-2026");
    tap(login, "loginButton");
    tap(login, "loginButton");
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !gate->heard.isEmpty(); }));
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("User", "login"), 1);
}

TEST_F(SignInScreen, MissingValuesAreNamedAndNothingIsSent) {
    struct Case {
        const char* phone;
        const char* password;
        const char* shown;
    };
    // Each field is tried empty and blank-only, so the check works on trimmed text; in every case
    // the other field holds a usable value.
    const Case cases[] = {{"", "deer-2026", "User should be not empty."},
                          {"   ", "deer-2026", "User should be not empty."},
                          {"13800000001", "", "Password should be not empty."},
                          {"13800000001", "    ", "Password should be not empty."}};
    KXLoginViewController* login = presentLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Cleared per case so toasts() holds only this case's message.
        recorder->clear();
        signIn(login, c.phone, c.password);
        EXPECT_EQ(recorder->toasts(), QStringList{QString::fromUtf8(c.shown)});
        // Not left signing in, so the next case's tap is not swallowed the way a second tap during
        // a sign-in is.
        EXPECT_FALSE(login->isSigningIn());
    }
    TestSupport::settle(50);
    // settle(50) lets a late request arrive; across all four cases none reached the server.
    EXPECT_EQ(requestCount("User", "login"), 0);
}

// The wait ends when signing in stops; the toast is the server's text for the refusal, the HUD
// shows its error form, and the screen, the typed number and the signed-out state all stay.
TEST_F(SignInScreen, ARefusedPasswordShowsTheServersWordsAndKeepsTheForm) {
    installDevice();
    KXLoginViewController* login = presentLogin();
    signIn(login, "13800000001", "wrong-pass");
    ASSERT_TRUE(TestSupport::waitUntil([login] { return !login->isSigningIn(); }));
    EXPECT_EQ(recorder->toasts(), QStringList{QStringLiteral("密码错误")});
    EXPECT_EQ(ProgressHUD::shared()->form(), ProgressHUD::Form::Error);
    EXPECT_EQ(top(), login);
    EXPECT_TRUE(gate->heard.isEmpty());
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_EQ(login->loginHelper()->phoneNumtextFeild()->text(), QStringLiteral("13800000001"));
}

// First the screen is presented on the gate, with a close button: back dismisses it and tells the
// gate "cancel". Then it is pushed from the start screen: back pops to the start screen and the
// gate hears nothing.
TEST_F(SignInScreen, BackDismissesAPresentedScreenButOnlyPopsAPushedOne) {
    KXLoginViewController* login = presentLogin();
    ASSERT_NE(login->closeButton(), nullptr);
    tapBar("loginBack");
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_EQ(gate->heard, QStringList{"cancel"});

    gate->heard.clear();
    auto* start = present(new KXStartVCRegistViewController());
    tap(start, "goLoginButton");
    auto* pushed = qobject_cast<KXLoginViewController*>(top());
    ASSERT_NE(pushed, nullptr);
    // Reached from the start screen: no "Register" on its bar.
    EXPECT_EQ(UiDriver::findButton(navigation()->navigationBar(), "loginRegister"), nullptr);
    tapBar("loginBack");
    EXPECT_EQ(top(), start);
    EXPECT_TRUE(gate->heard.isEmpty());
}

// Typing goes one character at a time: 13 digits (0 to 9, then 0, 1, 2) leave 11 in the phone
// field; at five password letters the text is brand-coloured, a sixth turns it black, and twelve
// more would make 18 but the field keeps 15.
TEST_F(SignInScreen, TheFieldsCutLongTextsAndColourAShortPassword) {
    KXLoginViewController* login = presentLogin();
    KXTextField* phone = login->loginHelper()->phoneNumtextFeild();
    KXTextField* password = login->loginHelper()->passWordtextFeild();
    phone->setFocus();
    for (int i = 0; i < 13; ++i)
        UiDriver::typeText(login->view(), "loginPhoneField", QString::number(i % 10));
    EXPECT_EQ(phone->text().size(), 11);
    for (int i = 0; i < 5; ++i)
        UiDriver::typeText(login->view(), "loginPasswordField", QStringLiteral("p"));
    EXPECT_EQ(password->textColor(), KXAccountScreens::brandColor());
    UiDriver::typeText(login->view(), "loginPasswordField", QStringLiteral("q"));
    EXPECT_EQ(password->textColor(), QColor(Qt::black));
    for (int i = 0; i < 12; ++i)
        UiDriver::typeText(login->view(), "loginPasswordField", QStringLiteral("r"));
    EXPECT_EQ(password->text().size(), 15);
}

TEST_F(SignInScreen, TheSocialRowShowsWechatOnlyWhenItsAppIsThere) {
    // The installed set is cleared at the start of each pass, so only this pass decides whether
    // Wechat is there; the row order is QQ, Weibo, then Wechat.
    for (const bool wechat : {false, true}) {
        SCOPED_TRACE(wechat);
        share->installed.clear();
        if (wechat)
            share->installed.insert(SharePlatform::WechatSession);
        KXLoginViewController* login = presentLogin();
        QList<Button*> row = login->loginHelper()->login3rdController()->buttons();
        QStringList names;
        for (Button* b : row)
            names << b->objectName();
        EXPECT_EQ(names, wechat ? QStringList({"QQButton", "WeiboButton", "WechatButton"})
                                : QStringList({"QQButton", "WeiboButton"}));
        // Centred on the screen, 50 points apart.
        const double w = row.first()->width();
        const double first = KXModalHost::frame(row.first()).center().x();
        const double last = KXModalHost::frame(row.last()).center().x();
        // Centres of neighbouring buttons are w + 50 apart: with three buttons 40 wide the outer
        // centres are 2 × 90 = 180 apart, and their midpoint sits at half the phone screen's
        // width.
        EXPECT_DOUBLE_EQ(last - first, (row.size() - 1) * (w + 50));
        EXPECT_DOUBLE_EQ((first + last) / 2, Screen::kPhoneSize.width() / 2.0);
        // Back closes this screen, so the next pass presents a fresh one on the gate.
        tapBar("loginBack");
    }
}

// A first QQ sign-in: the follow suggestions come on top while the user is already signed in, and
// the gate hears success only after the suggestions are left through jumbBtn.
TEST_F(SignInScreen, AFirstSocialSignInShowsTheFollowSuggestionsBeforeClosing) {
    installDevice();
    share->authUser = platformUser("qq", "qq_new_reader", "Reader");
    KXLoginViewController* login = presentLogin("GoShopAfterLogin");
    Button* qq = login->loginHelper()->login3rdController()->buttons().first();
    UiDriver::tapAt(qq, qq->rect().center());
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return qobject_cast<KXGuessLikeController*>(top()) != nullptr; }));
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_TRUE(gate->heard.isEmpty());
    EXPECT_TRUE(analytics.names().contains(QStringLiteral("UM_LOGIN_QQ")));

    auto* suggestions = qobject_cast<KXGuessLikeController*>(top());
    ASSERT_TRUE(TestSupport::waitUntil([suggestions] { return !suggestions->userIdData().isEmpty(); }));
    ASSERT_TRUE(UiDriver::tap(suggestions->view(), "jumbBtn"));
    // Advancing the animation clock by the cell's tap delay and finishing every animation lets the
    // delayed close and the dismissal complete without real waiting.
    AnimationClock::advance(KXcompletecell::kTapDelayMs);
    AnimationClock::finishAll();
    EXPECT_EQ(gate->heard, QStringList{"success GoShopAfterLogin"});
    EXPECT_EQ(gate->presentedViewController(), nullptr);
}

// The platform refuses with NotAvailable: its error text is the only toast, the login screen stays
// on top and no one is signed in.
TEST_F(SignInScreen, AFailedSocialSignInSaysSoAndTheScreenStays) {
    share->authError = KXError(ShareClient::kErrorDomain, ShareClient::NotAvailable,
                               QStringLiteral("QQ is not available on this device."));
    KXLoginViewController* login = presentLogin();
    Button* qq = login->loginHelper()->login3rdController()->buttons().first();
    UiDriver::tapAt(qq, qq->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil([login] { return !login->isSigningIn(); }));
    EXPECT_EQ(recorder->toasts(), QStringList{QStringLiteral("QQ is not available on this device.")});
    EXPECT_EQ(top(), login);
    EXPECT_FALSE(Settings::isLogin());
}

} // namespace
