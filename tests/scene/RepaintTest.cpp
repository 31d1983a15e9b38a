// What the scene view repaints: nothing while nothing drawn changes; after each kind of change the
// part of the view where the node was and is now; every step while an action, an emitter or an
// animated sprite changes the picture; everything after a touch. The view is stepped by hand.
#include "scene/SceneGraph.h"
#include "scene/SceneView.h"
#include "support/PaintCounter.h"

#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds a w by h image, 20 by 20 unless given, filled with one premultiplied colour, and wraps it
// in a texture for sprites and frames.
SceneTexturePtr plainTexture(QColor colour, int w = 20, int h = 20) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return SceneTexture::textureWithImage(image);
}

// Holds a 200 by 100 scene with a sprite, label, shape, a group holding a child, and a crop node
// with a mask and a yellow sprite. It also keeps the added sprite outside the scene for the
// "added" case. Each test then changes one thing and counts the repaints.
class SceneRepaint : public ::testing::Test {
  public: // the table of changes reaches the nodes
    // All nodes are placed before the scene is presented. The view is paused before it is shown,
    // so nothing ticks except through step().
    void SetUp() override {
        view.resize(200, 100);
        scene->setBackgroundColor(Qt::black);
        sprite->setPosition(40, 50);
        scene->addChild(sprite);
        label->setText(QStringLiteral("Hi"));
        label->setFontSize(16);
        label->setPosition(150, 20);
        scene->addChild(label);
        shape->setFillColor(Qt::green);
        shape->setPosition(100, 70);
        scene->addChild(shape);
        group->setPosition(20, 15);
        group->addChild(child);
        scene->addChild(group);
        crop->setPosition(150, 70);
        crop->setMaskNode(mask);
        crop->addChild(SpriteNode::spriteNodeWithColor(Qt::yellow, {30, 30}));
        scene->addChild(crop);
        added->setPosition(175, 40);
        view.presentScene(scene);
        view.setPaused(true); // the test steps the view
        view.show();
        // Once the window is exposed, the paints from first showing it have been counted, so they
        // can be discarded below.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Clears the paints from showing the window, so every test starts counting from zero.
        paints.take();
    }

    // One tick of the view, then the repaints it asked for.
    int step(double dt = 1.0 / 30) {
        // Advances the scene by dt seconds, 1/30 unless given, then returns the paint count that
        // the counter collected since the last take.
        view.step(dt);
        return paints.take();
    }
    // Where a node's subtree shows in the view now (empty when it is not in the scene).
    QRect shownRect(const SceneNodePtr& node) const {
        // A node without a parent gives an empty rectangle. covers() treats an empty rectangle as
        // covered, so the "added" case checks only its after-rectangle and the "removed" case only
        // its before-rectangle.
        if (!node->parent())
            return {};
        // The accumulated frame covers the node and its children in the parent's space. The
        // parent's root transform carries it into scene coordinates, and the two corners are then
        // converted to view points. normalized() orders the corners however the conversion maps
        // them. toAlignedRect() grows the result outward to whole pixels, so a partly covered
        // pixel still has to be painted.
        const QRectF f = node->parent()->transformToRoot().mapRect(node->calculateAccumulatedFrame());
        return QRectF(view.convertPointFromScene(f.topLeft()), view.convertPointFromScene(f.bottomRight()))
            .normalized()
            .toAlignedRect();
    }
    static bool covers(const QRegion& region, const QRect& rect) {
        // Subtracts the painted region from the rectangle; anything left over was not painted. For
        // example, rect (10,10,20,20) minus region (0,0,25,40) leaves (25,10,5,20), which gives
        // false.
        return (QRegion(rect) - region).isEmpty();
    }

    SceneView view;
    // The scene has the same size as the view, so scene and view points differ only by the view's
    // conversion.
    ScenePtr scene = Scene::sceneWithSize({200, 100});
    SpriteNodePtr sprite = SpriteNode::spriteNodeWithTexture(plainTexture(Qt::red));
    LabelNodePtr label = LabelNode::labelNodeWithFontNamed(QStringLiteral("Helvetica"));
    ShapeNodePtr shape = ShapeNode::shapeNodeWithRectOfSize({16, 16});
    // The group has no picture of its own. Its place is the child's, so moving the group must
    // repaint where the child was and where it now is.
    SceneNodePtr group = SceneNode::node();
    SpriteNodePtr child = SpriteNode::spriteNodeWithColor(Qt::white, {10, 10});
    CropNodePtr crop = CropNode::cropNode();
    SpriteNodePtr mask = SpriteNode::spriteNodeWithColor(Qt::black, {20, 20});
    SpriteNodePtr added = SpriteNode::spriteNodeWithColor(Qt::blue, {12, 12}); // not in the scene
    // Declared after the view, so it is constructed after it and destroyed before it.
    PaintCounter paints{&view};
};

