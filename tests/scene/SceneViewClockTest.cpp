// The scene view ticks on the animation clock: a test that advances the manual clock steps the
// shown scene with the time it moved (at most kMaxStep a tick), a clock nobody advances leaves it
// still, and a paused, hidden or hand-stepped view takes no ticks from the clock.
#include "core/AnimationClock.h"
#include "scene/SceneGraph.h"
#include "scene/SceneView.h"
#include "support/TestWaits.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class SceneViewClock : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationClock::setManual(true);
        scene->setUpdateHandler([this](double time) {
            ++updates;
            sceneTime = time;
        });
        view.resize(100, 100);
        view.presentScene(scene);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override {
        view.hide();
        SceneView::setManualStepping(false);
        AnimationClock::setManual(false);
    }
    // How many ticks the clock gave since the last call.
    int ticks() { return std::exchange(updates, 0); }

    ScenePtr scene = Scene::sceneWithSize({100, 100});
    SceneView view;
    int updates = 0;
    double sceneTime = 0; // the scene's time at its last tick
};

TEST_F(SceneViewClock, AdvancingTheClockTicksTheSceneWithTheTimeItMoved) {
    TestSupport::settle(100); // real time passes, the clock does not
    EXPECT_EQ(ticks(), 0);

    AnimationClock::advance(view.frameInterval());
    EXPECT_EQ(ticks(), 1);
    EXPECT_NEAR(sceneTime, view.frameInterval() / 1000.0, 1e-9);
    AnimationClock::advance(500); // a long advance is one tick of at most kMaxStep
    EXPECT_EQ(ticks(), 1);
    EXPECT_NEAR(sceneTime, view.frameInterval() / 1000.0 + SceneView::kMaxStep, 1e-9);
    AnimationClock::advance(view.frameInterval() - 1); // not a whole frame yet
    EXPECT_EQ(ticks(), 0);
}

TEST_F(SceneViewClock, APausedHiddenOrHandSteppedViewTakesNoTicksFromTheClock) {
    struct Case {
        const char* name;
        std::function<void(SceneView&)> stop;
        std::function<void(SceneView&)> resume;
    };
    const Case cases[] = {
        {"paused", [](SceneView& v) { v.setPaused(true); }, [](SceneView& v) { v.setPaused(false); }},
        {"hidden", [](SceneView& v) { v.hide(); }, [](SceneView& v) { v.show(); }},
        {"stepped by hand",
         [](SceneView& v) {
             SceneView::setManualStepping(true);
             v.setPaused(false); // the view looks at the switch again
         },
         [](SceneView& v) {
             SceneView::setManualStepping(false);
             v.setPaused(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.stop(view);
        AnimationClock::advance(view.frameInterval());
        EXPECT_EQ(ticks(), 0);
        c.resume(view);
        AnimationClock::advance(view.frameInterval());
        EXPECT_EQ(ticks(), 1);
    }
    SceneView::setManualStepping(true);
    view.step(1.0 / 30); // tests step a hand-stepped view themselves
    EXPECT_EQ(ticks(), 1);
}

TEST_F(SceneViewClock, InTheAppTheViewTicksInRealTime) {
    view.hide();
    AnimationClock::setManual(false); // as the app runs it
    view.show();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return updates >= 3; }));
    EXPECT_GT(sceneTime, 0);
    EXPECT_LE(sceneTime, updates * SceneView::kMaxStep);
}

} // namespace
