#pragma once
// The own profile's screens in a window on the manual clock against the test server (the account
// fixture's server, share fake and store), with the app's storyboard: user 1001 signed in with the
// profile loaded, a navigation controller at the window's root, taps at on-screen points, waits for
// requests and the notifications the screens post.
#include "account/AccountScreenFixture.h"
#include "api/KXAPINotifications.h"
#include "core/Clock.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXFoundationNotifications.h"
#include "shell/MainStoryboard.h"
#include "support/ServerReplies.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QUrlQuery>

class ProfileScreenTest : public AccountScreenFixture {
  public:
    void SetUp() override {
        AccountServerTest::SetUp();
        setUpScreens();
        MainStoryboard::registerAll();
        window = std::make_unique<Window>(Screen::kPhoneSize);
        home = new ViewController();
        navigation = new KXBaseNavigationController(home);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        recorder = std::make_unique<UiRecorder>();
        for (const QString& name :
             {KXFoundationNotification::UserProfileChanged, KXAPINotification::ReloadDaily})
            NotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](const Notification&) { posted << name; });
        Settings::setInstallToken(server->signIn(1001));
        loadProfile();
        markSignedIn();
    }
    void TearDown() override {
        tearDownScreens();
        Settings::setLogin(false);
        AccountServerTest::TearDown();
    }

    ViewController* make(const QString& identifier) {
        return Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
            .instantiateViewController(identifier);
    }
    template <class S> S* push(S* screen) {
        navigation->pushViewController(screen, false);
        AnimationClock::finishAll();
        return screen;
    }
    ViewController* top() const { return navigation->topViewController(); }
    // The topmost presented screen, or the navigation's top.
    ViewController* front() const {
        ViewController* shown = navigation;
        while (shown->presentedViewController())
            shown = shown->presentedViewController();
        return shown;
    }

    // Taps a widget at its centre through the window; fails when something covers it.
    void tapWidget(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        const QPoint centre = widget->mapTo(window.get(), widget->rect().center());
        QWidget* hit = window->childAt(centre);
        ASSERT_TRUE(hit == widget || widget->isAncestorOf(hit))
            << widget->objectName().toStdString() << " is covered by "
            << (hit ? hit->metaObject()->className() : "nothing");
        UiDriver::tapAt(window.get(), centre);
        AnimationClock::finishAll();
    }
    // Taps a visible button by text or object name under the front screen (a bar button too).
    void tapButton(const QString& textOrName) {
        QAbstractButton* button = UiDriver::findButton(window.get(), textOrName);
        ASSERT_NE(button, nullptr) << textOrName.toStdString();
        tapWidget(button);
    }
    void tapRow(TableView* table, int section, int row) {
        ASSERT_NE(table, nullptr);
        table->scrollToRowAtIndexPath(IndexPath::forRow(row, section), TableView::ScrollPosition::Middle,
                                      false);
        AnimationClock::finishAll();
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath::forRow(row, section));
        ASSERT_NE(cell, nullptr);
        tapWidget(cell);
    }

    qsizetype requestCount(const char* controller, const char* action) const {
        return server->requestsFor(QLatin1String(controller), QLatin1String(action)).size();
    }
    bool waitForReplies(const char* controller, const char* action, qsizetype count) {
        const bool ok =
            TestSupport::waitForReplies(*server, QLatin1String(controller), QLatin1String(action), count);
        AnimationClock::finishAll();
        return ok;
    }
    // The form of the last request of the action, decoded, in the order sent ("a=1&b=2").
    QString lastBody(const char* controller, const char* action) const {
        const auto request = server->lastRequest(QLatin1String(controller), QLatin1String(action));
        if (!request)
            return {};
        QString body = QString::fromUtf8(request->body);
        body.replace(QLatin1Char('+'), QLatin1Char(' '));
        return QUrlQuery(body).toString(QUrl::FullyDecoded);
    }
    QJsonObject userRow(qint64 id) const {
        return server->state().row(QStringLiteral("users"), id).value_or(QJsonObject());
    }

    ViewController* home = nullptr;
    NavigationController* navigation = nullptr;
    QStringList posted;
};
