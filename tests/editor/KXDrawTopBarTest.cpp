/*
 * Tests the editor's top bar, its settings popup and the shape button they are built from, all
 * drawn in one scene. The fixture sets KXDrawUtil's shared scene bounds and builds a 320x568
 * scene. It routes every bar and popup delegate call into one recorder's list of words, so each
 * test can check which taps reached a delegate and in what order. Touches go through the scene's
 * begin, move and end calls, and animations are advanced with run().
 */
#include "editor/KXDrawTopBar.h"
#include "editor/KXDrawSettingsPopup.h"
#include "editor/KXDrawUtil.h"
#include "editor/KXNodeSpace.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

namespace {

// Used both as KXDrawUtil's bounds and as the scene's size; the tests derive x positions and the
// panel's middle from its width and height.
constexpr QSizeF kTopBarScene(320, 568);

// Counts what the bar and the popup report.
class BarRecorder : public KXDrawTopBarDelegate, public KXDrawSettingsPopupDelegate {
  public:
    void onTopBarSettingsTouched() override { calls << "settings"; }
    void onTopBarHelpTouched() override { calls << "help"; }
    void onTopBarTitleTouched() override { calls << "title"; }
    void onTopBarTickTouched() override { calls << "tick"; }
    void onTopBarEditTouched() override { calls << "edit"; }
    void onPopupSaveTouched() override { calls << "save"; }
    void onPopupSFXToggle() override { calls << "sfx"; }
    void onPopupCancelTouched() override { calls << "cancel"; }
    void onPopupCloseTouched() override { calls << "close"; }
    void onPopupQuitTouched() override { calls << "quit"; }
    // Filled in call order, one word per report; tests compare the whole list, so a missing, extra
    // or reordered report breaks equality.
    QStringList calls;
};

// A node's centre in scene coordinates.
QPointF sceneCentre(const SceneNodePtr& node) {
    // The accumulated frame is taken in the parent's space, so the parent converts its centre to
    // root coordinates, which are what beginTouch takes.
    return node->parent()->convertPointToRoot(node->calculateAccumulatedFrame().center());
}

class SceneChromeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before any node is placed, because makeBar and makePopup position through
        // invertSpace, which reads these bounds: invertSpace({0, 0}) gives (0, 568), the scene's
        // top-left corner.
        KXDrawUtil::setSceneBounds(kTopBarScene);
        scene = Scene::sceneWithSize(kTopBarScene);
        recorder = std::make_shared<BarRecorder>();
    }
    // One touch with id 1 goes down, makes a single move to the lift point and ends there;
    // touch(a, a) is a tap, touch(a, b) a drag that ends at b.
    void touch(const QPointF& down, const QPointF& up) {
        scene->beginTouch(1, down);
        scene->moveTouch(1, up);
        scene->endTouch(1, up);
    }
    void tap(const SceneNodePtr& node) { touch(sceneCentre(node), sceneCentre(node)); }
    // Advances the scene in fixed 0.05 s steps while the elapsed total is below seconds, so at
    // least that much time has passed when it returns.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 0.05)
            scene->tick(0.05);
    }
    // Each bar is wired to the recorder and pinned at the scene's top-left before it joins the
    // scene.
    KXDrawTopBarPtr makeBar() {
        auto bar = KXDrawTopBar::initWithName("bar");
        bar->setDelegate(recorder);
        bar->setPosition(KXDrawUtil::invertSpace({0, 0}));
        scene->addChild(bar);
        return bar;
    }
    KXDrawSettingsPopupPtr makePopup() {
        auto popup = KXDrawSettingsPopup::initWithName("popup");
        popup->setDelegate(recorder);
        popup->setPosition(KXDrawUtil::invertSpace({0, 0}));
        scene->addChild(popup);
        return popup;
    }

    ScenePtr scene;
    std::shared_ptr<BarRecorder> recorder;
};

TEST_F(SceneChromeTest, ButtonModesWireAndSlideTheBackAndFinishButtons) {
    struct Case {
        int mode;
        bool backShown, tickShown;
    };
    // Modes 0, 1 and 2 show both buttons, only the back button, and only the finish button; 5 is
    // outside them and shows neither.
    for (const Case c :
         {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}, Case{5, false, false}}) {
        SCOPED_TRACE(c.mode);
        const auto bar = makeBar();
        // Hiding the buttons and the bar first proves that showButtons itself unhides the bar and
        // wires only the chosen buttons.
        bar->hideButtons();
        bar->setHidden(true);
        bar->showButtons(c.mode);
        EXPECT_FALSE(bar->isHidden());
        EXPECT_EQ(!bar->settingsButton()->isHidden(), c.backShown);
        // In each mode, a shown button is also wired and a hidden one is not.
        EXPECT_EQ(bar->settingsWired(), c.backShown);
        EXPECT_EQ(!bar->tickButton()->isHidden(), c.tickShown);
        EXPECT_EQ(bar->tickWired(), c.tickShown);
        // Removed so the next case's bar is the only one in the scene.
        bar->removeFromParent();
    }
}

