// Deterministic ticks: actions reach their end states and run their completions at the tick
// where their time is used up.
#include "scene/SceneGraph.h"

#include "core/Clock.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A fixed step of 0.1 s turns every duration below into a whole number of ticks, so a 0.3 s fade
// ends exactly on the third tick.
constexpr double kDt = 0.1;

// Every test gets a 200 by 100 scene with one node already in it, and ticks(n) advances that scene
// by n steps of kDt.
struct ActionFixture : ::testing::Test {
    ScenePtr scene = Scene::sceneWithSize({200, 100});
    SceneNodePtr node = SceneNode::node();
    // The node has to be in the scene's tree, because only scene->tick drives the actions run on
    // it.
    void SetUp() override { scene->addChild(node); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            scene->tick(kDt);
    }
};

TEST_F(ActionFixture, SequenceEndsEachStepAtItsTickAndCompletesOnce) {
    std::vector<int> log; // tick numbers of events
    int tick = 0;
    // The completion logs 100 plus the tick number, so in the log it stands apart from the block's
    // plain tick numbers.
    node->runAction(SceneAction::sequence({SceneAction::fadeOutWithDuration(0.3),
                                           SceneAction::runBlock([&]() { log.push_back(tick); }),
                                           SceneAction::moveBy(10, -20, 0.2)}),
                    [&]() { log.push_back(100 + tick); });
    // The loop leaves tick at 3, so the next tick is logged as 3 without another increment.
    for (tick = 1; tick <= 2; ++tick)
        scene->tick(kDt);
    // After 0.2 s of a 0.3 s fade, alpha is 1 − 2/3 = 1/3.
    EXPECT_NEAR(node->alpha(), 1.0 / 3, 1e-9);
    EXPECT_TRUE(log.empty());
    scene->tick(kDt); // tick 3: fade ends, the block runs in the same tick
    EXPECT_DOUBLE_EQ(node->alpha(), 0.0);
    // The block takes no time, so it runs in the tick where the fade used up its time.
    ASSERT_EQ(log, std::vector<int>({3}));
    ++tick;
    scene->tick(kDt); // tick 4: half the move
    // One tick is half of the 0.2 s move: (10, −20) / 2 = (5, −10).
    EXPECT_NEAR(node->position().x(), 5, 1e-9);
    EXPECT_NEAR(node->position().y(), -10, 1e-9);
    ++tick;
    scene->tick(kDt); // tick 5: move done, sequence completion
    EXPECT_NEAR(node->position().x(), 10, 1e-9);
    EXPECT_NEAR(node->position().y(), -20, 1e-9);
    // 105 is 100 plus tick 5, where the last step ends.
    EXPECT_EQ(log, std::vector<int>({3, 105}));
    EXPECT_FALSE(node->hasActions());
    ++tick;
    // One more tick must not run the completion a second time.
    scene->tick(kDt);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ActionFixture, GroupEndsWithItsLongestMember) {
    int done = 0;
    node->runAction(SceneAction::group({SceneAction::rotateByAngle(M_PI, 0.2), SceneAction::scaleTo(3, 0.4)}),
                    [&]() { ++done; });
    // After 0.2 s the rotation has ended at π, and the 0.4 s scale from 1 to 3 is halfway, at 2.
    ticks(2);
    EXPECT_NEAR(node->zRotation(), M_PI, 1e-9);
    EXPECT_NEAR(node->xScale(), 2, 1e-9);
    EXPECT_EQ(done, 0);
    // The group completes only when its 0.4 s scale ends.
    ticks(2);
    EXPECT_NEAR(node->xScale(), 3, 1e-9);
    EXPECT_NEAR(node->yScale(), 3, 1e-9);
    EXPECT_EQ(done, 1);
}

TEST_F(ActionFixture, LeftoverTimeFlowsIntoTheNextStep) {
    node->runAction(
        SceneAction::sequence({SceneAction::moveBy(10, 0, 0.25), SceneAction::moveBy(0, 10, 0.1)}));
    // The second move is 0.05 s into its 0.1 s, so y is 10 × 0.5 = 5.
    ticks(3); // 0.3 s: first move done at 0.25, 0.05 into the second
    EXPECT_NEAR(node->position().x(), 10, 1e-9);
    EXPECT_NEAR(node->position().y(), 5, 1e-9);
}

TEST_F(ActionFixture, RelativeActionsCombineAndScaleByMultiplies) {
    // The two moves add up to (10, 30), and scaleBy multiplies the starting scale: 2 × 0.5 = 1.
    // After 0.3 s all three have ended.
    node->setScale(2);
    node->runAction(SceneAction::moveBy(10, 0, 0.2));
    node->runAction(SceneAction::moveBy(0, 30, 0.3));
    node->runAction(SceneAction::scaleBy(0.5, 0.2));
    ticks(3);
    EXPECT_NEAR(node->position().x(), 10, 1e-9);
    EXPECT_NEAR(node->position().y(), 30, 1e-9);
    EXPECT_NEAR(node->xScale(), 1, 1e-9);
}

