/*
 * Tests modal presentation and root replacement on a window whose root screen "A" is already
 * visible. Each test presents, dismisses or replaces screens, then compares the lifecycle calls
 * that LoggingController screens write to the shared log, in order, against an expected list. The
 * fixture clears that log after A appears, so each test sees only its own calls. The checks cover
 * refusing a second presentation from one presenter, dismissing a whole chain from its bottom, a
 * navigation controller presenting for its child, and over-full-screen keeping the presenter
 * visible.
 */
#include "UiTestSupport.h"
#include "ui/NavigationController.h"
#include "ui/UiRecorder.h"

#include "support/TestWaits.h"

#include <QWindow>

namespace {

class PresentationTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = make("A");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Dropping A's own load and appear calls makes each expected list begin with the test's
        // first action.
        log.clear();
    }
    LoggingController* root = nullptr;
};

} // namespace

TEST_F(PresentationTest, PresentAndDismissCallTheLifeCycleThenTheCompletion) {
    UiRecorder recorder;
    QPointer<ViewController> b = make("B");
    // The log is read right after the call, so the test expects the animated presentation, its
    // lifecycle and the completion to have finished by the time presentViewController returns.
    root->presentViewController(b, true, [this]() { log << "presented"; });
    // B loads first, the two will-calls come before the two did-calls, and the completion runs
    // last.
    EXPECT_EQ(log, QStringList({"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                "A.viewDidDisappear", "B.viewDidAppear", "presented"}));
    EXPECT_EQ(root->presentedViewController(), b.data());
    EXPECT_EQ(b->presentingViewController(), root);
    EXPECT_TRUE(b->view()->isVisible());
    EXPECT_EQ(b->view()->geometry(), QRect(0, 0, 375, 667));
    EXPECT_EQ(window->topmostViewController(), b.data());
    EXPECT_EQ(recorder.presentedClasses(), QStringList({"LoggingController"}));

    log.clear();
    b->dismissViewController(true, [this]() { log << "dismissed"; });
    EXPECT_EQ(log, QStringList({"B.viewWillDisappear", "A.viewWillAppear", "B.viewDidDisappear",
                                "A.viewDidAppear", "dismissed"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(root->view()->isVisible());
    EXPECT_EQ(recorder.dismissCount(), 1);
    // Dismissal does not delete B at once; the QPointer only turns null after deferred deletions
    // are flushed.
    flushDeletes();
    EXPECT_TRUE(b.isNull());
}

TEST_F(PresentationTest, PresentingOverAPresentationIsRefused) {
    root->presentViewController(make("B"), false);
    bool ran = false;
    QPointer<ViewController> c = make("C");
    // Root already presents B, so this second presentation is refused: the completion never runs
    // and C gets no presenter.
    root->presentViewController(c, true, [&ran]() { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(c->presentingViewController(), nullptr);
    EXPECT_EQ(root->presentedViewController()->title(), "B");
    // Nothing took C, so the test deletes it itself.
    delete c.data();
    // The presented screen itself may present.
    root->presentedViewController()->presentViewController(make("D"), false, [&ran]() { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(window->topmostViewController()->title(), "D");
}

TEST_F(PresentationTest, DismissingFromTheMiddleTakesTheWholeChain) {
    auto* b = make("B");
    root->presentViewController(b, false);
    QPointer<ViewController> c = make("C");
    b->presentViewController(c, false);
    log.clear();
    // Dismissing from A, the bottom of the chain A, B, C, removes both B and C at once.
    root->dismissViewController(false);
    // Only the screen on top was visible; the presenter comes back.
    EXPECT_EQ(log, QStringList(
                       {"C.viewWillDisappear", "A.viewWillAppear", "C.viewDidDisappear", "A.viewDidAppear"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    flushDeletes();
    EXPECT_TRUE(c.isNull());
}

TEST_F(PresentationTest, ScreensInsideANavigationControllerPresentFromItsRoot) {
    auto* navRoot = make("N");
    auto* nav = new NavigationController(navRoot);
    root->presentViewController(nav, false);
    EXPECT_EQ(nav->presentingViewController(), root);
    // The presenting link is held by nav; the screen inside it has none of its own.
    EXPECT_EQ(navRoot->presentingViewController(), nullptr);
    EXPECT_EQ(navRoot->navigationController(), nav);
    log.clear();
    // A screen inside the presented navigation controller dismisses the whole presentation.
    navRoot->dismissViewController(false);
    // Only LoggingController screens write to the log, so nav leaves no entries and N stands for
    // the whole presentation.
    EXPECT_EQ(log, QStringList(
                       {"N.viewWillDisappear", "A.viewWillAppear", "N.viewDidDisappear", "A.viewDidAppear"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, OverFullScreenKeepsThePresenterOnScreen) {
    auto* popup = make("P");
    popup->setModalPresentationStyle(ViewController::ModalPresentationStyle::OverFullScreen);
    root->presentViewController(popup, false);
    // The presenter gets no disappear calls, because it stays on screen under the popup.
    EXPECT_EQ(log, QStringList({"P.viewDidLoad", "P.viewWillAppear", "P.viewDidAppear"}));
    EXPECT_TRUE(root->view()->isVisible());
    log.clear();
    popup->dismissViewController(false);
    EXPECT_EQ(log, QStringList({"P.viewWillDisappear", "P.viewDidDisappear"}));
}

TEST_F(PresentationTest, DismissWithNothingPresentedDoesNothing) {
    bool ran = false;
    // With nothing presented, the completion is not called either.
    root->dismissViewController(false, [&ran]() { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PresentationTest, ReplacingTheRootSwapsAppearance) {
    // Replacing the root uses the same interleaved order as a presentation: A leaves while R loads
    // and appears.
    window->setRootViewController(make("R"));
    EXPECT_EQ(log, QStringList({"A.viewWillDisappear", "R.viewDidLoad", "R.viewWillAppear",
                                "A.viewDidDisappear", "R.viewDidAppear"}));
}

// Records the first paint of a widget and the events handled after it.
class PaintOrder : public QObject {
  public:
    // Appends "painted" only for the first paint. Returning false lets the widget still handle
    // every event.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !order.contains("painted"))
            order.append("painted");
        return false;
    }
    QStringList order;
};

TEST_F(PresentationTest, ANewRootIsPaintedBeforeTheEventsAlreadyWaiting) {
    // Paint events only come once the window is exposed, so the test waits for that first.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return window->windowHandle()->isExposed(); }));
    LoggingController* next = make("R");
    PaintOrder paints;
    next->view()->installEventFilter(&paints);
    // A reply that arrived while the root changes.
    QMetaObject::invokeMethod(
        window.get(), [&paints] { paints.order.append("waiting event"); }, Qt::QueuedConnection);
    // The queued call was posted before the root changed, yet the new root's first paint must come
    // ahead of it.
    window->setRootViewController(next);
    // Waits for both entries, then checks their order.
    ASSERT_TRUE(TestSupport::waitUntil([&paints] { return paints.order.size() == 2; }));
    EXPECT_EQ(paints.order.join(", ").toStdString(), "painted, waiting event");
}
