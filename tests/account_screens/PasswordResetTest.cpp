// Password reset from the sign-in screen against the test server: the number is checked, a wrong
// code keeps the user on the reset screen, the right one resets the password, signs in and closes
// the sign-in screen for its gate.
#include "AccountScreensSupport.h"

#include "account/KXLoginForgotPasswordViewController.h"
#include "account/KXTextField.h"
#include "foundation/Settings.h"
#include "uikit/KXPlainButton.h"

namespace {

// Fixture adding one helper, which reaches the forgot-password screen the way a user would:
// through the sign-in screen's forget button.
class PasswordReset : public AccountScreenTest {
  protected:
    // Presents a sign-in screen, taps "forgetButton" and returns whatever is then on top, cast to
    // the forgot-password type. The cast gives nullptr if anything else is on top, which is why
    // callers assert on the result. The identifier set here comes back through the gate as
    // "success FavouriteAfterLogin" once a reset signs in.
    KXLoginForgotPasswordViewController* openForgotPassword() {
        auto* login = new KXLoginViewController();
        // The gate is the delegate, so gate->heard records what the sign-in screen reports and
        // gate->presentedViewController() shows whether it was closed.
        login->setDelegate(gate);
        login->setIdentifier(QStringLiteral("FavouriteAfterLogin"));
        present(login);
        tap(login, "forgetButton");
        return qobject_cast<KXLoginForgotPasswordViewController*>(top());
    }
};

TEST_F(PasswordReset, TheNumberIsCheckedBeforeACodeIsSent) {
    KXLoginForgotPasswordViewController* forgot = openForgotPassword();
    ASSERT_NE(forgot, nullptr);
    // Just opening the forgot-password screen is expected to log the UM_FORGET_PASS analytics
    // event.
    EXPECT_TRUE(analytics.names().contains(QStringLiteral("UM_FORGET_PASS")));
    // Only spaces: the number is expected to be trimmed and refused as empty, with a toast and no
    // check_phone request.
    type(forgot, "forgotPhoneField", "   ");
    tap(forgot, "getCodeButton");
    EXPECT_EQ(recorder->toasts(), QStringList{"PhoneNum can not be null!"});
    EXPECT_EQ(requestCount("User", "check_phone"), 0);

    type(forgot, "forgotPhoneField", "13900000999");
    tap(forgot, "getCodeButton");
    // A second tap while the first check is still running; the single check_phone request counted
    // below shows it starts nothing new.
    tap(forgot, "getCodeButton");
    // isChecking() drops once the reply is handled, and a waitUntil that times out fails the
    // assertion here.
    ASSERT_TRUE(TestSupport::waitUntil([forgot] { return !forgot->isChecking(); }));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("This phone has not been registed yet")));
    EXPECT_EQ(top(), forgot);
    EXPECT_EQ(requestCount("User", "check_phone"), 1);
}

// Opens the forgot-password screen, asks for a code, and waits until the reset screen is on top.
TEST_F(PasswordReset, AWrongCodeStaysThenTheRightOneSignsInWithTheNewPassword) {
    installDevice();
    KXLoginForgotPasswordViewController* forgot = openForgotPassword();
    // The padding around the number is expected to be trimmed before it reaches the reset screen.
    type(forgot, "forgotPhoneField", " 13800000003 ");
    tap(forgot, "getCodeButton");
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return qobject_cast<KXLoginForgotPasswordResetViewController*>(top()) != nullptr; }));
    auto* reset = qobject_cast<KXLoginForgotPasswordResetViewController*>(top());
    EXPECT_EQ(reset->phoneNumber(), QStringLiteral("13800000003"));
    EXPECT_EQ(reset->button()->text(), QStringLiteral("Done"));
    // The countdown starting means the code request was answered, so the server has stored the
    // code under "check_code:<number>".
    ASSERT_TRUE(TestSupport::waitUntil([reset] { return reset->isCountingDown(); }));
    const QString code = server->state().value(QStringLiteral("check_code:13800000003")).toString();
    ASSERT_EQ(code.size(), 6);

    // Chooses a six-digit code that cannot match the sent one: 111111 if the server sent 000000,
    // otherwise 000000.
    type(reset, "verifyCodeField", code == "000000" ? "111111" : "000000");
    type(reset, "newPasswordField", "new-akashi");
    tap(reset, "codeFormButton");
    ASSERT_TRUE(TestSupport::waitUntil([reset] { return !reset->isWaiting(); }));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("wrong check code")));
    EXPECT_EQ(top(), reset);
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_TRUE(gate->heard.isEmpty());

    // The new password typed earlier is still in its field, so only the code is retyped.
    type(reset, "verifyCodeField", code);
    tap(reset, "codeFormButton");
    // A double tap on the right code. reset_pwd is counted as 2, one for the wrong code and one
    // for the right one, so the second tap sends nothing extra.
    tap(reset, "codeFormButton");
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !gate->heard.isEmpty(); }));
    EXPECT_EQ(gate->heard, QStringList{"success FavouriteAfterLogin"});
    // No controller presented on the gate means the sign-in screen was closed for it.
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), 1003);
    EXPECT_EQ(requestCount("User", "reset_pwd"), 2);
    const auto login = server->lastRequest("User", "login");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->formValue("user"), QStringLiteral("13800000003"));
    // The account's sync after sign-in may answer with its own daily reload at any time after these two.
    const QStringList mine = posted.mid(posted.lastIndexOf(KXFoundationNotification::UserProfileChanged), 2);
    // The profile change is expected to come immediately before the login notification. Any later
    // daily reload falls outside this pair.
    EXPECT_EQ(mine, (QStringList{KXFoundationNotification::UserProfileChanged,
                                 QStringLiteral("LoginNotification")}));
}

TEST_F(PasswordReset, ASignInThatFailsAfterTheResetReturnsToTheSignInScreen) {
    installDevice();
    KXLoginForgotPasswordViewController* forgot = openForgotPassword();
    type(forgot, "forgotPhoneField", "13800000005");
    tap(forgot, "getCodeButton");
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return qobject_cast<KXLoginForgotPasswordResetViewController*>(top()) != nullptr; }));
    auto* reset = qobject_cast<KXLoginForgotPasswordResetViewController*>(top());
    ASSERT_TRUE(TestSupport::waitUntil([reset] { return reset->isCountingDown(); }));
    // Set after the countdown starts, so the code and reset requests are unaffected and only the
    // sign-in after the reset fails, with this message as its error.
    server->setOverride("User", "login", TestReply::error("error_888", "服务器繁忙"));
    type(reset, "verifyCodeField",
         server->state().value(QStringLiteral("check_code:13800000005")).toString());
    type(reset, "newPasswordField", "polaris-new");
    tap(reset, "codeFormButton");
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return qobject_cast<KXLoginViewController*>(top()) != nullptr; }));
    // The failed sign-in's own message is expected as a toast, with the sign-in screen back on top
    // and the gate told nothing.
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("服务器繁忙")));
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_TRUE(gate->heard.isEmpty());
}

} // namespace
