#pragma once
// Screens in a window against the account fixture's test server: a phone-sized screen, user files and the
// market's API base from the server, no progress HUD left from an earlier test, and the window, the UI
// recorder and the notification observer a screen test keeps. Each suite builds its window and observes its
// own notifications between setUpScreens() and its checks, and calls tearDownScreens() before the server's
// tear-down.
#include "account/AccountServerFixture.h"
#include "core/NotificationCenter.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/UiRecorder.h"
#include "ui/Window.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXScreenIds.h"
#include "uikit/ProgressHUD.h"

#include <memory>

class AccountScreenFixture : public AccountServerTest {
  public:
    // After AccountServerTest::SetUp().
    void setUpScreens() {
        Screen::setSize(Screen::kPhoneSize);
        // Avatars and other user files come from this server too.
        AppConfig::setOverride(QStringLiteral("api/production_user_files"), server->userFilesBase());
        // A test may move the user's market to "CN", whose API base is the configured server's.
        KXLinks::server().serverURL = [this] { return server->apiBase(); };
        KXProgressHUD::reset();
        ProgressHUD::shared()->dismiss();
    }
    // Before AccountServerTest::TearDown(): what is still moving ends, then the window and the screens'
    // storyboard go.
    void tearDownScreens() {
        AnimationClock::finishAll();
        NotificationCenter::defaultCenter().removeObserver(&observer);
        recorder.reset();
        window.reset();
        ProgressHUD::shared()->dismiss();
        Storyboard::clear(KXScreenIds::kMainStoryboard);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<UiRecorder> recorder;
    QObject observer;
};
