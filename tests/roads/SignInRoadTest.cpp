// Roads that start the app: a demo user signs in from the first start and reaches the tab bar; a new
// user registers a phone number with the code the test server printed on the terminal.
#include "RoadApp.h"
#include "RoadPlaces.h"
#include "RoadTerminal.h"

#include "account/KXAccountManager.h"
#include "account/KXGuessLikeController.h"
#include "account/KXLoginRegisterSetPasswordViewController.h"
#include "foundation/Settings.h"
#include "shell/HomeTabController.h"
#include "ui/UiDriver.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(SignInRoad, ADemoUserSignsInFromTheFirstStart) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), RoadApp::kDemoUser);
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("login")));
    app.screenshot(QStringLiteral("signed-in"));
}

TEST(SignInRoad, ANewUserRegistersWithTheCodeTheServerPrinted) {
    RoadApp app;
    RoadTerminal terminal;
    ASSERT_TRUE(app.launchToStartScreen()) << app.lastFailure().toStdString();
    const QString phone = QStringLiteral("13900000777");
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("startPhoneField"))) && app.type(phone))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("registButton"))))
        << app.lastFailure().toStdString();
    ASSERT_NE(app.waitForScreen<KXLoginRegisterSetPasswordViewController>(), nullptr)
        << app.screenshot(QStringLiteral("register-no-code-screen")).toStdString();

    // No SMS goes out: the code is on the terminal, with the phone it was sent to.
    const QString line = terminal.waitForLine(app, phone);
    const QRegularExpressionMatch code = QRegularExpression(QStringLiteral("\\b(\\d{6})\\b")).match(line);
    ASSERT_TRUE(code.hasMatch()) << terminal.lines().join('\n').toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("verifyCodeField"))) &&
                app.type(code.captured(1)))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("newPasswordField"))) &&
                app.type(QStringLiteral("first-road")))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("codeFormButton"))))
        << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("new_register")));
    ASSERT_TRUE(app.waitUntil([] {
        return KXAccountManager::sharedManager().hasPendingRegistrationSignIn();
    })) << app.toast().toStdString();

    // Signed in four seconds later, the follow suggestions, then the tab bar as the new user.
    app.settle(KXAccountManager::kRegistrationSignInDelayMs + 200);
    ASSERT_NE(app.waitForScreen<KXGuessLikeController>(15000), nullptr)
        << app.screenshot(QStringLiteral("register-no-suggestions")).toStdString();
    const auto user =
        RoadApp::server().state().findFirst(QStringLiteral("users"), [&phone](const QJsonObject& u) {
            return u.value("mobile").toString() == phone;
        });
    ASSERT_TRUE(user);
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), user->value("id").toInteger());
    app.settle();
    ASSERT_TRUE(app.tap(RoadPlaces::waitForNamed(app, QStringLiteral("completeBtn"))))
        << app.lastFailure().toStdString();
    EXPECT_TRUE(app.waitUntil([&] {
        return qobject_cast<HomeTabController*>(app.window()->rootViewController());
    })) << app.screenshot(QStringLiteral("register-no-tabs")).toStdString();
}
