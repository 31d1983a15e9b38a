// The reward presentation on a real offscreen key window with the animation clock moved by hand and
// the random source seeded: which rewards open the HUD and which fly as a coin, the HUD's texts, the
// coin sack and a tap that ends it early, the close and the release of the presenter, the flying
// coin, and the arithmetic and texts behind them.
#include "rewards/HoveringCoin.h"
#include "rewards/KXRewardAnimationObject.h"
#include "rewards/KXRewardNotifications.h"
#include "rewards/WZRewardEntity.h"
#include "rewards/WZRewardLayout.h"

#include "core/AnimationClock.h"
#include "core/Clock.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "store/JSAchievement.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "uikit/KXModalHost.h"

#include <QJsonObject>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a single reward record from JSON fields, so each case can be written as an object
// literal.
std::shared_ptr<JSAchievement> rewardRecord(const QJsonObject& fields) {
    return JSAchievement::initWithAlertDictionary(fields);
}

class RewardPresentationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AnimationClock::setManual(true);
        // The seed fixes the coin-sack draws, and the fixed clock with 10 stored sign days gives
        // the month progress of 10 of 31 checked later.
        Random::seed(20261213);
        // A day of a 31-day month.
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        Settings::saveTaskSignDays(10);
        Screen::setSize(Screen::kPhoneSize);
        window = std::make_unique<Window>(Screen::kPhoneSize);
        root = new ViewController();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Each observer appends which jump notification arrived, so tests can check both the order
        // and the absence of jumps.
        NotificationCenter::defaultCenter().addObserver(&observer, KXRewardNotification::JumpToGame,
                                                        [this](const auto&) { jumps << "game"; });
        NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("JumpToShopNotification"),
                                                        [this](const auto&) { jumps << "shop"; });
    }
    // The observer is removed first, so no notification reaches the fixture while it is being torn
    // down. Random, the clock source and the stored sign days are restored for later tests.
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(&observer);
        AnimationClock::finishAll();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AnimationClock::setManual(false);
        Random::reset();
        Clock::setSource(nullptr);
        Settings::clearTaskSignDays();
    }
    // The HUD is looked for only as a direct child of the window.
    WZRewardHUD* hud() const {
        return window->findChild<WZRewardHUD*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The flying coin is searched for anywhere under the root view.
    HoveringCoin* coin() const { return root->view()->findChild<HoveringCoin*>(); }
    // Shows the record from the middle of the root screen; the presenter is not kept.
    bool present(const std::shared_ptr<JSAchievement>& record, int direction = 0,
                 std::weak_ptr<KXRewardAnimationObject>* kept = nullptr) {
        // The local shared_ptr ends with this call, so the presenter survives only if something
        // else holds it; the optional weak_ptr lets tests watch that lifetime without extending
        // it.
        auto presenter = KXRewardAnimationObject::initWithAchievement(record);
        if (kept)
            *kept = presenter;
        return presenter->showAnimationInView(root->view(), QPointF(100, 200), direction);
    }
    // Null both when no HUD is up and when the HUD's view is not a content view.
    WZRewardContentView* content() const {
        return hud() ? qobject_cast<WZRewardContentView*>(hud()->rewardView()) : nullptr;
    }

    std::unique_ptr<Window> window;
    ViewController* root = nullptr;
    QObject observer;
    QStringList jumps;
};

