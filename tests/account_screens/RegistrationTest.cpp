// The registration start screen and the phone registration screen in a window against the test
// server: one number check however fast "注册" is tapped, a registered number sent to the sign-in
// screen, the way out without an account, the code's countdown, the checks before registering,
// and a registration that ends in the follow suggestions.
#include "AccountScreensSupport.h"

#include "account/KXGuessLikeController.h"
#include "account/KXLoginRegisterSetPasswordViewController.h"
#include "account/KXStartVCRegistViewController.h"
#include "account/KXTextField.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutAudit.h"
#include "uikit/KXPlainButton.h"

namespace {

// Fixture for the start and registration screens. finished counts calls of the start screen's
// finish callback, which every way out is expected to make exactly once.
class Registration : public AccountScreenTest {
  protected:
    // Presents the start screen with its finish callback wired to finished, then hides the
    // navigation bar as the start screen is shown on its own.
    KXStartVCRegistViewController* presentStart() {
        auto* start = new KXStartVCRegistViewController();
        start->setDidFinishRegister([this] { ++finished; });
        auto* shown = present(start);
        navigation()->setNavigationBarHidden(true);
        return shown;
    }
    // The registration screen for a number, on the start screen's stack, with its code asked for.
    KXLoginRegisterSetPasswordViewController* pushRegistration(const QString& phone) {
        auto* start = presentStart();
        type(start, "startPhoneField", phone);
        tap(start, "registButton");
        // The number check runs only after kCheckDelayMs on the animation clock, so the clock must
        // be moved before the pushed screen can appear.
        AnimationClock::advance(KXStartVCRegistViewController::kCheckDelayMs);
        // EXPECT rather than ASSERT because the helper returns a value. On failure it returns
        // nullptr, and callers assert on that.
        EXPECT_TRUE(TestSupport::waitUntil(
            [this] { return qobject_cast<KXLoginRegisterSetPasswordViewController*>(top()) != nullptr; }));
        return qobject_cast<KXLoginRegisterSetPasswordViewController*>(top());
    }
    // The code the test server stored for the number when it answered the code request.
    QString sentCode(const QString& phone) const {
        return server->state().value(QStringLiteral("check_code:") + phone).toString();
    }
    int finished = 0;
};

// First tap at 0 ms, second at 100 ms, then the clock stands at 99 + kCheckDelayMs. A timer from
// the first tap would already have fired, so the zero count shows the second tap restarted the
// delay. One more millisecond, kCheckDelayMs after the second tap, brings exactly one check.
TEST_F(Registration, TapsCloserThanAFifthOfASecondStartOneCheck) {
    KXStartVCRegistViewController* start = presentStart();
    type(start, "startPhoneField", "13900000301");
    UiDriver::tap(start->view(), "registButton");
    AnimationClock::advance(100);
    UiDriver::tap(start->view(), "registButton");
    AnimationClock::advance(KXStartVCRegistViewController::kCheckDelayMs - 1);
    // Lets queued work run, so a request already due would have been sent before it is counted.
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("User", "check_phone"), 0);
    AnimationClock::advance(1);
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return qobject_cast<KXLoginRegisterSetPasswordViewController*>(top()) != nullptr; }));
    EXPECT_EQ(requestCount("User", "check_phone"), 1);
    auto* next = qobject_cast<KXLoginRegisterSetPasswordViewController*>(top());
    EXPECT_EQ(next->phoneNumber(), QStringLiteral("13900000301"));
    // Shown with its bar: the start screen's bar comes back hidden when it is on top again.
    EXPECT_FALSE(navigation()->isNavigationBarHidden());
}

