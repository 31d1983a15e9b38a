// The daily card game in the game house, played through the window against the test server with
// the scene stepped frame by frame.
#include "GameFixture.h"

#include "support/AnalyticsRecorder.h"

#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "editor/KXDrawSpriteButton.h"
#include "foundation/KXFoundationNotifications.h"
#include "scene/EmitterNode.h"
#include "scene/LabelNode.h"
#include "scene/SpriteNode.h"

namespace {

// Signs the user in and records, in posting order, the names of the profile-changed and
// daily-reload notices, which the draw tests read back. The tests read state 1 after a play tap, 2
// once a card can be chosen, 3 after a pick, 4 while the result shows and 0 when idle again.
class CardGameTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        signIn();
        // Each observer captures its own name, so posted keeps which notice came and in what
        // order, not just how many.
        for (const QString& name :
             {KXFoundationNotification::UserProfileChanged, KXAPINotification::ReloadDaily})
            NotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](const Notification&) { posted << name; });
    }
    // Opens the game house and the card game in it.
    void openCardGame() {
        open();
        // tapNode returns false when the node is not on show, so this assert also proves the card
        // game button is reachable from the game house menu.
        ASSERT_TRUE(tapNode(scene()->cardButton()));
        // The UI holder is the card game's own layer; the quit test shows it hidden again once the
        // game is left for the menu.
        ASSERT_FALSE(scene()->uiHolder()->isHidden());
        // Notices posted while opening, such as those from loading the profile, are dropped, so
        // later checks see only what a draw posts.
        posted.clear();
    }
    // Counts the play requests for one sound since the last clear; the fixture clears them in
    // SetUp and one test clears them per case.
    int sounds(const QString& name) const { return int(SceneAudio::requests().count(name)); }
    // Play tapped, the reply in before the spin's end, the spin run out: four cards to choose from.
    void playUntilChoosing() {
        // Needs a game left today; with none the play button is hidden and this assert fails.
        ASSERT_TRUE(tapNode(scene()->playButton()));
        ASSERT_EQ(scene()->state(), 1);
        // The reply arrives on the event loop, not on a scene step, so the wait comes before the
        // spin is run out.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return scene()->hasResult(); }));
        // 90 frames at 1/30 s each is the 3 s spin; with the reply already in, the scene moves to
        // state 2 at its end.
        step(90);
        ASSERT_EQ(scene()->state(), 2);
        step(10); // the cards fly in
    }
    QString coinText() const { return scene()->coinLabel()->text(); }
    // Where the idle play button stands: under the question (55 above the table), 4 points clear of it.
    double playButtonHome() const {
        const auto table = scene()->contentHolder()->childNodeWithName("cg_table");
        if (!table)
            return -1;
        const auto title = scene()->titleLabel();
        // With y growing upwards, frame().top() is the label's lower edge, so this is how far the
        // text hangs below its position.
        const double descent = title->position().y() - title->frame().top(); // y grows upwards
        return table->position().y() + 55 - descent - 4 - scene()->playButton()->size().height() / 2;
    }

    QStringList posted;
};

// The help text counts free and paid games together (1 + 2 = 3, 0 + 2 = 2); the button reads Free
// while a free game is left, otherwise the price, and is hidden when none is left.
TEST_F(CardGameTest, PlayTextsAndButtonFollowTheGamesLeft) {
    struct Case {
        qint64 free, pay, price;
        QString help, button;
        bool button_shown;
    };
    const QString canPlay = KXLocalizedString("Can play {NUM} time today");
    const Case cases[] = {
        {1, 2, 10, QString(canPlay).replace("{NUM}", "3"), KXLocalizedString("Free"), true},
        {0, 2, 10, QString(canPlay).replace("{NUM}", "2"), "10", true},
        {0, 0, 10, KXLocalizedString("Play time is used up, you can play tomorrow"), "", false},
    };
    for (const Case& c : cases) {
        profile()->lty_free_time = c.free;
        profile()->lty_pay_time = c.pay;
        profile()->lty_nxt_coin = c.price;
        openCardGame();
        step(10);
        EXPECT_EQ(scene()->helpLabel()->text(), c.help) << c.free << "/" << c.pay;
        EXPECT_EQ(scene()->playButtonLabel()->text(), c.button);
        // A successful tap also starts a game, which the block below lets finish before the screen
        // is dismissed.
        EXPECT_EQ(tapNode(scene()->playButton()), c.button_shown) << "the play button is on show";
        if (c.button_shown) {
            EXPECT_EQ(scene()->state(), 1);
            ASSERT_TRUE(
                TestSupport::waitUntil([this] { return scene()->hasResult() || scene()->state() == 0; }));
        }
        // Dismissing and finishing animations lets the next case open a new game house that reads
        // the changed profile.
        game->dismissViewController(false);
        AnimationClock::finishAll();
    }
}

