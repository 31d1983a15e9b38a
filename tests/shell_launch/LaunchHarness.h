#pragma once
// Runs the app's launch in-process against a loopback test server of the harness's own: the hosts
// point at the server, the animation clock is manual (the 5 s retries move only when a test advances
// it), the server starts from its seeded state and no configuration is stored from an earlier test,
// and each launch gets a fresh application delegate and window.
#include "account/KXAccountManager.h"
#include "api/KXServerManager.h"
#include "core/AnimationClock.h"
#include "core/AppConfig.h"
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "shell/AppDelegate.h"
#include "support/ServerReplies.h"
#include "testserver/TestServer.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QFile>
#include <memory>

class LaunchHarness {
  public:
    // The running harness's server (one at a time).
    static TestServer& server() { return *running(); }

    LaunchHarness() {
        running() = &m_server;
        m_server.start();
        TestServer& s = m_server;
        // A configuration an earlier launch stored (another environment) would sign this one's user out.
        KXServerManager::sharedInstance().resetForTesting();
        QFile::remove(Settings::getAppConfigPath());
        AppConfig::setOverride(QStringLiteral("api/config_host"), s.configHost());
        AppConfig::setOverride(QStringLiteral("api/production_api"), s.apiBase());
        AppConfig::setOverride(QStringLiteral("api/production_queue"), s.baseUrl().chopped(1));
        AppConfig::setOverride(QStringLiteral("api/production_user_files"), s.userFilesBase());
        AppConfig::setOverride(QStringLiteral("api/domestic_base"), s.apiBase());
        AppConfig::setOverride(QStringLiteral("api/overseas_base"), s.apiBase());
        AppConfig::setOverride(QStringLiteral("api/upload_url"), s.uploadUrl());
        AnimationClock::setManual(true);
    }
    ~LaunchHarness() {
        m_delegate.reset();
        // The app's requests to this server done first: a reply it takes later would land in the next test.
        TestSupport::waitForRequestsDone(m_server);
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
        m_server.stop();
        running() = nullptr;
    }

    // A user who installed before, signed in or not, on the running version: no intro.
    static void makeReturningUser(bool signedIn) {
        Settings::registerDefaults();
        Settings::setInstallToken(QStringLiteral("returning-token"));
        Settings::setUserId(77);
        Settings::setLogin(signedIn);
        Settings::setCurrentVersion(QStringLiteral("99.0.0"));
        Preferences::standard().setBool(QStringLiteral("KeyFirstTime"), false);
        Preferences::standard().synchronize();
    }
    // A first start: no install token, no stored version, nobody signed in.
    static void makeFreshInstall() {
        Settings::removeInstallToken();
        Settings::removeUserId();
        Settings::setLogin(false);
        Preferences::standard().remove(QStringLiteral("KeyCurrentVersion"));
        Preferences::standard().remove(QStringLiteral("KeyFirstTime"));
        Preferences::standard().synchronize();
        KXAccountManager::sharedManager().reset();
    }

    AppDelegate& launch() {
        m_delegate.reset();
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->didFinishLaunching();
        return *m_delegate;
    }
    Window* window() const { return m_delegate ? m_delegate->window() : nullptr; }
    ViewController* root() const { return window() ? window()->rootViewController() : nullptr; }
    ViewController* topmost() const { return window() ? window()->topmostViewController() : nullptr; }

  private:
    static TestServer*& running() {
        static TestServer* server = nullptr;
        return server;
    }

    // Each test its own server, from the seeded state: a request an earlier test let go (its app quit
    // with it on the way) reaches that test's stopped server, never this one's request list.
    TestServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
};
