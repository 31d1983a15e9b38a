/*
 * Tests particle motion, death and removal, the starting values each particle kind gets, and how
 * the effect spawns, caps and clears particles on a page. The fixture builds a scene whose
 * per-frame update handler calls the effect's update, so each scene tick is one update for the
 * effect and every particle in its layer. Particles are either placed by hand with chosen values
 * or made by the effect's makeParticle factory. Positions are read in the canvas's y-up
 * coordinates, where the page spans y 0 down to −H. Random is seeded in SetUp and reset in
 * TearDown so the drawn starting values repeat between runs.
 */
#include "editor/KXDrawParticle.h"
#include "editor/KXDrawAnimatedSprite.h"
#include "editor/KXDrawParticleEffect.h"

#include "EditorTestImages.h"
#include "core/Clock.h"
#include "scene/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EditorTest;

namespace {

// A page window of W × H in a scene of the same size: the canvas sits at the scene's top-left
// corner (its y axis up, so the window spans y 0 … −H), its effect layer at z 600, and the
// scene's per-frame update drives the effect as the page canvas does.
class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed makes the random starting values of makeParticle and of spawned particles
        // the same on every run; TearDown undoes it so other tests are not affected.
        Random::seed(20261213);
        resources.add("dot", solid({8, 8}, Qt::white)); // the particles' picture
    }
    void TearDown() override { Random::reset(); }

    // Must run before place or any tick, since it creates the scene, canvas and layer and hands
    // the layer and page size to the effect. Calling it again, as BirthPeriodsOfTheKinds does,
    // replaces all three but keeps the same effect object.
    void makePage(QSizeF bounds) {
        scene = Scene::sceneWithSize(bounds);
        canvas = SceneNode::node();
        // Raising the canvas by the page height puts its origin at the scene's top-left corner,
        // which is why points below the page top have negative y.
        canvas->setPosition(0, bounds.height());
        scene->addChild(canvas);
        layer = SceneNode::node();
        layer->setZPosition(600);
        canvas->addChild(layer);
        effect.setLayer(layer);
        effect.setBlockBounds(bounds);
        // The elapsed time passed to the handler is ignored, so motion is counted in frames, not
        // seconds.
        scene->setUpdateHandler([this](double) { effect.update(); });
    }
    // Each step is 1/30 s, one frame.
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            scene->tick(1.0 / 30);
    }
    // A particle with chosen starting values, set up and placed in the effect layer.
    KXDrawParticlePtr place(const QString& kind, QPointF position, QPointF velocity, double acceleration) {
        // The particle is sized against the effect's page bounds, so makePage has to come first.
        auto p = KXDrawParticle::initWithParticleNamed("dot", effect.blockBounds());
        p->setParticleType(kind);
        p->setPosition(position);
        p->setVelocity(velocity);
        p->setAcceleration(acceleration);
        p->setupParticle();
        // Added straight to the layer, bypassing the effect's spawning, so the counter and birth
        // rules do not touch it; the effect still updates it because it lives in the effect's
        // layer.
        layer->addChild(p);
        return p;
    }
    // Removal is detected through the parent link, because the test's own pointer keeps a removed
    // particle object alive.
    bool inLayer(const KXDrawParticlePtr& p) const { return p->parent() == layer.get(); }

    ResourceFolder resources;
    ScenePtr scene;
    SceneNodePtr canvas;
    SceneNodePtr layer;
    KXDrawParticleEffect effect;
};

} // namespace

// Each update first adds the acceleration to the velocity and then moves the drop down by it: 50 −
// (24 + 25 + … + 34) = 50 − 319 = −269 after 11 updates, then −269 − 35 = −304 after the 12th. At
// −269 the drop is already below the page bottom at −200 yet still alive, so death comes later
// than the edge itself.
TEST_F(ParticleTest, RainDropFallsFasterEachFrameAndLeavesBelowTheWindow) {
    makePage({320, 200});
    auto p = place("rain", {100, 50}, {0, 23}, 1.0);
    ticks(11);
    EXPECT_DOUBLE_EQ(p->position().y(), -269);
    EXPECT_FALSE(p->isDead());
    ticks(1);
    EXPECT_DOUBLE_EQ(p->position().y(), -304); // after its 12th update
    EXPECT_TRUE(p->isDead());
    // Left unset here, the lifetime starts at 300 and loses one per update.
    EXPECT_EQ(p->lifetime(), 300 - 12);
    ticks(1); // found dead: not moved again, still on the page
    EXPECT_TRUE(inLayer(p));
    EXPECT_DOUBLE_EQ(p->position().y(), -304);
    ticks(1); // taken off in the following frame
    EXPECT_FALSE(inLayer(p));
    // Removal also drops the particle's picture.
    EXPECT_FALSE(p->particleSprite());
    EXPECT_EQ(layer->childCount(), 0);
}

