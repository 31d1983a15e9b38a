// The card game's rules and layout arithmetic.
#include "core/Clock.h"
#include "core/Localization.h"
#include "games/KXBirthdayPick.h"
#include "games/KXCardRules.h"
#include "games/KXStarView.h"

#include <gtest/gtest.h>

namespace {

// The help counts free and paid games together; the button reads Free while a free game is left,
// otherwise the price, and shows only while some game is left.
TEST(CardRules, PlayTextsFollowTheDaysGamesLeft) {
    struct Case {
        qint64 free, pay, price;
        QString help, button;
        bool shown;
    };
    const QString canPlay = KXLocalizedString("Can play {NUM} time today");
    const Case cases[] = {
        {1, 2, 10, QString(canPlay).replace("{NUM}", "3"), KXLocalizedString("Free"), true},
        {0, 2, 10, QString(canPlay).replace("{NUM}", "2"), "10", true},
        {1, 0, 10, QString(canPlay).replace("{NUM}", "1"), KXLocalizedString("Free"), true},
        {0, 0, 10, KXLocalizedString("Play time is used up, you can play tomorrow"), "", false},
    };
    for (const Case& c : cases) {
        const auto texts = KXCardRules::playTexts(c.free, c.pay, c.price);
        EXPECT_EQ(texts.help, c.help) << c.free << "/" << c.pay;
        EXPECT_EQ(texts.button, c.button) << c.free << "/" << c.pay;
        EXPECT_EQ(texts.showButton, c.shown) << c.free << "/" << c.pay;
    }
}

TEST(CardRules, MenuButtonsAtPhoneWidthAndCappedFrom600) {
    const auto phone = KXCardRules::menuButtons(375, 110);
    EXPECT_NEAR(phone.horoscope.width(), 143.4, 1e-9);
    EXPECT_NEAR(phone.horoscope.height(), 125.4, 1e-9);
    EXPECT_NEAR(phone.horoscope.center().x(), 99.2, 1e-9);
    EXPECT_NEAR(phone.cardGame.center().x(), 275.8, 1e-9);
    EXPECT_DOUBLE_EQ(phone.cardGame.center().y(), 110);
    // From 600 wide the scale stays at 1.6, so 768 gives the phone size times 1.6.
    EXPECT_DOUBLE_EQ(KXCardRules::menuScale(600), 1.6);
    const auto wide = KXCardRules::menuButtons(768, 110);
    EXPECT_NEAR(wide.horoscope.width(), 143.4 * 1.6, 1e-9);
    // The centres sum to the width, so the pair is symmetric about the middle.
    EXPECT_NEAR(wide.horoscope.center().x() + wide.cardGame.center().x(), 768, 1e-9) << "symmetric";
}

TEST(CardRules, DealtFacesAreTheOtherFacesInAnyOrder) {
    // A fixed seed makes the shuffles repeatable; reset at the end gives other tests their own
    // source.
    Random::seed(7);
    const QMap<qint64, QList<qint64>> left{
        {20, {1, 1, 100}}, {100, {1, 1, 20}}, {1, {1, 20, 100}}, {0, {1, 1, 20, 100}}, {5, {1, 1, 20, 100}}};
    for (auto it = left.begin(); it != left.end(); ++it) {
        QList<qint64> dealt = KXCardRules::facesToDeal(it.key());
        // Sorted because the order is random; only the multiset is compared.
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, it.value()) << it.key();
    }
    // Every order of 100, 1, 1 comes up: the shuffle is not a fixed permutation.
    QSet<QString> orders;
    // 100, 1, 1 has 3 distinct orders (3!/2!); 60 deals show each of them at least once.
    for (int i = 0; i < 60; ++i) {
        QStringList order;
        for (qint64 f : KXCardRules::facesToDeal(20))
            order << QString::number(f);
        orders.insert(order.join(','));
    }
    EXPECT_EQ(orders.size(), 3);
    Random::reset();
}

