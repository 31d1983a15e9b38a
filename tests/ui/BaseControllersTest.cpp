// What the app's base controllers build on: a navigation controller that switches its back swipe
// off while pushing and on the root, tab swiping on the tab bar, and scroll views that give way
// to the back swipe at their left edge.
#include "UiTestSupport.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/GestureRecognizers.h"
#include "ui/InteractivePopGesture.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/UiDriver.h"

namespace {

class GuardedNavigation : public NavigationController, public NavigationControllerDelegate {
  public:
    QList<bool> enabledDuringPush;
    explicit GuardedNavigation(ViewController* root) : NavigationController(root) { setDelegate(this); }
    void pushViewController(ViewController* controller, bool animated) override {
        interactivePopGestureRecognizer()->setEnabled(false);
        NavigationController::pushViewController(controller, animated);
    }
    void willShowViewController(NavigationController*, ViewController*, bool) override {
        enabledDuringPush << interactivePopGestureRecognizer()->isEnabled();
    }
    void didShowViewController(NavigationController* nav, ViewController*, bool) override {
        interactivePopGestureRecognizer()->setEnabled(nav->viewControllers().size() > 1);
    }
};

class BaseControllersTest : public UiFixture {};

} // namespace

TEST_F(BaseControllersTest, BackSwipeIsOffWhilePushingAndOnTheRoot) {
    auto* root = make("Root");
    auto* nav = new GuardedNavigation(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled()); // shown with one screen
    nav->pushViewController(make("Second"), true);
    EXPECT_EQ(nav->enabledDuringPush.last(), false);
    EXPECT_TRUE(nav->interactivePopGestureRecognizer()->isEnabled());
    nav->popToRootViewController(true);
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->isEnabled());
}

TEST_F(BaseControllersTest, SwipesOnTheTabBarSelectWithoutTheDelegate) {
    auto* tabs = new TabBarController;
    QList<ViewController*> list;
    for (const char* name : {"Home", "Square", "Create", "Daily", "Me"})
        list.append(make(QString::fromLatin1(name)));
    tabs->setViewControllers(list);
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    TabBar* bar = tabs->tabBar();
    auto* left = new SwipeGestureRecognizer(bar);
    left->setDirection(SwipeGestureRecognizer::Left);
    // With cycling: a left swipe selects the tab before, from the first to the last.
    left->addTarget([tabs](GestureRecognizer*) {
        const int n = int(tabs->viewControllers().size());
        tabs->setSelectedIndex((tabs->selectedIndex() + n - 1) % n);
    });
    UiDriver::drag(bar, QPoint(300, 25), QPoint(100, 25));
    EXPECT_EQ(tabs->selectedIndex(), 4);
    EXPECT_TRUE(list[4]->view()->isVisible());
}

TEST_F(BaseControllersTest, ScrollViewGivesWayToTheBackSwipeAtItsLeftEdge) {
    ScrollView::setEdgeSwipePolicy([](const ScrollView* s) { return s->contentOffset().x() <= 0; });
    auto* root = make("Root");
    auto* nav = new NavigationController(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto* page = make("Page");
    nav->pushViewController(page, false);
    auto* scroll = new ScrollView(page->view());
    scroll->setGeometry(page->view()->rect());
    scroll->setContentSize(QSizeF(375 * 3, 100));
    scroll->show();

    // Scrolled right: the page scrolls back instead of popping.
    scroll->setContentOffset(QPointF(375, 0));
    UiDriver::drag(scroll, QPoint(5, 50), QPoint(250, 50), 300, 10, 300);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_LT(scroll->contentOffset().x(), 375);
    // At the left edge: the back swipe wins.
    scroll->setContentOffset(QPointF(0, 0));
    UiDriver::drag(scroll, QPoint(5, 50), QPoint(250, 50), 300, 10, 300);
    EXPECT_EQ(nav->topViewController(), root);
    ScrollView::setEdgeSwipePolicy({});
}