// With dy 0.1 the flake is only at about 50 − 0.1 × 693 ≈ −19.3 when it dies, well inside 0 …
// −200, and 1000 − 693 = 307 frames of life remain. So shrinking alone ends it, on update 693, the
// first to take its scale to 0.05 or below.
TEST_F(ParticleTest, SnowFlakeShrinksAwayInsideTheWindow) {
    makePage({320, 200});
    auto p = place("snow", {100, 50}, {0, 0.1}, 0);
    p->setScale(0.1f);
    p->setShouldShrink(true);
    p->setLifetime(1000);
    ticks(692);
    EXPECT_GT(p->yScale(), 0.05);
    EXPECT_FALSE(p->isDead());
    ticks(1);
    EXPECT_LE(p->yScale(), 0.05);
    EXPECT_TRUE(p->isDead());
    EXPECT_GT(p->lifetime(), 0);
    EXPECT_LT(p->position().y(), 0);
    EXPECT_GT(p->position().y(), -200);
    // One frame to be found dead, one more to be taken off.
    ticks(2);
    EXPECT_FALSE(inLayer(p));
}

// The floor is 10 above the page bottom, at y −190. Update 1: velocity 10 + 0.6 = 10.6, y −185 −
// 10.6 = −195.6, below the floor but not yet bounced. Update 2: velocity 11.2; the ball is put
// back to −190 and its velocity becomes −0.7 × 11.2 = −7.84, so update 3 lifts it.
TEST_F(ParticleTest, BallBouncesOnTheFloorInsideThePageOnly) {
    makePage({320, 200});
    auto ball = place("ball", {100, -185}, {0, 10}, 0.6);
    ticks(1);
    EXPECT_NEAR(ball->position().y(), -195.6, 1e-9); // fell past the floor this frame
    ticks(1);
    EXPECT_DOUBLE_EQ(ball->position().y(), -190);         // back at exactly 10 − H
    EXPECT_NEAR(ball->velocity().y(), -0.7 * 11.2, 1e-9); // 70 % of its speed, upwards
    ticks(1);
    EXPECT_GT(ball->position().y(), -190);

    // At x −50 the ball is left of the page, so no floor stops it; its downward velocity only
    // grows until it falls out and is removed within 20 frames.
    auto outside = place("ball", {-50, -185}, {0, 10}, 0.6);
    for (int i = 0; i < 20 && inLayer(outside); ++i) {
        ticks(1);
        EXPECT_GT(outside->velocity().y(), 0); // never bounces
    }
    EXPECT_FALSE(inLayer(outside));
}

// Velocity y steps from −10.1 by +0.2 per update: −9.9, −9.7, …, −0.1 on update 50. The star rises
// 50 times, by 50 × 5 = 250 in all, from −190 to 60, and update 51, at +0.1, is the first fall.
TEST_F(ParticleTest, StarRisesSlowsTurnsBackAndFalls) {
    makePage({320, 200});
    auto star = place("star", {100, -190}, {2, -10.1}, 0.2);
    star->setRotation(2);
    double y = star->position().y();
    int rising = 0;
    while (true) {
        ticks(1);
        if (star->position().y() <= y)
            break;
        y = star->position().y();
        ++rising;
    }
    EXPECT_EQ(rising, 50);
    EXPECT_NEAR(y, 60, 1e-9);
    ticks(10);
    EXPECT_LT(star->position().y(), y);
    // The loop ran 51 ticks and then 10 more, so 61 updates; each adds the rotation factor 2 times
    // −0.2, in float, to zRotation, giving 61 × −0.4.
    EXPECT_NEAR(star->zRotation(), (rising + 11) * 2 * double(-0.2f), 1e-9);
}

// With acceleration 0 the bubble rises a steady 1 per frame, while x swings around its start of
// 160 by at most the 30 given as x velocity, so within 130 … 190. Starting at −210, below the page
// bottom, does not kill it.
TEST_F(ParticleTest, BubbleRisesAndSwaysAroundItsStart) {
    makePage({320, 200});
    auto bubble = place("bubble", {160, -210}, {30, -1}, 0);
    double lowest = 160, highest = 160;
    for (int i = 1; i <= 150; ++i) {
        ticks(1);
        EXPECT_NEAR(bubble->position().y(), -210 + i, 1e-9);
        lowest = std::min(lowest, bubble->position().x());
        highest = std::max(highest, bubble->position().x());
    }
    EXPECT_GE(lowest, 130);
    EXPECT_LE(highest, 190);
    EXPECT_GT(highest - lowest, 40); // a real swing, not a drift
}