// Per case: whether a HUD or a flying coin appears, the HUD type and the title. follow_by opens
// the HUD at 11 coins but flies at 10, day_sign opens at 20 but flies at 5, a gem alone opens it,
// and comic_share with 0 coins shows nothing.
TEST_F(RewardPresentationTest, BigRewardsOpenTheHudAndSmallOnesFly) {
    struct Case {
        const char* json;
        bool hud;
        qint64 hudType;
        const char* title;
        bool coin;
    };
    const Case cases[] = {
        {R"({"type":"follow_by","coins":11})", true, 0, "Follow successfully!", false},
        {R"({"type":"follow_by","coins":10})", false, 0, "", true},
        {R"({"type":"like_comic_by","coins":0,"gems":1})", true, 0, "Like successfully!", false},
        {R"({"type":"edit_intro","coins":0})", true, 0, "Edit introductions successfully!", false},
        {R"({"type":"day_sign","coins":20})", true, 1, "Sign in successfully!", false},
        {R"({"type":"day_sign","coins":5})", false, 0, "", true},
        {R"({"type":"oneday_sign","coins":30})", true, 1, "Sign in successfully!", false},
        {R"({"type":"register","coins":20})", true, 0, "Register succeed!", false},
        {R"({"type":"comic_share","coins":0})", false, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_TRUE(present(rewardRecord(QJsonDocument::fromJson(c.json).object())));
        EXPECT_EQ(hud() != nullptr, c.hud);
        EXPECT_EQ(coin() != nullptr, c.coin);
        if (hud()) {
            EXPECT_EQ(hud()->hudType(), c.hudType);
            ASSERT_NE(content(), nullptr);
            ASSERT_NE(content()->titleLabel(), nullptr);
            EXPECT_EQ(content()->titleLabel()->text(), QString::fromUtf8(c.title));
        }
        // Hiding without animation, finishing the clock and delivering the deletes keep one case's
        // HUD or coin from being found by the next.
        WZRewardHUD::hideRewardHUDForView(window.get(), false);
        AnimationClock::finishAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A wrapper of several records and no record at all.
    auto wrapper =
        JSAchievement::initWithAchievementArray({rewardRecord({{"type", "follow_by"}, {"coins", 50}}),
                                                 rewardRecord({{"type", "like_comic_by"}, {"coins", 50}})});
    // A wrapper of several records is accepted but shows neither HUD nor coin; a null record makes
    // present return false.
    EXPECT_TRUE(present(wrapper));
    EXPECT_EQ(hud(), nullptr);
    EXPECT_EQ(coin(), nullptr);
    EXPECT_FALSE(present(nullptr));
}

TEST_F(RewardPresentationTest, AHugeSignInShowsItsTextsAndFortyOddCoins) {
    std::weak_ptr<KXRewardAnimationObject> presenter;
    present(rewardRecord({{"type", "day_sign"}, {"coins", 20}}), 0, &presenter);
    ASSERT_NE(hud(), nullptr);
    auto* signIn = qobject_cast<WZRewardSignInView*>(hud()->rewardView());
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->titleLabel()->text(), QStringLiteral("Sign in successfully!"));
    EXPECT_EQ(signIn->rewardLabel()->text(), QStringLiteral("Coins +20"));
    EXPECT_EQ(signIn->sevenDayLabel()->text(), QStringLiteral("Total Sign In 7 Days"));
    EXPECT_EQ(signIn->sevenDayRewardLabel()->text(), QStringLiteral("Coins +50"));
    EXPECT_EQ(signIn->thirtyDayLabe()->text(), QStringLiteral("Sign In A Month"));
    EXPECT_EQ(signIn->thirtyDayRewardLabe()->text(), QStringLiteral("Coins +300"));
    // Only the close button: a record's entity carries no button titles.
    EXPECT_EQ(signIn->rewardButton(), nullptr);
    EXPECT_EQ(signIn->detailButton(), nullptr);
    EXPECT_NE(signIn->cancelButton(), nullptr);

    // The sack holds 40 to 49 coins, one view per coin; reseeding and calling drawCoins for the
    // same screen gives the same count.
    const qint64 coins = signIn->animationView()->coinCount();
    EXPECT_GE(coins, 40);
    EXPECT_LE(coins, 49);
    EXPECT_EQ(signIn->animationView()->coins().size(), coins);
    // The same seed draws the same sack.
    Random::seed(20261213);
    EXPECT_EQ(WZRewardLayout::drawCoins(QSizeF(375, 667)).count, coins);

    // The texts wait for the coins, then the month's progress fills to 10 of 31 days.
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(signIn->titleLabel()), 0);
    AnimationClock::finishAll();
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(signIn->titleLabel()), 1);
    EXPECT_NEAR(KXModalHost::frame(signIn->signCurrentProgressView()).width(), 290.0 * 10 / 31, 1e-9);
    EXPECT_FALSE(presenter.expired());
}