TEST_F(CardGameTest, AFreeGameOfTwentyOnTheSecondCardRevealsCountsUpAndSaves) {
    setPrizes({20});
    const qint64 before = serverCoins();
    AnalyticsRecorder analytics;
    openCardGame();
    playUntilChoosing();
    // The analytics names must come in exactly this order, all of them before any card is picked.
    EXPECT_EQ(analytics.names(),
              QStringList({"UM_D_TOUCHCARD", "UM_JOIN_DRAW", "UM_JOIN_DRAWANY", "UM_FIRST_DRAW"}));
    for (const AnalyticsRecord& record : analytics.records())
        if (record.name == "UM_JOIN_DRAWANY")
            EXPECT_EQ(record.attributes.value("value"), "20");
    EXPECT_TRUE(analytics.names("pageBegin").contains(KXCardScene::kSceneName));
    ASSERT_TRUE(server->lastRequest("User", "card_game_draw"));
    EXPECT_EQ(server->lastRequest("User", "card_game_draw")->method, "GET");
    EXPECT_EQ(sounds("mysterious.mp3"), 1);
    // The balances' own notice may come first; the draw ends with these two, in this order.
    ASSERT_GE(posted.size(), 2);
    EXPECT_EQ(posted.mid(posted.size() - 2),
              QStringList({KXFoundationNotification::UserProfileChanged, KXAPINotification::ReloadDaily}));
    // The free game is used up while the paid count and the price stay as they were.
    EXPECT_EQ(profile()->lty_free_time, 0);
    EXPECT_EQ(profile()->lty_pay_time, 2);
    EXPECT_EQ(profile()->lty_nxt_coin, 10);
    // The server has already credited the prize, but the label keeps the old balance until the
    // count-up after the reveal.
    EXPECT_EQ(coinText(), QString::number(before)) << "the balance before the prize";

    ASSERT_TRUE(tapNode(scene()->card(2)));
    ASSERT_EQ(scene()->state(), 3);
    // cardPicked holds the 1-based index of the tapped card.
    EXPECT_EQ(scene()->cardPicked(), 2);
    // Reveals on frames 10, 19, 28, 37: the big card, then cards 1, 3 and 4.
    const std::shared_ptr<SceneNode> revealed[4] = {scene()->bigCard(), scene()->resultCard(1),
                                                    scene()->resultCard(3), scene()->resultCard(4)};
    int frame = 0;
    for (int i = 0; i < 4; ++i) {
        // The four reveals are 9 frames apart from frame 10 after the tap: 10, 19, 28, 37.
        const int at = 10 + 9 * i;
        // frame counts the frames stepped since the tap; e.g. for i = 1 this steps 19 - 1 - 10 = 8
        // frames, to frame 18.
        step(at - 1 - frame);
        EXPECT_TRUE(revealed[i]->isHidden()) << "before frame " << at;
        step(1);
        frame = at;
        EXPECT_FALSE(revealed[i]->isHidden()) << "at frame " << at;
    }
    EXPECT_EQ(scene()->state(), 4);
    // The picked card's small slot stays hidden, since its face is shown on the big card.
    EXPECT_TRUE(scene()->resultCard(2)->isHidden());
    EXPECT_EQ(KXCardScene::faceText(scene()->bigCard()), "20");
    QStringList small{KXCardScene::faceText(scene()->resultCard(1)),
                      KXCardScene::faceText(scene()->resultCard(3)),
                      KXCardScene::faceText(scene()->resultCard(4))};
    // The other faces come in shuffled order, so they are sorted before being compared with the
    // pool left once 20 is taken out.
    small.sort();
    EXPECT_EQ(small, QStringList({"1", "1", "100"}));
    EXPECT_EQ(sounds("awesome.mp3"), 1);
    ASSERT_TRUE(scene()->emitter());
    EXPECT_EQ(scene()->emitter()->name(), "coin");
    // The coin rain emits one particle per coin won.
    EXPECT_EQ(scene()->emitter()->numParticlesToEmit, 20);

    // The count-up: from the old balance to the new one over 90 frames, a hit every 4th frame.
    step(45);
    // Halfway through the 90-frame count-up the label shows about half of the 20 coins, give or
    // take one for rounding.
    EXPECT_NEAR(coinText().toLongLong(), before + 10, 1);
    EXPECT_EQ(scene()->state(), 4);
    step(46); // 90 frames, one more when the sum leaves a remainder
    EXPECT_EQ(coinText(), QString::number(before + 20));
    EXPECT_EQ(scene()->state(), 0);
    step(2);
    // 20 coins give a hit every 4th frame over 90 frames, at frames 4 to 88: 22 hits.
    EXPECT_EQ(sounds("coinHit.mp3"), 22);
    // Server and local profile both hold the credited balance, not just the label.
    EXPECT_EQ(serverCoins(), before + 20);
    EXPECT_EQ(profile()->coins, before + 20);
    EXPECT_EQ(scene()->playButtonLabel()->text(), "10") << "the next game is a paid one";
    step(10); // the idle texts and the play button fly in
    EXPECT_FALSE(scene()->playButton()->isHidden());
    // Exact equality holds only once the fly-in has settled, which the 10 frames above allow for.
    EXPECT_DOUBLE_EQ(scene()->playButton()->position().y(), playButtonHome());
}