TEST_F(SceneRepaint, NothingIsPaintedWhileNothingDrawnChanges) {
    // With no change and no action, ten ticks paint nothing, so the view does not repaint on every
    // tick by itself.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(step(), 0) << "step " << i;
    // Setting what is already there, or changing what is not drawn, is no change.
    sprite->setPosition(40, 50);
    sprite->setAlpha(1);
    label->setText(QStringLiteral("Hi"));
    // The name, the user data and the interaction flag are not drawn, so changing them must not
    // repaint.
    sprite->setName(QStringLiteral("renamed"));
    sprite->userData().insert(QStringLiteral("k"), 1);
    sprite->setUserInteractionEnabled(true);
    EXPECT_EQ(step(), 0);
    // Nor is anything done to a hidden subtree or to a node outside the scene.
    group->setHidden(true);
    // Hiding the group is itself a visible change, so it repaints once. Everything after it then
    // happens inside that hidden subtree or on a node that is never added.
    EXPECT_EQ(step(), 1);
    child->setPosition(5, 5);
    child->setColor(Qt::blue);
    group->setPosition(30, 30);
    auto detached = SpriteNode::spriteNodeWithColor(Qt::blue, {10, 10});
    detached->setPosition(1, 1);
    EXPECT_EQ(step(), 0);
    // A wait changes nothing drawn.
    sprite->runAction(SceneAction::waitForDuration(1));
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(step(), 0);
    // The wait, 1 s long, is still running after two steps of 1/30 s. So the zero counts above
    // come from an action that changes nothing, not from one that has already ended.
    EXPECT_TRUE(sprite->hasActions());
}

struct ChangeCase {
    const char* name;
    // Called both before and after the change, so the rectangle is measured on whichever node the
    // case names at each moment.
    std::function<SceneNodePtr(SceneRepaint&)> node; // whose place must be repainted
    std::function<void(SceneRepaint&)> change;
    // When set, the only check is that the whole view was painted. The node is then not used for
    // any rectangle check.
    bool all = false; // the whole view
};

