// Today's horoscope in the game house: the look-today check, the birthday panel, the spin, the
// horoscope card and the destined person, through the window against the test server.
#include "GameFixture.h"

#include "core/Localization.h"
#include "games/KXBirthdayChooseView.h"
#include "games/KXHoroscopeView.h"
#include "games/KXStarView.h"
#include "social/SomeoneViewController.h"
#include "store/JSHoroscope.h"
#include "ui/DatePickerView.h"
#include "ui/NavigationController.h"

#include <QLabel>

namespace {

// The fixture signs in before each test, so every request the horoscope sends comes from a
// signed-in user.
class HoroscopeTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        signIn();
    }
    // The horoscope button of the menu, and the check's answer.
    void openHoroscope() {
        // openHoroscope covers the usual path: it opens the game, taps the horoscope button and
        // waits for the one check_luck reply. The looked-today test taps the button itself and
        // waits for user_luck instead.
        open();
        ASSERT_TRUE(tapNode(scene()->horoButton()));
        ASSERT_TRUE(waitForReplies("User", "check_luck", 1));
    }
    // Today's game row of the user says the horoscope was looked at.
    void markLookedToday() {
        // Every game_days row is removed first, so only today's row for user 1001 exists, with the
        // day taken in UTC.
        server->state().removeWhere("game_days", [](const QJsonObject&) { return true; });
        server->state().insert("game_days",
                               QJsonObject{{"user_id", 1001},
                                           {"day", QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd")},
                                           {"looked", 1}});
    }
    // replyLuck makes the server answer user_luck with a success that carries the given data.
    void replyLuck(const QJsonObject& data) { server->setOverride("User", "user_luck", TestReply::ok(data)); }
    // luck builds a luck record with summary on the main star, the same small value on all four
    // side scores, a fixed constellation name and no destined person.
    QJsonObject luck(double summary, double small) const {
        return {{"summary", summary},   {"love", small},        {"health", small},
                {"treasure", small},    {"cause", small},       {"narrate", "今天适合画画"},
                {"suitable", "画画"},   {"unsuitable", "熬夜"}, {"constellation", "双鱼座"},
                {"has_unlock", 0},      {"destine_id", 0},      {"destine_nickname", ""},
                {"destine_avatar", ""}, {"has_follow", 0}};
    }
};

TEST_F(HoroscopeTest, CardAndPanelScaleWithTheScreensWidth) {
    struct Case {
        int width;
        double card, panel;
    };
    // Each case pairs a screen width with the card and panel scales. The card is 328.5 wide at
    // scale 1: 320 gives 262.8, rounded to 263; 414 gives 361.35, rounded to 361; 768 gives
    // 492.75, rounded to 493.
    for (const Case c :
         {Case{320, 0.8, 0.8}, Case{375, 1.0, 1.0}, Case{414, 1.1, 1.05}, Case{768, 1.5, 1.15}}) {
        Screen::setSize(QSize(c.width, 1024));
        EXPECT_DOUBLE_EQ(KXHoroscopeView::getScale(), c.card) << c.width;
        EXPECT_DOUBLE_EQ(KXBirthdayChooseView::getScale(), c.panel) << c.width;
        KXHoroscopeView card;
        EXPECT_EQ(card.width(), qRound(328.5 * c.card)) << c.width;
    }
    // The screen size is set through the class and would stay changed, so it is put back to the
    // phone size.
    Screen::setSize(Screen::kPhoneSize);
}

