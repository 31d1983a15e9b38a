/*
 * Exercises TabBarController through a five-tab window. The fixture builds logging controllers,
 * disables the third tab's item, installs a recording delegate and shows the window. Each test
 * then taps through UiDriver or calls the controller directly, and checks the selected index, view
 * visibility, the delegate's call list and the shared lifecycle log. Taps go through the
 * delegate's shouldSelect and didSelect, while setSelectedIndex skips it.
 */
#include "ui/TabBar.h"
#include "UiTestSupport.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/UiDriver.h"

#include <QAbstractButton>

namespace {

// Records each delegate callback as "should:" or "did:" plus the controller's title, in call
// order; `allow` is what shouldSelect answers, so a test can veto a tap by clearing it.
class TabDelegate : public QObject, public TabBarControllerDelegate {
  public:
    QStringList calls;
    bool allow = true;
    bool shouldSelectViewController(TabBarController*, ViewController* c) override {
        calls << "should:" + c->title();
        return allow;
    }
    void didSelectViewController(TabBarController*, ViewController* c) override {
        calls << "did:" + c->title();
    }
};

class TabBarTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        tabs = new TabBarController;
        for (const char* name : {"Home", "Square", "Create", "Daily", "Me"})
            controllers.append(make(QString::fromLatin1(name)));
        // Disables the "Create" item before the controllers are installed; later tests rely on
        // taps on it being ignored while programmatic selection still reaches it.
        controllers[2]->tabBarItem()->setEnabled(false);
        tabs->setViewControllers(controllers);
        // No delegate calls are recorded during setup: the first test that taps expects only its
        // own two entries.
        tabs->setDelegate(&delegate);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Drops the lifecycle entries of the first appearance, so each test's log starts with the
        // transitions it causes.
        log.clear();
    }
    TabBarController* tabs = nullptr;
    QList<ViewController*> controllers;
    TabDelegate delegate;
};

} // namespace

TEST_F(TabBarTest, FirstTabIsShownAndItemsCarryTitles) {
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(controllers[0]->view()->isVisible());
    EXPECT_EQ(controllers[0]->tabBarController(), tabs);
    ASSERT_EQ(tabs->tabBar()->items().size(), 5);
    EXPECT_EQ(tabs->tabBar()->items().at(4)->title(), "Me");
    EXPECT_EQ(controllers[0]->view()->height(), 667 - 49);
}

TEST_F(TabBarTest, TappingAnItemAsksAndTellsTheDelegate) {
    ASSERT_TRUE(UiDriver::tap(window.get(), "Square"));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(delegate.calls, QStringList({"should:Square", "did:Square"}));
    // Order of a first switch: the old tab hears it will disappear before the new view loads
    // lazily, and both did-calls follow the will-calls.
    EXPECT_EQ(log, QStringList({"Home.viewWillDisappear", "Square.viewDidLoad", "Square.viewWillAppear",
                                "Home.viewDidDisappear", "Square.viewDidAppear"}));
    // Tapping the selected tab again tells the delegate without a transition.
    log.clear();
    delegate.calls.clear();
    ASSERT_TRUE(UiDriver::tap(window.get(), "Square"));
    EXPECT_EQ(delegate.calls, QStringList({"should:Square", "did:Square"}));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(TabBarTest, DelegateCanRefuseAndDisabledItemsIgnoreTaps) {
    delegate.allow = false;
    // With the veto the delegate is only asked; no did-call follows and tab 0 stays selected.
    UiDriver::tap(window.get(), "Daily");
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(delegate.calls, QStringList({"should:Daily"}));
    delegate.calls.clear();
    delegate.allow = true;
    EXPECT_FALSE(UiDriver::tap(window.get(), "Create")); // disabled button
    // Going around the button through tapItem is refused too, and the delegate is not even asked
    // for a disabled item.
    tabs->tapItem(2);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(TabBarTest, ProgrammaticSelectionBypassesTheDelegateAndReachesDisabledItems) {
    // Index 2 is the disabled "Create" tab; selecting it by code skips both the delegate and the
    // disabled check.
    tabs->setSelectedIndex(2);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_TRUE(controllers[2]->view()->isVisible());
    EXPECT_FALSE(controllers[0]->view()->isVisible());
    tabs->setSelectedIndex(7); // out of range: ignored
    EXPECT_EQ(tabs->selectedIndex(), 2);
}

TEST_F(TabBarTest, BadgesFollowTheItem) {
    TabBarItem* me = controllers[4]->tabBarItem();
    me->setBadgeValue(QStringLiteral("12"));
    me->setBadgeStyle(QFont(), Qt::white, QColor("#fc6970"));
    // Values set on the controller's item are the ones the bar reports for slot 4.
    EXPECT_EQ(tabs->tabBar()->items().at(4)->badgeValue(), "12");
    EXPECT_EQ(tabs->tabBar()->items().at(4)->badgeColor(), QColor("#fc6970"));
    // The badge is drawn: the button's picture changes with it.
    QWidget* button = tabs->tabBar()->buttonAt(4);
    // Comparing two grabs of the same button shows the badge affects what is painted, not just the
    // stored value.
    const QImage withBadge = button->grab().toImage();
    me->setBadgeValue(QString());
    const QImage without = button->grab().toImage();
    EXPECT_NE(withBadge, without);
}

TEST_F(TabBarTest, NavigationTabsForwardAppearanceToTheirTop) {
    auto* navRoot = make("NavRoot");
    auto* nav = new NavigationController(navRoot);
    nav->tabBarItem()->setTitle(QStringLiteral("Stack"));
    QList<ViewController*> list = tabs->viewControllers();
    list.append(nav);
    // Reinstalling the extended list adds the tab; the log is cleared afterwards so only the tap's
    // events count.
    tabs->setViewControllers(list);
    log.clear();
    ASSERT_TRUE(UiDriver::tap(window.get(), "Stack"));
    // Appearance reaches the navigation controller's top controller, and that child reports the
    // tab controller even though its direct parent is `nav`.
    EXPECT_TRUE(log.contains("NavRoot.viewDidAppear"));
    EXPECT_EQ(navRoot->tabBarController(), tabs);
}