// Draws 400 particles of each kind from makeParticle on a 320 × 200 page and checks that every
// value lands in the kind's range; a range whose lo equals hi is a fixed value. Two upper bounds
// are widened by a hair so that a value right at the bound still passes.
TEST_F(ParticleTest, StartingValuesOfEveryKind) {
    const double W = 320, H = 200;
    struct Range {
        double lo, hi; // a draw of exactly 1.0 can reach hi
        bool has(double v) const { return v >= lo && v <= hi; }
    };
    struct Case {
        const char* kind;
        Range life, y, scale, dx, dy;
        double acceleration;
        bool shrink;
    };
    const Case cases[] = {
        {"rain", {500, 1000}, {50, 50}, {0.2, 0.6}, {-2, 2}, {23, 25}, 1.0, false},
        {"snow", {1000, 2000}, {50, 50}, {0.1, 0.4}, {-100, 100}, {0.1, 1.0}, 0, true},
        {"drop", {1000, 2000}, {13, 13}, {1, 1}, {0, 0}, {5, 10}, 0.1, false},
        {"fire", {1000, 2000}, {13, 13}, {0.3, 1.0}, {0, 2}, {5, 10}, 0.1, false},
        {"star", {1000, 2000}, {-H + 10, -H + 20}, {0.5, 1.5}, {-5, 5}, {-17, -5 + 1e-6}, 0.2, false},
        {"bubble",
         {1000, 2000},
         {-(H + 10), -(H + 10)},
         {0.1, 0.7},
         {-100, 100},
         {-1.5, -0.05 + 1e-9},
         0,
         true},
        {"ball", {1000, 2000}, {50, 50}, {1, 1}, {-20, 20}, {5, 17}, 0.6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        int centred = 0;
        const int n = 400;
        for (int i = 0; i < n; ++i) {
            // makeParticle returns null for a kind it does not know, which the final check with
            // vertical relies on.
            auto p = KXDrawParticleEffect::makeParticle(c.kind, "dot", {W, H});
            ASSERT_TRUE(p);
            const QPointF v = p->velocity();
            EXPECT_TRUE(c.life.has(p->lifetime())) << p->lifetime();
            EXPECT_GE(p->position().x(), 0);
            EXPECT_LE(p->position().x(), W);
            EXPECT_TRUE(c.y.has(p->position().y())) << p->position().y();
            EXPECT_TRUE(c.scale.has(p->yScale())) << p->yScale();
            EXPECT_EQ(p->xScale(), p->yScale());
            EXPECT_TRUE(c.dx.has(v.x())) << v.x();
            EXPECT_TRUE(c.dy.has(v.y())) << v.y();
            EXPECT_DOUBLE_EQ(p->acceleration(), c.acceleration);
            EXPECT_EQ(p->shouldShrink(), c.shrink);
            EXPECT_EQ(p->particleType(), QString(c.kind));
            // originalPosition records the starting point.
            EXPECT_EQ(p->originalPosition(), p->position());
            // The turn factor and start angle are compared exactly where the code copies a value.
            // The rain and fire angles are built in float, with float constants near π/2 and π,
            // and compared at float precision.
            const QString kind = c.kind;
            // Only snow is translucent.
            if (kind == "snow") {
                EXPECT_GE(p->alpha(), 0.2);
                EXPECT_LT(p->alpha(), 1.0);
            } else {
                EXPECT_EQ(p->alpha(), 1.0);
            }
            // The turn factor follows a velocity component.
            if (kind == "snow" || kind == "bubble")
                EXPECT_EQ(p->rotation(), v.y());
            else if (kind == "star" || kind == "ball")
                EXPECT_EQ(p->rotation(), v.x());
            else
                EXPECT_EQ(p->rotation(), 0);
            // Rain and fire pictures point along their motion.
            if (kind == "rain")
                EXPECT_FLOAT_EQ(p->startRotation(), std::atan2(float(v.y()), float(v.x())) - 1.5707964f);
            else if (kind == "fire")
                EXPECT_FLOAT_EQ(p->startRotation(), std::atan2(-float(v.y()), float(v.x())) + 3.1415927f);
            else
                EXPECT_EQ(p->startRotation(), 0);
            // The picture covers 64 × 64 page units before the particle's own scale.
            auto sprite = p->particleSprite();
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->size(), QSizeF(64, 64));
            // With W 320 the picture's scale is 320 / 640 = 0.5.
            EXPECT_DOUBLE_EQ(sprite->xScale(), W / 640);
            EXPECT_EQ(sprite->zRotation(), p->startRotation());
            // Most kinds draw x across the page, so landing exactly on W/2 is rare; bubbles land
            // there most of the time.
            if (p->position().x() == W / 2)
                ++centred;
        }
        if (QString(c.kind) == "bubble") {
            EXPECT_GT(centred, n * 50 / 100); // about 60 % rise from the middle
            EXPECT_LT(centred, n * 70 / 100);
        } else {
            EXPECT_LT(centred, n / 20);
        }
    }
    EXPECT_FALSE(KXDrawParticleEffect::makeParticle("vertical", "dot", {W, H}));
}

