// Roads of the game house, opened as the reward HUD's button opens it ("JumpToGameNotification"):
// a free and a paid card game, and today's horoscope after choosing a birthday with a visit to
// the destined person.
#include "RoadApp.h"

#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "editor/KXDrawSpriteButton.h"
#include "games/KXBirthdayChooseView.h"
#include "games/KXCardScene.h"
#include "games/KXGameViewController.h"
#include "games/KXHoroscopeView.h"
#include "rewards/KXRewardNotifications.h"
#include "social/SomeoneViewController.h"
#include "store/JSHoroscope.h"

#include <gtest/gtest.h>

namespace {

qint64 coins() {
    return RoadApp::server().state().row("users", RoadApp::kDemoUser)->value("coins").toInteger();
}

KXGameViewController* openGameHouse(RoadApp& app) {
    NotificationCenter::defaultCenter().post(KXRewardNotification::JumpToGame);
    KXGameViewController* game = app.waitForScreen<KXGameViewController>();
    if (game)
        app.settle(300);
    return game;
}

// One game on the scene: play, wait for the cards, pick one, wait for the end.
bool playOnce(RoadApp& app, KXGameViewController* game, int card) {
    if (!app.tapNode(app.findNode("cg_button")))
        return false;
    if (!app.waitUntil([game] { return game->scene() && game->scene()->state() == 2; }, 20000))
        return false;
    app.settle(500); // the cards fly in
    if (!app.tapNode(game->scene()->card(card).get()))
        return false;
    return app.waitUntil([game] { return game->scene()->state() == 0; }, 20000);
}

TEST(GameRoad, AFreeAndAPaidCardGame) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    KXGameViewController* game = openGameHouse(app);
    ASSERT_TRUE(game) << app.screenshot("game-not-open").toStdString();
    const qint64 before = coins();

    ASSERT_TRUE(app.tapNode(app.findNode("G_card"))) << app.lastFailure().toStdString();
    app.settle(300);
    app.screenshot("game-card-idle");
    EXPECT_EQ(game->scene()->playButtonLabel()->text(), "Free");
    // The scene draws the question and the button: they stand apart (the button used to lie over the
    // question's lower half).
    const QRect question = app.nodeFrame(game->scene()->titleLabel().get());
    const QRect play = app.nodeFrame(game->scene()->playButton().get());
    ASSERT_FALSE(question.isEmpty());
    EXPECT_FALSE(question.intersects(play)) << "the question at " << question.y() << "+" << question.height()
                                            << ", the button at " << play.y() << "+" << play.height();
    ASSERT_TRUE(playOnce(app, game, 2))
        << app.lastFailure().toStdString() << app.screenshot("game-free").toStdString();
    // The server's first prize is 20 coins; the counter ends on the new balance.
    EXPECT_EQ(coins(), before + 20);
    EXPECT_EQ(game->scene()->coinLabel()->text(), QString::number(before + 20));
    EXPECT_EQ(game->scene()->playButtonLabel()->text(), "10") << "the next game costs 10 coins";

    app.settle(800);
    ASSERT_TRUE(playOnce(app, game, 3))
        << app.lastFailure().toStdString() << app.screenshot("game-paid").toStdString();
    EXPECT_EQ(coins(), before + 20 - 10) << "a paid game without a prize";
    EXPECT_EQ(RoadApp::server().requestsFor("User", "card_game_draw").size(), 2);
    app.screenshot("game-after-two");

    // Out: the card game goes back to the menu, the menu leaves the game house.
    ASSERT_TRUE(app.tapNode(app.findNode("cg_quit_button"))) << app.lastFailure().toStdString();
    app.settle(300);
    ASSERT_TRUE(app.tapNode(app.findNode("cg_quit_button"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitUntil([&app] { return !qobject_cast<KXGameViewController*>(app.visibleScreen()); }));
}

TEST(GameRoad, TodaysHoroscopeAfterChoosingABirthdayAndTheDestinedPerson) {
    RoadApp app;
    ASSERT_TRUE(app.launchSignedIn()) << app.lastFailure().toStdString();
    KXGameViewController* game = openGameHouse(app);
    ASSERT_TRUE(game);

    ASSERT_TRUE(app.tapNode(app.findNode("G_horo"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies("User", "check_luck"));
    ASSERT_TRUE(app.waitUntil([game] { return game->chooseBtView() != nullptr; }));
    app.settle(300);
    app.screenshot("game-birthday-panel");
    // The panel's button says what it does (it was a blank pill).
    ASSERT_TRUE(app.tapText(KXLocalizedString("See today's fortune"))) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies("User", "user_edit"));
    app.settle(3200); // the spin
    ASSERT_TRUE(app.waitForReplies("User", "user_luck"));
    ASSERT_TRUE(app.waitUntil([game] { return game->horoscopeView() && game->titleButton(); }));
    app.settle(2500); // the card and the panel slide in
    app.screenshot("game-horoscope");
    EXPECT_TRUE(app.isOnScreen(game->horoscopeView()));
    // The horoscope is that of the birthday just chosen (the wheel's first pick, 15 March 2000: Pisces).
    EXPECT_EQ(RoadApp::server().state().row("users", RoadApp::kDemoUser)->value("birthday").toString(),
              QStringLiteral("2000-03-15"));
    EXPECT_TRUE(app.isOnScreen(game->horoscopeView()->horoNameLabel()));
    EXPECT_EQ(game->horoscopeView()->horoNameLabel()->text().toStdString(), std::string("Pisces"));

    ASSERT_TRUE(app.tap(game->titleButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies("User", "user_destine"));
    ASSERT_TRUE(app.waitUntil([game] { return game->horo() && game->horo()->has_unlock.value_or(0) == 1; }));
    app.settle(300);
    ASSERT_TRUE(app.tap(game->titleButton())) << app.lastFailure().toStdString();
    ASSERT_TRUE(app.waitForReplies("User", "follow"));
    SomeoneViewController* page = app.waitForScreen<SomeoneViewController>();
    ASSERT_TRUE(page) << app.screenshot("game-no-person").toStdString();
    app.settle(600);
    app.screenshot("game-destined-person");
}

} // namespace