TEST_F(SceneChromeTest, SlidingInStartsAboveTheBandAndEndsOnItsMiddleLine) {
    const auto bar = makeBar();
    bar->showButtons(0);
    // The band's middle line is the status bar height plus half of the 44-point band (22) down
    // from the bar's top, which is negative because y grows upward.
    const double line = -(KXDrawTopBar::statusBarHeight() + 22);
    // The back button starts its own 40 points plus the band above the line; "Finish", whose own
    // frame is empty, only the band.
    EXPECT_DOUBLE_EQ(bar->settingsButton()->position().y(), line + 40 + 44);
    EXPECT_DOUBLE_EQ(bar->tickButton()->position().y(), line + 44);
    // After 0.35 s the slide is over and both buttons rest on the line.
    run(0.35);
    EXPECT_DOUBLE_EQ(bar->settingsButton()->position().y(), line);
    EXPECT_DOUBLE_EQ(bar->tickButton()->position().y(), line);
    EXPECT_DOUBLE_EQ(bar->settingsButton()->position().x(), 28);
    // With a 320-wide scene the finish button rests at x = 287, and the back button at 28.
    EXPECT_DOUBLE_EQ(bar->tickButton()->position().x(), kTopBarScene.width() - 33);

    tap(bar->settingsButton());
    tap(bar->tickButton());
    EXPECT_EQ(recorder->calls, QStringList({"settings", "tick"}));
    // Hidden buttons are unwired: a tap where they were reaches nobody.
    const QPointF back = sceneCentre(bar->settingsButton());
    bar->hideButtons();
    touch(back, back);
    EXPECT_EQ(recorder->calls.size(), 2);
}

TEST_F(SceneChromeTest, TheTitleReportsATouchThatEndsAnywhereAndMovesTheEditButton) {
    const auto bar = makeBar();
    const QPointF title = sceneCentre(bar->titleLabel());
    // The drag goes down on the label and lifts at (5, 5), yet the title still reports.
    touch(title, {5, 5}); // lifted far outside
    EXPECT_EQ(recorder->calls, QStringList{"title"});

    bar->setTitle("Short");
    const double shortX = bar->editButton()->position().x();
    bar->setTitle("A much longer title of the comic");
    // The label's right edge is its x plus half its width, because the label is centred on its
    // position.
    const double right = bar->titleLabel()->position().x() + KXNodeSpace::widthCenter(*bar->titleLabel());
    EXPECT_GT(bar->editButton()->position().x(), shortX);
    // The edit button follows the title: 16 points past its right edge and 8 above its y, so a
    // longer title pushes it further right.
    EXPECT_DOUBLE_EQ(bar->editButton()->position().x(), right + 16);
    EXPECT_DOUBLE_EQ(bar->editButton()->position().y(), bar->titleLabel()->position().y() + 8);

    bar->showEditButton();
    tap(bar->editButton());
    EXPECT_EQ(recorder->calls, QStringList({"title", "edit"}));
    // After removeEvents neither the title nor the edit button reports, and the count stays at 2.
    bar->removeEvents();
    tap(bar->titleLabel());
    tap(bar->editButton());
    EXPECT_EQ(recorder->calls.size(), 2);
}

TEST_F(SceneChromeTest, AShapeButtonFollowsTheFingerAndOnlyAnInsideReleaseCounts) {
    const QColor normal("#ff3300"), selected("#fc6970");
    // A 120x44 button centred at (160, 300), so a touch at (160, 300) is inside it and one at (10,
    // 10) is outside.
    const auto button = KXDrawButton::initWithColorNormal(normal, selected, QSizeF(120, 44));
    EXPECT_EQ(button->title()->text(), "BUTTON"); // no title given
    button->setPosition(160, 300);
    scene->addChild(button);
    int upInside = 0, up = 0;
    // A node whose member functions count into the test's locals through pointers, because a
    // target action pairs a node with one of its methods.
    struct Counter : SceneNode {
        int* in;
        int* any;
        void inside() { ++*in; }
        void upped() { ++*any; }
    };
    auto target = std::make_shared<Counter>();
    target->in = &upInside;
    target->any = &up;
    button->setTouchUpInsideTarget(KXNodeTargetAction(target, &Counter::inside));
    button->setTouchUpTarget(KXNodeTargetAction(target, &Counter::upped));

    const QPointF inside(160, 300), outside(10, 10);
    // Going down inside gives the pressed look: the selected fill and a white title.
    scene->beginTouch(1, inside);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(button->bg()->fillColor().rgb(), selected.rgb());
    EXPECT_EQ(button->title()->fontColor(), QColor(Qt::white));
    // Dragging out drops the pressed look and restores the normal stroke; dragging back in brings
    // it back.
    scene->moveTouch(1, outside);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->bg()->strokeColor(), normal);
    scene->moveTouch(1, inside);
    EXPECT_TRUE(button->isSelected());
    scene->moveTouch(1, outside);
    // Released outside: only the touch-up target fires.
    scene->endTouch(1, outside);
    EXPECT_EQ(upInside, 0);
    EXPECT_EQ(up, 1);

    // Disabled: grey, no pressed look, but a touch that ends on it still sends touch-up.
    button->setIsEnabled(false);
    scene->beginTouch(1, inside);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->bg()->strokeColor(), KXDrawButton::lightGrayColor());
    scene->endTouch(1, inside);
    EXPECT_EQ(upInside, 0);
    EXPECT_EQ(up, 2);
    button->setIsEnabled(true);
    // Once it is enabled again, a release inside counts as up-inside.
    tap(button);
    EXPECT_EQ(upInside, 1);
}

