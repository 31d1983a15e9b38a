/*
 * Tests how the home tab controller turns jump notifications, a stored push message and
 * unread-count changes into screens, tab-bar visibility and badges. SetUp builds the tab bar from
 * the main storyboard, show() hands it to a window, and TearDown frees whichever of the two owns
 * it. Table-driven tests call TearDown then SetUp for each case, so every case starts from a
 * fresh, unrouted tab bar. With the animation clock manual, each post is followed by finishAll so
 * pushes and presentations have settled before presentedScreen and pushedTop are read.
 */
#include "LaunchHarness.h"

#include "core/Handoff.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/Settings.h"
#include "shell/HomeTabController.h"
#include "shell/MainStoryboard.h"
#include "social/KXMessageManager.h"
#include "support/TestHome.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "uikit/KXScreenIds.h"

#include <QAbstractButton>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A window showing the root tab bar, as the start screen leaves it.
class TabBarFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Transitions complete only when a test calls finishAll, so every check sees a settled
        // screen stack.
        AnimationClock::setManual(true);
        // Clears any stored push message, so show() routes nothing unless a test stores one
        // between SetUp and show().
        Preferences::standard().setValue(QStringLiteral("localNotificationSave"), QString());
        // Registers the storyboard's factories; a test may replace one afterwards for its own
        // case.
        MainStoryboard::registerAll();
        m_window = std::make_unique<Window>();
        m_unshownTabs.reset(Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                .instantiateViewController(KXScreenIds::kHomeTabController));
        // Null when the storyboard yields another type; the assertion then ends SetUp early.
        m_tabs = qobject_cast<HomeTabController*>(m_unshownTabs.get());
        ASSERT_NE(m_tabs, nullptr);
    }
    void show() {
        m_window->setRootViewController(m_tabs);
        // Released only after the window took it, so the tab bar is deleted once, by the window;
        // m_tabs stays a non-owning pointer.
        m_unshownTabs.release(); // the window owns it now
        m_window->makeKeyAndVisible();
        AnimationClock::finishAll();
    }
    void TearDown() override {
        // Empty after show(), so this deletes only a tab bar that was never shown, before the
        // window goes.
        m_unshownTabs.reset(); // a tab bar never shown has no other owner
        m_window.reset();
        AnimationClock::finishAll();
        // Leaves the clock automatic for whatever runs next.
        AnimationClock::setManual(false);
    }

    // The screen on top of the selected tab's stack.
    ViewController* pushedTop() const {
        // Null when the selected tab is not a navigation controller.
        auto* navigation = qobject_cast<NavigationController*>(m_tabs->selectedViewController());
        return navigation ? navigation->topViewController() : nullptr;
    }
    // What the tab bar presents (inside its navigation controller when it has one).
    ViewController* presentedScreen() const {
        ViewController* presented = m_tabs->presentedViewController();
        if (auto* navigation = qobject_cast<NavigationController*>(presented))
            return navigation->topViewController();
        return presented;
    }

    std::unique_ptr<Window> m_window;
    // Holds the tab bar only between SetUp and show().
    std::unique_ptr<ViewController> m_unshownTabs; // until show() hands it to the window
    // Non-owning; valid until TearDown, whichever of the two owners holds it.
    HomeTabController* m_tabs = nullptr;
};