TEST_F(CardGameTest, TheCoinHitFollowsThePrize) {
    struct Case {
        int prize;
        int hits;
    };
    // A prize of 100 hits every frame, 90 in all, and a prize of 1 hits once, at frame 60 of the
    // count-up.
    for (const Case c : {Case{100, 90}, Case{1, 1}}) {
        setPrizes({c.prize});
        // Gives each case a free game; the draw before used the profile's free game.
        profile()->lty_free_time = 1;
        const qint64 before = serverCoins();
        openCardGame();
        // Clearing after opening keeps sounds from the previous case and from opening out of the
        // hit counts.
        SceneAudio::clearRequests();
        playUntilChoosing();
        ASSERT_TRUE(tapNode(scene()->card(1)));
        // 37 frames reach the last reveal, after which the count-up starts.
        step(37);
        ASSERT_EQ(scene()->state(), 4);
        EXPECT_EQ(scene()->emitter()->numParticlesToEmit, c.prize);
        if (c.prize == 1) {
            // 37 + 59 frames: 59 frames into the count-up, before its single hit.
            step(59);
            EXPECT_EQ(sounds("coinHit.mp3"), 0);
            EXPECT_EQ(coinText(), QString::number(before)) << "stays until the end";
            step(2);
            EXPECT_EQ(sounds("coinHit.mp3"), 1) << "at frame 60";
        }
        step(95);
        EXPECT_EQ(scene()->state(), 0) << c.prize;
        EXPECT_GE(sounds("coinHit.mp3"), c.hits) << c.prize;
        // The winning test allows one more frame at the end of the count-up when the sum does not
        // divide evenly, so 100 may give 91 hits.
        EXPECT_LE(sounds("coinHit.mp3"), c.prize == 100 ? c.hits + 1 : c.hits) << c.prize;
        EXPECT_EQ(coinText(), QString::number(before + c.prize));
        game->dismissViewController(false);
        AnimationClock::finishAll();
        // Drops every game_days row the server keeps, so the second case starts without the first
        // case's draw on record.
        server->state().removeWhere("game_days", [](const QJsonObject&) { return true; });
    }
}

TEST_F(CardGameTest, NoPrizeShowsTheLosingCardLowerAndGoesIdle) {
    setPrizes({0});
    const qint64 before = serverCoins();
    openCardGame();
    playUntilChoosing();
    ASSERT_TRUE(tapNode(scene()->card(3)));
    // A losing pick goes straight to state 4, with no reveal sequence in state 3.
    EXPECT_EQ(scene()->state(), 4);
    EXPECT_EQ(scene()->helpLabel()->text(), KXLocalizedString("BETTER LUCK NEXT GAME!"));
    EXPECT_EQ(KXCardScene::faceText(scene()->bigCard()), "ZERO");
    step(10);
    EXPECT_EQ(sounds("sucks.mp3"), 1);
    EXPECT_EQ(coinText(), QString::number(before));
    EXPECT_FALSE(scene()->card(1)->isHidden()) << "the other cards stay face down";
    // 2.3 s is 69 frames; 10 + 58 = 68 frames after the tap, so the scene must still show the
    // result.
    step(58); // 2.3 s after the tap, less a frame
    EXPECT_EQ(scene()->state(), 4);
    step(2);
    EXPECT_EQ(scene()->state(), 0);
    step(10);
    // Once idle, the face-down cards leave after 10 more frames.
    EXPECT_TRUE(scene()->card(1)->isHidden());
}