TEST_F(ActionFixture, EaseOutRunsAheadOfLinearAndEndsExactly) {
    auto linear = SceneNode::node();
    scene->addChild(linear);
    auto eased = SceneAction::moveTo({100, 0}, 0.4);
    eased->setTimingMode(SceneAction::TimingMode::EaseOut);
    node->runAction(eased);
    linear->runAction(SceneAction::moveTo({100, 0}, 0.4));
    ticks(1);
    EXPECT_NEAR(linear->position().x(), 25, 1e-9);
    // Ease-out at a quarter of the time gives 1 − (1 − 0.25)² = 0.4375, so 43.75 against the
    // linear 25.
    EXPECT_NEAR(node->position().x(), 100 * (1 - 0.75 * 0.75), 1e-9);
    ticks(3);
    // After 0.4 s in all, the eased move sits exactly on its target, hence the 1e-12 tolerance.
    EXPECT_NEAR(node->position().x(), 100, 1e-12);
    // Ease-in squares the progress (0.5 → 0.25), and ease-in-ease-out keeps the midpoint at 0.5.
    EXPECT_DOUBLE_EQ(SceneAction::ease(SceneAction::TimingMode::EaseIn, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(SceneAction::ease(SceneAction::TimingMode::EaseInEaseOut, 0.5), 0.5);
}

TEST_F(ActionFixture, RepeatCountsAndForeverNeverEnds) {
    int blocks = 0, done = 0;
    node->runAction(
        SceneAction::repeatAction(SceneAction::sequence({SceneAction::waitForDuration(0.2),
                                                         SceneAction::runBlock([&]() { ++blocks; })}),
                                  3),
        [&]() { ++done; });
    // The blocks run at 0.2, 0.4 and 0.6 s, so after 0.5 s only two have run.
    ticks(5);
    EXPECT_EQ(blocks, 2);
    ticks(1);
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(done, 1);

    int everyTick = 0;
    node->runAction(SceneAction::repeatActionForever(SceneAction::runBlock([&]() { ++everyTick; })),
                    [&]() { ++done; });
    ticks(4);
    EXPECT_EQ(everyTick, 4); // a timeless body runs once per tick
    EXPECT_TRUE(node->hasActions());
    node->removeAllActions();
    ticks(2);
    EXPECT_EQ(everyTick, 4);
    EXPECT_EQ(done, 1); // removed actions do not complete
}

TEST_F(ActionFixture, PausedSubtreeStopsAndResumes) {
    auto child = SceneNode::node();
    node->addChild(child);
    child->runAction(SceneAction::moveBy(10, 0, 0.4));
    ticks(1);
    node->setPaused(true);
    ticks(5);
    // The child had one tick of its 0.4 s move (10 / 4 = 2.5), and the paused parent froze it for
    // the next five.
    EXPECT_NEAR(child->position().x(), 2.5, 1e-9);
    node->setPaused(false);
    // The remaining 0.3 s take exactly the three unpaused ticks.
    ticks(3);
    EXPECT_NEAR(child->position().x(), 10, 1e-9);
}

TEST_F(ActionFixture, SpeedScalesTheSubtreesTime) {
    node->setSpeed(2);
    auto child = SceneNode::node();
    node->addChild(child);
    child->runAction(SceneAction::moveBy(10, 0, 0.4));
    ticks(1);
    // Speed 2 on the parent doubles the child's tick to 0.2 s, half of the 0.4 s move: 10 / 2 = 5.
    EXPECT_NEAR(child->position().x(), 5, 1e-9);
}

TEST_F(ActionFixture, KeyedActionReplacesTheOldOneWithoutCompletion) {
    int first = 0, second = 0;
    node->runAction(SceneAction::moveBy(100, 0, 1), QStringLiteral("move"), [&]() { ++first; });
    ticks(1);
    // The first move had one tick of 100 over 1 s (x = 10). The same key then drops it without its
    // completion.
    node->runAction(SceneAction::moveBy(0, 10, 0.1), QStringLiteral("move"), [&]() { ++second; });
    EXPECT_TRUE(node->actionForKey(QStringLiteral("move")));
    ticks(2);
    // x stays at the 10 from the dropped move, and the replacement added y = 10 within one tick.
    EXPECT_NEAR(node->position().x(), 10, 1e-9);
    EXPECT_NEAR(node->position().y(), 10, 1e-9);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The key is free again once its action has completed.
    EXPECT_FALSE(node->actionForKey(QStringLiteral("move")));
}

TEST_F(ActionFixture, ActionAddedFromACompletionStartsWithTheNextTick) {
    double xAtCompletion = -1;
    // The wait ends on tick 1, and its completion runs a new move while that tick is still going.
    node->runAction(SceneAction::waitForDuration(0.1), [&]() {
        node->runAction(SceneAction::moveBy(10, 0, 0.2));
        xAtCompletion = node->position().x();
    });
    ticks(1);
    EXPECT_EQ(xAtCompletion, 0);
    // The move started from the completion gets no time from tick 1.
    EXPECT_EQ(node->position().x(), 0);
    ticks(1);
    // Tick 2 gives it 0.1 of 0.2 s: 10 / 2 = 5.
    EXPECT_NEAR(node->position().x(), 5, 1e-9);
}

TEST_F(ActionFixture, ActionRunFromTheUpdateStartsWithTheNextTick) {
    bool started = false;
    // The handler runs the action only once, on the first tick, while that tick is in progress.
    scene->setUpdateHandler([&](double) {
        if (!started) {
            started = true;
            node->runAction(SceneAction::moveBy(10, 0, 0.2));
        }
    });
    ticks(1);
    EXPECT_EQ(node->position().x(), 0);
    ticks(1);
    EXPECT_NEAR(node->position().x(), 5, 1e-9);
}

TEST_F(ActionFixture, RemoveFromParentEndsTheNodeAndItsCompletionStillRuns) {
    int done = 0;
    node->runAction(
        SceneAction::sequence({SceneAction::fadeOutWithDuration(0.1), SceneAction::removeFromParent()}),
        [&]() { ++done; });
    ticks(1);
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(scene->childCount(), 0);
    // The sequence's completion still runs, although the node is no longer in the scene.
    EXPECT_EQ(done, 1);
}

TEST_F(ActionFixture, UpdateRunsOncePerTickBeforeActionsAndNotWhilePaused) {
    std::vector<double> times;
    std::vector<double> alphaSeen;
    node->runAction(SceneAction::fadeOutWithDuration(0.2));
    // The handler gets the scene's total time, not the step, and it samples alpha before the
    // actions move on.
    scene->setUpdateHandler([&](double t) {
        times.push_back(t);
        alphaSeen.push_back(node->alpha());
    });
    ticks(3);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[2], 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(alphaSeen[0], 1.0); // update sees the state before this tick's actions
    // Before the second tick's actions, one 0.1 s tick of the 0.2 s fade has left alpha at 0.5.
    EXPECT_NEAR(alphaSeen[1], 0.5, 1e-9);
    scene->setPaused(true);
    ticks(2);
    // A paused scene skips the update and does not count frames.
    EXPECT_EQ(times.size(), 3u);
    EXPECT_EQ(scene->frameCount(), 3u);
}

TEST_F(ActionFixture, TextureAnimationShowsEachFrameForItsTimeAndLoops) {
    QList<SceneTexturePtr> textures;
    for (int i = 0; i < 3; ++i) {
        QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(i * 100, 0, 0));
        textures.append(SceneTexture::textureWithImage(img));
    }
    auto sprite = SpriteNode::spriteNodeWithTexture(textures[0]);
    scene->addChild(sprite);
    // Each texture shows for 0.2 s, and repeating forever loops back to the first.
    sprite->runAction(SceneAction::repeatActionForever(SceneAction::animateWithTextures(textures, 0.2)));
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        scene->tick(kDt);
        shown.push_back(int(textures.indexOf(sprite->texture())));
    }
    // At 0.1 s frame 0 shows. At 0.2 s the boundary already switches to frame 1, at 0.4 s to frame
    // 2, and at 0.6 s it wraps back to 0.
    EXPECT_EQ(shown, std::vector<int>({0, 1, 1, 2, 2, 0, 0, 1}));
}

