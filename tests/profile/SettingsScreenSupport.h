#pragma once
// The settings screens in a phone window on the manual clock, against the test server, with the demo
// user 1001 signed in: a navigation controller the screens are pushed on, the settings page models'
// registry, the notifications the pages post, and helpers to tap a row where it shows.
#include "account/AccountScreenFixture.h"
#include "foundation/KXFoundationNotifications.h"
#include "profile/KXProfileScreens.h"
#include "profile/SettingCells.h"
#include "profile/SettingMainController.h"
#include "support/ServerReplies.h"
#include "ui/AlertController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UiDriver.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/SettingController.h"

#include <QLabel>

// Stand-ins of the web page, the reader and the cloud-comic page that keep what they were handed.
class RecordingPage : public ViewController, public KXWebPageReceiver, public KXComicReceiver {
    Q_OBJECT
  public:
    QString url;
    qint64 comicId = 0;
    QString mode;
    void setUrlString(const QString& urlString) override { url = urlString; }
    void onJSComicIDUpdated(qint64 id) override { comicId = id; }
    void onJSComicModeUpdated(const QString& m) override { mode = m; }
};

class SettingsScreenTest : public AccountScreenFixture {
  public:
    void SetUp() override {
        AccountServerTest::SetUp();
        setUpScreens();
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kSettingViewController,
                                           [] { return new SettingViewController(); });
        for (const QString& id :
             {KXScreenIds::kWebViewController, KXScreenIds::kH5ViewController,
              KXScreenIds::kNetCloudViewController, KXProfileScreens::kModifyInfoViewController,
              KXProfileScreens::kMyTaskTableViewController, KXProfileScreens::kMyGoldViewController})
            Storyboard::registerViewController(KXScreenIds::kMainStoryboard, id,
                                               [] { return new RecordingPage(); });
        KXProfileScreens::registerScreens();
        window = std::make_unique<Window>(Screen::kPhoneSize);
        root = new ViewController();
        navigation = new KXBaseNavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        recorder = std::make_unique<UiRecorder>();
        for (const QString& name :
             {KXFoundationNotification::UserProfileChanged, SettingMainController::kLogoutNotification,
              QStringLiteral("ContentLocaleChangedNotification"),
              QStringLiteral("DanMaKuSwitchOffNotification")})
            NotificationCenter::defaultCenter().addObserver(&observer, name,
                                                            [this, name](const auto&) { posted << name; });
    }
    void TearDown() override {
        tearDownScreens();
        AccountServerTest::TearDown();
    }

    // The demo user signed in as the sign-in screen leaves them, the profile loaded.
    void signInDemoUser() {
        Settings::setInstallToken(server->signIn(1001));
        loadProfile();
        markSignedIn();
    }

    // A settings screen for the page of that class, pushed and shown.
    SettingViewController* pushPage(const QString& className) {
        auto* screen = qobject_cast<SettingViewController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXScreenIds::kSettingViewController));
        if (SettingController* page = SettingController::makePage(className)) {
            page->initWithViewController(screen);
            screen->setController(page);
        }
        navigation->pushViewController(screen, false);
        AnimationClock::finishAll();
        return screen;
    }

    // The cell showing this title, null when none is on screen.
    static TableViewCell* row(SettingViewController* screen, const QString& title) {
        for (TableViewCell* cell : screen->tableView()->visibleCells())
            if (cell->textLabel()->text() == title)
                return cell;
        return nullptr;
    }
    // Taps the middle of a widget through the window, as a finger would.
    void tapWidget(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        const QPoint centre = widget->mapTo(window.get(), widget->rect().center());
        UiDriver::tapAt(window.get(), centre);
        AnimationClock::finishAll();
    }
    void tapRow(SettingViewController* screen, const QString& title) { tapWidget(row(screen, title)); }
    void flipSwitch(SettingViewController* screen, const QString& title) {
        auto* cell = qobject_cast<SwitchCell*>(row(screen, title));
        ASSERT_NE(cell, nullptr) << title.toStdString();
        tapWidget(cell->switchControl());
    }
    bool switchOn(SettingViewController* screen, const QString& title) {
        auto* cell = qobject_cast<SwitchCell*>(row(screen, title));
        return cell && cell->switchControl()->isChecked();
    }
    ViewController* top() const { return navigation->topViewController(); }
    AlertController* alert() const { return qobject_cast<AlertController*>(window->topmostViewController()); }
    bool waitForRequests(const char* controller, const char* action, qsizetype count) {
        return TestSupport::waitForReplies(*server, QLatin1String(controller), QLatin1String(action), count,
                                           0);
    }
    qsizetype requestCount(const char* controller, const char* action) const {
        return server->requestsFor(QLatin1String(controller), QLatin1String(action)).size();
    }

    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    QStringList posted;
};
