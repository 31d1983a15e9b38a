/*
 * A gtest fixture that each workshop test derives from: SetUp installs the process-wide overrides
 * in the order they depend on each other, and TearDown undoes them so the next test starts from
 * the app's defaults. A test puts a screen up with show(), drives it by widget name, and waits on
 * conditions rather than sleeping. It then checks what reached the test server through the
 * recorded requests, and what the app logged through the sink's lines.
 */
#pragma once
// The workshop against the test server: a fresh object store installed as the app's, the server's
// API, upload and file bases, user 1001 signed in with the profile the server has, a phone-sized
// window on a manual animation clock, and recorders of toasts, transitions and every log line.
#include "api/KXUploadManager.h"
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/KXLog.h"
#include "core/Preferences.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "net/Reachability.h"
#include "store/JSUserProfile.h"
#include "store/KXCoreDataController.h"
#include "store/KXModelSchema.h"
#include "support/ServerReplies.h"
#include "support/TestHome.h"
#include "testserver/TestServer.h"
#include "ui/NavigationController.h"
#include "ui/UiDriver.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/ProgressHUD.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace WorkshopTest {

class ServerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The store file lives in the temporary folder, so every test starts on an empty database;
        // dir is declared first, so it is destroyed after coordinator and context.
        coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
        KXError error;
        ASSERT_TRUE(coordinator->addStore(dir.filePath(QStringLiteral("KXModel.sqlite")), {}, &error));
        context = coordinator->mainContext();
        // Cleared again as the very last step of TearDown, after the server has stopped.
        KXCoreDataController::setMainContext(context);
        // The server must be running before its bases and its sign-in token are read below.
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        Preferences::standard().setValue(QStringLiteral("KeyCountryCode"), QStringLiteral("US"));
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), server.apiBase());
        AppConfig::setOverride(QString::fromLatin1(KXUploadDefaults::kUploadURLSetting),
                               server.baseUrl() + QStringLiteral("upload"));
        // Both lambdas reach the server through this, so they are only valid while the fixture
        // lives; TearDown calls KXLinks::reset() before the fixture goes away.
        KXLinks::server().qiniuPubilc = [this]() { return server.publicFilesBase(); };
        KXLinks::server().qiniuServer = [this]() { return server.userFilesBase(); };
        Reachability::shared().setOverride(Reachability::ReachableViaWiFi);
        // signIn asks the running server for an install token, so it has to follow start().
        signIn(1001);
        // Each test starts with both folders empty, so nothing an earlier test downloaded is
        // served from disk.
        for (const QString& folder :
             {Settings::getCharacterJsonsDirectory(), Settings::getResourcesCacheDirectory()})
            QDir(folder).removeRecursively();
        // On the manual clock animations only advance when the test drives them; TearDown finishes
        // any that are still running.
        AnimationClock::setManual(true);
        // The shared spinner: one an earlier test left up (a delete's reload) would cover this test's
        // screens.
        ProgressHUD::shared()->dismiss();
        // The sink captures this; TearDown removes it before logLines is destroyed.
        sink = KXLogging::addSink([this](const QString& line) { logLines.append(line); });
        window = std::make_unique<Window>(QSize(375, 667));
    }
    void TearDown() override {
        // The window goes first, so its screens stop starting requests before the wait below.
        window.reset();
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(server);
        AnimationClock::finishAll();
        // Runs objects queued with deleteLater, such as those the closed window left, while the
        // overrides they may still read are in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KXProgressHUD::reset();
        KXLogging::removeSink(sink);
        AnimationClock::setManual(false);
        Reachability::shared().setOverride(std::nullopt);
        KXLinks::reset();
        AppConfig::clearOverrides();
        Settings::removeInstallToken();
        Preferences::standard().remove(QStringLiteral("KeyCountryCode"));
        server.stop();
        KXCoreDataController::setMainContext(nullptr);
    }

    // May be called again inside a test to switch users; each call makes a fresh profile holding
    // only the id, and currentProfile returns whatever profile holds when it is asked.
    void signIn(qint64 userId) {
        Settings::setInstallToken(server.signIn(userId));
        Settings::setUserId(userId);
        profile = std::make_shared<JSUserProfile>();
        profile->user_id = userId;
        KXLinks::account().currentProfile = [this]() { return profile; };
        KXLinks::account().isLogin = []() { return true; };
    }
    // Until this runs, navigation is null and top() returns nullptr.
    void show(ViewController* root) {
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    bool waitFor(const std::function<bool()>& condition) { return TestSupport::waitUntil(condition); }
    int requestCount(const QString& controller, const QString& action) const {
        return int(server.requestsFor(controller, action).size());
    }
    // The keys of a request's form body, in wire order.
    QStringList bodyKeys(const QString& controller, const QString& action) const {
        QStringList keys;
        // An empty list when the server recorded no such request.
        if (const auto request = server.lastRequest(controller, action))
            for (const auto& field : request->form)
                keys.append(field.first);
        return keys;
    }
    // The keys of every cloud upload, in order (removals included).
    QStringList uploadKeys() const {
        QStringList keys;
        // Captures the value of a multipart part named key, e.g. name="key" then a blank line then
        // user/1001/a.png yields "user/1001/a.png"; match, not globalMatch, takes only the first
        // key part of each request.
        static const QRegularExpression keyPart(QStringLiteral("name=\"key\"\r\n\r\n([^\r]*)\r\n"));
        for (const RecordedRequest& r : server.requests())
            if (r.path == QLatin1String("/upload"))
                if (const auto m = keyPart.match(QString::fromUtf8(r.body)); m.hasMatch())
                    keys.append(m.captured(1));
        return keys;
    }
    bool tap(const QString& name) { return UiDriver::tap(window.get(), name); }
    QAbstractButton* button(const QString& name) const { return UiDriver::findButton(window.get(), name); }
    ViewController* top() const { return navigation ? navigation->topViewController() : nullptr; }
    // Null both before show() and when the top screen is of another type.
    template <class T> T* topAs() const { return dynamic_cast<T*>(top()); }
    bool logged(const QString& text) const {
        // A substring test, so any line containing the text counts.
        for (const QString& line : logLines)
            if (line.contains(text))
                return true;
        return false;
    }

    QTemporaryDir dir;
    StoreCoordinatorPtr coordinator;
    ManagedObjectContextPtr context;
    TestServer server;
    std::shared_ptr<JSUserProfile> profile;
    std::unique_ptr<Window> window;
    NavigationController* navigation = nullptr;
    UiRecorder recorder;
    QStringList logLines;
    quint64 sink = 0;
};

} // namespace WorkshopTest
