/*
 * Checks KXUtil's category-name lookups and its date helpers against fixed expectations. The date
 * tests share one fixture that pins the global Clock to a single moment in SetUp, so every
 * Clock::now() inside a test returns the same instant and the expected strings can be written out
 * literally.
 */
#include "core/Clock.h"
#include "foundation/KXUtil.h"

#include <gtest/gtest.h>

namespace {

// No translation table is loaded in this binary: a localised name shows as its key.
TEST(KXUtilCategoryNames, LocalisedAndEnglishTables) {
    // Each row gives one tag and the names expected from the localised table and from the English
    // table.
    struct Case {
        const char* tag;
        const char* localised;
        const char* english;
    };
    const Case cases[] = {
        {"category:original", "Original", "Original"},
        {"category:anime", "Doujinshi", "Manga"}, // an alias only the first table knows
        {"category:pet", "Mood", "Manga"},
        {"category:fujoshi", "Otaku", "Manga"},
        {"category:love", "Love", "Love"},
        {"category:manga", "Manga", "Manga"},
        {"hot", "Hot", "Hot"},
        {"category:unknown", "Serial", "Manga"},
        {"", "Serial", "Manga"},
    };
    // SCOPED_TRACE adds the tag to any failure, because both expectations in the loop share one
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(KXUtil::getStringByCategoryTag(QString::fromUtf8(c.tag)), QString::fromUtf8(c.localised));
        EXPECT_EQ(KXUtil::getStringByCategoryTagWithoutLocalized(QString::fromUtf8(c.tag)),
                  QString::fromUtf8(c.english));
    }
}

// A comma-separated list yields one combined name. A two-tag list yields a name followed by "
// Long". An empty list gives the English default "Manga". An unknown tag comes back as the tag
// itself, not as the "Serial" default of getStringByCategoryTag.
TEST(KXUtilCategoryNames, NameOfATagList) {
    EXPECT_EQ(KXUtil::getCategoryNameBy(QStringLiteral("category:manga,category:love")),
              QStringLiteral("Love Long"));
    EXPECT_EQ(KXUtil::getCategoryNameBy(QStringLiteral("category:manga")), QStringLiteral("Manga"));
    EXPECT_EQ(KXUtil::getCategoryNameBy(QString()), QStringLiteral("Manga"));
    // A tag neither table knows is its own key.
    EXPECT_EQ(KXUtil::getCategoryNameBy(QStringLiteral("category:unknown")),
              QStringLiteral("category:unknown"));
    EXPECT_EQ(KXUtil::getCategoryNameBy(QStringLiteral("category:original,category:love")),
              QStringLiteral("Original Long"));
}

// Tests derived from this fixture run against a frozen clock.
class KXUtilDates : public ::testing::Test {
  protected:
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2026, 2, 14), QTime(9, 30, 5))); }
    // Clearing the source after each test keeps the pinned moment from leaking into tests that
    // expect a moving clock.
    void TearDown() override { Clock::setSource(nullptr); }
};

TEST_F(KXUtilDates, FormattingAndParsing) {
    // currentDateString is the pinned moment as digits with no separators, while getDateString
    // defaults to a dashed date and colon time and takes an optional format.
    EXPECT_EQ(KXUtil::currentDateString(), QStringLiteral("20260214093005"));
    EXPECT_EQ(KXUtil::getDateString(Clock::now()), QStringLiteral("2026-02-14 09:30:05"));
    EXPECT_EQ(KXUtil::getDateString(Clock::now(), QStringLiteral("yyyy/MM")), QStringLiteral("2026/02"));
    // Parsing accepts only the default getDateString layout and round-trips it exactly; any other
    // layout yields an invalid QDateTime.
    EXPECT_EQ(KXUtil::getDateFromString(QStringLiteral("2026-02-14 09:30:05")), Clock::now());
    EXPECT_FALSE(KXUtil::getDateFromString(QStringLiteral("14.02.2026")).isValid());
    // The day count comes from the pinned clock's month, which has 28 days, not from the system
    // date.
    EXPECT_EQ(KXUtil::getNumberOfDaysInMonth(), 28);
}

// Both windows are half-open on the past side and closed at now. A date qualifies only if it is
// not after now and lies less than the window's length before it. So 86,399 s ago is inside 24
// hours but 86,400 s is not, a date even 1 ms in the future is outside both, and an invalid date
// is outside both.
TEST_F(KXUtilDates, RecentWindowsHoldOnlyThePastUpToTheirLength) {
    const QDateTime now = Clock::now();
    struct Case {
        const char* what;
        QDateTime date;
        bool in24Hours;
        bool in7Days;
    };
    const Case cases[] = {
        {"now", now, true, true},
        {"one second ago", now.addSecs(-1), true, true},
        {"86,399 s ago", now.addSecs(-86399), true, true},
        {"86,400 s ago", now.addSecs(-86400), false, true},
        {"604,799 s ago", now.addSecs(-604799), false, true},
        {"604,800 s ago", now.addSecs(-604800), false, false},
        {"a year ago", now.addYears(-1), false, false},
        {"one millisecond ahead", now.addMSecs(1), false, false},
        {"an hour ahead", now.addSecs(3600), false, false},
        {"six days ahead", now.addDays(6), false, false},
        {"no date", QDateTime(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KXUtil::dateInLast24Hours(c.date), c.in24Hours);
        EXPECT_EQ(KXUtil::dateInLast7Days(c.date), c.in7Days);
    }
}

} // namespace
