#pragma once
// The shop's screens against the test server: the material library's server fixture (store, test
// server with the drawn public folder, Wi-Fi, user 1001 signed in), the signed-in profile as the
// server has it, a phone-sized window on a manual clock, and recorders of toasts, pushes and events.
#include "materials/MaterialsServer.h"

#include "materials/KXDownloadManager.h"
#include "store/JSUserProfile.h"
#include "support/AnalyticsRecorder.h"
#include "ui/NavigationController.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"

#include <QAbstractButton>
#include <QApplication>

namespace ShopTest {

class ShopFixture : public MaterialsTest::ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        AnimationClock::setManual(true);
        signIn(1001);
        KXLinks::account().currentProfile = [this]() { return profile; };
        KXLinks::account().isLogin = []() { return true; };
        window = std::make_unique<Window>(QSize(375, 667));
    }
    void TearDown() override {
        KXDownloadManager::sharedInstance().cancelAllDownloads();
        window.reset();
        AnimationClock::finishAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KXProgressHUD::reset();
        ServerFixture::TearDown();
    }

    // Signs the user in and takes the balance the server keeps.
    void signIn(qint64 userId) {
        Settings::setInstallToken(server.signIn(userId));
        profile = std::make_shared<JSUserProfile>();
        profile->coins = server.state().row("users", userId)->value("coins").toInteger();
    }
    void show(ViewController* root) {
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    bool waitFor(const std::function<bool()>& condition) { return TestSupport::waitUntil(condition); }
    int requestCount(const QString& controller, const QString& action) const {
        return int(server.requestsFor(controller, action).size());
    }
    bool tap(const QString& name) { return UiDriver::tap(window.get(), name); }
    QAbstractButton* button(const QString& name) const { return UiDriver::findButton(window.get(), name); }
    ViewController* top() const { return navigation ? navigation->topViewController() : nullptr; }
    template <class T> T* topAs() const { return dynamic_cast<T*>(top()); }

    std::shared_ptr<JSUserProfile> profile;
    std::unique_ptr<Window> window;
    NavigationController* navigation = nullptr;
    UiRecorder recorder;
    AnalyticsRecorder analytics;
};

} // namespace ShopTest
