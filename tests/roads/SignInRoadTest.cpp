// Roads that start the app: a demo user signs in from the first start and reaches the tab bar.
#include "RoadApp.h"

#include "account/KXAccountManager.h"
#include "foundation/Settings.h"
#include "shell/HomeTabController.h"

#include <gtest/gtest.h>

TEST(SignInRoad, ADemoUserSignsInFromTheFirstStart) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    EXPECT_TRUE(Settings::isLogin());
    EXPECT_EQ(Settings::getUserId(), RoadApp::kDemoUser);
    ASSERT_TRUE(app.waitForReplies(QStringLiteral("User"), QStringLiteral("login")));
    app.screenshot(QStringLiteral("signed-in"));
}
