/*
 * Runs the home tab controller in a real window against a local test server, for the widget tests
 * of the create flow. The fixture's set-up starts a server for each test, points every API base at
 * it, seeds named pictures, clears the three preference keys and the sign-in, import and merge
 * settings, and registers the storyboards. A test calls show() before anything that reads tabs or
 * window. It then uses the helpers to tap the centre mask, pick a menu choice on the manual clock
 * and find the screen the tab bar presents. Tear-down closes the window before it waits out the
 * server's requests.
 */
#pragma once
// The create flow's fixture: the shell in a window against a shared test server.
#include "ShellCreateSupport.h"

#include "account/KXLoginViewController.h"
#include "core/AppConfig.h"
#include "core/Preferences.h"
#include "editor_screen/DrawViewController.h"
#include "foundation/Settings.h"
#include "materials/KXResArchive.h"
#include "materials/KXResLoadingView.h"
#include "shell/HomeTabController.h"
#include "shell/KXCreateViewController.h"
#include "shell/KXMenuSpringView.h"
#include "shell/MainStoryboard.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "support/AnalyticsRecorder.h"
#include "support/HandoffProbe.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/Storyboard.h"
#include "ui/TabBar.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"
#include "uikit/KXScreenIds.h"
#include "uikit/ProgressHUD.h"

#include <QAbstractButton>

using namespace ShellCreateTest;

namespace {

// Preference keys shared with the tests. SetUp and TearDown both remove them, so no test sees a
// value left by another.
const QString kOut = QStringLiteral("new_spdiy_out");
const QString kIn = QStringLiteral("new_spdiy_in");
const QString kPlay = QStringLiteral("newMehhodWhenTouchCenterItem");

// The running test's own server: a request an earlier test let go (its screen closed with it on the
// way) reaches that test's stopped server, never this one's request list.
TestServer*& runningServer() {
    static TestServer* running = nullptr;
    return running;
}
TestServer& server() {
    return *runningServer();
}

// The widget-test fixture. It builds on ManualClockTest, so animations move only when a test
// advances AnimationClock or calls finishAll.
class CreateFlowTest : public ManualClockTest {
  protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        // A new server for each test. runningServer() is repointed to it at once, so a request
        // that an earlier test left behind goes to that test's stopped server and never adds to
        // this test's request lists.
        ownServer = std::make_unique<TestServer>();
        runningServer() = ownServer.get();
        ASSERT_TRUE(ownServer->start()) << ownServer->errorString().toStdString();
        TestServer& s = server();
        // All three API bases point at the local server, whichever region the app picks.
        AppConfig::setOverride(QStringLiteral("api/production_api"), s.apiBase());
        AppConfig::setOverride(QStringLiteral("api/domestic_base"), s.apiBase());
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), s.apiBase());
        // The gray picture is 70 by 60 and the creation tab picture 40 by 40, the same sizes the
        // layout test expects for the disc and the centre button.
        pictures.add(QStringLiteral("gray"), solid(Qt::gray, 70, 60));
        pictures.add(QStringLiteral("tab_creation"), solid(Qt::white, 40, 40));
        pictures.add(QStringLiteral("red"), solid(Qt::red, 10, 10));
        pictures.add(QStringLiteral("creation_xscsx"), solid(Qt::red, 60, 40));
        pictures.add(QStringLiteral("KXSPDIY_main_new"), solid(Qt::green, 50, 40));
        Preferences& prefs = Preferences::standard();
        for (const QString& key : {kOut, kIn, kPlay})
            prefs.remove(key);
        prefs.synchronize();
        // A fresh test starts signed in, with no import running and the merge marked done. Tests
        // that want a gate or a merge flip one of these after SetUp.
        Settings::setLogin(true);
        Settings::setImportState(false);
        Settings::setDIYMergeStatus(true);
        MainStoryboard::registerAll();
        // This comes after registerAll and builds the shop identifier's screen as a HandoffProbe.
        // The shop tests then read the properties that the flow set on it.
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard,
                                           QStringLiteral("KXSPDIYShopViewController"),
                                           [] { return new HandoffProbe(QStringLiteral("Clothes shop")); });
    }
    void TearDown() override {
        // The window goes first, so screens that close with it have sent their requests before the
        // wait below.
        window.reset();
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server());
        ownServer->stop();
        ManualClockTest::TearDown();
        // Once the clock tear-down is done, queued archive work and pending events are drained
        // before the store context is cleared, so nothing runs against a context that has been
        // released.
        KXResArchive::waitForQueue();
        QCoreApplication::processEvents();
        KXCoreDataController::setMainContext(nullptr);
        Settings::setLogin(false);
        Settings::setDIYMergeStatus(false);
        for (const QString& key : {kOut, kIn, kPlay})
            Preferences::standard().remove(key);
        Preferences::standard().synchronize();
    }
    // Builds a new window and tab controller on each call. A test that calls it twice resets
    // window in between. Tests that pass no size expect 375 by 667 geometry.
    void show(const QSize& screen = Screen::kPhoneSize) {
        Screen::setSize(screen);
        window = std::make_unique<Window>(screen);
        tabs =
            qobject_cast<HomeTabController*>(Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                                                 .instantiateViewController(KXScreenIds::kHomeTabController));
        ASSERT_NE(tabs, nullptr);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Settles the first layout and any appearance animations, so geometry read right after
        // show() is final.
        AnimationClock::finishAll();
    }
    // Looks up a direct or nested child of the tab view by object name, and returns null when none
    // exists.
    QWidget* part(const char* name) const { return tabs->view()->findChild<QWidget*>(QLatin1String(name)); }
    QAbstractButton* mask() const { return qobject_cast<QAbstractButton*>(part("centerMaskBtn")); }
    double angle() const { return tabs->centerButton()->property("rotation").toDouble(); }
    QPoint maskPoint() const { return mask()->geometry().center(); }
    void tapCentre() { UiDriver::tapAt(tabs->view(), maskPoint()); }
    // Opens the menu, lets it settle, and taps one of its choices; the choice lands after the
    // button's own animation.
    void choose(int tag) {
        // A 700 ms advance covers the menu's opening. In the opening test, taps are still ignored
        // at 450 ms, and the mask is enabled again at 600 ms.
        AnimationClock::finishAll(); // a menu closed before is gone
        tapCentre();
        AnimationClock::advance(700);
        ASSERT_TRUE(tabs->menuView());
        // tag is the menu button's index: 0 comic, 1 character, 2 shop.
        KXCButton* button = tabs->menuView()->menu()->buttons().at(tag);
        UiDriver::tapAt(button, button->rect().center());
        AnimationClock::advance(KXCSpringMenu::kTapMs);
    }
    // The screen the tab bar presents, inside its navigation controller.
    ViewController* presentedScreen() const {
        ViewController* presented = tabs->presentedViewController();
        if (auto* navigation = qobject_cast<NavigationController*>(presented))
            return navigation->topViewController();
        return presented;
    }
    // Position among the tab view's children. In Qt a later sibling is drawn above an earlier one,
    // so a larger index means on top. The result is -1 when child is not a direct child.
    int indexIn(QWidget* child) const { return int(tabs->view()->children().indexOf(child)); }

    std::unique_ptr<TestServer> ownServer;
    PictureFolder pictures;
    std::unique_ptr<Window> window;
    HomeTabController* tabs = nullptr;
    AnalyticsRecorder analytics;
};

} // namespace