// 13800000004 is expected to be registered already, so the check answers with an alert offering
// sign-in instead of pushing the registration screen.
TEST_F(Registration, ARegisteredNumberIsSentToSignInWithTheNumberFilledIn) {
    KXStartVCRegistViewController* start = presentStart();
    type(start, "startPhoneField", "13800000004");
    tap(start, "registButton");
    AnimationClock::advance(KXStartVCRegistViewController::kCheckDelayMs);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->alertTitle(), QStringLiteral("This phone has been alreadly registed "));
    EXPECT_EQ(alert()->message(), QStringLiteral("Go to login?"));
    // The first action is expected to go to sign-in, with the number carried over into its field.
    alert()->tapAction(0);
    AnimationClock::finishAll();
    auto* login = qobject_cast<KXLoginViewController*>(top());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->loginHelper()->phoneNumtextFeild()->text(), QStringLiteral("13800000004"));
    // Reached from the start screen, the sign-in screen is expected to offer no register link in
    // its bar.
    EXPECT_EQ(UiDriver::findButton(navigation()->navigationBar(), "loginRegister"), nullptr);

    // Signing in there closes everything and the start screen's way out is told once.
    type(login, "loginPasswordField", "lemon-tea");
    tap(login, "loginButton");
    // Signing in from there is expected to call the start screen's finish callback once and to
    // close everything presented on the gate.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return finished > 0; }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_EQ(Settings::getUserId(), 1004);
}

// Browsing without an account ends the flow at once: finished counts one, nothing stays presented,
// and no number is checked.
TEST_F(Registration, BrowsingWithoutAnAccountDismissesAndIsToldOnce) {
    KXStartVCRegistViewController* start = presentStart();
    ASSERT_TRUE(UiDriver::findButton(start->view(), "goLoginButton"));
    tap(start, "browseButton");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_FALSE(Settings::isLogin());
    EXPECT_EQ(requestCount("User", "check_phone"), 0);
}

// The browse button's title shows whole before its arrow in either language ("Just look around" ran
// past the 80-point frame the phone draws it beyond).
TEST_F(Registration, TheBrowseButtonShowsItsWholeTitle) {
    // Each pass presents a new start screen under the language just loaded. The browse tap at the
    // end closes it before the next pass.
    for (const char* language : {"en", "zh-Hans"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::load(QString::fromLatin1(language)));
        KXStartVCRegistViewController* start = presentStart();
        const QList<LayoutAudit::Finding> findings = LayoutAudit::audit(start->view());
        EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
        auto* browse = qobject_cast<Button*>(UiDriver::findButton(start->view(), "browseButton"));
        ASSERT_NE(browse, nullptr);
        // The title must end left of the arrow image, and the button must end inside the view's
        // width.
        EXPECT_LT(browse->titleLabel()->geometry().right(), browse->imageView()->geometry().left());
        EXPECT_LE(browse->geometry().right(), start->view()->width() - 1);
        tap(start, "browseButton");
    }
    // Unloads the language loaded in the last pass.
    Localization::unload();
}

// Pushed from the sign-in screen's "loginRegister" bar button, the start screen keeps its bar and
// back button and is expected to drop its own sign-in link.
TEST_F(Registration, PushedFromTheSignInScreenItShowsABackButtonAndNoSignInLink) {
    auto* login = present(new KXLoginViewController());
    tapBar("loginRegister");
    auto* start = qobject_cast<KXStartVCRegistViewController*>(top());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->title(), QStringLiteral("注册"));
    EXPECT_FALSE(navigation()->isNavigationBarHidden());
    EXPECT_EQ(UiDriver::findButton(start->view(), "goLoginButton"), nullptr);
    tapBar("startBack");
    EXPECT_EQ(top(), login);
}

// 44 characters fill the field. A 45th typed character is dropped, and a 50-character paste is
// refused whole, leaving the cleared field empty.
TEST_F(Registration, TheNumberFieldNeverTakesA45thCharacter) {
    KXStartVCRegistViewController* start = presentStart();
    KXTextField* field = start->textFeild();
    ASSERT_TRUE(UiDriver::typeText(start->view(), "startPhoneField", QString(44, QLatin1Char('1'))));
    EXPECT_EQ(field->text().size(), 44);
    UiDriver::typeText(start->view(), "startPhoneField", QStringLiteral("2"));
    EXPECT_EQ(field->text().size(), 44);
    field->clear();
    // Pasted whole, a text that would pass the limit is refused whole.
    UiDriver::typeText(start->view(), "startPhoneField", QString(50, QLatin1Char('3')));
    EXPECT_TRUE(field->text().isEmpty());
}

