#pragma once
// The game house in a phone-sized window against the test server, with the app's storyboard:
// user 1001 signed in with the profile the server has, the screen presented over a plain root,
// its scene stepped frame by frame by the test (no view ticks by itself), sounds and music
// recorded instead of heard, the random source seeded, and taps on what the scene draws made
// through the window at the node's place.
#include "account/AccountScreenFixture.h"
#include "core/Clock.h"
#include "foundation/Settings.h"
#include "games/KXCardScene.h"
#include "games/KXGameViewController.h"
#include "scene/SceneAudio.h"
#include "scene/SceneMusicPlayer.h"
#include "scene/SceneView.h"
#include "shell/MainStoryboard.h"
#include "support/ServerReplies.h"
#include "ui/UiDriver.h"

#include <QJsonArray>

class GameFixture : public AccountScreenFixture {
  public:
    void SetUp() override {
        AccountServerTest::SetUp();
        setUpScreens();
        MainStoryboard::registerAll();
        // Avatars given as paths come from this server's user files, as in the app.
        KXLinks::server().qiniuServer = [this] { return server->userFilesBase(); };
        SceneView::setManualStepping(true);
        Random::seed(43);
        Settings::setSettingsSFX(true);
        SceneAudio::clearRequests();
        SceneMusicPlayer::clearPlayLog();
        window = std::make_unique<Window>(Screen::kPhoneSize);
        home = new ViewController();
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        recorder = std::make_unique<UiRecorder>();
    }
    void TearDown() override {
        tearDownScreens();
        SceneView::setManualStepping(false);
        Random::reset();
        Settings::setLogin(false);
        AccountServerTest::TearDown();
    }

    // Signs the demo user in with the profile the server has.
    void signIn(qint64 userId = 1001) {
        Settings::setInstallToken(server->signIn(userId));
        loadProfile();
        markSignedIn();
    }
    // The game house, presented as "JumpToGameNotification" does.
    KXGameViewController* open() {
        game = new KXGameViewController();
        home->presentViewController(game, false);
        AnimationClock::finishAll();
        return game;
    }
    std::shared_ptr<KXCardScene> scene() const { return game->scene(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            game->skView()->step(1.0 / 30);
    }
    // Taps a node of the scene through the window; false when it is not on show.
    bool tapNode(const std::shared_ptr<SceneNode>& node) {
        const auto at = game->skView()->viewCenterOfNode(*node);
        if (!at)
            return false;
        UiDriver::tapAt(window.get(), game->skView()->mapTo(window.get(), at->toPoint()));
        return true;
    }
    // Taps a widget's centre through the window.
    void tapWidget(QWidget* widget) {
        UiDriver::tapAt(window.get(), widget->mapTo(window.get(), widget->rect().center()));
    }
    bool waitForReplies(const char* controller, const char* action, qsizetype count) {
        return TestSupport::waitForReplies(*server, QLatin1String(controller), QLatin1String(action), count);
    }
    qsizetype requestCount(const char* controller, const char* action) const {
        return server->requestsFor(QLatin1String(controller), QLatin1String(action)).size();
    }
    // The prizes the next draws give, in turn.
    void setPrizes(const QList<int>& prizes) {
        QJsonArray list;
        for (int p : prizes)
            list.append(p);
        server->state().setValue(QStringLiteral("card_game_prizes"), list);
    }
    qint64 serverCoins(qint64 userId = 1001) const {
        return server->state().row(QStringLiteral("users"), userId)->value("coins").toInteger();
    }

    ViewController* home = nullptr;
    KXGameViewController* game = nullptr;
};