TEST_F(CardGameTest, WinningAndLosingBigCardsStand70PointsApart) {
    // The first draw loses and the second wins 20.
    setPrizes({0, 20});
    openCardGame();
    playUntilChoosing();
    ASSERT_TRUE(tapNode(scene()->card(1)));
    step(10); // flown in
    const double losing = scene()->bigCard()->position().y();
    // 10 + 70 = 80 frames after the tap, past the 69 frames a lost game waits before going idle.
    step(70);
    ASSERT_EQ(scene()->state(), 0);
    // The first draw used the free game; this gives the second draw one.
    profile()->lty_free_time = 1;
    playUntilChoosing();
    ASSERT_TRUE(tapNode(scene()->card(1)));
    step(20); // revealed and settled
    // y grows upwards, so the winning big card stands 70 points higher than the losing one.
    EXPECT_NEAR(scene()->bigCard()->position().y() - losing, 70, 1e-6);
}

TEST_F(CardGameTest, AReplyAfterTheSpinMovesOnAtOnce) {
    TestReply reply = TestReply::ok(QJsonObject{{"number", 20},
                                                {"asset", QJsonObject{{"coins", 520}, {"gems", 3}}},
                                                {"lty_free_time", 0},
                                                {"lty_pay_time", 2},
                                                {"lty_nxt_coin", 10},
                                                {"isFreeGame", true}});
    // A held reply stays on the server until releaseHeld, so the spin can run out with no result.
    reply.held = true;
    server->setOverride("User", "card_game_draw", reply);
    openCardGame();
    ASSERT_TRUE(tapNode(scene()->playButton()));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requestCount("User", "card_game_draw") == 1; }));
    // 95 frames go past the 90-frame spin; without a reply the scene must stay in state 1.
    step(95);
    EXPECT_EQ(scene()->state(), 1);
    server->releaseHeld();
    // No frames are stepped here, so the move to state 2 comes from the reply itself and not from
    // the spin's end.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return scene()->state() == 2; }));
    // The label shows the reply's coins less the prize, 520 - 20 = 500, until the count-up adds it
    // back.
    EXPECT_EQ(coinText(), "500");
}

TEST_F(CardGameTest, ADrawWithoutNumberOrAssetIsAFailure) {
    // The first reply has no number and the second no asset; each must be taken as a failure.
    for (const QJsonObject& data :
         {QJsonObject{{"asset", QJsonObject{{"coins", 1}}}}, QJsonObject{{"number", 20}}}) {
        server->setOverride("User", "card_game_draw", TestReply::ok(data));
        openCardGame();
        ASSERT_TRUE(tapNode(scene()->playButton()));
        ASSERT_TRUE(TestSupport::waitUntil([this] { return scene()->state() == 0; }));
        EXPECT_EQ(recorder->toasts().last(), KXLocalizedString("There is an error, please try again later."));
        // A failed draw leaves no result, so no card can be chosen.
        EXPECT_FALSE(scene()->hasResult());
        game->dismissViewController(false);
        AnimationClock::finishAll();
    }
}

TEST_F(CardGameTest, APaidGameWithTooFewCoinsIsRefused) {
    // 5 coins for user 1001, which the test takes as too few for a paid game.
    server->state().update("users", 1001, {{"coins", 5}});
    profile()->lty_free_time = 0;
    // Clears any day rows, then records today's free game as used and no paid one, so the server
    // takes this draw as paid.
    server->state().removeWhere("game_days", [](const QJsonObject&) { return true; });
    server->state().insert("game_days",
                           QJsonObject{{"user_id", 1001},
                                       {"day", QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd")},
                                       {"free_used", 1},
                                       {"paid_used", 0},
                                       {"draws", 1}});
    openCardGame();
    ASSERT_TRUE(tapNode(scene()->playButton()));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return scene()->state() == 0; }));
    // This toast is compared unlocalized.
    EXPECT_EQ(recorder->toasts().last(), "Not enough coins");
    EXPECT_EQ(serverCoins(), 5);
    // A refused draw posts neither the profile-changed nor the reload notice.
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(CardGameTest, QuitOnlyWhenIdleAndOnePickPerGame) {
    setPrizes({20});
    openCardGame();
    ASSERT_TRUE(tapNode(scene()->playButton()));
    ASSERT_TRUE(tapNode(scene()->quitButton()));
    // Quit is ignored during a game: the state stays 1 and the game house stays presented.
    EXPECT_EQ(scene()->state(), 1) << "a game cannot be left";
    EXPECT_EQ(home->presentedViewController(), game);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return scene()->hasResult(); }));
    // 100 frames cover the 90-frame spin and the 10-frame fly-in.
    step(100);
    ASSERT_TRUE(tapNode(scene()->card(1)));
    ASSERT_TRUE(tapNode(scene()->card(4)));
    // The second tap is ignored; the first pick stands.
    EXPECT_EQ(scene()->cardPicked(), 1);
    EXPECT_EQ(scene()->state(), 3);
}