class SceneRepaintChange : public SceneRepaint, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SceneRepaintChange, RepaintsWhereTheNodeWasAndIsThenStops) {
    const ChangeCase& c = GetParam();
    SceneNodePtr node = c.node(*this);
    const QRect before = shownRect(node);
    c.change(*this);
    node = c.node(*this);
    const QRect after = shownRect(node);
    ASSERT_GE(step(), 1);
    // The region of the paints made in the step above; take() only returned their count.
    const QRegion painted = paints.region();
    if (c.all) {
        EXPECT_TRUE(covers(painted, view.rect()));
    } else {
        EXPECT_TRUE(covers(painted, before)) << "before";
        EXPECT_TRUE(covers(painted, after)) << "after";
        // Without this, a view that repainted everything on any change would pass the before and
        // after checks.
        EXPECT_FALSE(covers(painted, view.rect())) << "only the part that changed";
    }
    // The repaint for a change happens once. A second step with nothing new must stay at zero.
    EXPECT_EQ(step(), 0) << "nothing changed since";
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, SceneRepaintChange,
    ::testing::Values(ChangeCase{"added", [](SceneRepaint& t) { return t.added; },
                                 [](SceneRepaint& t) { t.scene->addChild(t.added); }},
                      ChangeCase{"removed", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.sprite->removeFromParent(); }},
                      ChangeCase{"moved", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.sprite->setPosition(70, 40); }},
                      ChangeCase{"scaled", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.sprite->setScale(1.6); }},
                      ChangeCase{"turned", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.sprite->setZRotation(0.7); }},
                      ChangeCase{"faded", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.sprite->setAlpha(0.4); }},
                      ChangeCase{"retextured", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.sprite->setTexture(plainTexture(Qt::cyan)); }},
                      ChangeCase{"resized", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) {
                                     // Growing from 20 by 20 to 30 by 24 makes the after-rectangle
                                     // larger than the before-rectangle, so both must be covered.
                                     t.sprite->setSize({30, 24});
                                 }},
                      ChangeCase{"tinted", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) {
                                     t.sprite->setColor(Qt::blue);
                                     t.sprite->setColorBlendFactor(0.5);
                                 }},
                      ChangeCase{"raised", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.sprite->setZPosition(3); }},
                      ChangeCase{"reordered", [](SceneRepaint& t) { return t.shape; },
                                 [](SceneRepaint& t) { t.scene->insertChild(t.shape, 0); }},
                      ChangeCase{"hidden", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.sprite->setHidden(true); }},
                      ChangeCase{"label text", [](SceneRepaint& t) { return t.label; },
                                 [](SceneRepaint& t) { t.label->setText(QStringLiteral("Hello")); }},
                      ChangeCase{"label colour", [](SceneRepaint& t) { return t.label; },
                                 [](SceneRepaint& t) { t.label->setFontColor(Qt::magenta); }},
                      ChangeCase{"label size", [](SceneRepaint& t) { return t.label; },
                                 [](SceneRepaint& t) { t.label->setFontSize(22); }},
                      ChangeCase{"shape fill", [](SceneRepaint& t) { return t.shape; },
                                 [](SceneRepaint& t) { t.shape->setFillColor(Qt::blue); }},
                      ChangeCase{"shape outline", [](SceneRepaint& t) { return t.shape; },
                                 [](SceneRepaint& t) {
                                     t.shape->setLineWidth(4);
                                     t.shape->setStrokeColor(Qt::red);
                                 }},
                      ChangeCase{"parent moved", [](SceneRepaint& t) { return t.group; },
                                 [](SceneRepaint& t) { t.group->setPosition(30, 25); }},
                      ChangeCase{"mask resized", [](SceneRepaint& t) { return t.crop; },
                                 [](SceneRepaint& t) {
                                     // The mask is attached with setMaskNode, not addChild, so the
                                     // place to repaint is measured on the crop node.
                                     t.mask->setSize({28, 28});
                                 }},
                      ChangeCase{"background", [](SceneRepaint& t) { return t.sprite; },
                                 [](SceneRepaint& t) { t.scene->setBackgroundColor(Qt::darkBlue); }, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) {
        // gtest takes only letters, digits and underscores in a parameter name, so "label text"
        // becomes "label_text".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(SceneRepaint, ARunningActionRepaintsEveryStepUntilItEnds) {
    // Moves 40 points over 0.2 s. At 0.05 s a step that is four painting steps, which take x from
    // 40 to 80.
    sprite->runAction(SceneAction::moveBy(40, 0, 0.2));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(step(0.05), 1) << "step " << i;
    EXPECT_FALSE(sprite->hasActions());
    EXPECT_EQ(sprite->position(), QPointF(80, 50));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(step(0.05), 0);
    // A fade that reaches its end stops painting with it, as does one that changes nothing.
    sprite->runAction(SceneAction::fadeAlphaTo(0.5, 0.1));
    EXPECT_EQ(step(0.05), 1);
    EXPECT_EQ(step(0.05), 1);
    EXPECT_EQ(step(0.05), 0);
    // Alpha is already 0.5, so this fade changes nothing drawn, and even its first step paints
    // nothing.
    sprite->runAction(SceneAction::fadeAlphaTo(0.5, 0.1));
    EXPECT_EQ(step(0.05), 0);
}

TEST_F(SceneRepaint, AnAnimatedSpritePaintsWhenItsPictureChanges) {
    const QList<SceneTexturePtr> frames{plainTexture(Qt::red), plainTexture(Qt::blue)};
    // A different texture object from the one set in SetUp counts as a change even though it holds
    // the same colour, hence one paint.
    sprite->setTexture(frames.first());
    EXPECT_EQ(step(), 1);
    // Each frame is shown for 0.1 s and the cycle repeats without end. The pattern below therefore
    // holds only while the action runs.
    sprite->runAction(SceneAction::repeatActionForever(SceneAction::animateWithTextures(frames, 0.1)));
    // A picture lasts two steps of 0.05 s: every second step paints.
    QList<int> painted;
    for (int i = 0; i < 8; ++i)
        painted << step(0.05);
    EXPECT_EQ(painted, QList<int>({0, 1, 0, 1, 0, 1, 0, 1}));
    // Removing the action leaves the last frame in place, so nothing more is painted.
    sprite->removeAllActions();
    EXPECT_EQ(step(0.05), 0);
}

TEST_F(SceneRepaint, AnEmitterRepaintsWhileItsParticlesLive) {
    // A fixed seed makes the particle directions the same on every run; Random::reset() at the end
    // undoes it for later tests.
    Random::seed(3);
    auto emitter = EmitterNode::emitterNode();
    // At 100 per second, a 0.05 s step can emit 100 × 0.05 = 5 particles, so the first step can
    // give all five. Each particle then lives 0.2 s, which is four such steps.
    emitter->particleBirthRate = 100;
    emitter->numParticlesToEmit = 5;
    emitter->particleLifetime = 0.2;
    emitter->particleSpeed = 50;
    emitter->particleSize = QSizeF(4, 4);
    emitter->setPosition(100, 50);
    scene->addChild(emitter);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(step(0.05), 1) << "step " << i;
    EXPECT_GT(emitter->liveParticleCount(), 0);
    // Every particle born is gone after its lifetime; the last step repaints where they were.
    int steps = 0;
    // The limit of 20 steps, 1 s, makes an emitter that never finishes fail the assert below
    // instead of looping forever.
    while (!emitter->isFinished() && steps < 20) {
        step(0.05);
        ++steps;
    }
    ASSERT_TRUE(emitter->isFinished());
    EXPECT_EQ(step(0.05), 0);
    EXPECT_EQ(step(0.05), 0);
    Random::reset();
}

