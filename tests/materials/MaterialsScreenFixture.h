#pragma once
// Screens in a window against the material library's server fixture: a phone-sized window on a manual
// clock, a navigation controller to show a screen in, recorders of toasts and analytics, and a tear-down
// that stops the downloads and lets the screens go before the server does.
#include "MaterialsServer.h"

#include "materials/KXDownloadManager.h"
#include "support/AnalyticsRecorder.h"
#include "ui/NavigationController.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/ProgressHUD.h"

#include <QApplication>
#include <functional>
#include <memory>

namespace MaterialsTest {

class ScreenFixture : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        AnimationClock::setManual(true);
        // The shared spinner and toast: what an earlier test left up is not this test's.
        ProgressHUD::shared()->dismiss();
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

    void show(ViewController* root) {
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    bool waitFor(const std::function<bool()>& condition) { return TestSupport::waitUntil(condition); }
    int requestCount(const QString& controller, const QString& action) const {
        return int(server.requestsFor(controller, action).size());
    }
    ViewController* top() const { return navigation ? navigation->topViewController() : nullptr; }

    std::unique_ptr<Window> window;
    NavigationController* navigation = nullptr;
    UiRecorder recorder;
    AnalyticsRecorder analytics;
};

} // namespace MaterialsTest
