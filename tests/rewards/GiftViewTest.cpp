// The weekly sign-in gift popup on a real offscreen key window with the animation clock moved by
// hand, built from the records in the preference store.
#include "rewards/KXDailyLoginGiftItemView.h"
#include "rewards/KXDailyLoginGiftView.h"

#include "api/KXAchievementManager.h"
#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "core/Preferences.h"
#include "foundation/Settings.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/UiDriver.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Lets googletest print QString values in failed expectations as quoted text; without this
// overload it falls back to dumping the object's bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Preference keys that SetUp and TearDown both remove, so no test sees sign-in or reward records
// left by another.
const QString kSignDayCount = QStringLiteral("KeySignDayCount");
const QString kRewardKey = QStringLiteral("KeyDaySignRewardData");
const QString kSevenDayKey = QStringLiteral("KeySevenDayRewardData");
const QString kDaySignKey = QStringLiteral("KeyDaySign");
// One title per tile in week order; index 6 belongs to the seventh tile, and the tests compare
// against it to tell whether that tile's chest has been opened.
const QStringList kTitles{"10 coins", "20 coins", "30 coins", "1 gem", "40 coins", "50 coins", "Big box"};

// Labels may hold rich text, so the text goes through QTextDocument to drop the markup; tests can
// then search the visible words, such as " 45 ".
QString plainText(const QLabel* label) {
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

class GiftViewTest : public ::testing::Test {
  protected:
    // With the manual clock, animations move only when a test calls advance or finishAll. The
    // screen size is set before the window is built. The "below" button covers the whole 375x667
    // screen under any popup and counts the clicks that reach it.
    void SetUp() override {
        AnimationClock::setManual(true);
        Screen::setSize(Screen::kPhoneSize);
        window = std::make_unique<Window>(Screen::kPhoneSize);
        root = new ViewController();
        below = new QPushButton(QStringLiteral("below"), root->view());
        below->setGeometry(0, 0, 375, 667);
        QObject::connect(below, &QPushButton::clicked, [this] { ++tapsBelow; });
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Removing the keys means a popup built here reads only the records that the test itself
        // stores.
        for (const QString& key : {kSignDayCount, kRewardKey, kSevenDayKey, kDaySignKey})
            Preferences::standard().remove(key);
    }
    // finishAll runs before the window is destroyed, so nothing is still animating when the views
    // go, and again after the deferred deletes, in case they started more.
    void TearDown() override {
        AnimationClock::finishAll();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AnimationClock::finishAll();
        AnimationClock::setManual(false);
        for (const QString& key : {kSignDayCount, kRewardKey, kSevenDayKey, kDaySignKey})
            Preferences::standard().remove(key);
    }

    // Popups are looked for only among the window's direct children, in child order, and a hidden
    // popup does not count; that order is why the second-request test expects {first, second}.
    QList<KXDailyLoginGiftView*> popupsOnWindow() const {
        QList<KXDailyLoginGiftView*> popups;
        for (QObject* child : window->children())
            if (auto* popup = qobject_cast<KXDailyLoginGiftView*>(child); popup && popup->isVisible())
                popups.append(popup);
        return popups;
    }
    // For each of the seven tiles, the mask and the tick must share one alpha, and the tile counts
    // as ticked only when both are fully opaque; a tile halfway through its tick, at 0.5, reads as
    // unticked.
    static QList<bool> ticks(KXDailyLoginGiftView* popup) {
        QList<bool> list;
        for (int k = 0; k < 7; ++k) {
            KXDailyLoginGiftItemView* tile = popup->giftItemView(k);
            const double mask = ViewAnimation::alpha(tile->maskView());
            const double tick = ViewAnimation::alpha(tile->tickImageView());
            EXPECT_EQ(mask, tick) << "tile " << k;
            list.append(mask == 1 && tick == 1);
        }
        return list;
    }
    // Expected tick pattern for a run of the given length; firstTicked(3) gives true, true, true,
    // then four false.
    static QList<bool> firstTicked(int count) {
        QList<bool> list;
        for (int k = 0; k < 7; ++k)
            list.append(k < count);
        return list;
    }

    // QPointer members read as null once their widgets are deleted, instead of dangling, when the
    // window goes away.
    std::unique_ptr<Window> window;
    QPointer<ViewController> root;
    QPointer<QPushButton> below;
    // Counts only the clicks that get past any popup to the full-screen button.
    int tapsBelow = 0;
};

// ---- the days of the run ----

struct DayCase {
    // Case label, used both as the test name suffix and by PrintTo.
    const char* name;
    // A QVariant, so a case can store the day as a number, as text ("3"), or as a non-number
    // ("many").
    QVariant dayNum; // as the record stores it
    bool animation;
    // Number of tiles ticked right after showing, before the clock moves; tickedAfter is the
    // number once every animation has run.
    int tickedAtFirst;
    bool chestAtFirst;
    int tickedAfter;
    bool chestAfter;
    // Must appear in the plain text of the consecutive-day label, with its leading space, so " 1"
    // is not confused with part of another number.
    QString countText; // the number in the consecutive-day text
};

// Prints only the case name, so a failure names the case rather than dumping the struct.
void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the shared fixture with the DayCase parameter so each case gets a fresh window and a clean
// store.
class GiftDays : public GiftViewTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(GiftDays, TicksTheDaysOfTheRunAndAnimatesToday) {
    const DayCase& c = GetParam();
    // tessel_day 45 comes back later as " 45 " in the tessel label.
    Settings::saveSignDayCount({{"awardArray", kTitles}, {"day_num", c.dayNum}, {"tessel_day", 45}});

    // Kept in a QPointer so the checks after finishAll would see null rather than a freed popup.
    QPointer<KXDailyLoginGiftView> popup = KXDailyLoginGiftView::showWithAnimation(c.animation);
    ASSERT_TRUE(popup);
    KXDailyLoginGiftItemView* seventh = popup->giftSundayItemView();
    // The seventh tile's chest as set when the popup was built (the animation may open it at once).
    const auto chestShown = [&] {
        return ViewAnimation::alpha(seventh->centerCoverImageView()) == 1 &&
               seventh->titleLabel()->text() == KXLocalizedString("Mysterious chest");
    };
    // Exactly one of chest or reward may show at a time; the seventh tile's title is either the
    // chest text or kTitles[6].
    const bool rewardShown = seventh->titleLabel()->text() == kTitles[6];
    EXPECT_NE(chestShown(), rewardShown);
    // When the week's last tick is about to play (six ticked at first, animated), the first layout
    // pass may already have opened the chest, so chestAtFirst is checked only in the other cases.
    if (c.tickedAtFirst < 6 || !c.animation) {
        EXPECT_EQ(chestShown(), c.chestAtFirst);
    }
    // For day3_as_text_animated, "3" is read as 3: two tiles are ticked at once and the third
    // ticks through the animation, giving 3 after finishAll.
    EXPECT_EQ(ticks(popup), firstTicked(c.tickedAtFirst));

    AnimationClock::finishAll();
    // Two passes are needed because the first completes the grow, whose end starts the fall.
    AnimationClock::finishAll(); // the fall starts when the grow ends
    EXPECT_EQ(ticks(popup), firstTicked(c.tickedAfter));
    EXPECT_EQ(chestShown(), c.chestAfter);
    // The popup's animation flag reads false once the run is over, whether or not it started true.
    EXPECT_FALSE(popup->showAnimation());
    EXPECT_TRUE(plainText(popup->loginDayCountLabel()).contains(c.countText))
        << plainText(popup->loginDayCountLabel()).toStdString();
    EXPECT_TRUE(plainText(popup->tesselDayCountLabel()).contains(QStringLiteral(" 45 ")));
}

// day8 caps the ticks at 7 yet shows 8 in the count text. The still cases tick everything at once.
// day0 and a non-numeric day tick nothing and show " 0". The chest stays only while the run has
// not reached day 7.
INSTANTIATE_TEST_SUITE_P(
    Gift, GiftDays,
    ::testing::Values(DayCase{"day1_animated", 1, true, 0, true, 1, true, " 1"},
                      DayCase{"day3_as_text_animated", "3", true, 2, true, 3, true, " 3"},
                      DayCase{"day3_still", 3, false, 3, true, 3, true, " 3"},
                      DayCase{"day6_still", 6, false, 6, true, 6, true, " 6"},
                      DayCase{"day7_animated", 7, true, 6, true, 7, false, " 7"},
                      DayCase{"day7_still", 7, false, 7, false, 7, false, " 7"},
                      DayCase{"day8_animated", 8, true, 7, false, 7, false, " 8"},
                      DayCase{"day8_still", 8, false, 7, false, 7, false, " 8"},
                      DayCase{"day0_animated", 0, true, 0, true, 0, true, " 0"},
                      DayCase{"day_not_a_number", "many", true, 0, true, 0, true, " 0"}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST_F(GiftViewTest, SeventhDayKeepsTheChestUntilItsTickAnimationStarts) {
    Settings::saveSignDayCount({{"awardArray", kTitles}, {"day_num", 7}, {"tessel_day", 3}});
    // Built but not yet on the window: no layout pass has run the animation.
    auto* popup = new KXDailyLoginGiftView(kTitles, 7, 3, true);
    KXDailyLoginGiftItemView* seventh = popup->giftSundayItemView();
    EXPECT_EQ(ViewAnimation::alpha(seventh->centerCoverImageView()), 1);
    EXPECT_EQ(seventh->titleLabel()->text(), KXLocalizedString("Mysterious chest"));
    EXPECT_EQ(ticks(popup), firstTicked(6));

    // Showing on the window runs the first layout pass, which flips the chest to the reward title
    // and hides the mask before the tick grows.
    popup->show();
    // The first layout pass on the window opens the chest at once and starts the tick.
    EXPECT_EQ(ViewAnimation::alpha(seventh->centerCoverImageView()), 0);
    EXPECT_EQ(seventh->titleLabel()->text(), kTitles[6]);
    EXPECT_EQ(ViewAnimation::alpha(seventh->maskView()), 0);
    // Lands halfway through the grow, past its start delay.
    AnimationClock::advance(KXDailyLoginGiftItemView::kGrowDelayMs + KXDailyLoginGiftItemView::kGrowMs / 2);
    // Growing: faint and large over the tile area.
    const double faint = ViewAnimation::alpha(seventh->tickImageView());
    EXPECT_GT(faint, 0);
    EXPECT_LT(faint, 0.6);
    // While growing, the tick sits in the shared item container rather than the tile, which lets
    // it span 250x250 over the tile area.
    EXPECT_EQ(seventh->tickImageView()->parentWidget(), popup->giftItemContainer());
    EXPECT_EQ(KXModalHost::frame(seventh->tickImageView()).size(), QSizeF(250, 250));
    AnimationClock::finishAll();
    AnimationClock::finishAll();
    // Fallen onto the tile.
    const QRectF tick = KXModalHost::frame(seventh->tickImageView());
    // After the fall, the tick has kSmallTick's size and shares the tile's centre.
    EXPECT_EQ(tick.size(), KXDailyLoginGiftItemView::kSmallTick);
    EXPECT_EQ(tick.center(), KXModalHost::frame(seventh).center());
    EXPECT_EQ(ticks(popup), firstTicked(7));
}

// ---- built from the stored records ----

TEST_F(GiftViewTest, ShowingConsumesThePendingRewardRecordsAndNothingElse) {
    // Day and tessel values stored as text; the popup reads "2" as day 2, which gives currentDay
    // 1, the zero-based index of today.
    Settings::saveSignDayCount({{"awardArray", kTitles}, {"day_num", "2"}, {"tessel_day", "120"}});
    // Three pending reward records are stored, plus an unrelated DaySign value that showing must
    // not touch.
    KXAchievementManager::saveDaySignInAnotherKey({{"coins", "10"}, {"type", "oneday_sign"}});
    KXAchievementManager::saveSevenDaySignReWard({{"coins", "50"}, {"type", "day_sign"}});
    Preferences::standard().setValue(kDaySignKey, QVariantMap{{"coins", "10"}});

    KXDailyLoginGiftView* popup = KXDailyLoginGiftView::showWithAnimation(true);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popupsOnWindow(), QList<KXDailyLoginGiftView*>{popup});
    EXPECT_EQ(popup->titles(), kTitles);
    EXPECT_EQ(popup->currentDay(), 1);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(popup->giftItemView(k)->titleLabel()->text(), kTitles[k]);
    EXPECT_TRUE(plainText(popup->tesselDayCountLabel()).contains(QStringLiteral(" 120 ")));

    // Showing empties the day-sign and seven-day rewards, yet both keys remain in the store, while
    // the DaySign map and the sign-day count stay as they were.
    EXPECT_TRUE(KXAchievementManager::getDaySignCoins().isEmpty());
    EXPECT_TRUE(KXAchievementManager::getSevenDaySignReWard().isEmpty());
    EXPECT_TRUE(Preferences::standard().contains(kRewardKey));
    EXPECT_TRUE(Preferences::standard().contains(kSevenDayKey));
    EXPECT_EQ(Preferences::standard().value(kDaySignKey).toMap(), (QVariantMap{{"coins", "10"}}));
    EXPECT_FALSE(Settings::getSignDayCount().isEmpty());
}

TEST_F(GiftViewTest, MissingOrShortRecordLeavesTilesWithoutTitles) {
    // No record at all.
    KXDailyLoginGiftView* bare = KXDailyLoginGiftView::showWithAnimation(true);
    ASSERT_TRUE(bare);
    // With no record, the day count is 0, so currentDay is 0 - 1 = -1 and the count label shows "
    // 0".
    EXPECT_EQ(bare->currentDay(), -1);
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(bare->giftItemView(k)->titleLabel()->text().isEmpty());
    EXPECT_EQ(bare->giftSundayItemView()->titleLabel()->text(), KXLocalizedString("Mysterious chest"));
    EXPECT_TRUE(plainText(bare->loginDayCountLabel()).contains(QStringLiteral(" 0")));
    AnimationClock::finishAll();
    EXPECT_EQ(ticks(bare), firstTicked(0));

    // Three titles for a week that has reached its last day.
    Settings::saveSignDayCount({{"awardArray", QStringList{"a", "b", "c"}}, {"day_num", 9}});
    KXDailyLoginGiftView* shortList = KXDailyLoginGiftView::showWithAnimation(false);
    ASSERT_TRUE(shortList);
    // Wednesday is tile index 2, the last title given; Thursday, index 3, has none.
    EXPECT_EQ(shortList->giftWednesdayItemView()->titleLabel()->text(), QStringLiteral("c"));
    EXPECT_TRUE(shortList->giftThursdayItemView()->titleLabel()->text().isEmpty());
    EXPECT_TRUE(shortList->giftSundayItemView()->titleLabel()->text().isEmpty());
    EXPECT_EQ(ticks(shortList), firstTicked(7));
}

TEST_F(GiftViewTest, SecondRequestLaysASecondPopupOverTheFirst) {
    Settings::saveSignDayCount({{"awardArray", kTitles}, {"day_num", 2}});
    KXDailyLoginGiftView* first = KXDailyLoginGiftView::showWithAnimation(true);
    // A second request builds a new popup instead of reusing the first, and this one is not
    // animated.
    KXDailyLoginGiftView* second = KXDailyLoginGiftView::showWithAnimation(false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(popupsOnWindow(), (QList<KXDailyLoginGiftView*>{first, second}));
    // Showing the same popup again does not add it twice.
    second->show();
    EXPECT_EQ(popupsOnWindow().size(), 2);
}

TEST_F(GiftViewTest, WithoutAWindowNothingIsShown) {
    // Deferred deletes are delivered so the window is really gone before asking for a popup;
    // showWithAnimation then returns nullptr.
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(KXDailyLoginGiftView::showWithAnimation(true), nullptr);
}

// ---- closing ----

TEST_F(GiftViewTest, OnlyTheOkButtonClosesThePopupWhichFadesOut) {
    Settings::saveSignDayCount({{"awardArray", kTitles}, {"day_num", 4}});
    // Before any popup, a tap at (5, 300) reaches the full-screen button.
    UiDriver::tapAt(window.get(), QPoint(5, 300));
    ASSERT_EQ(tapsBelow, 1); // the screen below takes taps while no popup covers it
    QPointer<KXDailyLoginGiftView> popup = KXDailyLoginGiftView::showWithAnimation(true);
    ASSERT_TRUE(popup);
    // Both passes are needed to let the show animations settle before tapping.
    AnimationClock::finishAll();
    AnimationClock::finishAll();

    // The backdrop swallows taps outside the card.
    UiDriver::tapAt(window.get(), QPoint(5, 300));
    UiDriver::tapAt(window.get(), QPoint(370, 660));
    EXPECT_EQ(tapsBelow, 1);
    EXPECT_EQ(popupsOnWindow().size(), 1);

    // Stored after showing, to prove that closing does not consume rewards the way showing does.
    KXAchievementManager::saveDaySignInAnotherKey({{"coins", "10"}});
    KXPlainButton* ok = popup->button();
    EXPECT_EQ(ok->text(), KXLocalizedString("OK"));
    UiDriver::tapAt(ok, QPoint(ok->width() / 2, ok->height() / 2));
    // Halfway through the fade, the popup is still alive and only partly transparent.
    AnimationClock::advance(KXDailyLoginGiftView::kHideMs / 2);
    ASSERT_TRUE(popup);
    EXPECT_GT(ViewAnimation::alpha(popup), 0);
    EXPECT_LT(ViewAnimation::alpha(popup), 1);
    // A further full kHideMs passes the end of the fade; delivering the deferred delete then frees
    // the popup, which nulls the QPointer.
    AnimationClock::advance(KXDailyLoginGiftView::kHideMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(popup);
    EXPECT_TRUE(popupsOnWindow().isEmpty());
    // Closing stores nothing: a reward that arrived meanwhile stays.
    EXPECT_EQ(KXAchievementManager::getDaySignCoins(), (QVariantMap{{"coins", "10"}}));
}

// ---- layout ----

TEST_F(GiftViewTest, CardAndTilesTakeTheirPlaces) {
    Settings::saveSignDayCount({{"awardArray", kTitles}, {"day_num", 1}});
    KXDailyLoginGiftView* popup = KXDailyLoginGiftView::showWithAnimation(false);
    ASSERT_TRUE(popup);
    AnimationClock::finishAll();
    // The popup covers the whole screen, and the 340-wide card is centred at (187.5, 333.5), half
    // of 375x667.
    EXPECT_EQ(KXModalHost::frame(popup), QRectF(0, 0, 375, 667));
    const QRectF card = KXModalHost::frame(popup->container());
    EXPECT_EQ(card.width(), 340);
    EXPECT_DOUBLE_EQ(card.center().x(), 187.5);
    EXPECT_DOUBLE_EQ(card.center().y(), 333.5);
    // The 220x80 header is centred on the card's top edge, so half of its 80-point height sits
    // above the card.
    const QRectF header = KXModalHost::frame(popup->headerImageView());
    EXPECT_EQ(header.size(), QSizeF(220, 80));
    EXPECT_DOUBLE_EQ(header.center().y(), card.top());

    // Four tiles share 340 points with five 9-point gaps (5 × 9 = 45), giving a side of 73.75;
    // tile k starts at 9 + k × 82.75, so tile 1 starts at 91.75.
    const double side = (340 - 45) / 4.0;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(KXModalHost::frame(popup->giftItemView(k)), QRectF(9 + k * (side + 9), 0, side, side)) << k;
    const QRectF area = KXModalHost::frame(popup->giftItemContainer());
    const QRectF sixth = KXModalHost::frame(popup->giftSaturdayItemView());
    const QRectF fifth = KXModalHost::frame(popup->giftFridayItemView());
    const QRectF seventh = KXModalHost::frame(popup->giftSundayItemView());
    // Second row: the sixth tile sits 10 left of the area's centre, at the bottom, 10 below the
    // first row. The fifth and seventh tiles keep 9-point gaps beside it, and the seventh is 4:3
    // wide.
    EXPECT_DOUBLE_EQ(sixth.center().x(), area.width() / 2 - 10);
    EXPECT_DOUBLE_EQ(sixth.bottom(), area.height());
    EXPECT_DOUBLE_EQ(sixth.top(), side + 10);
    EXPECT_DOUBLE_EQ(fifth.right(), sixth.left() - 9);
    EXPECT_DOUBLE_EQ(seventh.left(), sixth.right() + 9);
    EXPECT_DOUBLE_EQ(seventh.width(), seventh.height() * 4 / 3);

    const QRectF button = KXModalHost::frame(popup->button());
    EXPECT_EQ(button.size(), QSizeF(246, 44));
    // The 246x44 button is centred and ends 20 points above the card's bottom.
    EXPECT_DOUBLE_EQ(button.bottom(), card.height() - 20);
    EXPECT_DOUBLE_EQ(button.center().x(), card.width() / 2);

    // A narrow screen keeps 8 points on each side.
    window.reset();
    // The new window gets no root controller; a key window is enough for the popup, and the card
    // shrinks to 300 - 2 × 8 = 284.
    window = std::make_unique<Window>(QSize(300, 600));
    window->makeKeyAndVisible();
    KXDailyLoginGiftView* narrow = KXDailyLoginGiftView::showWithAnimation(false);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(KXModalHost::frame(narrow), QRectF(0, 0, 300, 600));
    EXPECT_EQ(KXModalHost::frame(narrow->container()).width(), 284);
}

} // namespace