TEST_F(CardGameTest, QuitFromTheCardGameGoesToTheMenuThenOut) {
    openCardGame();
    step(10);
    ASSERT_TRUE(tapNode(scene()->quitButton()));
    // The first quit leaves the card game for the game house menu, where the back label reads
    // Exit.
    EXPECT_TRUE(scene()->uiHolder()->isHidden());
    EXPECT_EQ(scene()->backLabel()->text(), KXLocalizedString("Exit"));
    // Music played once on opening and again on coming back to the menu.
    EXPECT_EQ(SceneMusicPlayer::playLog().count("theForestElf.mp3"), 2) << "the music starts again";
    ASSERT_TRUE(tapNode(scene()->quitButton()));
    AnimationClock::finishAll();
    // The second quit, from the menu, dismisses the game house.
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(CardGameTest, TheHeaderAvatarLoadsFromTheUserFilesOrAnAbsoluteAddress) {
    const QString path = profile()->avatar.value_or(QString());
    ASSERT_FALSE(path.isEmpty());
    // The profile avatar must be a relative path for the first case to test the user file base.
    ASSERT_FALSE(path.startsWith("http"));
    const QString base = server->userFilesBase();
    struct Case {
        QString avatar;
        bool loads;
    };
    // An https address is absolute as an http one is: asked for as it stands (nothing listens on
    // port 1, so it fails), never glued onto the user file base.
    const QString https = QStringLiteral("https://127.0.0.1:1/avatar_https.jpg");
    // The bare path is joined to the user file base; the full address and the https one are taken
    // as they stand.
    for (const Case& c : {Case{path, true}, Case{base + path, true}, Case{https, false}}) {
        profile()->avatar = c.avatar;
        // A fresh recorder per case keeps earlier toasts out of this case's checks.
        recorder = std::make_unique<UiRecorder>();
        open();
        // The texture right after opening is the placeholder; a change means the avatar loaded.
        const SceneTexturePtr placeholder = scene()->avatarSprite()->texture();
        const bool changed = TestSupport::waitUntil([&] {
            return scene()->avatarSprite()->texture() != placeholder || !recorder->toasts().isEmpty();
        });
        ASSERT_TRUE(changed) << c.avatar.toStdString();
        EXPECT_EQ(scene()->avatarSprite()->texture() != placeholder, c.loads) << c.avatar.toStdString();
        EXPECT_EQ(
            recorder->toasts().contains(KXLocalizedString("There is an error, please try again later.")),
            !c.loads)
            << c.avatar.toStdString();
        // The sprite is 40 by 40 whether the avatar loaded or not.
        EXPECT_EQ(scene()->avatarSprite()->size(), QSizeF(40, 40));
        game->dismissViewController(false);
        AnimationClock::finishAll();
    }
    // No request reaching the test server carries the https file name, so that address was never
    // joined onto the base.
    for (const RecordedRequest& request : server->requests())
        EXPECT_FALSE(request.path.contains("avatar_https")) << request.path.toStdString();
}

TEST_F(CardGameTest, TheSceneIsBackToItsIdleNodesAfterEachGame) {
    setPrizes({100, 0, 20});
    openCardGame();
    step(30);
    // Counts the scene and every node below it.
    const auto countNodes = [this] {
        int count = 0;
        std::function<void(const SceneNode&)> walk = [&](const SceneNode& n) {
            ++count;
            for (const auto& c : n.children())
                walk(*c);
        };
        walk(*scene());
        return count;
    };
    const int idle = countNodes();
    for (int game = 0; game < 3; ++game) {
        profile()->lty_free_time = 1;
        playUntilChoosing();
        ASSERT_TRUE(tapNode(scene()->card(2)));
        // 200 frames cover each outcome: a loss goes idle after 69 frames, a win after 37 reveal
        // frames and about 91 count-up frames.
        step(200);
        ASSERT_EQ(scene()->state(), 0);
        step(30); // the rain fades out
        EXPECT_FALSE(scene()->emitter());
        // The faces dealt (an icon and a label on four cards) stay on their hidden cards; nothing
        // else is left from a game.
        EXPECT_EQ(countNodes(), idle + 8) << "after game " << game;
    }
}

} // namespace
