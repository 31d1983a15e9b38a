// Screens pushed on a tab's navigation that hide the tab bar.
#include "UiTestSupport.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TabBarLayout.h"
#include "ui/UiDriver.h"

#include <QWidget>

namespace {

// Notes, when it is about to appear, whether the tab bar had already given way.
class BarWatchingController : public ViewController {
  public:
    // One entry per viewWillAppear call, in order.
    QList<bool> barHiddenOnAppear;

  protected:
    void viewWillAppear(bool) override {
        if (TabBarController* tabs = tabBarController())
            barHiddenOnAppear.append(tabs->isTabBarHidden());
    }
};

struct StackCase {
    const char* name;
    // Each entry becomes one screen's hidesBottomBarWhenPushed value.
    QList<bool> asks; // one per screen, the root first
    bool hidden;
};

class StackHidesBottomBarTest : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackHidesBottomBarTest, AnyScreenAboveTheRootHidesTheBar) {
    const StackCase& c = GetParam();
    QList<ViewController*> stack;
    ViewController owner;
    // Screens get owner as parent, so they are deleted with it when the test ends.
    for (bool asks : c.asks) {
        auto* screen = new ViewController(&owner);
        screen->setHidesBottomBarWhenPushed(asks);
        stack.append(screen);
    }
    EXPECT_EQ(TabBarLayout::stackHidesBottomBar(stack), c.hidden);
}

// The cases show that the root's own wish never counts: {true} alone or {true, false} stays shown.
// One asking screen anywhere above the root hides the bar, even under a plain top screen, as
// {false, true, false} does.
INSTANTIATE_TEST_SUITE_P(Stacks, StackHidesBottomBarTest,
                         ::testing::Values(StackCase{"Empty", {}, false},
                                           StackCase{"RootOnly", {false}, false},
                                           StackCase{"RootAsking", {true}, false},
                                           StackCase{"RootAskingBelowPlain", {true, false}, false},
                                           StackCase{"PushedPlain", {false, false}, false},
                                           StackCase{"PushedAsking", {false, true}, true},
                                           StackCase{"PlainOverAsking", {false, true, false}, true},
                                           StackCase{"AskingOverPlain", {false, false, true}, true}),
                         [](const ::testing::TestParamInfo<StackCase>& info) { return info.param.name; });

// On 375 by 667 with a 49-high bar, the bar starts at 667 - 49 = 618, so the shown content is 618
// high.
TEST(TabBarLayoutTest, ContentTakesTheBarsPlaceWhenHidden) {
    const TabBarLayout shown = TabBarLayout::forSize(QSize(375, 667), 49, false);
    EXPECT_EQ(shown.bar, QRect(0, 618, 375, 49));
    EXPECT_EQ(shown.content, QRect(0, 0, 375, 618));
    const TabBarLayout hidden = TabBarLayout::forSize(QSize(375, 667), 49, true);
    EXPECT_TRUE(hidden.barHidden);
    // Hiding keeps the bar's rect; only the content grows to the full 667.
    EXPECT_EQ(hidden.bar, QRect(0, 618, 375, 49));
    EXPECT_EQ(hidden.content, QRect(0, 0, 375, 667));
    // A container lower than the bar does not give the content a negative height.
    const TabBarLayout tiny = TabBarLayout::forSize(QSize(100, 30), 49, false);
    // With a 30-high container the content height is clamped to 0 rather than 30 - 49, and the bar
    // takes the whole 30.
    EXPECT_EQ(tiny.content, QRect(0, 0, 100, 0));
    EXPECT_EQ(tiny.bar, QRect(0, 0, 100, 30));
}

class BottomBarTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        tabs = new TabBarController;
        first = new NavigationController(make("FirstRoot"));
        first->tabBarItem()->setTitle(QStringLiteral("First"));
        second = new NavigationController(make("SecondRoot"));
        second->tabBarItem()->setTitle(QStringLiteral("Second"));
        // Both tabs start with only their root screen, so the bar starts shown.
        tabs->setViewControllers({first, second});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
    }
    // Builds a screen that is not yet pushed; the caller decides when to push it.
    ViewController* pushed(const QString& name, bool hides) {
        ViewController* screen = make(name);
        screen->setHidesBottomBarWhenPushed(hides);
        return screen;
    }
    // Requires both the widget to be visible and the controller's flag to be clear, so a bar that
    // is merely drawn or merely flagged does not count as shown.
    bool barShown() { return tabs->tabBar()->isVisible() && !tabs->isTabBarHidden(); }

    TabBarController* tabs = nullptr;
    NavigationController* first = nullptr;
    NavigationController* second = nullptr;
};