TEST_F(SceneChromeTest, ANewPopupIsHiddenAndTouchesWhereItsButtonsWouldBeReachNobody) {
    const auto popup = makePopup();
    EXPECT_TRUE(popup->isHidden());
    // A new popup sits hidden at kHiddenZ with its buttons unwired.
    EXPECT_EQ(popup->zPosition(), KXDrawSettingsPopup::kHiddenZ);
    EXPECT_FALSE(popup->isWired());
    for (const auto& b : {popup->closeButton(), popup->quitButton(), popup->cancelButton()})
        tap(b);
    EXPECT_TRUE(recorder->calls.isEmpty());
    // Buttons stack downward: 44 below the question, then 66 between centres.
    EXPECT_DOUBLE_EQ(popup->quitButton()->position().y(), popup->closeButton()->position().y() - 66);
    EXPECT_DOUBLE_EQ(popup->cancelButton()->position().y(), popup->quitButton()->position().y() - 66);
}

TEST_F(SceneChromeTest, AnAnimatedShowDropsThePanelThenShowsTheChoices) {
    const auto popup = makePopup();
    // The popup is pinned at the scene's top-left, so the scene's middle is 284 points below it,
    // at -284.
    const double middle = -kTopBarScene.height() / 2;
    popup->show(false);
    EXPECT_TRUE(popup->isWired());
    EXPECT_EQ(popup->zPosition(), KXDrawSettingsPopup::kShownZ);
    // The panel starts at the scene height plus half its own height above the popup's origin,
    // entirely off-screen, before dropping to the middle.
    EXPECT_DOUBLE_EQ(popup->bg()->position().y(),
                     kTopBarScene.height() + KXDrawSettingsPopup::kPanelHeight / 2);
    run(0.35); // the cover has faded in; the panel is on its way
    EXPECT_DOUBLE_EQ(popup->cover()->alpha(), 1);
    EXPECT_DOUBLE_EQ(popup->closeButton()->alpha(), 0);
    run(0.35);
    EXPECT_DOUBLE_EQ(popup->bg()->position().y(), middle);
    EXPECT_DOUBLE_EQ(popup->closeButton()->alpha(), 1);
    EXPECT_DOUBLE_EQ(popup->remindLabel()->alpha(), 1);

    // The cover takes touches, so the page underneath gets none.
    EXPECT_EQ(scene->beginTouch(2, {5, 5}), popup->cover());
    // Cancelled so no touch end reaches any delegate.
    scene->cancelTouch(2);

    for (const auto& b : {popup->closeButton(), popup->quitButton(), popup->cancelButton()})
        tap(b);
    EXPECT_EQ(recorder->calls, QStringList({"close", "quit", "cancel"}));
}

TEST_F(SceneChromeTest, AnAnimatedHideUnwiresAtTheEndAndPutsThePanelBack) {
    const auto popup = makePopup();
    popup->show(false);
    run(0.7);
    popup->hide(false);
    EXPECT_TRUE(popup->isWired()); // until the cover has faded out
    run(0.7);
    EXPECT_TRUE(popup->isHidden());
    EXPECT_FALSE(popup->isWired());
    // After hiding, the panel is back on the middle line, ready for the next show.
    EXPECT_DOUBLE_EQ(popup->bg()->position().y(), -kTopBarScene.height() / 2);

    // Shown at once straight after: visible and wired, the children keep alpha 0.
    popup->show(true);
    EXPECT_FALSE(popup->isHidden());
    EXPECT_TRUE(popup->isWired());
    EXPECT_DOUBLE_EQ(popup->closeButton()->alpha(), 0);
    // The cover keeps alpha 0 as well.
    EXPECT_DOUBLE_EQ(popup->cover()->alpha(), 0);
}

TEST_F(SceneChromeTest, ADisabledQuitButtonSendsNothingAndResetEnablesIt) {
    const auto popup = makePopup();
    popup->show(true);
    // disablePublish is called alongside and changes nothing these checks see.
    popup->disableQuitButton();
    popup->disablePublish();
    EXPECT_EQ(popup->quitButton()->title()->fontColor(), KXDrawButton::lightGrayColor());
    tap(popup->quitButton());
    EXPECT_TRUE(recorder->calls.isEmpty());
    // Lowered by hand, so the next check shows that reset restores the alpha as well as
    // re-enabling the button.
    popup->quitButton()->setAlpha(0.3);
    popup->reset();
    EXPECT_TRUE(popup->quitButton()->isEnabled());
    EXPECT_DOUBLE_EQ(popup->quitButton()->alpha(), 1);
    tap(popup->quitButton());
    EXPECT_EQ(recorder->calls, QStringList{"quit"});
}

} // namespace