// Starts at "60 s" and is disabled. Tick 1 shows "59 s", and ticks 2 to 60 reach "0 s", still
// disabled. Tick 61 restores "Resend" and enables the button. Exactly one code request and one
// UM_REGISTER_GETCODE_S event are expected over the whole count.
TEST_F(Registration, TheResendButtonCountsSixtySecondsAfterACode) {
    installDevice();
    KXLoginRegisterSetPasswordViewController* screen = pushRegistration("13900000302");
    ASSERT_NE(screen, nullptr);
    // One code on arrival; "Resend" while it is on its way (a quick reply may already have started the
    // count).
    if (!screen->isCountingDown())
        EXPECT_EQ(screen->resetVerifyCodeButtton()->text(), QStringLiteral("Resend"));
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->isCountingDown(); }));
    EXPECT_EQ(requestCount("User", "get_verified"), 1);
    KXPlainButton* resend = screen->resetVerifyCodeButtton();
    EXPECT_EQ(resend->text(), QStringLiteral("60 s"));
    EXPECT_FALSE(resend->isEnabled());
    AnimationClock::advance(KXCodePasswordViewController::kTickMs);
    EXPECT_EQ(resend->text(), QStringLiteral("59 s"));
    for (int tick = 2; tick <= 60; ++tick)
        AnimationClock::advance(KXCodePasswordViewController::kTickMs);
    EXPECT_EQ(resend->text(), QStringLiteral("0 s"));
    EXPECT_FALSE(resend->isEnabled());
    AnimationClock::advance(KXCodePasswordViewController::kTickMs);
    EXPECT_EQ(resend->text(), QStringLiteral("Resend"));
    EXPECT_TRUE(resend->isEnabled());
    EXPECT_FALSE(screen->isCountingDown());
    EXPECT_EQ(analytics.names().count(QStringLiteral("UM_REGISTER_GETCODE_S")), 1);
}

// Pushing another screen and popping back brings the registration screen on top again. It must not
// ask for another code, and its count continues from 60 to 59 after one tick.
TEST_F(Registration, ComingBackWhileTheCountdownRunsAsksForNoNewCode) {
    installDevice();
    KXLoginRegisterSetPasswordViewController* screen = pushRegistration("13900000303");
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->isCountingDown(); }));
    navigation()->pushViewController(new ViewController(), false);
    navigation()->popViewController(false);
    AnimationClock::advance(KXCodePasswordViewController::kTickMs);
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("User", "get_verified"), 1);
    EXPECT_EQ(screen->resetVerifyCodeButtton()->text(), QStringLiteral("59 s"));
}

// Each case has a code, a password and the first toast expected. Every case must be refused on the
// screen itself, so new_register is never requested.
TEST_F(Registration, ACodeAndAPasswordAreCheckedBeforeAnythingIsSent) {
    struct Case {
        const char* code;
        const char* password;
        const char* shown;
    };
    const Case cases[] = {
        {"", "", "CheckCode can not be empty"},
        {"   ", "paper-cranes", "CheckCode can not be empty"},
        {"123456", "  ", "Password should be not empty."},
        {"123456", "abc12", "password can not less than 6 unit"},
        // Longer than the one password rule allows: the rule's own words.
        {"123456", "abcdefghijklmnopqrstuvwxyz0123", "The password must have 6 to 15 characters."}};
    installDevice();
    KXLoginRegisterSetPasswordViewController* screen = pushRegistration("13900000304");
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->isCountingDown(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Clears earlier toasts so value(0) is this case's toast.
        recorder->clear();
        type(screen, "verifyCodeField", c.code);
        type(screen, "newPasswordField", c.password);
        tap(screen, "codeFormButton");
        EXPECT_TRUE(TestSupport::waitUntil([this] { return !recorder->toasts().isEmpty(); }));
        EXPECT_EQ(recorder->toasts().value(0), QString::fromUtf8(c.shown));
        // A refused form must not leave the screen waiting on a request.
        EXPECT_FALSE(screen->isWaiting());
    }
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("User", "new_register"), 0);
}

