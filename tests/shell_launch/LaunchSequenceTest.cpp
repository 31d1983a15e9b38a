// The launch sequence without a window, against the loopback test server: its one retry rule
// (a failed step is shown, then runs again exactly 5 s later on the animation clock) for each
// step, and a sequence that is gone retries nothing.
#include "LaunchHarness.h"

#include "shell/KXLaunchSequence.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

qsizetype requestsOf(const QString& controller, const QString& action) {
    return LaunchHarness::server().requestsFor(controller, action).size();
}

// A sequence whose reports are counted.
struct ObservedLaunch {
    ObservedLaunch() : sequence(std::make_unique<KXLaunchSequence>()) {
        sequence->setDisplay({.environment = {},
                              .error = [this](const QString& message) { errors.append(message); },
                              .ready = [this] { ++ready; }});
    }
    std::unique_ptr<KXLaunchSequence> sequence;
    QStringList errors;
    int ready = 0;
};

TEST(LaunchSequenceTest, AFailedStepIsShownAndRunsAgainFiveSecondsLater) {
    struct Case {
        const char* name;
        KXLaunchSequence::Step first; // where the sequence starts
        QString controller;           // the failing step's request
        QString action;
    };
    // The install leads on to the profile; the returning user's sync leads straight to ready.
    const QList<Case> cases{
        {"sync", KXLaunchSequence::Step::Sync, QStringLiteral("App"), QStringLiteral("sync")},
        {"install", KXLaunchSequence::Step::Install, QStringLiteral("App"), QStringLiteral("install")},
        {"profile", KXLaunchSequence::Step::Install, QStringLiteral("User"), QStringLiteral("user_profile")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchHarness harness;
        LaunchHarness::makeReturningUser(true);
        LaunchHarness::server().setOverride(c.controller, c.action, TestReply::raw(500, "down"), 2);
        ObservedLaunch launch;
        launch.sequence->run(c.first);
        for (int failure = 1; failure <= 2; ++failure) {
            SCOPED_TRACE(failure);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return launch.errors.size() == failure; }, 10000));
            EXPECT_FALSE(launch.errors.last().isEmpty());
            TestSupport::waitUntil([] { return false; }, 50);
            EXPECT_EQ(requestsOf(c.controller, c.action), failure); // nothing runs before the delay
            AnimationClock::advance(KXLaunchSequence::kRetryMs - 1);
            TestSupport::waitUntil([] { return false; }, 50);
            EXPECT_EQ(requestsOf(c.controller, c.action), failure);
            AnimationClock::advance(1);
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return requestsOf(c.controller, c.action) == failure + 1; }, 10000));
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return launch.ready == 1; }, 10000));
        EXPECT_EQ(launch.errors.size(), 2);
        // Nothing is left waiting: the sequence neither retries nor leads on again.
        AnimationClock::advance(KXLaunchSequence::kRetryMs * 2);
        TestSupport::waitUntil([] { return false; }, 50);
        EXPECT_EQ(requestsOf(c.controller, c.action), 3);
        EXPECT_EQ(launch.ready, 1);
    }
}

TEST(LaunchSequenceTest, ASequenceThatIsGoneRetriesNothing) {
    LaunchHarness harness;
    LaunchHarness::makeReturningUser(true);
    LaunchHarness::server().setOverride(QStringLiteral("App"), QStringLiteral("sync"),
                                        TestReply::raw(500, "down"));
    ObservedLaunch launch;
    launch.sequence->run(KXLaunchSequence::Step::Sync);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return launch.errors.size() == 1; }, 10000));
    launch.sequence.reset(); // the start screen closed while its retry waited
    AnimationClock::advance(KXLaunchSequence::kRetryMs * 3);
    TestSupport::waitUntil([] { return false; }, 100);
    EXPECT_EQ(requestsOf(QStringLiteral("App"), QStringLiteral("sync")), 1);
    EXPECT_EQ(launch.errors.size(), 1);
    EXPECT_EQ(launch.ready, 0);
    LaunchHarness::server().clearOverrides();
}

} // namespace