TEST(CardRules, IconsTextsAndCoinHitRates) {
    EXPECT_EQ(KXCardRules::iconNameWithNumber(20), "sack_middle");
    EXPECT_EQ(KXCardRules::iconNameWithNumber(1), "sack_small");
    EXPECT_EQ(KXCardRules::iconNameWithNumber(100), "sack_large");
    // 0 shows the large sack, like 100.
    EXPECT_EQ(KXCardRules::iconNameWithNumber(0), "sack_large");
    EXPECT_EQ(KXCardRules::faceText(0), "ZERO");
    EXPECT_EQ(KXCardRules::faceText(20), "20");
    EXPECT_EQ(KXCardRules::coinHitRate(100), 1);
    EXPECT_EQ(KXCardRules::coinHitRate(20), 4);
    EXPECT_EQ(KXCardRules::coinHitRate(1), 60);
    // A value outside the prize set, such as 5, gives a rate of 0.
    EXPECT_EQ(KXCardRules::coinHitRate(5), 0);
}

TEST(CardRules, BackgroundCoversTheScene) {
    // 667 : 375 equals 1334 : 750, so the phone screen is covered with no overflow.
    EXPECT_EQ(KXCardRules::backgroundSize(QSizeF(375, 667)).toSize(), QSize(375, 667));
    // Taller than 1334 : 750: wider than the screen, as tall as it.
    const QSizeF tall = KXCardRules::backgroundSize(QSizeF(375, 812));
    EXPECT_NEAR(tall.height(), 812, 1e-9);
    EXPECT_GT(tall.width(), 375);
}

TEST(StarRow, LitWidthForWholeHalfAndOutOfRangeValues) {
    EXPECT_DOUBLE_EQ(KXStarView::litWidthFor(3.5, 5, true), 95.5);
    EXPECT_DOUBLE_EQ(KXStarView::litWidthFor(2, 5, false), 28);
    // Values above the count give the full width, and zero or negative ones give none.
    EXPECT_DOUBLE_EQ(KXStarView::litWidthFor(5, 5, true), 135);
    EXPECT_DOUBLE_EQ(KXStarView::litWidthFor(7, 5, true), 135);
    EXPECT_DOUBLE_EQ(KXStarView::litWidthFor(0, 5, true), 0);
    EXPECT_DOUBLE_EQ(KXStarView::litWidthFor(-1, 5, false), 0);
    KXStarView row(5, false);
    // A new row starts with all 5 places lit; setSubViewcurrentCount then lowers the lit count.
    EXPECT_DOUBLE_EQ(row.litWidth(), 73) << "a new row shows every place lit";
    row.setSubViewcurrentCount(2);
    EXPECT_DOUBLE_EQ(row.litWidth(), 28);
}

TEST(BirthdayPick, PreparedFromTheStoredBirthdayOrTheDefault) {
    struct Case {
        const char* birthday;
        const char* text;
    };
    // Empty or unparsable input gives the default, a month-day without a year or the year 1900
    // takes 2000, and a day past the month's end becomes its last day.
    const Case cases[] = {{"", "2000-3-15"},        {"3-8", "2000-3-8"},   {"1995-7-9", "1995-7-9"},
                          {"1900-5-5", "2000-5-5"}, {"junk", "2000-3-15"}, {"2001-2-31", "2001-2-28"}};
    for (const Case& c : cases)
        EXPECT_EQ(KXBirthdayPick::fromBirthday(QString::fromLatin1(c.birthday)).birthdayText(), c.text)
            << c.birthday;
    EXPECT_TRUE(KXBirthdayPick::isKnownBirthday("1995-7-9"));
    EXPECT_FALSE(KXBirthdayPick::isKnownBirthday("3-8"));
    // Only a full year-month-day with a plausible year counts as known.
    EXPECT_FALSE(KXBirthdayPick::isKnownBirthday("1-1-1"));
}

TEST(BirthdayPick, TakesTheWheelsDateAndWritesTheSaveParameters) {
    KXBirthdayPick pick = KXBirthdayPick::fromBirthday({});
    pick.setDate(QDate(2000, 2, 29));
    EXPECT_EQ(pick.birthdayText(), "2000-2-29");
    // The save parameters hold the year, month and day without zero padding.
    EXPECT_EQ(pick.saveParameters().value("year_id"), "2000");
    EXPECT_EQ(pick.saveParameters().value("month_id"), "2");
    EXPECT_EQ(pick.saveParameters().value("date_id"), "29");
    // An invalid QDate is ignored and the earlier date stays.
    pick.setDate(QDate());
    EXPECT_EQ(pick.birthdayText(), "2000-2-29") << "an invalid date changes nothing";
}

} // namespace