// The new password starts masked. "revealPassword" toggles it between plain and masked, and the
// button reads "Hide" while the password shows.
TEST_F(Registration, TheNewPasswordIsHiddenUntilRevealed) {
    installDevice();
    KXLoginRegisterSetPasswordViewController* screen = pushRegistration("13900000305");
    EXPECT_EQ(screen->passwordTextField()->echoMode(), QLineEdit::Password);
    tap(screen, "revealPassword");
    EXPECT_EQ(screen->passwordTextField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(screen->revealButton()->text(), QStringLiteral("Hide"));
    tap(screen, "revealPassword");
    EXPECT_EQ(screen->passwordTextField()->echoMode(), QLineEdit::Password);
}

// A double tap sends one new_register. The sign-in then waits kRegistrationSignInDelayMs behind a
// spinner, after which the follow suggestions come up with the bar hidden. Skipping them
// ("jumbBtn") after the cell's tap delay ends the flow once and closes everything.
TEST_F(Registration, ARegistrationSignsInAfterFourSecondsAndEndsWithTheSuggestions) {
    installDevice();
    KXLoginRegisterSetPasswordViewController* screen = pushRegistration("13900000306");
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->isCountingDown(); }));
    type(screen, "verifyCodeField", sentCode("13900000306"));
    type(screen, "newPasswordField", "paper-cranes");
    tap(screen, "codeFormButton");
    tap(screen, "codeFormButton");
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return KXAccountManager::sharedManager().hasPendingRegistrationSignIn(); }));
    EXPECT_EQ(requestCount("User", "new_register"), 1);
    EXPECT_TRUE(screen->isWaiting());
    EXPECT_EQ(ProgressHUD::shared()->form(), ProgressHUD::Form::Spinner);
    AnimationClock::advance(KXAccountManager::kRegistrationSignInDelayMs);
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return qobject_cast<KXGuessLikeController*>(top()) != nullptr; }));
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(profile()->mobile, QStringLiteral("13900000306"));
    EXPECT_EQ(Settings::getUserId(), currentUserId());
    // After sign-in, the HUD may still be showing, but not as a spinner.
    EXPECT_FALSE(ProgressHUD::shared()->isVisible() &&
                 ProgressHUD::shared()->form() == ProgressHUD::Form::Spinner);
    // The page hides the bar while it is up.
    EXPECT_TRUE(navigation()->isNavigationBarHidden());

    auto* suggestions = qobject_cast<KXGuessLikeController*>(top());
    ASSERT_TRUE(TestSupport::waitUntil([suggestions] { return !suggestions->userIdData().isEmpty(); }));
    UiDriver::tap(suggestions->view(), "jumbBtn");
    AnimationClock::advance(KXcompletecell::kTapDelayMs);
    AnimationClock::finishAll();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(gate->presentedViewController(), nullptr);
    EXPECT_TRUE(analytics.names().contains(QStringLiteral("UM_REGISTER_PHONEREGISTER_S")));
}

TEST_F(Registration, ARefusedCodeKeepsTheUserOnTheScreen) {
    installDevice();
    KXLoginRegisterSetPasswordViewController* screen = pushRegistration("13900000307");
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return screen->isCountingDown(); }));
    // A code that cannot match the sent one, chosen as in the reset test.
    type(screen, "verifyCodeField", "000000" == sentCode("13900000307") ? "111111" : "000000");
    type(screen, "newPasswordField", "paper-cranes");
    tap(screen, "codeFormButton");
    ASSERT_TRUE(TestSupport::waitUntil([screen] { return !screen->isWaiting(); }));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("wrong check code")));
    EXPECT_EQ(top(), screen);
    // The refused code stays in its field, all six digits, for the user to correct.
    EXPECT_EQ(screen->verifyCodeTextField()->text().size(), 6);
    EXPECT_FALSE(Settings::isLogin());
}

} // namespace