TEST_F(TabBarFixture, EachJumpNotificationOpensItsScreen) {
    struct Case {
        QString notification;
        QVariantMap info;
        QString presented; // storyboard identifier of the presented screen, or empty
        QString pushed;    // storyboard identifier pushed on the selected tab, or empty
        // Null means the case checks no property.
        const char* property;
        QVariant value;
    };
    const QList<Case> cases{
        {KXMessageNotification::JumpToComic,
         {{"comic_id", "42"}},
         {},
         "H5ViewController",
         "comic_id",
         qint64(42)},
        {KXMessageNotification::JumpToNews,
         {{"news_id", "45"}},
         "KXWebViewController",
         {},
         "news_id",
         qint64(45)},
        {KXMessageNotification::JumpToMall, {}, "MallNavigation", {}, nullptr, {}},
        {QStringLiteral("JumpToGameNotification"), {}, "KXGameViewController", {}, nullptr, {}},
        {KXMessageNotification::JumpToDrawTopic,
         {{"topic_id", "7"}},
         "KXTopicDetailController",
         {},
         "topic_id",
         qint64(7)},
        // A follow message opens the message list of category 3.
        {KXMessageNotification::JumpToMessageList,
         {{"messageType", "5"}},
         {},
         "KXMessageTableController",
         "messageType",
         3},
        // A type beyond int is no type 5 wrapped: the list of every other message (category 7).
        {KXMessageNotification::JumpToMessageList,
         {{"messageType", "4294967301"}},
         {},
         "KXMessageTableController",
         "messageType",
         7},
        {KXMessageNotification::JumpToShop, {{"comic_id", "1"}}, {}, {}, nullptr, {}},
        {KXMessageNotification::JumpToItemDetail, {{"item_id", "1"}}, {}, {}, nullptr, {}},
        // Without a numeric id nothing opens (never the screen of id 0).
        {KXMessageNotification::JumpToComic, {{"comic_id", "abc"}}, {}, {}, nullptr, {}},
        {KXMessageNotification::JumpToNews, {}, {}, {}, nullptr, {}},
        {KXMessageNotification::JumpToDrawTopic, {{"topic_id", ""}}, {}, {}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notification.toStdString());
        // The first pass discards the tab bar the fixture built before the body; gtest's own
        // TearDown cleans up after the last case.
        TearDown();
        SetUp();
        show();
        NotificationCenter::defaultCenter().post(c.notification, {}, c.info);
        AnimationClock::finishAll();
        ViewController* presented = presentedScreen();
        ViewController* top = pushedTop();
        // presentedScreen unwraps the mall's navigation controller, so its top never carries the
        // MallNavigation identifier; any presentation passes, and none falls through to the
        // failing null assertion.
        const bool mallPresented =
            c.presented == QLatin1String("MallNavigation") && m_tabs->presentedViewController();
        if (c.presented.isEmpty()) {
            EXPECT_EQ(m_tabs->presentedViewController(), nullptr);
        } else if (!mallPresented) {
            ASSERT_NE(presented, nullptr);
            EXPECT_EQ(presented->storyboardIdentifier(), c.presented);
        }
        // The screen whose property is checked: the pushed one when a push is expected, otherwise
        // the presented one, which may be null.
        ViewController* opened = c.pushed.isEmpty() ? presented : top;
        if (!c.pushed.isEmpty()) {
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->storyboardIdentifier(), c.pushed);
        } else if (c.presented.isEmpty()) {
            // Nothing pushed either: the tab's root screen is still on top.
            auto* navigation = qobject_cast<NavigationController*>(m_tabs->selectedViewController());
            ASSERT_NE(navigation, nullptr);
            // A stack of 1 holds only the tab's root screen.
            EXPECT_EQ(navigation->viewControllers().size(), 1);
        }
        // Skipped when the case names no property or nothing opened.
        if (c.property && opened) {
            EXPECT_EQ(opened->property(c.property), c.value);
        }
    }
}

// A screen registered under a route's identifier that does not take the route's value: the screen still
// opens, and the lost value is logged, recorded and fails the test that routed to it.
TEST_F(TabBarFixture, ARouteWhoseScreenLacksTheValueFails) {
    struct Case {
        QString notification;
        QVariantMap info;
        QString identifier;
        QString miss;
    };
    const QList<Case> cases{
        {KXMessageNotification::JumpToComic,
         {{"comic_id", "42"}},
         KXScreenIds::kH5ViewController,
         "H5ViewController takes no comic id and mode"},
        {KXMessageNotification::JumpToNews,
         {{"news_id", "45"}},
         KXScreenIds::kWebViewController,
         "KXWebViewController takes no news id"},
        {KXMessageNotification::JumpToDrawTopic,
         {{"topic_id", "7"}},
         KXScreenIds::kTopicDetailController,
         "KXTopicDetailController takes no topic id"},
        {KXMessageNotification::JumpToMessageList,
         {{"messageType", "5"}},
         KXScreenIds::kMessageTableController,
         "KXMessageTableController takes no message type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        TearDown();
        SetUp();
        // Registered after SetUp's registerAll, this factory wins, so the route opens a bare
        // screen without the property it sets.
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard, c.identifier,
                                           [] { return new ViewController(); });
        show();
        // Earlier misses are cleared so the contains check below reflects this case alone.
        Handoff::clearMissed();
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // Posted while failures are intercepted: the handoff's nonfatal failures land in the
            // array instead of failing this test.
            NotificationCenter::defaultCenter().post(c.notification, {}, c.info);
            AnimationClock::finishAll();
        }
        ViewController* opened = presentedScreen() ? presentedScreen() : pushedTop();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->storyboardIdentifier(), c.identifier);
        // At least one failure, and each one must be nonfatal and name the missing value.
        ASSERT_GE(failures.size(), 1);
        for (int i = 0; i < failures.size(); ++i) {
            EXPECT_TRUE(failures.GetTestPartResult(i).nonfatally_failed());
            EXPECT_THAT(failures.GetTestPartResult(i).message(), ::testing::HasSubstr(c.miss.toStdString()));
        }
        EXPECT_TRUE(Handoff::missed().contains(c.miss));
    }
    // Leaves no recorded misses for later tests.
    Handoff::clearMissed();
}

