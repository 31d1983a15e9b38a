#pragma once
// The mall's browsing screens against the test server: the material library's server fixture (store,
// test server with its drawn and demo files, Wi-Fi), user 1001 signed in with its profile, a phone-sized
// window on a manual clock, recorders of toasts, pushes and analytics, and the "Mall" storyboard as the
// app registers it (with the mall orders' screens). Screens show in a mall
// navigation presented over a plain host, as the tab bar presents the mall; taps go through the window
// at the control's on-screen centre.
#include "materials/MaterialsScreenFixture.h"

#include "shell/MainStoryboard.h"
#include "store/JSMItem.h"
#include "store/JSUserProfile.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "uikit/KXMallNavigationController.h"
#include "uikit/KXScreenIds.h"

#include <QJsonArray>

namespace MallTest {

class Fixture : public MaterialsTest::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MainStoryboard::registerAll();
        signInAs(1001);
    }

    void signInAs(qint64 userId) {
        Settings::setInstallToken(server.signIn(userId));
        profile = std::make_shared<JSUserProfile>();
        profile->user_id = userId;
        KXLinks::account().currentProfile = [this]() { return signedIn ? profile : nullptr; };
        KXLinks::account().currentUserId = [this]() { return signedIn ? profile->user_id.value_or(0) : 0; };
        KXLinks::account().isLogin = [this]() { return signedIn; };
    }

    ViewController* make(const QString& identifier) const {
        return Storyboard::storyboardWithName(KXScreenIds::kMallStoryboard)
            .instantiateViewController(identifier);
    }
    // The mall as its openers present it: its navigation over a host screen in the window.
    KXMallNavigationController* presentMall(ViewController* root = nullptr) {
        host = new ViewController();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        mall = root ? new KXMallNavigationController(root)
                    : qobject_cast<KXMallNavigationController*>(make(KXScreenIds::kMallNavigation));
        host->presentViewController(mall, true);
        settle();
        return mall;
    }
    ViewController* top() const { return mall ? mall->topViewController() : nullptr; }
    template <class T> T* topAs() const { return qobject_cast<T*>(top()); }

    // A tap at the widget's on-screen centre through the window; false when something else is there.
    bool tapOn(QWidget* widget) {
        if (!widget || !widget->isVisible())
            return false;
        const QPoint point = widget->mapTo(window.get(), widget->rect().center());
        QWidget* there = window->childAt(point);
        if (there != widget && !widget->isAncestorOf(there)) {
            ADD_FAILURE() << "covered by " << (there ? there->metaObject()->className() : "nothing") << " "
                          << (there ? there->objectName().toStdString() : std::string());
            return false;
        }
        UiDriver::tapAt(window.get(), point);
        settle();
        return true;
    }
    bool tapNamed(const QString& name) { return tapOn(UiDriver::findWidget(window.get(), name)); }
    // Lets events run and the clock move a frame.
    void settle(int ms = 50) {
        for (int elapsed = 0; elapsed < ms; elapsed += 16) {
            AnimationClock::advance(16);
            QCoreApplication::processEvents();
        }
    }
    // Clock seconds as the app's timers see them, one at a time.
    void seconds(int count) {
        for (int i = 0; i < count; ++i) {
            AnimationClock::advance(1000);
            QCoreApplication::processEvents();
        }
    }
    bool waitForReplies(const char* action, qsizetype count = 1) {
        return TestSupport::waitForReplies(server, QStringLiteral("ShopItem"), QLatin1String(action), count);
    }
    // The parameters of the last request of an action as "k=v&…" in wire order, without m, c and a.
    QString sentParameters(const char* action) const {
        const auto request = server.lastRequest(QStringLiteral("ShopItem"), QLatin1String(action));
        if (!request)
            return {};
        QStringList parts;
        for (const auto& [key, value] : request->method == "POST" ? request->form : request->query)
            if (key != QLatin1String("m") && key != QLatin1String("c") && key != QLatin1String("a"))
                parts.append(key + QLatin1Char('=') + value);
        return parts.join(QLatin1Char('&'));
    }
    // A good of the state's mall table as the client maps it.
    std::shared_ptr<JSMItem> good(qint64 id) const {
        auto row = server.state().row(QStringLiteral("mall"), id).value_or(QJsonObject());
        row.insert(QStringLiteral("left_time"), 3600);
        return JSMItem::fromJson(row);
    }

    std::shared_ptr<JSUserProfile> profile;
    bool signedIn = true;
    ViewController* host = nullptr; // the window's
    QPointer<KXMallNavigationController> mall;
};

} // namespace MallTest
