/*
 * Tests a navigation controller's stack in a UiFixture window: push, pop, pop-to-root and stack
 * replacement are checked through the "Title.call" entries that screens from make() write to the
 * fixture's log, and popped screens must be deleted by flushDeletes. Further tests cover the bar's
 * title, items and back button, the top layout guide, the delegate, the edge back-swipe and
 * duplicate pushes. Each test starts with screen A as root and an empty log, so each expectation
 * lists only what the test itself triggers.
 */
#include "UiTestSupport.h"
#include "ui/InteractivePopGesture.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

class NavigationTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = make("A");
        nav = new NavigationController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Clearing after makeKeyAndVisible drops A's own load and appearance entries, so each
        // test's log starts empty.
        log.clear();
    }
    LoggingController* root = nullptr;
    NavigationController* nav = nullptr;
};

// Records the title of each screen the controller reports as shown, for
// DelegateHearsEveryShownScreen to compare.
class DelegateLog : public QObject, public NavigationControllerDelegate {
  public:
    QStringList shown;
    void didShowViewController(NavigationController*, ViewController* c, bool) override {
        shown << c->title();
    }
};

} // namespace

// On push the new screen loads first, then both will-calls (old disappearing before new
// appearing), then both did-calls; the recorder, created before the push, reports that single push
// by class name and title.
TEST_F(NavigationTest, PushCallsTheLifeCycleInPlatformOrder) {
    UiRecorder recorder;
    auto* b = make("B");
    nav->pushViewController(b, true);
    EXPECT_EQ(log, QStringList({"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                "A.viewDidDisappear", "B.viewDidAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_TRUE(b->view()->isVisible());
    EXPECT_FALSE(root->view()->isVisible());
    EXPECT_EQ(recorder.pushedClasses(), QStringList({"LoggingController"}));
    EXPECT_EQ(recorder.pushes().first().title, "B");
}

// A QPointer turns null once its object is deleted, so b.isNull() after flushDeletes shows the
// controller released the popped screen rather than keeping it.
TEST_F(NavigationTest, PopMirrorsPushAndReleasesThePoppedScreen) {
    QPointer<ViewController> b = make("B");
    nav->pushViewController(b, false);
    log.clear();
    EXPECT_EQ(nav->popViewController(true), b.data());
    EXPECT_EQ(log, QStringList(
                       {"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear", "A.viewDidAppear"}));
    EXPECT_EQ(nav->viewControllers(), QList<ViewController*>({root}));
    flushDeletes();
    EXPECT_TRUE(b.isNull());
    // The root stays: nothing to pop.
    EXPECT_EQ(nav->popViewController(true), nullptr);
}

// Only the top screen C gets disappearance calls; B, never on show, gets none, though both are
// returned in stack order and both are deleted.
TEST_F(NavigationTest, PopToRootSkipsTheScreensInBetween) {
    QPointer<ViewController> b = make("B");
    QPointer<ViewController> c = make("C");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    log.clear();
    const QList<ViewController*> popped = nav->popToRootViewController(true);
    EXPECT_EQ(popped, QList<ViewController*>({b.data(), c.data()}));
    EXPECT_EQ(log, QStringList(
                       {"C.viewWillDisappear", "A.viewWillAppear", "C.viewDidDisappear", "A.viewDidAppear"}));
    flushDeletes();
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(root->view()->isVisible());
}

// R1 and R2 are dropped and a fresh R3 goes on top; only the outgoing top R2 and the incoming R3
// appear in the log, while R1 and B, both hidden below the top, get no calls.
TEST_F(NavigationTest, StackFilteringReplacesTheStack) {
    QPointer<ViewController> r1 = new OtherController("R1", &log);
    auto* b = make("B");
    QPointer<ViewController> r2 = new OtherController("R2", &log);
    nav->pushViewController(r1, false);
    nav->pushViewController(b, false);
    nav->pushViewController(r2, false);
    log.clear();

    // Keep everything but the OtherController screens, then put a fresh one on top.
    QList<ViewController*> kept;
    // qobject_cast yields null for anything that is not an OtherController, so A and B are kept in
    // their order.
    for (ViewController* c : nav->viewControllers()) {
        if (!qobject_cast<OtherController*>(c))
            kept.append(c);
    }
    auto* fresh = new OtherController("R3", &log);
    kept.append(fresh);
    nav->setViewControllers(kept, true);

    EXPECT_EQ(nav->viewControllers(), QList<ViewController*>({root, b, fresh}));
    EXPECT_EQ(log, QStringList({"R3.viewDidLoad", "R2.viewWillDisappear", "R3.viewWillAppear",
                                "R2.viewDidDisappear", "R3.viewDidAppear"}));
    flushDeletes();
    EXPECT_TRUE(r1.isNull());
    EXPECT_TRUE(r2.isNull());
    EXPECT_EQ(fresh->navigationController(), nav);
    // The bar's back button names the screen below.
    EXPECT_EQ(nav->navigationBar()->backButton()->text(), QStringLiteral("‹ B"));
}

TEST_F(NavigationTest, OffScreenStackChangesCallNoAppearance) {
    // This controller is never put in the window: pushes call no lifecycle methods, and loading
    // its view loads only the top screen Y, not X beneath.
    auto* offNav = new NavigationController(make("X"));
    auto* y = make("Y");
    offNav->pushViewController(y, false);
    EXPECT_TRUE(log.isEmpty()); // not loaded until the navigation controller's view is
    EXPECT_FALSE(y->isViewLoaded());
    offNav->loadViewIfNeeded();
    EXPECT_EQ(log, QStringList({"Y.viewDidLoad"})); // the top only
    delete offNav;
}

// B's view loads once though B reappears twice; viewDidAppear counts three: the first push and
// each pop back to it.
TEST_F(NavigationTest, ViewDidLoadRunsOnce) {
    auto* b = make("B");
    nav->pushViewController(b, false);
    nav->pushViewController(make("C"), false);
    nav->popViewController(false);
    nav->pushViewController(make("D"), false);
    nav->popViewController(false);
    EXPECT_EQ(b->loads, 1);
    EXPECT_EQ(log.count("B.viewDidAppear"), 3);
}

TEST_F(NavigationTest, BarShowsTitleItemsAndBack) {
    int rightTaps = 0;
    auto* b = make("Details");
    // The closure captures rightTaps by reference, so the count is read after each tap; once the
    // item is disabled the tap fails and the count stays at 1.
    auto* right = new BarButtonItem(QStringLiteral("Save"), [&rightTaps]() { ++rightTaps; });
    b->navigationItem()->setRightBarButtonItem(right);
    nav->pushViewController(b, false);
    NavigationBar* bar = nav->navigationBar();
    EXPECT_EQ(bar->titleText(), "Details");
    EXPECT_TRUE(bar->backButton()->isVisible());
    EXPECT_EQ(bar->backButton()->text(), QStringLiteral("‹ A"));

    ASSERT_TRUE(UiDriver::tap(window.get(), "Save"));
    EXPECT_EQ(rightTaps, 1);
    right->setEnabled(false);
    EXPECT_FALSE(UiDriver::tap(window.get(), "Save"));

    b->navigationItem()->setTitle(QStringLiteral("Edited"));
    EXPECT_EQ(bar->titleText(), "Edited");
    auto* titleView = new QLabel(QStringLiteral("Custom"));
    // A title view replaces the text title, so titleText() becomes empty while the custom label is
    // shown.
    b->navigationItem()->setTitleView(titleView);
    EXPECT_TRUE(titleView->isVisible());
    EXPECT_EQ(bar->titleText(), QString());

    // Tapping back pops to A, the root, where there is nothing below to go back to, so the back
    // button hides.
    ASSERT_TRUE(UiDriver::tap(window.get(), "navigation.back"));
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(bar->backButton()->isVisible());
}

// A phone has no hover: a bar button with the desktop's pointer resting on it (the place the user just
// tapped on the screen before) looks as it does without, instead of raising a light panel under its title.
TEST_F(NavigationTest, ABarButtonUnderThePointerLooksAsItDoesWithout) {
    auto* b = make("Login");
    b->navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("Register"), [] {}));
    nav->pushViewController(b, false);
    QToolButton* button = nullptr;
    // Of the bar's tool buttons only a visible one titled Register counts; if several match, the
    // last one found wins.
    for (QToolButton* candidate : nav->navigationBar()->findChildren<QToolButton*>())
        if (candidate->isVisible() && candidate->text() == QLatin1String("Register"))
            button = candidate;
    ASSERT_TRUE(button);
    const QImage resting = button->grab().toImage();
    // Setting WA_UnderMouse directly marks the button as hovered without moving the real pointer;
    // the two grabs must match pixel for pixel.
    button->setAttribute(Qt::WA_UnderMouse, true);
    const QImage hovered = button->grab().toImage();
    button->setAttribute(Qt::WA_UnderMouse, false);
    EXPECT_EQ(hovered, resting);
}

TEST_F(NavigationTest, LeftItemsReplaceTheBackButtonAndHiddenBarGivesTheWholeView) {
    auto* b = make("B");
    b->navigationItem()->setLeftBarButtonItem(new BarButtonItem(QStringLiteral("Close")));
    nav->pushViewController(b, false);
    EXPECT_FALSE(nav->navigationBar()->backButton()->isVisible());
    EXPECT_NE(UiDriver::findButton(window.get(), "Close"), nullptr);

    // A left item hides the back button. With the bar shown, the screen's view starts 64 points
    // down; hiding the bar gives it the whole 375×667 window.
    EXPECT_EQ(b->view()->geometry().top(), 64);
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(b->view()->geometry(), QRect(0, 0, 375, 667));
    EXPECT_FALSE(nav->navigationBar()->isVisible());
}

// A screen lays its content out below the status bar only where the status bar covers its view.
TEST_F(NavigationTest, TopLayoutGuideIsWhatTheStatusBarCovers) {
    auto* b = make("B");
    nav->pushViewController(b, false);
    EXPECT_EQ(b->topLayoutGuideLength(), 0); // under the navigation bar
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(b->topLayoutGuideLength(), Screen::statusBarHeight());
    Screen::setStatusBarHidden(true);
    EXPECT_EQ(b->topLayoutGuideLength(), 0);
    Screen::setStatusBarHidden(false);
    // The static form subtracts its argument from the status bar height: with a 20-point status
    // bar, 12 gives 8.
    EXPECT_EQ(ViewController::topLayoutGuideLength(12), Screen::statusBarHeight() - 12);
}

// Both the animated push of B and the pop back to A reach the delegate, in that order.
TEST_F(NavigationTest, DelegateHearsEveryShownScreen) {
    DelegateLog delegate;
    nav->setDelegate(&delegate);
    nav->pushViewController(make("B"), true);
    nav->popViewController(true);
    EXPECT_EQ(delegate.shown, QStringList({"B", "A"}));
}

// The swipe needs a start near the left edge and enough travel: 5 to 60 moves only 55 points,
// under a third of 375 (125), and 100 to 360 starts away from the edge, so only the last drag
// pops.
TEST_F(NavigationTest, BackSwipeFromTheLeftEdgePops) {
    auto* b = make("B");
    nav->pushViewController(b, false);
    QWidget* content = b->view();
    // Too short: stays.
    UiDriver::drag(content, QPoint(5, 300), QPoint(60, 300));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->view()->x(), 0); // moved back into place
    // Not from the edge: stays.
    UiDriver::drag(content, QPoint(100, 300), QPoint(360, 300));
    EXPECT_EQ(nav->topViewController(), b);
    // Disabled: stays.
    nav->interactivePopGestureRecognizer()->setEnabled(false);
    UiDriver::drag(content, QPoint(5, 300), QPoint(300, 300));
    EXPECT_EQ(nav->topViewController(), b);
    nav->interactivePopGestureRecognizer()->setEnabled(true);
    // From the edge past a third of the width: pops.
    UiDriver::drag(content, QPoint(5, 300), QPoint(300, 300));
    EXPECT_EQ(nav->topViewController(), root);
}

// A drag starting on a button at the left edge pops the screen, and the press must not end as a
// click on that button.
TEST_F(NavigationTest, BackSwipeCancelsTheButtonUnderThePress) {
    auto* b = make("B");
    nav->pushViewController(b, false);
    int clicks = 0;
    auto* button = new QPushButton(QStringLiteral("Edge"), b->view());
    button->setGeometry(0, 100, 80, 40);
    button->show();
    QObject::connect(button, &QPushButton::clicked, [&clicks]() { ++clicks; });
    UiDriver::drag(b->view(), QPoint(5, 120), QPoint(300, 120));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(nav->topViewController(), root);
}

// Pushing B again and pushing the root, already in the stack, both leave it at A and B.
TEST_F(NavigationTest, PushingTheSameScreenTwiceIsIgnored) {
    auto* b = make("B");
    nav->pushViewController(b, false);
    nav->pushViewController(b, false);
    nav->pushViewController(root, false);
    EXPECT_EQ(nav->viewControllers().size(), 2);
}
