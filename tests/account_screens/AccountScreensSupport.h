#pragma once
// The account screens in a window on the manual clock, against the test server (the account
// fixture's server, share fake and store): a presenting screen that records what the sign-in
// screens tell it, the notifications posted, and helpers to find, tap and type.
#include "account/AccountScreenFixture.h"
#include "account/KXAccountScreens.h"
#include "account/KXLoginViewController.h"
#include "api/KXAPINotifications.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "support/AnalyticsRecorder.h"
#include "support/ServerReplies.h"
#include "ui/AlertController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/ProgressHUD.h"

#include <QAbstractButton>
#include <QLineEdit>

// The screen a sign-in gate sits on: it records what the sign-in screen tells it.
class GateScreen : public ViewController, public KXLoginViewControllerProtocol {
    Q_OBJECT
  public:
    QStringList heard;
    void userLoginSuccessWith(const QString& identifier) override {
        heard << QStringLiteral("success ") + identifier;
    }
    void userLoginCancel() override { heard << QStringLiteral("cancel"); }
};

class AccountScreenTest : public AccountScreenFixture {
  public:
    void SetUp() override {
        AccountServerTest::SetUp();
        setUpScreens();
        window = std::make_unique<Window>(Screen::kPhoneSize);
        gate = new GateScreen();
        window->setRootViewController(gate);
        window->makeKeyAndVisible();
        recorder = std::make_unique<UiRecorder>();
        for (const QString& name :
             {KXAPINotification::ReloadDaily, KXFoundationNotification::UserProfileChanged,
              QStringLiteral("LoginNotification")})
            NotificationCenter::defaultCenter().addObserver(&observer, name,
                                                            [this, name](const auto&) { posted << name; });
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kWebViewController,
                                           [] { return new ViewController(); });
        KXAccountScreens::registerScreens();
    }
    void TearDown() override {
        tearDownScreens();
        AccountServerTest::TearDown();
    }

    // Presents the screen as a sign-in gate does: the root of a new navigation controller.
    template <class Screen> Screen* present(Screen* screen) {
        gate->presentViewController(new KXBaseNavigationController(screen), true);
        AnimationClock::finishAll();
        return screen;
    }
    // The navigation controller presented over the gate, and its top screen.
    NavigationController* navigation() const {
        return qobject_cast<NavigationController*>(gate->presentedViewController());
    }
    ViewController* top() const { return navigation() ? navigation()->topViewController() : nullptr; }
    QWidget* topView() const { return top() ? top()->view() : nullptr; }

    // Taps a visible, enabled button of the screen (by text or object name) and lets animations end.
    bool tap(ViewController* screen, const QString& name) {
        const bool tapped = UiDriver::tap(screen->view(), name);
        AnimationClock::finishAll();
        return tapped;
    }
    bool tapBar(const QString& name) {
        const bool tapped = navigation() && UiDriver::tap(navigation()->navigationBar(), name);
        AnimationClock::finishAll();
        return tapped;
    }
    // Replaces a field's text by typing it.
    void type(ViewController* screen, const QString& field, const QString& text) {
        auto* edit = screen->view()->findChild<QLineEdit*>(field);
        ASSERT_NE(edit, nullptr) << field.toStdString();
        edit->clear();
        ASSERT_TRUE(UiDriver::typeText(screen->view(), field, text));
    }
    qsizetype requestCount(const char* controller, const char* action) const {
        return server->requestsFor(QLatin1String(controller), QLatin1String(action)).size();
    }
    bool waitForRequests(const char* controller, const char* action, qsizetype count) {
        return TestSupport::waitForReplies(*server, QLatin1String(controller), QLatin1String(action), count,
                                           0);
    }
    // The presented alert, if one is up.
    AlertController* alert() const {
        ViewController* topmost = window->topmostViewController();
        return qobject_cast<AlertController*>(topmost);
    }
    QString hudStatus() const {
        return ProgressHUD::shared()->isVisible() ? ProgressHUD::shared()->status() : QString();
    }

    GateScreen* gate = nullptr;
    QStringList posted;
    AnalyticsRecorder analytics;
};