TEST_F(ActionFixture, RandomWaitUsesTheSeededSource) {
    // The seed is set twice, so the wait draws the same unit value as the expected figure:
    // duration 1.0 plus the 1.0 range times (unit − 0.5).
    Random::seed(7);
    const double expected = 1.0 + (Random::unit() - 0.5);
    Random::seed(7);
    node->runAction(SceneAction::waitForDuration(1.0, 1.0));
    int n = 0;
    // The 200-tick cap stops the loop at 2 s, beyond the longest wait of 1.5 s.
    while (node->hasActions() && n < 200) {
        scene->tick(0.01);
        ++n;
    }
    // reset puts the random source back for the tests that follow.
    Random::reset();
    // The tolerance is one 0.01 s tick plus a hair, because the wait ends on the first tick at or
    // past its duration.
    EXPECT_NEAR(n * 0.01, expected, 0.0100001);
}

// A tick walks only into subtrees where an action or an emitter runs; moving a running node,
// ending, removing or replacing its actions keeps that knowledge right, so every action still runs.
TEST_F(ActionFixture, TicksFindEveryRunningActionAsTheTreeChanges) {
    auto holder = SceneNode::node();
    auto leaf = SceneNode::node();
    holder->addChild(leaf);
    node->addChild(holder);
    const auto running = [&] {
        return std::vector<bool>{scene->isRunningInSubtree(), node->isRunningInSubtree(),
                                 holder->isRunningInSubtree(), leaf->isRunningInSubtree()};
    };
    EXPECT_EQ(running(), std::vector<bool>({false, false, false, false}));
    // Running an action on the leaf marks the leaf and every ancestor up to the scene.
    leaf->runAction(SceneAction::moveBy(10, 0, 0.2));
    EXPECT_EQ(running(), std::vector<bool>({true, true, true, true}));
    ticks(1);
    EXPECT_NEAR(leaf->position().x(), 5, 1e-9);
    // Taken to the scene itself mid-move: the old branch has nothing left, the move goes on.
    leaf->moveToParent(scene);
    // Node and holder lose the mark, while the scene keeps it through its new direct child.
    EXPECT_EQ(running(), std::vector<bool>({true, false, false, true}));
    ticks(1);
    // moveToParent keeps the leaf's place in the scene, so the parents' offsets are carried into
    // its position and the second 5 is added to them.
    EXPECT_NEAR(leaf->position().x(), 10 + node->position().x() + holder->position().x(), 1e-9);
    // After the move ends, no node keeps the mark.
    EXPECT_EQ(running(), std::vector<bool>({false, false, false, false})) << "ended";

    // A keyed action replacing another leaves one running; taking it away leaves none.
    holder->runAction(SceneAction::repeatActionForever(SceneAction::rotateByAngle(1, 1)),
                      QStringLiteral("k"));
    holder->runAction(SceneAction::repeatActionForever(SceneAction::rotateByAngle(1, 1)),
                      QStringLiteral("k"));
    ticks(1);
    // Rotating 1 rad per 1 s for one tick gives 0.1. Both actions running would give 0.2.
    EXPECT_NEAR(holder->zRotation(), 0.1, 1e-9) << "the keyed one replaced the first";
    holder->removeActionForKey(QStringLiteral("k"));
    EXPECT_FALSE(scene->isRunningInSubtree());

    // Emitters run as long as they are in the tree; a removed subtree takes its count away.
    auto emitter = EmitterNode::emitterNode();
    // 10 births per second at 0.1 s per tick is one particle per tick.
    emitter->particleBirthRate = 10;
    emitter->particleLifetime = 5;
    leaf->addChild(emitter);
    EXPECT_TRUE(scene->isRunningInSubtree());
    ticks(3);
    EXPECT_EQ(emitter->emittedCount(), 3);
    // Detaching node takes the emitter deep inside it out of the scene's count.
    scene->removeAllChildren();
    EXPECT_FALSE(scene->isRunningInSubtree());
    node->addChild(leaf);
    scene->addChild(node);
    // The emitter now sits under leaf under node. Holder is no longer on its path, so holder is
    // not marked.
    EXPECT_EQ(running(), std::vector<bool>({true, true, false, true}));
    ticks(2);
    // Two more ticks add two particles to the earlier three.
    EXPECT_EQ(emitter->emittedCount(), 5);
    emitter->removeFromParent();
    // The 0.1 s wait ends in the next tick, so nothing is marked afterwards.
    leaf->runAction(SceneAction::waitForDuration(0.1));
    ticks(1);
    EXPECT_EQ(running(), std::vector<bool>({false, false, false, false}));
}

TEST(SceneActionDuration, StructuresAddUp) {
    auto seq =
        SceneAction::sequence({SceneAction::waitForDuration(0.3), SceneAction::fadeInWithDuration(0.2)});
    // A sequence adds up its steps: 0.3 + 0.2 = 0.5.
    EXPECT_NEAR(seq->duration(), 0.5, 1e-12);
    auto grp = SceneAction::group({seq, SceneAction::waitForDuration(0.7)});
    // A group lasts as long as its longest member: max(0.5, 0.7) = 0.7.
    EXPECT_NEAR(grp->duration(), 0.7, 1e-12);
    // Repeating three times gives 3 × 0.5 = 1.5, and repeating forever gives an infinite duration.
    EXPECT_NEAR(SceneAction::repeatAction(seq, 3)->duration(), 1.5, 1e-12);
    EXPECT_TRUE(std::isinf(SceneAction::repeatActionForever(seq)->duration()));
}

} // namespace
