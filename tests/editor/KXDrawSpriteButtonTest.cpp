/*
 * Tests a two-picture button placed in a scene. The scene delivers the touches; the button swaps
 * or tints its picture while pressed and reports down, move, up and up-inside to target methods it
 * does not own. The fixture puts the button in a holder offset by (30, 20), so the touch points
 * the button records come out in the holder's coordinates. place must be called before any touch,
 * since it adds the button and wires all four targets to one Receiver. Looks are checked by
 * rendering the scene and reading the pixel at the button's centre.
 */
#include "editor/KXDrawSpriteButton.h"

#include "EditorTestImages.h"
#include "scene/SceneGraph.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace EditorTest;

namespace {

// Distinct picture colours, so a rendered pixel tells which picture is showing.
const QColor kNormal(200, 40, 40), kSelected(40, 40, 200), kOther(40, 200, 40);
// The colour the centre renders with no button covering it, used to tell a greyed or removed
// button apart.
const QColor kButtonBackground(38, 38, 38);

// Counts what a button tells it; an owner node, as elements and bars are.
class Receiver : public SceneNode {
  public:
    void down() { ++downs; }
    void move() { ++moves; }
    void up() { ++ups; }
    void upInside() { ++upInsides; }
    int downs = 0, moves = 0, ups = 0, upInsides = 0;
};

// A plain QObject target, for the case where the target is deleted outright rather than released
// from shared ownership.
class QtReceiver : public QObject {
  public:
    void upInside() { ++upInsides; }
    int upInsides = 0;
};

// A 200 × 200 scene with a 40 × 40 button whose centre is at (100, 100) in the scene; the button
// sits in a holder node moved by (30, 20), so that "in the parent's coordinates" matters.
class SpriteButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources.add("btn_normal", solid({40, 40}, kNormal));
        resources.add("btn_selected", solid({40, 40}, kSelected));
        resources.add("btn_other", solid({40, 40}, kOther));
        scene = Scene::sceneWithSize({200, 200});
        holder = SceneNode::node();
        holder->setPosition(30, 20);
        scene->addChild(holder);
        receiver = std::make_shared<Receiver>();
    }
    // Replaces the fixture's button but not the receiver, so each test places one button and reads
    // one set of counts.
    void place(const KXDrawSpriteButtonPtr& b) {
        button = b;
        button->setPosition(70, 80); // (100, 100) in the scene
        holder->addChild(button);
        // Each target is a receiver pointer plus a member function; GoneTargets shows the button
        // does not keep the receiver alive.
        button->setTouchDownTarget(receiver, &Receiver::down);
        button->setTouchMoveTarget(receiver, &Receiver::move);
        button->setTouchUpTarget(receiver, &Receiver::up);
        button->setTouchUpInsideTarget(receiver, &Receiver::upInside);
    }
    // Scene pixel (100, 100) is the button's centre.
    QColor centre() const { return scene->renderToImage().pixelColor(100, 100); }

    ResourceFolder resources;
    ScenePtr scene;
    SceneNodePtr holder;
    std::shared_ptr<Receiver> receiver;
    KXDrawSpriteButtonPtr button;
};

} // namespace