TEST_F(HoroscopeTest, WithoutABirthdayThePanelSavesThePickThenTheSpinFetchesTheCard) {
    // With no stored birthday the panel offers the picker, set to 2000-3-15.
    profile()->birthday = QString();
    replyLuck(luck(3.5, 2));
    openHoroscope();
    KXBirthdayChooseView* panel = game->chooseBtView();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->birthdayLabel()->isHidden()) << "the picker is offered";
    EXPECT_EQ(panel->pick().date(), QDate(2000, 3, 15));
    EXPECT_EQ(scene()->backLabel()->text(), KXLocalizedString("Exit to GameHouse"));

    tapWidget(panel->chooseBtn());
    ASSERT_TRUE(waitForReplies("User", "user_edit", 1));
    // The body sends month, day, version and year in that order.
    EXPECT_EQ(server->lastRequest("User", "user_edit")->body, "month_id=3&date_id=15&version=1&year_id=2000");
    // The birthday is stored as year-month-day without zero padding.
    EXPECT_EQ(profile()->birthday, "2000-3-15");
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Save succeed")));
    EXPECT_TRUE(panel->isHidden());
    // State 10 is the spin the test calls busy.
    EXPECT_EQ(scene()->state(), 10) << "the busy spin";

    // The luck request waits for 3000 ms of animation time: none has been sent at 2900 ms, and one
    // is sent once 100 ms more pass.
    AnimationClock::advance(2900);
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("User", "user_luck"), 0) << "3 s first";
    AnimationClock::advance(100);
    ASSERT_TRUE(waitForReplies("User", "user_luck", 1));
    AnimationClock::finishAll();
    KXHoroscopeView* card = game->horoscopeView();
    ASSERT_TRUE(card);
    EXPECT_EQ(scene()->state(), 0);
    // With summary 3.5 the main star is lit 95.5 wide, and with side score 2 the love star is lit
    // 28 wide.
    EXPECT_DOUBLE_EQ(card->mainStar()->litWidth(), 95.5);
    EXPECT_DOUBLE_EQ(card->loveStar()->litWidth(), 28);
    // The icon comes from the saved birthday, 15 March, which gives pisces. The label shows the
    // server's constellation text.
    EXPECT_EQ(card->iconName(), "H_pisces") << "from the birthday, not the server's name";
    EXPECT_EQ(card->horoNameLabel()->text(), "双鱼座");
    ASSERT_TRUE(game->titleButton());
    EXPECT_EQ(game->titleButton()->currentTitle(), KXLocalizedString("SEE TODAY PERSON"));
}

// Column 0 is the year as an offset from 1900, column 1 the month as a zero-based row and column 2
// the day as a zero-based row.
TEST_F(HoroscopeTest, TheWheelKeepsThePickedDayInsideItsMonth) {
    profile()->birthday = QString();
    openHoroscope();
    KXBirthdayChooseView* panel = game->chooseBtView();
    ASSERT_TRUE(panel);
    PickerView* wheels = panel->pickerView()->pickerView();
    EXPECT_EQ(panel->pickerView()->date(), QDate(2000, 3, 15)) << "the default pick is on show";
    wheels->pickRow(2001 - 1900, 0);
    // Row 101 in column 0 gives 2001, and row 30 in column 2 gives day 31 of March.
    wheels->pickRow(30, 2);
    EXPECT_EQ(panel->pick().birthdayText(), "2001-3-31");
    wheels->pickRow(1, 1);
    // Moving to February (row 1) pulls day 31 back to 28, since 2001 is not a leap year.
    EXPECT_EQ(panel->pick().birthdayText(), "2001-2-28");
    wheels->pickRow(2, 1);
    wheels->pickRow(30, 2);
    wheels->pickRow(2000 - 1900, 0);
    wheels->pickRow(1, 1);
    // Going back to March 31 and then choosing year 2000 and February gives the 29th, since 2000
    // is a leap year.
    EXPECT_EQ(panel->pick().birthdayText(), "2000-2-29");
    tapWidget(panel->chooseBtn());
    ASSERT_TRUE(waitForReplies("User", "user_edit", 1));
    EXPECT_EQ(server->lastRequest("User", "user_edit")->body, "month_id=2&date_id=29&version=1&year_id=2000");
    EXPECT_EQ(profile()->birthday, "2000-2-29");
}

// A user who already looked today gets user_luck straight from the tap, with no birthday panel.
// The stored 1995-7-9 gives the cancer icon.
TEST_F(HoroscopeTest, AUserWhoLookedTodayGetsTheCardAtOnce) {
    profile()->birthday = QStringLiteral("1995-7-9");
    markLookedToday();
    open();
    ASSERT_TRUE(tapNode(scene()->horoButton()));
    ASSERT_TRUE(waitForReplies("User", "user_luck", 1));
    EXPECT_FALSE(game->chooseBtView());
    ASSERT_TRUE(game->horoscopeView());
    EXPECT_EQ(game->horoscopeView()->iconName(), "H_cancer");
    const auto horo = game->horo();
    ASSERT_TRUE(horo);
    // The server's luck is 0 to 5 in halves.
    const double summary = horo->summary.value_or(-1);
    EXPECT_GE(summary, 0);
    EXPECT_LE(summary, 5);
    EXPECT_DOUBLE_EQ(summary * 2, std::round(summary * 2));
}

