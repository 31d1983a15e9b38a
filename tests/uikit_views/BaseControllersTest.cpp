// The app's base screens: the grey background and the object-store context handed on through
// segues, the navigation controller's back swipe, tab swipes and scroll views that give way.
#include "ViewsTestSupport.h"

#include "ui/InteractivePopGesture.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/Storyboard.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/UiDriver.h"
#include "ui/Window.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXTabBarSwipe.h"

namespace {

// Answers false to the back-swipe question, so with this screen on top the gesture must be off
// even though it is not the root.
class Refusing : public ViewController, public KXBaseNavigationProtocol {
  public:
    bool interactivePopGestureRecognizerEnable() override { return false; }
};

// Keeps the last context handed in and counts the calls, so the segue test can tell a screen that
// was never called from one called with a null context.
class Receiver : public ViewController, public KXManagedObjectContextReceiver {
  public:
    ManagedObjectContextPtr received;
    int calls = 0;
    void setManagedObjectContext(ManagedObjectContextPtr context) override {
        received = std::move(context);
        ++calls;
    }
};

class BaseControllersTest : public ViewsTest::ResourcesFixture {
  protected:
    // The window is reset first so its controllers go before the deferred deletes are flushed;
    // flushing DeferredDelete events then deletes objects queued with deleteLater before the next
    // test starts.
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Drops the factories and segue registered under "BaseTest" so the next test can register
        // them again.
        Storyboard::clear("BaseTest");
        // Puts the global edge-swipe policy back to an empty one so a policy set during a test
        // does not reach later tests.
        ScrollView::setEdgeSwipePolicy({});
        ResourcesFixture::TearDown();
    }
    std::unique_ptr<Window> window = std::make_unique<Window>();
};

} // namespace

// The back swipe is on only when more than one screen is stacked and the top screen does not
// refuse it.
TEST_F(BaseControllersTest, BackSwipeFollowsTheShownScreen) {
    auto* nav = new KXBaseNavigationController(new ViewController);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    InteractivePopGesture* swipe = nav->interactivePopGestureRecognizer();
    EXPECT_FALSE(swipe->isEnabled()); // the root
    EXPECT_EQ(nav->navigationBar()->tintColor(), KXBaseNavigationController::barTint());

    nav->pushViewController(new ViewController, true);
    EXPECT_TRUE(swipe->isEnabled());
    // Two screens are stacked, yet the refusing screen on top turns the swipe off.
    nav->pushViewController(new Refusing, true);
    EXPECT_FALSE(swipe->isEnabled());
    // Back on a plain screen above the root, so the swipe comes on again.
    nav->popViewController(true);
    EXPECT_TRUE(swipe->isEnabled());
    nav->popToRootViewController(true);
    EXPECT_FALSE(swipe->isEnabled());

    // Pushed and back by a swipe from the left edge: a real pop, and off again on the root.
    nav->pushViewController(new ViewController, false);
    // A drag starting 5 points from the left edge and ending at x 300 completes an interactive
    // pop.
    UiDriver::drag(nav->view(), QPoint(5, 300), QPoint(300, 300), 200, 8);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_FALSE(swipe->isEnabled());
}

TEST_F(BaseControllersTest, SeguesPassTheContextOnlyFromScreensThatHaveOne) {
    // Both factories and the "next" segue live under the storyboard name "BaseTest", which
    // TearDown clears.
    Storyboard::registerViewController("BaseTest", "source", []() { return new BaseViewController; });
    Storyboard::registerViewController("BaseTest", "target", []() { return new Receiver; });
    Storyboard::registerSegue("BaseTest", "next", "target", StoryboardSegue::Kind::Present);
    // The static_cast relies on the "source" factory above returning a BaseViewController.
    auto* source = static_cast<BaseViewController*>(
        Storyboard::storyboardWithName("BaseTest").instantiateViewController("source"));
    window->setRootViewController(source);
    window->makeKeyAndVisible();
    // The grey background.
    EXPECT_EQ(source->view()->palette().color(QPalette::Window), QColor(233, 233, 233));

    // ASSERT because every later step needs the presented screen.
    ASSERT_TRUE(source->performSegue("next"));
    auto* first = dynamic_cast<Receiver*>(source->presentedViewController());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->calls, 0); // never given a context: nothing passed
    // Dismissed without animation so the second performSegue can present again at once.
    source->dismissViewController(false);

    // A context of its own on the real store file; the main context is another one.
    ManagedObjectContextPtr own = KXCoreDataController::sharedInstance().managedObjectContext();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(KXCoreDataController::mainContext(), nullptr);
    source->setManagedObjectContext(own);
    EXPECT_NE(source->managedObjectContext(), own); // the getter always answers the main context
    ASSERT_TRUE(source->performSegue("next"));
    auto* second = dynamic_cast<Receiver*>(source->presentedViewController());
    ASSERT_NE(second, nullptr);
    // Exactly one call, and with the main context rather than the one set on the source.
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(second->received, KXCoreDataController::mainContext());
}

TEST_F(BaseControllersTest, TabSwipesWithAndWithoutCycling) {
    // Each pass builds a new tab controller and replaces the window's root, so the two modes share
    // no state.
    for (bool cycling : {true, false}) {
        auto* tabs = new TabBarController;
        QList<ViewController*> list;
        for (int i = 0; i < 5; ++i)
            list.append(new ViewController);
        tabs->setViewControllers(list);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Set up after the window is shown, on the tab bar that the swipes below drag across.
        KXTabBarSwipe::setupSwipeGestureRecognizersAllowCyclingThroughTabs(tabs, cycling);
        TabBar* bar = tabs->tabBar();
        // Dragging leftwards moves to the previous tab: from index 2 it gives 1. On the first tab
        // this wraps to 4 only when cycling is on.
        const auto swipeLeft = [bar]() { UiDriver::drag(bar, QPoint(300, 25), QPoint(100, 25)); };
        const auto swipeRight = [bar]() { UiDriver::drag(bar, QPoint(50, 25), QPoint(250, 25)); };

        swipeLeft(); // on the first tab
        EXPECT_EQ(tabs->selectedIndex(), cycling ? 4 : 0) << cycling;
        tabs->setSelectedIndex(4);
        swipeRight(); // on the last tab
        EXPECT_EQ(tabs->selectedIndex(), cycling ? 0 : 4) << cycling;
        tabs->setSelectedIndex(2);
        swipeLeft();
        EXPECT_EQ(tabs->selectedIndex(), 1);
        swipeRight();
        EXPECT_EQ(tabs->selectedIndex(), 2);
        // The tab reached by swiping also shows its screen's view.
        EXPECT_TRUE(list[2]->view()->isVisible());
    }
}

TEST_F(BaseControllersTest, ScrollViewsGiveWayAtTheirLeftEdge) {
    ScrollView scroll;
    scroll.resize(375, 300);
    // 1200 points of content in a 375-point view, so offsets up to 825 can be set.
    scroll.setContentSize(QSizeF(1200, 300));
    EXPECT_FALSE(scroll.shouldYieldToEdgeSwipe()); // not installed: never
    KXScrollViewPanPass::install();
    for (const auto& [x, yields] :
         {std::pair{0.0, true}, std::pair{-20.0, true}, std::pair{1.0, false}, std::pair{400.0, false}}) {
        scroll.setContentOffset(QPointF(x, 0));
        EXPECT_EQ(scroll.shouldYieldToEdgeSwipe(), yields) << x;
    }
}