// In 130 frames even the fastest drop, starting at 25 down and gaining 1 per frame, falls only
// about 130 × 25 + (1 + … + 130) = 3250 + 8515 = 11765 units.
TEST_F(ParticleTest, RainIsBornEveryFrameUpToAHundred) {
    makePage({320, 100000}); // a window deep enough that no drop leaves it
    effect.setParticleImage("rain");
    effect.setParticleType("rain");
    ticks(1);
    ASSERT_EQ(layer->childCount(), 1);
    auto first = std::dynamic_pointer_cast<KXDrawParticle>(layer->children().front());
    ASSERT_TRUE(first);
    // Spawned particles sit one above the layer's z of 600 and take no touches.
    EXPECT_EQ(first->zPosition(), 601);
    EXPECT_FALSE(first->isUserInteractionEnabled());
    ticks(98);
    EXPECT_EQ(layer->childCount(), 99);
    ticks(1);
    EXPECT_EQ(layer->childCount(), 100);
    // At 100 live drops births stop, but the counter still advances every frame and reaches 130
    // after 130 ticks.
    ticks(30);
    EXPECT_EQ(layer->childCount(), 100);
    EXPECT_EQ(effect.counter(), 130);
}

// Births happen on ticks 1, 1 + p, 1 + 2p, and so on. Snow, star and bubble have p 10, so ticks 1,
// 11 and 21; drop, fire and ball have p 6, so ticks 1, 7, 13 and 19. An unknown kind never spawns.
TEST_F(ParticleTest, BirthPeriodsOfTheKinds) {
    struct Case {
        const char* kind;
        QList<int> countsAfterTicks; // after ticks 1, 6, 7, 10, 11, 13, 21
    };
    const Case cases[] = {
        {"snow", {1, 1, 1, 1, 2, 2, 3}},     {"star", {1, 1, 1, 1, 2, 2, 3}},
        {"bubble", {1, 1, 1, 1, 2, 2, 3}},   {"drop", {1, 1, 2, 2, 2, 3, 4}},
        {"fire", {1, 1, 2, 2, 2, 3, 4}},     {"ball", {1, 1, 2, 2, 2, 3, 4}},
        {"vertical", {0, 0, 0, 0, 0, 0, 0}},
    };
    const QList<int> at{1, 6, 7, 10, 11, 13, 21};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case gets a fresh scene and layer but the same effect, so reset is needed to zero
        // the counter and clear the settings left by the previous case.
        makePage({320, 2000});
        effect.reset();
        effect.setParticleImage("dot");
        effect.setParticleType(c.kind);
        int done = 0;
        for (int i = 0; i < at.size(); ++i) {
            // Only the difference to the next checkpoint is ticked, so each count is taken after
            // the running total of ticks listed in at.
            ticks(at[i] - done);
            done = at[i];
            EXPECT_EQ(layer->childCount(), c.countsAfterTicks[i]) << "after tick " << at[i];
        }
    }
}

// With only the type set nothing is born and the counter does not move either; a picture with an
// empty type still gives nothing.
TEST_F(ParticleTest, NothingIsBornUntilPictureAndKindAreBothSet) {
    makePage({320, 200});
    effect.setParticleType("rain");
    ticks(5);
    EXPECT_EQ(layer->childCount(), 0);
    EXPECT_EQ(effect.counter(), 0);
    effect.setParticleImage("rain");
    effect.setParticleType(QString());
    ticks(5);
    EXPECT_EQ(layer->childCount(), 0);
}