// A stored birthday is shown as "1995年7月9日", and the button goes straight to the spin and luck
// fetch without sending user_edit.
TEST_F(HoroscopeTest, AStoredBirthdayIsShownAndNotSavedAgain) {
    profile()->birthday = QStringLiteral("1995-7-9");
    openHoroscope();
    KXBirthdayChooseView* panel = game->chooseBtView();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->birthdayLabel()->isHidden());
    EXPECT_EQ(panel->birthdayLabel()->text(), "1995年7月9日");
    tapWidget(panel->chooseBtn());
    AnimationClock::advance(3000);
    ASSERT_TRUE(waitForReplies("User", "user_luck", 1));
    EXPECT_EQ(requestCount("User", "user_edit"), 0);
}

// The first tap on the title button sends user_destine and only unlocks the destined person. The
// title turns to "HAVE A LOOK", and the person's id is set and is not the user's own 1001.
TEST_F(HoroscopeTest, TheDestinedPersonIsUnlockedThenFollowedAndVisited) {
    markLookedToday();
    open();
    ASSERT_TRUE(tapNode(scene()->horoButton()));
    ASSERT_TRUE(waitForReplies("User", "user_luck", 1));
    AnimationClock::finishAll();
    ASSERT_TRUE(game->titleButton());
    tapWidget(game->titleButton());
    ASSERT_TRUE(waitForReplies("User", "user_destine", 1));
    EXPECT_EQ(game->titleButton()->currentTitle(), KXLocalizedString("HAVE A LOOK"));
    EXPECT_EQ(game->presentedViewController(), nullptr) << "the first tap only unlocks";
    const qint64 id = game->horo()->destine_id.value_or(0);
    ASSERT_NE(id, 0);
    ASSERT_NE(id, 1001);
    EXPECT_FALSE(game->fateManName()->text().isEmpty());

    // The second tap follows that id and presents a navigation controller with the person's page
    // on top.
    tapWidget(game->titleButton());
    ASSERT_TRUE(waitForReplies("User", "follow", 1));
    AnimationClock::finishAll();
    EXPECT_EQ(server->lastRequest("User", "follow")->body,
              QStringLiteral("following_id=%1&version=1").arg(id));
    auto* navigation = qobject_cast<NavigationController*>(game->presentedViewController());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(qobject_cast<SomeoneViewController*>(navigation->topViewController()));

    // Back: the horoscope stays over a new scene, with its music.
    const int played = int(SceneMusicPlayer::playLog().count("theForestElf.mp3"));
    navigation->dismissViewController(false);
    AnimationClock::finishAll();
    EXPECT_TRUE(game->horoscopeView());
    EXPECT_TRUE(scene()->contentHolder()->isHidden());
    EXPECT_EQ(SceneMusicPlayer::playLog().count("theForestElf.mp3"), played + 1);

    // Quit goes to the menu and drops the card.
    ASSERT_TRUE(tapNode(scene()->quitButton()));
    TestSupport::settle(20);
    EXPECT_FALSE(game->horoscopeView());
    EXPECT_FALSE(scene()->gameKindHolder()->isHidden());
}

// With a 500 reply to user_luck, a toast is shown, the spin ends at state 0, the menu shows again
// and the game stays presented on home.
TEST_F(HoroscopeTest, AFailedFetchStopsTheSpinAndReturnsToTheMenu) {
    profile()->birthday = QStringLiteral("1995-7-9");
    server->setOverride("User", "user_luck", TestReply::raw(500, "oops"));
    openHoroscope();
    tapWidget(game->chooseBtView()->chooseBtn());
    AnimationClock::advance(3000);
    ASSERT_TRUE(waitForReplies("User", "user_luck", 1));
    EXPECT_FALSE(recorder->toasts().isEmpty());
    EXPECT_EQ(scene()->state(), 0);
    EXPECT_FALSE(scene()->gameKindHolder()->isHidden()) << "the menu is back";
    EXPECT_EQ(home->presentedViewController(), game);
}

} // namespace