TEST_F(RewardPresentationTest, ATapWhileTheSackGrowsJumpsToTheEnd) {
    // 30 coins is above the fly limit, so this opens the HUD with a coin sack.
    present(rewardRecord({{"type", "follow_by"}, {"coins", 30}}));
    ASSERT_NE(content(), nullptr);
    WZCoinAnimationView* sack = content()->animationView();
    AnimationClock::advance(400);
    ASSERT_TRUE(sack->animating());
    EXPECT_LT(sack->sackOutside()->width(), 260);
    // A tap 400 ms into the grow ends it at once: both sack images take the full sackFrame, each
    // coin's centre lands between 20 and 59 below its top (±1 for rounding to ints), and the
    // 400x400 halo starts spinning.
    UiDriver::tapAt(sack, QPoint(20, 20));
    EXPECT_FALSE(sack->animating());
    const QRect full = WZRewardLayout::sackFrame(QSizeF(375, 667)).toRect();
    EXPECT_EQ(sack->sackOutside()->geometry(), full);
    EXPECT_EQ(sack->sackInside()->geometry(), full);
    QList<QRect> landed;
    for (ImageView* c : sack->coins()) {
        const double y = QRectF(c->geometry()).center().y();
        EXPECT_GE(y, full.top() + 20 - 1);
        EXPECT_LE(y, full.top() + 59 + 1);
        landed << c->geometry();
    }
    EXPECT_EQ(sack->backLight()->size(), QSize(400, 400));
    EXPECT_TRUE(sack->isSpinning());
    // The texts come in; the coins stay where they landed; a later tap does nothing.
    AnimationClock::advance(WZRewardLayout::kItemsFadeMs);
    EXPECT_DOUBLE_EQ(ViewAnimation::alpha(content()->titleLabel()), 1);
    // After 3000 more, a second tap must not move any coin from its landed frame.
    AnimationClock::advance(3000);
    UiDriver::tapAt(sack, QPoint(20, 20));
    QList<QRect> after;
    for (ImageView* c : sack->coins())
        after << c->geometry();
    EXPECT_EQ(after, landed);
    // The halo spins 4 s, then shrinks away.
    AnimationClock::advance(1500);
    EXPECT_FALSE(sack->isSpinning());
    AnimationClock::advance(1000);
    EXPECT_EQ(sack->backLight()->size(), QSize(0, 0));
}

TEST_F(RewardPresentationTest, ClosingFadesTheHudAndReleasesThePresenterAfterAThirdOfASecond) {
    std::weak_ptr<KXRewardAnimationObject> presenter;
    present(rewardRecord({{"type", "comment_by"}, {"coins", 25}}), 0, &presenter);
    AnimationClock::finishAll();
    ASSERT_NE(content(), nullptr);
    Button* close = content()->cancelButton();
    // The HUD remains until kShowHideMs has fully passed and is gone at exactly that time, when
    // the presenter is released too. Cancel sends no jump notification.
    UiDriver::tapAt(close, close->rect().center());
    EXPECT_NE(hud(), nullptr);
    AnimationClock::advance(WZRewardHUD::kShowHideMs - 1);
    EXPECT_NE(hud(), nullptr);
    EXPECT_FALSE(presenter.expired());
    AnimationClock::advance(1);
    EXPECT_EQ(hud(), nullptr);
    EXPECT_TRUE(presenter.expired());
    EXPECT_TRUE(jumps.isEmpty());
}

TEST_F(RewardPresentationTest, ASmallRewardFliesUpOrDownAndGoes) {
    // Direction 0 flies the coin 20 up (y 200 to 180) and 1 flies it 20 down (to 220), at full
    // alpha, before it fades out and is removed.
    for (const int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        present(rewardRecord({{"type", "follow_by"}, {"coins", 10}}), direction);
        HoveringCoin* flying = coin();
        ASSERT_NE(flying, nullptr);
        EXPECT_EQ(flying->coinLabel()->text(), QStringLiteral("+10"));
        EXPECT_DOUBLE_EQ(flying->coinImageLengthOfSide(), 18);
        EXPECT_DOUBLE_EQ(flying->coinLabelFontSize(), 13);
        EXPECT_EQ(QRectF(flying->geometry()).center(), QPointF(100, 200));
        AnimationClock::advance(WZRewardLayout::kHoveringMoveMs);
        EXPECT_DOUBLE_EQ(QRectF(flying->geometry()).center().y(), direction == 1 ? 220 : 180);
        EXPECT_DOUBLE_EQ(ViewAnimation::alpha(flying), 1);
        AnimationClock::advance(WZRewardLayout::kHoveringFadeMs);
        EXPECT_EQ(coin(), nullptr);
        // Deletes are delivered so the next direction's coin() cannot find this coin.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RewardPresentationTest, TheButtonsOfTheHudJumpAndTheFirstPublishPromptsOnce) {
    // A local delegate that only counts how often the store or feedback prompt is requested.
    struct Prompt : QObject, KXAchievementPopviewDelegate {
        int shown = 0;
        void setUpAPPStoreOrFeedBackPopView() override { ++shown; }
    } prompt;
    auto publish = KXRewardAnimationObject::initWithAchievement(
        rewardRecord({{"type", "comic_publish"}, {"coins", 15}}));
    // The main button sends the shop jump for comic_publish and the game jump for follow_by, in
    // call order.
    publish->rewardHudDidSelectMainButton();
    auto follow =
        KXRewardAnimationObject::initWithAchievement(rewardRecord({{"type", "follow_by"}, {"coins", 15}}));
    follow->rewardHudDidSelectMainButton();
    EXPECT_EQ(jumps, (QStringList{"shop", "game"}));

    QStringList lines;
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines << line; });
    publish->setPopDelegate(&prompt);
    // Cancel without firstPublish logs "it is not first comic" and prompts nothing. With
    // firstPublish, comic_publish prompts once, while follow_by with the same flag does not.
    publish->rewardHudDidSelectCancelButton();
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("it is not first comic")));
    publish->setFirstPublish(true);
    publish->rewardHudDidSelectCancelButton();
    EXPECT_EQ(prompt.shown, 1);
    follow->setFirstPublish(true);
    follow->setPopDelegate(&prompt);
    follow->rewardHudDidSelectCancelButton();
    EXPECT_EQ(prompt.shown, 1);
    KXLogging::removeSink(sink);
}

