// Touch routing: the topmost interactive node takes a touch and keeps it until it ends;
// nodes with interaction off are passed through; forwarding; locations in any node's space.
#include "scene/SceneGraph.h"
#include "scene/SceneView.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Interaction is switched on in the constructor so hit testing can choose this sprite. Each
// callback logs its name and the first touch's location in this node's space. Began, moved and
// ended are also passed to forwardTo when it is set; cancelled is not.
struct Recorder : SpriteNode {
    Recorder(const QColor& c, const QSizeF& s) : SpriteNode(c, s) { setUserInteractionEnabled(true); }
    QStringList events;
    QList<QPointF> locations; // in this node's space
    // Not owned: the node it points at must outlive the touches it is handed.
    SceneNode* forwardTo = nullptr;
    void record(const char* what, const SceneTouchSet& touches) {
        events << QString::fromLatin1(what);
        // Only the first touch is read, and every test here routes a single touch.
        locations << touches.first().locationInNode(this);
    }
    void touchesBegan(const SceneTouchSet& t) override {
        record("began", t);
        if (forwardTo)
            forwardTo->touchesBegan(t);
    }
    void touchesMoved(const SceneTouchSet& t) override {
        record("moved", t);
        if (forwardTo)
            forwardTo->touchesMoved(t);
    }
    void touchesEnded(const SceneTouchSet& t) override {
        record("ended", t);
        if (forwardTo)
            forwardTo->touchesEnded(t);
    }
    void touchesCancelled(const SceneTouchSet& t) override { record("cancelled", t); }
};

// Counts began on the scene itself, to show that a touch over no interactive node falls back to
// the scene.
struct RecordingScene : Scene {
    RecordingScene() : Scene(QSizeF(200, 100)) {}
    int began = 0;
    void touchesBegan(const SceneTouchSet&) override { ++began; }
};

struct TouchFixture : ::testing::Test {
    std::shared_ptr<RecordingScene> scene = std::make_shared<RecordingScene>();
    // Locations below put a node's origin at its position. So lower spans 20..80 on both axes and
    // upper spans 50..70. (60, 60) lies in both, and (30, 30) lies only in lower.
    std::shared_ptr<Recorder> lower = std::make_shared<Recorder>(Qt::red, QSizeF(60, 60));
    std::shared_ptr<Recorder> upper = std::make_shared<Recorder>(Qt::blue, QSizeF(20, 20));
    void SetUp() override {
        lower->setPosition(50, 50);
        upper->setPosition(60, 60);
        // The higher z puts upper above lower even though upper is added first.
        upper->setZPosition(1);
        scene->addChild(upper); // added first but drawn above by z
        scene->addChild(lower);
    }
};

TEST_F(TouchFixture, TopmostInteractiveNodeTakesTheTouchAndKeepsIt) {
    EXPECT_EQ(scene->beginTouch(1, {60, 60}), upper);
    scene->moveTouch(1, {20, 20}); // far outside, still the same owner
    scene->moveTouch(1, {150, 90});
    scene->endTouch(1, {150, 90});
    EXPECT_EQ(upper->events, QStringList({"began", "moved", "moved", "ended"}));
    EXPECT_TRUE(lower->events.isEmpty());
    // Ending the touch clears its owner, so id 1 can start a new touch.
    EXPECT_EQ(scene->touchOwner(1), nullptr);
    // After the end a new touch is routed afresh.
    EXPECT_EQ(scene->beginTouch(1, {30, 30}), lower);
    // Cancelling reaches the owner as "cancelled", not as an end.
    scene->cancelTouch(1);
    EXPECT_EQ(lower->events, QStringList({"began", "cancelled"}));
}

TEST_F(TouchFixture, NonInteractiveAndHiddenNodesArePassedThrough) {
    // With interaction off, upper is skipped and the sprite under it takes the touch. Hiding upper
    // at 78 has the same effect.
    upper->setUserInteractionEnabled(false);
    EXPECT_EQ(scene->beginTouch(1, {60, 60}), lower);
    scene->endTouch(1, {60, 60});
    upper->setUserInteractionEnabled(true);
    upper->setHidden(true);
    EXPECT_EQ(scene->beginTouch(2, {60, 60}), lower);
    scene->endTouch(2, {60, 60});
    EXPECT_TRUE(upper->events.isEmpty());
    // Nothing interactive under the point: the scene itself.
    EXPECT_EQ(scene->beginTouch(3, {190, 5}), scene);
    EXPECT_EQ(scene->began, 1);
    scene->endTouch(3, {190, 5});
    scene->setUserInteractionEnabled(false);
    // With the scene's interaction off too, no node owns the touch.
    EXPECT_EQ(scene->beginTouch(4, {190, 5}), nullptr);
}

TEST_F(TouchFixture, AnInteractiveParentTakesTouchesOnItsNonInteractiveChildren) {
    struct Canvas : CropNode {
        int began = 0;
        void touchesBegan(const SceneTouchSet&) override { ++began; }
    };
    // The canvas has nothing of its own to hit. (155, 45) is (5, −5) in its space, inside the
    // 30×30 picture, which has interaction off, so the touch goes to the interactive parent.
    auto page = std::make_shared<Canvas>();
    page->setUserInteractionEnabled(true);
    page->setPosition(150, 50);
    page->setZPosition(5);
    auto picture = SpriteNode::spriteNodeWithColor(Qt::green, {30, 30}); // interaction off
    page->addChild(picture);
    scene->addChild(page);
    EXPECT_EQ(scene->beginTouch(1, {155, 45}), page);
    EXPECT_EQ(page->began, 1);
}