TEST_F(SpriteButtonTest, TapShowsTheSelectedPictureAndReportsEveryStep) {
    place(KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", "btn_selected"));
    EXPECT_EQ(button->size(), QSizeF(40, 40));
    EXPECT_TRUE(near(centre(), kNormal));

    // The scene hands the touch to the button it hits. Scene (105, 95) less the holder's (30, 20)
    // is the recorded (75, 75), and the later (110, 90) becomes (80, 70).
    EXPECT_EQ(scene->beginTouch(1, {105, 95}), button);
    EXPECT_EQ(receiver->downs, 1);
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(near(centre(), kSelected));
    EXPECT_EQ(button->lastTouchPoint(), QPointF(75, 75)); // in the holder's coordinates

    scene->moveTouch(1, {110, 90});
    EXPECT_EQ(receiver->moves, 1);
    EXPECT_EQ(button->lastTouchPoint(), QPointF(80, 70));

    // A release over the button sends both up-inside and up, then clears the selection and
    // restores the normal picture.
    scene->endTouch(1, {110, 90});
    EXPECT_EQ(receiver->upInsides, 1);
    EXPECT_EQ(receiver->ups, 1);
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(near(centre(), kNormal));
}

// The button covers scene 80 … 120 each way, so (180, 180) is outside. It still gets the move and
// stays selected, and the release reports only up, recorded at (180 − 30, 180 − 20) = (150, 160).
TEST_F(SpriteButtonTest, ReleasingOutsideSendsTouchUpButNotTouchUpInside) {
    place(KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", "btn_selected"));
    scene->beginTouch(1, {100, 100});
    scene->moveTouch(1, {180, 180}); // the finger leaves; the touch stays with the button
    EXPECT_EQ(receiver->moves, 1);
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(near(centre(), kSelected));
    scene->endTouch(1, {180, 180});
    EXPECT_EQ(receiver->ups, 1);
    EXPECT_EQ(receiver->upInsides, 0);
    EXPECT_EQ(button->lastTouchPoint(), QPointF(150, 160));
    EXPECT_TRUE(near(centre(), kNormal));
}

// With one picture for both states the press tints instead: black at a blend of 0.15 keeps 85 % of
// each channel, turning (200, 40, 40) into about (170, 34, 34). Release restores white at full
// blend.
TEST_F(SpriteButtonTest, OnePictureForBothStatesDarkensWhilePressed) {
    place(KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", "btn_normal"));
    scene->beginTouch(1, {100, 100});
    EXPECT_EQ(button->color(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(button->colorBlendFactor(), double(0.15f));
    const QColor pressed = centre();
    EXPECT_TRUE(near(pressed, QColor(int(200 * 0.85), int(40 * 0.85), int(40 * 0.85)), 4))
        << pressed.name().toStdString();
    scene->endTouch(1, {100, 100});
    EXPECT_EQ(button->color(), QColor(Qt::white));
    EXPECT_DOUBLE_EQ(button->colorBlendFactor(), 1.0);
    EXPECT_TRUE(near(centre(), kNormal));
}

// A button made from textures stays white and does not darken, even though both textures are the
// same picture.
TEST_F(SpriteButtonTest, ButtonMadeFromTexturesDoesNotTint) {
    place(KXDrawSpriteButton::initWithTextureNormal(SceneTexture::textureWithImageNamed("btn_normal"),
                                                    SceneTexture::textureWithImageNamed("btn_normal")));
    scene->beginTouch(1, {100, 100});
    EXPECT_EQ(button->color(), QColor(Qt::white));
    EXPECT_TRUE(near(centre(), kNormal));
    scene->endTouch(1, {100, 100});
    EXPECT_EQ(receiver->upInsides, 1);
}

// Disabling sets alpha 0.5 and blend 0.8, a look unlike both the normal picture and the bare
// background. Down and move are then ignored and nothing is selected, yet the release still
// reports up, though not up-inside.
TEST_F(SpriteButtonTest, DisabledButtonOnlyReportsTheFinalTouchUp) {
    place(KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", "btn_selected"));
    button->setIsEnabled(false);
    EXPECT_DOUBLE_EQ(button->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(button->colorBlendFactor(), double(0.8f));
    const QColor greyed = centre();
    EXPECT_FALSE(near(greyed, kNormal));
    EXPECT_FALSE(near(greyed, kButtonBackground));

    scene->beginTouch(1, {100, 100});
    scene->moveTouch(1, {101, 101});
    EXPECT_EQ(receiver->downs, 0);
    EXPECT_EQ(receiver->moves, 0);
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(near(centre(), greyed)); // no selected look
    scene->endTouch(1, {100, 100});
    EXPECT_EQ(receiver->ups, 1);
    EXPECT_EQ(receiver->upInsides, 0);

    button->setIsEnabled(true);
    EXPECT_DOUBLE_EQ(button->alpha(), 1.0);
    EXPECT_TRUE(near(centre(), kNormal));
}

// While pressed, a new normal picture is recorded at once but shown only after the release; when
// not pressed it shows at once. A new selected picture is not shown until the button is selected
// again.
TEST_F(SpriteButtonTest, NewNormalPictureWaitsForTheRelease) {
    place(KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", "btn_selected"));
    scene->beginTouch(1, {100, 100});
    button->setNormalTextureWithImageNamed("btn_other");
    EXPECT_EQ(button->normalImageName(), QStringLiteral("btn_other"));
    EXPECT_TRUE(near(centre(), kSelected));
    scene->endTouch(1, {100, 100});
    EXPECT_TRUE(near(centre(), kOther));

    // Not selected: the new picture shows at once; a new selected picture from the next press.
    button->setNormalTextureWithImageNamed("btn_normal");
    EXPECT_TRUE(near(centre(), kNormal));
    button->setSelectedTextureWithImageNamed("btn_other");
    EXPECT_TRUE(near(centre(), kNormal));
    button->setIsSelected(true);
    EXPECT_TRUE(near(centre(), kOther));
}

// Without a selected picture the press still selects, and the normal picture stays on.
TEST_F(SpriteButtonTest, WithoutASelectedPictureTheNormalOneStays) {
    place(KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", QString()));
    scene->beginTouch(1, {100, 100});
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(near(centre(), kNormal));
    scene->endTouch(1, {100, 100});
    EXPECT_EQ(receiver->upInsides, 1);
}

// After the receiver is dropped, touches reach no one, and the button still selects and clears. A
// QObject target gets calls while alive and is skipped after it is deleted.
TEST_F(SpriteButtonTest, GoneTargetsReceiveNothingAndTheButtonStillWorks) {
    place(KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", "btn_selected"));
    receiver.reset(); // the button did not own it
    scene->beginTouch(1, {100, 100});
    EXPECT_TRUE(near(centre(), kSelected));
    scene->endTouch(1, {100, 100});
    EXPECT_FALSE(button->isSelected());

    auto qt = std::make_unique<QtReceiver>();
    button->setTouchUpInsideTarget(qt.get(), &QtReceiver::upInside);
    scene->beginTouch(2, {100, 100});
    scene->endTouch(2, {100, 100});
    EXPECT_EQ(qt->upInsides, 1);
    qt.reset();
    scene->beginTouch(3, {100, 100});
    scene->endTouch(3, {100, 100}); // a deleted QObject target is skipped
    EXPECT_FALSE(button->isSelected());
}

// Once the inner scope ends, only the owner's knob field and its child list refer to the button.
// The up-inside action clears both while the button is still handling its release, and the test
// checks that the owner ends empty and the centre shows background.
TEST_F(SpriteButtonTest, ActionMayRemoveTheButtonItself) {
    // A delete knob: its owner drops it (and with it the last reference) on touch-up-inside.
    struct Owner : SceneNode {
        KXDrawSpriteButtonPtr knob;
        int removed = 0;
        void remove() {
            ++removed;
            knob->removeFromParent();
            knob.reset();
        }
    };
    auto owner = std::make_shared<Owner>();
    scene->addChild(owner);
    {
        auto knob = KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", "btn_selected");
        knob->setPosition(100, 100);
        knob->setTouchUpInsideTarget(std::static_pointer_cast<Owner>(owner), &Owner::remove);
        owner->addChild(knob);
        owner->knob = knob;
    }
    scene->beginTouch(1, {100, 100});
    scene->endTouch(1, {100, 100});
    EXPECT_EQ(owner->removed, 1);
    EXPECT_EQ(owner->childCount(), 0);
    EXPECT_TRUE(near(centre(), kButtonBackground));
}

// The title is a label child centred both ways, and the button takes touches from the start.
TEST_F(SpriteButtonTest, TitleIsACentredLabelChild) {
    place(KXDrawSpriteButton::initWithImageNamedNormal("btn_normal", "btn_selected"));
    ASSERT_TRUE(button->title());
    EXPECT_EQ(button->title()->parent(), button.get());
    EXPECT_EQ(button->title()->fontName(), QStringLiteral("HelveticaNeue-Light"));
    EXPECT_EQ(button->title()->verticalAlignmentMode(), LabelNode::VerticalAlignment::Center);
    EXPECT_EQ(button->title()->horizontalAlignmentMode(), LabelNode::HorizontalAlignment::Center);
    EXPECT_TRUE(button->isUserInteractionEnabled());
}