TEST_F(TabBarFixture, AComicJumpReplacesTheReaderOnTheStack) {
    show();
    // Both jumps are posted before the clock settles, so the second lands while the first push is
    // still in flight.
    NotificationCenter::defaultCenter().post(KXMessageNotification::JumpToComic, {}, {{"comic_id", "1"}});
    NotificationCenter::defaultCenter().post(KXMessageNotification::JumpToComic, {}, {{"comic_id", "2"}});
    AnimationClock::finishAll();
    auto* navigation = qobject_cast<NavigationController*>(m_tabs->selectedViewController());
    ASSERT_NE(navigation, nullptr);
    int readers = 0;
    for (ViewController* controller : navigation->viewControllers())
        readers += controller->storyboardIdentifier() == QLatin1String("H5ViewController") ? 1 : 0;
    EXPECT_EQ(readers, 1);
    EXPECT_EQ(navigation->topViewController()->property("comic_id"), QVariant(qint64(2)));
}

TEST_F(TabBarFixture, AComicJumpHidesTheTabBarWithItsCreateButtonUntilTheUserGoesBack) {
    show();
    QAbstractButton* create = m_tabs->centerButton();
    ASSERT_NE(create, nullptr);
    // The create button's tap area, looked up by object name.
    auto* mask = m_tabs->view()->findChild<QWidget*>(QStringLiteral("centerMaskBtn"));
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(create->isVisible());
    NotificationCenter::defaultCenter().post(KXMessageNotification::JumpToComic, {}, {{"comic_id", "1"}});
    AnimationClock::finishAll();
    ASSERT_EQ(pushedTop()->storyboardIdentifier(), KXScreenIds::kH5ViewController);
    EXPECT_TRUE(m_tabs->isTabBarHidden());
    EXPECT_FALSE(m_tabs->tabBar()->isVisible());
    // The create button and its tap area sit over the bar: they leave with it.
    EXPECT_FALSE(create->isVisible());
    EXPECT_FALSE(mask->isVisible());
    // With the bar hidden, the selected tab's view takes the tab controller's full height.
    EXPECT_EQ(m_tabs->selectedViewController()->view()->height(), m_tabs->view()->height());

    // An animated pop, completed by the finishAll that follows.
    qobject_cast<NavigationController*>(m_tabs->selectedViewController())->popViewController(true);
    AnimationClock::finishAll();
    EXPECT_FALSE(m_tabs->isTabBarHidden());
    EXPECT_TRUE(m_tabs->tabBar()->isVisible());
    EXPECT_TRUE(create->isVisible());
    EXPECT_TRUE(mask->isVisible());
}

TEST_F(TabBarFixture, StoredPushMessageIsRoutedOnceWhenShown) {
    struct Case {
        QVariantMap message;
        QString presented;
    };
    const QList<Case> cases{
        {{{"uniqid", "u"}, {"messageType", "2"}, {"news_id", "45"}}, "KXWebViewController"},
        // Message-list types are dropped on this route.
        {{{"uniqid", "u"}, {"messageType", "5"}, {"user_id", "45"}}, {}},
        // A message without a numeric id is not opened as id 0.
        {{{"uniqid", "u"}, {"messageType", "2"}, {"news_id", "abc"}}, {}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Stored after SetUp cleared it and before show(), so showing the tab bar is what picks it
        // up.
        Preferences::standard().setValue(QStringLiteral("localNotificationSave"), c.message);
        show();
        AnimationClock::finishAll();
        // The stored message is consumed whether or not it opened a screen, so a later show()
        // routes it no more.
        EXPECT_TRUE(Preferences::standard().value(QStringLiteral("localNotificationSave")).toMap().isEmpty());
        ViewController* presented = presentedScreen();
        // An empty expectation means nothing may be presented.
        if (c.presented.isEmpty())
            EXPECT_EQ(presented, nullptr);
        else
            EXPECT_TRUE(presented && presented->storyboardIdentifier() == c.presented);
    }
}

TEST_F(TabBarFixture, BadgeFollowsTheUnreadTotalAndTheMeTabClearsIt) {
    show();
    const QString total = QString::fromLatin1(SettingsKey::UnreadNumber);
    // The last tab is the one whose badge shows the unread total.
    TabBarItem* me = m_tabs->viewControllers().last()->tabBarItem();
    // A total of 12 shows as "12"; a total of 0 below shows an empty badge, not "0".
    Settings::setUnreadNumberWith(12, total);
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UpdateBadge);
    EXPECT_EQ(me->badgeValue(), QStringLiteral("12"));
    Settings::setUnreadNumberWith(0, total);
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UpdateBadge);
    EXPECT_TRUE(me->badgeValue().isEmpty());

    Settings::setUnreadNumberWith(5, total);
    // Called directly rather than through the notification, so the badge shows 5 before the tap.
    m_tabs->updateBadge();
    // Tapping the last tab sets the stored total to 0 and empties its badge.
    m_tabs->tapItem(int(m_tabs->viewControllers().size()) - 1);
    EXPECT_EQ(Settings::getUnreadNumberWith(total), 0);
    EXPECT_TRUE(me->badgeValue().isEmpty());
}

} // namespace
