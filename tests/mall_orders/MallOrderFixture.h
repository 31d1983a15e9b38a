#pragma once
// The mall's ordering screens in a phone-sized window on the manual clock, against the test server,
// with the app's storyboards: a navigation controller at the window's root, a demo user signed in,
// screens made from the "Mall" storyboard and pushed, taps at on-screen points through the window.
#include "account/AccountScreenFixture.h"
#include "core/Localization.h"
#include "shell/MainStoryboard.h"
#include "support/ListGestures.h"
#include "support/ServerReplies.h"
#include "support/TestWaits.h"
#include "ui/AlertController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UiDriver.h"
#include "uikit/KXBaseNavigationController.h"

#include <QAbstractButton>
#include <QJsonObject>

class MallOrderFixture : public AccountScreenFixture {
  public:
    void SetUp() override {
        AccountServerTest::SetUp();
        setUpScreens();
        MainStoryboard::registerAll();
        window = std::make_unique<Window>(Screen::kPhoneSize);
        home = new ViewController();
        home->setTitle(QStringLiteral("Before"));
        navigation = new KXBaseNavigationController(home);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        recorder = std::make_unique<UiRecorder>();
    }
    void TearDown() override {
        tearDownScreens();
        Storyboard::clear(KXScreenIds::kMallStoryboard);
        Settings::setLogin(false);
        AccountServerTest::TearDown();
    }

    // A demo user signed in on this device with the profile loaded (1001 holds 320 coins).
    void signInAs(qint64 userId) {
        Settings::setInstallToken(server->signIn(userId));
        loadProfile();
        markSignedIn();
    }
    ViewController* make(const QString& identifier) {
        return Storyboard::storyboardWithName(KXScreenIds::kMallStoryboard)
            .instantiateViewController(identifier);
    }
    template <class S> S* push(S* screen) {
        navigation->pushViewController(screen, false);
        settle();
        return screen;
    }
    ViewController* top() const { return navigation->topViewController(); }
    void settle(int ms = 50) {
        AnimationClock::finishAll();
        TestSupport::settle(ms);
        AnimationClock::finishAll();
    }
    bool waitForReplies(const char* controller, const char* action, qsizetype count) {
        const bool ok =
            TestSupport::waitForReplies(*server, QLatin1String(controller), QLatin1String(action), count);
        settle();
        return ok;
    }
    qsizetype requestCount(const char* controller, const char* action) const {
        return server->requestsFor(QLatin1String(controller), QLatin1String(action)).size();
    }
    // The form body of the last request of the action, in wire order.
    QList<QPair<QString, QString>> lastForm(const char* action) const {
        const auto request = server->lastRequest(QStringLiteral("ShopItem"), QLatin1String(action));
        return request ? request->form : QList<QPair<QString, QString>>();
    }
    QStringList formKeys(const char* action) const {
        QStringList keys;
        for (const auto& pair : lastForm(action))
            keys << pair.first;
        return keys;
    }

    // Taps the widget at its centre through the window; false when something else is there.
    bool tap(QWidget* widget) {
        if (!widget || !widget->isVisible())
            return false;
        const QPoint point = widget->mapTo(window.get(), widget->rect().center());
        QWidget* there = window->childAt(point);
        if (!there || (there != widget && !widget->isAncestorOf(there)))
            return false;
        UiDriver::tapAt(window.get(), point);
        settle();
        return true;
    }
    // Taps a row of a table on screen (scrolled into view first).
    bool tapRow(TableView* table, int section, int row) {
        const IndexPath path = IndexPath::forRow(row, section);
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        settle();
        TableViewCell* cell = table->cellForRowAtIndexPath(path);
        return cell && tap(cell);
    }
    // A bar button of the navigation bar on screen, by its item's object name.
    QAbstractButton* barButton(const QString& name) {
        return qobject_cast<QAbstractButton*>(UiDriver::findWidget(navigation->navigationBar(), name));
    }
    // The alert on screen, its button with that title tapped; false when there is none.
    bool tapAlertButton(const QString& title) {
        auto* alert = qobject_cast<AlertController*>(navigation->topmostPresentedViewController());
        if (!alert)
            return false;
        return tap(UiDriver::findButton(alert->view(), title));
    }
    QString alertMessage() {
        auto* alert = qobject_cast<AlertController*>(navigation->topmostPresentedViewController());
        return alert ? alert->message() : QString();
    }
    bool typeInto(QWidget* field, const QString& text) {
        if (!tap(field))
            return false;
        const bool typed = UiDriver::typeKeys(text);
        settle();
        return typed;
    }

    ViewController* home = nullptr;
    NavigationController* navigation = nullptr;
};
