// The launch hands the push alias to the push client it holds: the signed-in user's alias is bound
// once the client registered, and a user who leaves is unbound.
#include "LaunchHarness.h"

#include "foundation/Settings.h"
#include "support/FakePushClient.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

TEST(PushAliasTest, TheClientOfTheLaunchBindsAndUnbindsTheUsersAlias) {
    LaunchHarness app; // hosts and the manual clock
    LaunchHarness::makeReturningUser(true);
    FakePushClient* client = nullptr;
    auto delegate = std::make_unique<AppDelegate>();
    delegate->setPushClientFactory([&client]() -> std::unique_ptr<PushClient> {
        auto made = std::make_unique<FakePushClient>();
        client = made.get();
        return made;
    });
    delegate->didFinishLaunching();
    ASSERT_NE(client, nullptr);
    client->completeRegistration();
    // The prefix follows the stored configuration's environment (an earlier test may leave staging).
    const QString user77 = Settings::pushAliasWithUserId(77);
    ASSERT_TRUE(user77.endsWith(QStringLiteral("77")));
    EXPECT_EQ(client->aliases, QStringList{user77});

    Settings::setUserId(78); // another user signs in
    EXPECT_EQ(client->unboundAliases, QStringList{user77});
    EXPECT_EQ(client->aliases.last(), Settings::pushAliasWithUserId(78));
    delegate.reset();
    Settings::removeUserId();
}

} // namespace