TEST_F(BottomBarTest, PushingAScreenThatAsksHidesTheBarAndGoingBackBringsItBack) {
    const int full = Screen::size().height();
    EXPECT_TRUE(barShown());
    EXPECT_EQ(first->view()->height(), full - Screen::kTabBarHeight);

    ViewController* reader = pushed("Reader", true);
    first->pushViewController(reader, true);
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_EQ(first->view()->height(), full);
    EXPECT_EQ(reader->view()->geometry(), first->contentRect());
    // QRect::bottom() is y + height - 1, so full - 1 means the screen reaches the bottom edge
    // where the bar was.
    EXPECT_EQ(reader->view()->geometry().bottom(), full - 1);
    EXPECT_FALSE(UiDriver::tap(window.get(), "Second")); // the hidden bar takes no taps

    // The user goes back with the navigation bar's back button.
    ASSERT_TRUE(UiDriver::tap(window.get(), "navigation.back"));
    // Back on the root, the stack no longer has an asking screen above the root, so the bar
    // returns.
    EXPECT_EQ(first->topViewController(), first->viewControllers().first());
    EXPECT_TRUE(barShown());
    EXPECT_EQ(first->view()->height(), full - Screen::kTabBarHeight);
    EXPECT_TRUE(UiDriver::tap(window.get(), "Second"));
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(BottomBarTest, ScreensOverAHidingScreenKeepTheBarHiddenUntilBackBelowIt) {
    first->pushViewController(pushed("Search", false), false);
    EXPECT_TRUE(barShown()); // a screen that does not ask keeps the bar
    ViewController* series = pushed("Series", true);
    first->pushViewController(series, false);
    first->pushViewController(pushed("Comments", false), false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    // Popping Comments leaves Series, which asks, above the root, so the bar stays hidden.
    first->popViewController(false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    first->popViewController(false);
    EXPECT_TRUE(barShown());
    // Replacing the stack and going back to the root decide the same way.
    first->setViewControllers({first->viewControllers().first(), pushed("Grid", true)});
    EXPECT_TRUE(tabs->isTabBarHidden());
    first->popToRootViewController(false);
    EXPECT_TRUE(barShown());
}

TEST_F(BottomBarTest, TheBarFollowsTheSelectedTabsStack) {
    first->pushViewController(pushed("Reader", true), false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    // Another tab's navigation does not touch the bar, neither while it is selected nor not.
    second->pushViewController(pushed("Topic", true), false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    second->popViewController(false);
    EXPECT_TRUE(tabs->isTabBarHidden());

    tabs->setSelectedIndex(1);
    // The second tab's stack is back to its root after the pop above, so the bar shows there.
    EXPECT_TRUE(barShown());
    EXPECT_EQ(second->view()->height(), Screen::size().height() - Screen::kTabBarHeight);
    second->pushViewController(pushed("Shop", true), false);
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_EQ(second->view()->height(), Screen::size().height());
    second->popViewController(false);
    EXPECT_TRUE(barShown());

    tabs->setSelectedIndex(0);
    // Returning to the first tab applies its stack again, which still holds Reader.
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    EXPECT_EQ(first->view()->height(), Screen::size().height());
}

TEST_F(BottomBarTest, TheBarIsGoneBeforeThePushedScreenAppearsAndBackBeforeTheRootReappears) {
    auto* root = new BarWatchingController;
    auto* nav = new NavigationController(root);
    nav->tabBarItem()->setTitle(QStringLiteral("Watched"));
    // Replacing the tabs shows the new navigation's root at once, with the bar still up, giving
    // the first false.
    tabs->setViewControllers({nav, second});
    ASSERT_EQ(root->barHiddenOnAppear, QList<bool>({false}));
    auto* reader = new BarWatchingController;
    reader->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(reader, true);
    // The bar was already hidden when Reader was about to appear.
    EXPECT_EQ(reader->barHiddenOnAppear, QList<bool>({true}));
    nav->popViewController(true);
    // On the way back the bar is restored before the root's second viewWillAppear.
    EXPECT_EQ(root->barHiddenOnAppear, QList<bool>({false, false}));
}

TEST_F(BottomBarTest, TheWishIsReadWhenTheNavigationChanges) {
    ViewController* page = pushed("Page", false);
    first->pushViewController(page, false);
    // The wish is set after the push, so nothing is recomputed yet.
    page->setHidesBottomBarWhenPushed(true);
    EXPECT_TRUE(barShown()); // nothing moved yet
    // This push re-reads the whole stack: Page now asks, so the bar hides even though Next does
    // not.
    first->pushViewController(pushed("Next", false), false);
    EXPECT_TRUE(tabs->isTabBarHidden());
}

} // namespace