TEST_F(TouchFixture, ANodeForwardsATouchAndCanHandItOver) {
    upper->forwardTo = lower.get();
    scene->beginTouch(7, {60, 60});
    scene->moveTouch(7, {62, 64});
    EXPECT_EQ(lower->events, QStringList({"began", "moved"}));
    // The forwarded node reads the location in its own space.
    EXPECT_EQ(lower->locations.last(), QPointF(12, 14));
    upper->forwardTo = nullptr;
    // Hands ownership of touch 7 to lower, so the end reaches only lower and upper's last event
    // stays the move.
    scene->redirectTouch(7, lower);
    scene->endTouch(7, {63, 63});
    EXPECT_EQ(lower->events.last(), "ended");
    EXPECT_EQ(upper->events.last(), "moved");
}

TEST_F(TouchFixture, LocationsConvertIntoRotatedAndFlippedNodes) {
    auto holder = SceneNode::node();
    holder->setPosition(100, 50);
    holder->setZRotation(M_PI / 2);
    scene->addChild(holder);
    auto node = std::make_shared<Recorder>(Qt::white, QSizeF(40, 40));
    // Scaled by −2, the 40×40 sprite covers ±40 by ±20 in the holder's space. z 10 lifts it above
    // the fixture's sprites.
    node->setXScale(-2);
    node->setZPosition(10);
    holder->addChild(node);
    ASSERT_EQ(scene->beginTouch(1, {90, 60}), node);
    // Scene (90, 60) → holder (10, 10) (undo the quarter turn) → node (−5, 10) (undo ×−2).
    const QPointF p = node->locations.first();
    EXPECT_NEAR(p.x(), -5, 1e-9);
    EXPECT_NEAR(p.y(), 10, 1e-9);
    // The holder's position maps to the origin of both the holder and the node.
    scene->moveTouch(1, {100, 50});
    const QPointF q = node->locations.last();
    EXPECT_NEAR(q.x(), 0, 1e-9);
    EXPECT_NEAR(q.y(), 0, 1e-9);
}

TEST_F(TouchFixture, CroppedAwayPartsTakeNoTouches) {
    auto crop = CropNode::cropNode();
    crop->setZPosition(20);
    // The 10×10 mask centred on (60, 60) leaves only 55..65 of the 100×100 child touchable.
    crop->setMaskNode(SpriteNode::spriteNodeWithColor(Qt::black, {10, 10}));
    crop->setPosition(60, 60);
    auto big = std::make_shared<Recorder>(Qt::white, QSizeF(100, 100));
    crop->addChild(big);
    scene->addChild(crop);
    EXPECT_EQ(scene->beginTouch(1, {61, 61}), big);
    scene->endTouch(1, {61, 61});
    // (30, 30) lies inside big's bounds but outside the mask, so it falls through to lower.
    EXPECT_EQ(scene->beginTouch(2, {30, 30}), lower);
}

// View and scene are both 200×100; the widget's y runs down and the scene's runs up, so widget (x,
// y) is scene (x, 100 − y). The press (30, 30) is scene (30, 70), the target's centre. The release
// at widget (150, 80) is scene (150, 20), which is (120, −50) from the target.
TEST(SceneViewTouches, MousePressMoveReleaseBecomeOneTouchInSceneCoordinates) {
    SceneView view;
    view.resize(200, 100);
    auto scene = std::make_shared<Scene>(QSizeF(200, 100));
    auto target = std::make_shared<Recorder>(Qt::red, QSizeF(40, 40));
    target->setPosition(30, 70); // near the top left of the widget
    scene->addChild(target);
    view.presentScene(scene);
    EXPECT_EQ(scene->view(), &view);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 30));
    // Built by hand so that its buttons carry the held left button.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 80), QPointF(150, 80), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(target->events, QStringList({"began", "moved", "ended"}));
    EXPECT_EQ(target->locations.first(), QPointF(0, 0)); // widget (30, 30) = scene (30, 70)
    EXPECT_EQ(target->locations.last(), QPointF(120, -50));
    EXPECT_EQ(view.convertPointToScene(QPointF(0, 0)), QPointF(0, 100));
}

TEST(SceneViewTicks, ResizeFillStepAndPause) {
    SceneView view;
    auto scene = Scene::sceneWithSize({10, 10});
    view.resize(320, 240);
    view.presentScene(scene);
    // Presenting resized the 10×10 scene to the view's 320×240.
    EXPECT_EQ(scene->size(), QSizeF(320, 240));
    EXPECT_EQ(view.frameInterval(), 33);
    auto n = SceneNode::node();
    scene->addChild(n);
    n->runAction(SceneAction::moveBy(10, 0, 1));
    // Half a second moves the node halfway along its one-second move of 10.
    view.step(0.5);
    EXPECT_NEAR(n->position().x(), 5, 1e-9);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return scene->frameCount() >= 3; }, 3000));
    view.setPaused(true);
    const auto frames = scene->frameCount();
    QTest::qWait(120);
    EXPECT_EQ(scene->frameCount(), frames);
    const QImage shot = view.snapshot();
    EXPECT_EQ(shot.size(), QSize(320, 240) * view.devicePixelRatioF());
    view.presentScene(nullptr);
    EXPECT_EQ(scene->view(), nullptr);
}

} // namespace