// The modified handler fires once for setting the rain picture and type, and once more for the
// snow picture.
TEST_F(ParticleTest, AnotherPictureRemovesEveryLiveParticleAtOnce) {
    makePage({320, 2000});
    int modified = 0;
    effect.setModifiedHandler([&modified]() { ++modified; });
    effect.setParticleImage("rain");
    effect.setParticleType("rain");
    EXPECT_EQ(modified, 1);
    ticks(20);
    ASSERT_EQ(layer->childCount(), 20);
    auto keep = SceneNode::node(); // not a particle: left alone
    layer->addChild(keep);

    // Changing the picture removes the 20 drops at once, without waiting for a tick, and leaves
    // the plain node because it is not a particle.
    effect.setParticleImage("snow");
    EXPECT_EQ(modified, 2);
    EXPECT_EQ(layer->childCount(), 1);
    effect.setParticleType("snow");
    ticks(1); // the counter went on from 20, a multiple of the snow period
    EXPECT_EQ(layer->childCount(), 2);

    // reset clears picture, type and counter and removes the particle, again sparing the plain
    // node; with no picture or type, nothing is born afterwards.
    effect.reset();
    EXPECT_EQ(layer->childCount(), 1);
    EXPECT_TRUE(effect.particleImage().isEmpty());
    EXPECT_TRUE(effect.particleType().isEmpty());
    EXPECT_EQ(effect.counter(), 0);
    ticks(10);
    EXPECT_EQ(layer->childCount(), 1);
}

// The scene is rendered on black and pixels brighter than mid grey are counted, so drawn drops
// show as bright pixels and an empty layer as none.
TEST_F(ParticleTest, RainShowsOnThePageAndGoesWhenCleared) {
    resources.add("rain", solid({16, 16}, Qt::white));
    makePage({320, 200});
    scene->setBackgroundColor(Qt::black);
    auto brightPixels = [this]() {
        const QImage image = scene->renderToImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) > 128;
        return n;
    };
    EXPECT_EQ(brightPixels(), 0);
    effect.setParticleImage("rain");
    effect.setParticleType("rain");
    ticks(8);
    EXPECT_GT(brightPixels(), 100);
    // Clearing the picture removes the drops at once, so the next render is dark before any tick.
    effect.setParticleImage(QString());
    effect.setParticleType(QString());
    EXPECT_EQ(brightPixels(), 0);
    ticks(5);
    EXPECT_EQ(layer->childCount(), 0);
}

// A 30 × 20 sheet of three frames, used by a fire particle, becomes an animated sprite at 10
// frames per second, sized to one sheet frame rather than the 64 × 64 of a still picture.
TEST_F(ParticleTest, FireballParticlePlaysItsSheet) {
    resources.add("fireball", sheet({30, 20}, 3, 1, {Qt::red, Qt::yellow, Qt::white}));
    makePage({320, 2000});
    auto p = KXDrawParticle::initWithParticleNamed("fireball", effect.blockBounds());
    p->setParticleType("fire");
    p->setPosition(100, -50);
    p->setVelocity({0, 1});
    p->setupParticle();
    layer->addChild(p);
    auto sprite = std::dynamic_pointer_cast<KXDrawAnimatedSprite>(p->particleSprite());
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(p->isAnimated());
    EXPECT_TRUE(sprite->hasStarted());
    EXPECT_EQ(sprite->fps(), 10);
    EXPECT_EQ(sprite->size(), QSizeF(30, 20));
    const SceneTexturePtr first = sprite->texture();
    // At 10 fps the first 0.1 s still shows the first frame; by 0.2 s it has moved on.
    scene->tick(0.1);
    EXPECT_EQ(sprite->texture(), first);
    scene->tick(0.1);
    EXPECT_NE(sprite->texture(), first);

    // reset takes the particle off the layer, stops its sprite and forgets the picture name.
    p->reset();
    EXPECT_FALSE(inLayer(p));
    EXPECT_FALSE(sprite->hasStarted());
    EXPECT_TRUE(p->particleName().isEmpty());
}

// An unknown picture name gives a particle with no sprite and no children, which still moves and
// dies by leaving the page.
TEST_F(ParticleTest, MissingPictureStillMovesAndDies) {
    makePage({320, 200});
    auto p = KXDrawParticleEffect::makeParticle("rain", "no_such_picture", {320, 200});
    EXPECT_FALSE(p->particleSprite()); // nothing drawn, no placeholder square
    EXPECT_EQ(p->childCount(), 0);
    // Without a picture a shrunken particle does not die of shrinking, only by leaving or age.
    auto flake = KXDrawParticleEffect::makeParticle("snow", "no_such_picture", {320, 200});
    flake->setPosition(100, -100);
    flake->setScale(0.01);
    EXPECT_FALSE(flake->isDead());
    layer->addChild(p);
    // Even the slowest drop, from y 50 at 23 down and gaining 1 per frame, reaches −304 after 12
    // updates, as in the first test, well within the 30 allowed.
    for (int i = 0; i < 30 && inLayer(p); ++i)
        ticks(1);
    EXPECT_FALSE(inLayer(p));
}
