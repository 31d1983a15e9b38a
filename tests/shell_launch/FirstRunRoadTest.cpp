// The first-run road through the real app against the test server: intro, registration start
// screen, phone registration with its SMS code, the sign-in four seconds later, the follow
// suggestions, and the root tab bar; and an existing member who signs in from the start screen.
#include "LaunchHarness.h"

#include "account/KXGuessLikeController.h"
#include "account/KXLoginRegisterSetPasswordViewController.h"
#include "account/KXStartVCRegistViewController.h"
#include "foundation/Settings.h"
#include "shell/HomeTabController.h"
#include "shell/KXIntroView.h"
#include "support/TestHome.h"
#include "ui/NavigationController.h"
#include "ui/UiDriver.h"
#include "uikit/KXPlainButton.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The screen on top of what the start screen presented, if any.
ViewController* firstRunScreen(const LaunchHarness& app) {
    // What is on top of the window; when that is a navigation controller, the screen on top of its
    // stack.
    ViewController* top = app.topmost();
    if (auto* navigation = qobject_cast<NavigationController*>(top))
        top = navigation->topViewController();
    return top;
}

// Polls the topmost screen until it is of the asked type; on timeout found stays null, so callers
// must check for nullptr.
template <class Screen> Screen* waitForScreen(const LaunchHarness& app, int timeoutMs = 10000) {
    Screen* found = nullptr;
    TestSupport::waitUntil(
        [&app, &found] {
            found = qobject_cast<Screen*>(firstRunScreen(app));
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

void typeInto(ViewController* screen, const char* field, const QString& text) {
    // The field is looked up by object name inside the screen's view; a missing field fails the
    // test and returns early.
    auto* edit = screen->view()->findChild<QLineEdit*>(QLatin1String(field));
    ASSERT_NE(edit, nullptr) << field;
    // Cleared first so the typed text replaces whatever the field held, not adds to it.
    edit->clear();
    ASSERT_TRUE(UiDriver::typeText(screen->view(), QLatin1String(field), text));
}

// Through the intro to the registration start screen of a fresh install.
KXStartVCRegistViewController* reachStartScreen(LaunchHarness& app) {
    // The install is made fresh before launch so the app starts at the intro rather than at a
    // signed-in home.
    LaunchHarness::makeFreshInstall();
    app.launch();
    KXIntroView* intro = nullptr;
    TestSupport::waitUntil(
        [&app, &intro] {
            // The window may not exist yet right after launch, so a missing window counts as no
            // intro yet.
            intro = app.window() ? app.window()->findChild<KXIntroView*>() : nullptr;
            return intro != nullptr;
        },
        15000);
    // An intro that never showed within 15 seconds gives nullptr, which each test asserts against.
    if (!intro)
        return nullptr;
    intro->tapEnterButton();
    // The animation clock is manual, so the intro's exit animation must be finished by hand before
    // the start screen can come up.
    AnimationClock::finishAll();
    return waitForScreen<KXStartVCRegistViewController>(app);
}

bool onTabBar(const LaunchHarness& app) {
    return qobject_cast<HomeTabController*>(app.root()) != nullptr;
}

TEST(FirstRunRoadTest, ANewUserRegistersFollowsAndReachesTheTabBar) {
    LaunchHarness app;
    KXStartVCRegistViewController* start = reachStartScreen(app);
    ASSERT_NE(start, nullptr);
    // A fresh install already holds a user id before registration; it is kept to show that signing
    // in replaces it.
    const qint64 installUser = Settings::getUserId();
    EXPECT_GT(installUser, 0);

    typeInto(start, "startPhoneField", QStringLiteral("13900000777"));
    ASSERT_TRUE(UiDriver::tap(start->view(), QStringLiteral("registButton")));
    // The phone check runs only after this delay on the manual clock, so advancing it is what
    // moves on to the registration screen.
    AnimationClock::advance(KXStartVCRegistViewController::kCheckDelayMs);
    auto* registration = waitForScreen<KXLoginRegisterSetPasswordViewController>(app);
    ASSERT_NE(registration, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([registration] { return registration->isCountingDown(); }));
    // The test server keeps each code it sent under the phone number, so the test reads the code
    // there instead of from an SMS.
    const QString code =
        LaunchHarness::server().state().value(QStringLiteral("check_code:13900000777")).toString();
    ASSERT_EQ(code.size(), 6);
    typeInto(registration, "verifyCodeField", code);
    typeInto(registration, "newPasswordField", QStringLiteral("first-road"));
    ASSERT_TRUE(UiDriver::tap(registration->view(), QStringLiteral("codeFormButton")));
    // The sign-in after registration is held back on a timer; advancing the clock by that delay is
    // what performs it.
    ASSERT_TRUE(TestSupport::waitUntil(
        [] { return KXAccountManager::sharedManager().hasPendingRegistrationSignIn(); }));
    AnimationClock::advance(KXAccountManager::kRegistrationSignInDelayMs);

    auto* suggestions = waitForScreen<KXGuessLikeController>(app);
    ASSERT_NE(suggestions, nullptr);
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_NE(Settings::getUserId(), installUser);
    // The suggestions are loaded from the server; the tap below is made only once all four are
    // there.
    ASSERT_TRUE(TestSupport::waitUntil([suggestions] { return suggestions->userIdData().size() == 4; }));
    EXPECT_FALSE(onTabBar(app));
    ASSERT_TRUE(UiDriver::tap(suggestions->view(), QStringLiteral("completeBtn")));
    // The complete button acts after its own delay on the manual clock.
    AnimationClock::advance(KXcompletecell::kTapDelayMs);
    ASSERT_TRUE(TestSupport::waitUntil([&app] { return onTabBar(app); }));
    AnimationClock::finishAll();
    // No screen may be left presented above the tab bar.
    EXPECT_EQ(app.window()->rootViewController()->presentedViewController(), nullptr);
    const auto follows =
        LaunchHarness::server().lastRequest(QStringLiteral("User"), QStringLiteral("user_follows_muti"));
    ASSERT_TRUE(follows);
    // The ids arrive as one comma-separated value in no fixed order, so they are sorted before
    // comparing.
    QStringList ids = follows->queryValue(QStringLiteral("ids")).split(QLatin1Char(','));
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"1002", "1003", "1004", "1005"}));
    EXPECT_EQ(LaunchHarness::server()
                  .requestsFor(QStringLiteral("Comic"), QStringLiteral("topic_follows_muti"))
                  .size(),
              1);
}

TEST(FirstRunRoadTest, AMemberSignsInFromTheStartScreenAndReachesTheTabBar) {
    LaunchHarness app;
    KXStartVCRegistViewController* start = reachStartScreen(app);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(UiDriver::tap(start->view(), QStringLiteral("goLoginButton")));
    // The move to the login screen is animated, so it is finished before waiting for the screen.
    AnimationClock::finishAll();
    auto* login = waitForScreen<KXLoginViewController>(app);
    ASSERT_NE(login, nullptr);
    typeInto(login, "loginPhoneField", QStringLiteral("13800000002"));
    typeInto(login, "loginPasswordField", QStringLiteral("momo-cafe"));
    ASSERT_TRUE(UiDriver::tap(login->view(), QStringLiteral("loginButton")));
    ASSERT_TRUE(TestSupport::waitUntil([&app] { return onTabBar(app); }));
    EXPECT_TRUE(Settings::isLogin());
    // The user id after sign-in is the server's id for that phone number, not the one made at
    // install.
    EXPECT_EQ(Settings::getUserId(), 1002);
}

} // namespace