TEST_F(SceneRepaint, ATouchRepaintsTheView) {
    view.setPaused(false); // a paused view takes no touches
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(150, 80));
    // A zero-length step runs the tick that turns the press into a repaint without moving time on.
    view.step(0);
    EXPECT_GE(paints.take(), 1);
    // A touch repaints the whole view, not just the part near the pointer.
    EXPECT_TRUE(covers(paints.region(), view.rect()));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(150, 80));
    view.step(0);
    EXPECT_GE(paints.take(), 1);
    // Pausing again and discarding the count leaves the release's paints out of the last check.
    // That check shows that no repaint is left pending after the touch.
    view.setPaused(true);
    paints.take();
    EXPECT_EQ(step(), 0);
}

// What the window shows after many partial repaints is what a whole drawing of the scene gives:
// no part of a moved, hidden or removed node is left behind.
TEST_F(SceneRepaint, PartialRepaintsLeaveTheSamePictureAsAWholeDrawing) {
    // The pixels the window really shows, grabbed from the screen; only the partial repaints have
    // drawn them.
    const auto shown = [this] {
        return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The scene drawn whole into an image. Both images are turned into RGB32, so alpha plays no
    // part in the comparison.
    const auto whole = [this] { return view.snapshot().convertToFormat(QImage::Format_RGB32); };
    // The changes build on one another, so each comparison checks the picture left by all the
    // changes up to that point.
    const std::vector<std::function<void()>> changes{
        [this] { sprite->setPosition(90, 30); },
        [this] { sprite->setZRotation(0.9); },
        [this] { label->setText(QStringLiteral("Longer text")); },
        [this] { shape->setZPosition(-1); },
        [this] { group->setHidden(true); },
        [this] { crop->removeFromParent(); },
        [this] { mask->setPosition(5, 5); },
        [this] { sprite->runAction(SceneAction::moveBy(-60, 20, 0.1)); },
        [this] { label->setFontSize(9); },
        [this] { shape->setScale(2.5); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        // Two steps of 0.05 s let the 0.1 s move action run to its end before the picture is
        // grabbed.
        step(0.05);
        step(0.05);
        const QImage a = shown();
        const QImage b = whole();
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                // A channel may differ by up to 24 between the two drawings; any larger difference
                // counts the pixel.
                if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                    std::abs(qBlue(p) - qBlue(q)) > 24)
                    ++differing;
            }
        EXPECT_EQ(differing, 0) << "after change " << i;
    }
}

} // namespace

// A scene with a clear background shows the widget behind it, also where a node has left.
TEST(SceneViewOverAWidget, AClearSceneShowsWhatIsBehindWhereANodeLeft) {
    // A green widget under the view. The view is its child, so deleting the widget deletes the
    // view.
    QWidget behind;
    behind.resize(200, 100);
    behind.setAutoFillBackground(true);
    QPalette palette = behind.palette();
    palette.setColor(QPalette::Window, Qt::green);
    behind.setPalette(palette);
    auto* view = new SceneView(&behind);
    view->setGeometry(0, 0, 200, 100);
    auto scene = Scene::sceneWithSize({200, 100});
    // With a transparent background, the scene lets the green widget show through wherever no node
    // draws.
    scene->setBackgroundColor(Qt::transparent);
    auto sprite = SpriteNode::spriteNodeWithColor(Qt::red, {20, 20});
    sprite->setPosition(40, 50);
    scene->addChild(sprite);
    view->presentScene(scene);
    view->setPaused(true);
    behind.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));
    // Counting starts only after the window is exposed, and the take below clears the paints from
    // showing it.
    PaintCounter paints(view);
    paints.take();
    // Grabs the parent window, which includes the view, so the green behind it is visible too.
    const auto shown = [&](QPoint at) {
        return behind.screen()->grabWindow(behind.winId()).toImage().pixelColor(at);
    };
    EXPECT_EQ(shown(QPoint(40, 50)), QColor(Qt::red));
    sprite->setPosition(140, 50);
    view->step(1.0 / 30);
    EXPECT_GE(paints.take(), 1);
    EXPECT_EQ(shown(QPoint(140, 50)), QColor(Qt::red));
    // Where the sprite was, the repaint must bring back the widget's green, not leave old red
    // pixels.
    EXPECT_EQ(shown(QPoint(40, 50)), QColor(Qt::green)) << "what is behind, not the sprite where it was";
}