TEST_F(RewardPresentationTest, AContentViewGivenTheWrongEntityIsABareBackdrop) {
    QStringList lines;
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines << line; });
    // A coin view given a sign-in entity logs a type error and builds only its background: no sack
    // and no items.
    WZRewardCoinView view(QRect(0, 0, 375, 667), WZRewardSignInEntity::normalSignInEntity());
    KXLogging::removeSink(sink);
    EXPECT_TRUE(lines.contains(QStringLiteral("WZRewardCoinEntity Type Error : WZRewardSignInEntity")));
    EXPECT_EQ(view.animationView(), nullptr);
    EXPECT_TRUE(view.items().isEmpty());
    EXPECT_NE(view.backgroundView(), nullptr);
}

// An empty type falls back to "Congratulations!" and "0coins".
TEST(RewardTextsTest, TitlesCoinsAndTipsByType) {
    struct Case {
        const char* type;
        const char* title;
        const char* coins;
        const char* tip;
    };
    const Case cases[] = {
        {"comic_publish", "Publish successfully!", "15coins", "Today have not published comic yet"},
        {"comment_by", "Add a comment successfully!", "10coins", "Today have not commented comic yet"},
        {"like_comic_by", "Like successfully!", "5coins", "Today have not liked comic yet"},
        {"oneday_sign", "Sign in successfully!", "20coins", "Congratulations!"},
        {"comic_share", "Share comic successfully!", "20coins", "Today have not shared comic yet"},
        {"rank_like", "You are in the like ranking!", "0coins", "Congratulations!"},
        {"shareApp", "Share app succeed!", "20coins", "Congratulations!"},
        {"", "Congratulations!", "0coins", "Congratulations!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString type = QString::fromUtf8(c.type);
        EXPECT_EQ(WZRewardEntity::assembleTitleWith(type), QString::fromUtf8(c.title));
        EXPECT_EQ(WZRewardEntity::getRewardCoinsWith(type), QString::fromUtf8(c.coins));
        EXPECT_EQ(WZRewardEntity::getTaskTitleTipsWith(type), QString::fromUtf8(c.tip));
    }
}

TEST(RewardTextsTest, TheRewardLineNamesCoinsAndGems) {
    struct Case {
        const char* json;
        const char* line;
    };
    // Coins are always named, even at 0; gems only when nonzero; "times" is ignored; and a unit
    // that is neither coins nor gems yields an empty line.
    const Case cases[] = {{R"({"coins":15,"gems":2})", "Coins +15,Gems +2"},
                          {R"({"coins":12})", "Coins +12"},
                          {R"({"coins":12,"times":1})", "Coins +12"},
                          {R"({"coins":0,"gems":0})", "Coins +0"},
                          // A unit that is neither coins nor gems names nothing.
                          {R"({"unit":"cards","num":2})", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::shared_ptr<JSAchievement> record =
            JSAchievement::initWithAlertDictionary(QJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(WZRewardEntity::assembleContentWith(record->getRewards()), QString::fromUtf8(c.line));
    }
}

TEST(RewardTextsTest, ASignInEntityCountsTheStoredDaysOfTheMonth) {
    Settings::clearTaskSignDays();
    // With no stored days, the entity counts 0 and takes signDayMax from the fixed month's 28
    // days. The source is reset at once because this test has no fixture to restore it.
    Clock::setFixed(QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    const auto entity = WZRewardSignInEntity::signInEntityWith(
        JSAchievement::initWithAlertDictionary({{"type", "day_sign"}}));
    Clock::setSource(nullptr);
    EXPECT_EQ(entity->signDayCurrent, 0);
    EXPECT_EQ(entity->signDayMax, 28);
    EXPECT_EQ(entity->thirtyDayReward, QStringLiteral("Coins +300"));
}

TEST(RewardLayoutTest, ButtonsOfTheContentStandApartOrAlone) {
    const WZRewardLayout::Content pair = WZRewardLayout::coinContent(QSizeF(375, 667), true);
    // Centre (187.5, 333.5): the paired main button is 145 wide, ends 5 left of centre and starts
    // 120 below it, with the detail button 10 to its right. Alone, the button is 300 wide from x
    // 37.5.
    EXPECT_EQ(pair.mainButton, QRectF(187.5 - 5 - 145, 333.5 + 120, 145, 40));
    EXPECT_DOUBLE_EQ(pair.detailButton.left() - pair.mainButton.right(), 10);
    const WZRewardLayout::Content alone = WZRewardLayout::coinContent(QSizeF(375, 667), false);
    EXPECT_EQ(alone.mainButton, QRectF(37.5, 453.5, 300, 40));
    EXPECT_EQ(alone.closeButton, QRectF(277.5, 213.5, 60, 60));
    const WZRewardLayout::Content signIn = WZRewardLayout::signInContent(QSizeF(375, 667), false);
    EXPECT_DOUBLE_EQ(signIn.mainButton.top(), 333.5 + 180);
    // The 290-point track starts at (375 - 290) / 2 = 42.5, and the seven-day marker sits at 7/30
    // of the track minus 6.
    EXPECT_EQ(signIn.track, QRectF(42.5, 443.5, 290, 2));
    EXPECT_DOUBLE_EQ(signIn.sevenDayMarker.left(), 42.5 + 290 * 7 / 30.0 - 6);
    EXPECT_DOUBLE_EQ(signIn.monthLabel.right(), signIn.monthMarker.center().x());
    // The fill follows the days, not clamped to the track.
    EXPECT_NEAR(WZRewardLayout::progressWidth(10, 31), 93.548, 1e-3);
    EXPECT_GT(WZRewardLayout::progressWidth(40, 31), 290);
    EXPECT_DOUBLE_EQ(WZRewardLayout::progressWidth(3, 0), 0);
}

TEST(RewardLayoutTest, TheFlyingCoinCentresItsPictureAndAmount) {
    const WZRewardLayout::HoveringCoin big = WZRewardLayout::hoveringCoin(0, QSizeF(30, 20));
    // Picture and label are centred together in 100 points: (100 - 25 - 30) / 2 = 22.5. With a
    // 120-wide label the same formula goes negative, and the picture is held at 0.
    EXPECT_EQ(big.picture, QRectF((100 - 25 - 30) / 2.0, 12 - 12.5, 25, 25));
    EXPECT_DOUBLE_EQ(big.label.center().x(), big.picture.center().x() + 25 + 15 - 5);
    // A wide amount never pushes the picture off the left edge.
    EXPECT_DOUBLE_EQ(WZRewardLayout::hoveringCoin(2, QSizeF(120, 16)).picture.left(), 0);
}

TEST(RewardLayoutTest, TheSackDrawsAreInTheirRanges) {
    // For several seeds, every draw stays in range: count 40–49, spacing 50–79, picture index 0–7,
    // left 112–201, and landing y 264–303. Random is reset because no fixture does it.
    for (quint32 seed : {1u, 2u, 3u, 77u}) {
        Random::seed(seed);
        const WZRewardLayout::CoinDraws draws = WZRewardLayout::drawCoins(QSizeF(375, 667));
        EXPECT_GE(draws.count, 40);
        EXPECT_LE(draws.count, 49);
        for (int i = 0; i < draws.count; ++i) {
            EXPECT_GE(draws.spacings[i], 50);
            EXPECT_LE(draws.spacings[i], 79);
            EXPECT_GE(draws.pictures[i], 0);
            EXPECT_LE(draws.pictures[i], 7);
            EXPECT_GE(draws.lefts[i], 187 - 75);
            EXPECT_LE(draws.lefts[i], 187 + 14);
        }
        const double landing = WZRewardLayout::drawLandingY(QSizeF(375, 667));
        EXPECT_GE(landing, 244 + 20);
        EXPECT_LE(landing, 244 + 59);
    }
    Random::reset();
}

} // namespace
