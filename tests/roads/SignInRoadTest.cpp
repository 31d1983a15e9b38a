// Roads that start the app: a demo user signs in from the first start and reaches the tab bar; a new
// user registers a phone number with the code the server sent, meets the follow suggestions and skips
// them.
#include "RoadApp.h"

#include "account/KXAccountManager.h"
#include "account/KXGuessLikeController.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "shell/HomeTabController.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

namespace {

QWidget* signInNamed(RoadApp& app, const char* name) {
    QWidget* found = nullptr;
    app.waitUntil([&] {
        found = UiDriver::findWidget(app.window(), QLatin1String(name));
        return found && app.isOnScreen(found);
    });
    return found;
}

} // namespace

TEST(SignInRoad, ADemoUserSignsInFromTheFirstStart) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), RoadApp::kDemoUser);
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("login")));
    app.screenshot(QStringLiteral("signed-in"));
}

TEST(SignInRoad, ANewUserRegistersMeetsTheSuggestionsAndSkipsThem) {
    const QString phone = QStringLiteral("13900000411");
    RoadApp app;
    app.launchFresh();
    ASSERT_TRUE(app.passIntro()) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(signInNamed(app, "startPhoneField"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.type(phone));
    ASSERT_TRUE(app.tap(signInNamed(app, "registButton"))) << app.lastFailure().toStdString();
    app.settle(); // the number is checked a moment after the tap
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("get_verified")))
        << app.screenshot(QStringLiteral("register-no-code")).toStdString();
    const QString code = RoadApp::server().state().value(QStringLiteral("check_code:") + phone).toString();
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(app.tap(signInNamed(app, "verifyCodeField"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.type(code));
    ASSERT_TRUE(app.tap(signInNamed(app, "newPasswordField"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.type(QStringLiteral("paper-cranes")));
    ASSERT_TRUE(app.tap(signInNamed(app, "codeFormButton"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("new_register")));
    app.settle(KXAccountManager::kRegistrationSignInDelayMs + 600);

    // The suggestions: the authors with their names whole (the layout audit reads every step), then Skip.
    auto* suggestions = app.waitForScreen<KXGuessLikeController>(15000);
    ASSERT_NE(suggestions, nullptr)
        << app.screenshot(QStringLiteral("register-no-suggestions")).toStdString();
    ASSERT_TRUE(app.waitUntil([suggestions] { return !suggestions->userIdData().isEmpty(); }));
    app.settle(1000); // the avatars come
    app.screenshot(QStringLiteral("register-suggestions"));
    ASSERT_TRUE(app.tapText(KXLocalizedString("跳过"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&] {
        return qobject_cast<HomeTabController*>(app.window()->rootViewController());
    })) << app.screenshot(QStringLiteral("register-no-tabs")).toStdString();
    EXPECT_TRUE(Settings::isLogin());
    qint64 registered = 0;
    for (const QJsonObject& user : RoadApp::server().state().rows(QStringLiteral("users")))
        if (user.value(QStringLiteral("mobile")).toString() == phone)
            registered = user.value(QStringLiteral("id")).toInteger();
    EXPECT_NE(registered, 0);
    EXPECT_EQ(Settings::getUserId(), registered);
}
