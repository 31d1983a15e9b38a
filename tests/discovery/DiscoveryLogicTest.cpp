// The rules of discovery without widgets: the beaten percentage, keywords and titles from user
// text, the sizes of the ranking grid, topic cards and category buttons, tags, summaries and times.
#include "discovery/KXDiscoveryLogic.h"
#include "store/JSComic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace KXDiscoveryLogic;

// The cases fit 100 minus the place's share of the amount in percent, floored and held at 80 or
// above. For example, 201 of 20000 is 1.005 percent, which leaves 98.995 and floors to 98. A share
// of 20 percent or more, as with 3801, a zero amount or a place beyond the amount, lands on 80. A
// negative place pushes the result above 99, up to 100.
TEST(DiscoveryLogic, TheBeatenPercentageFloorsThroughSinglePrecisionAndNeverFallsBelow80) {
    struct Case {
        double place, amount;
        int expected;
    };
    for (const Case& c :
         {Case{0, 20000, 100}, Case{1, 20000, 99}, Case{200, 20000, 99}, Case{201, 20000, 98},
          Case{3800, 20000, 81}, Case{3801, 20000, 80}, Case{20000, 20000, 80}, Case{57, 1000, 94},
          Case{999999999, 1000, 80}, Case{3, 0, 80}, Case{-5, 20000, 100}})
        EXPECT_EQ(beatenPercentage(c.place, c.amount), c.expected) << c.place << " of " << c.amount;
}

// Places and amounts come from the server: a share beyond int saturates instead of wrapping.
TEST(DiscoveryLogic, TheBeatenPercentageOfHostileNumbersSaturates) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double place, amount;
        int expected;
    };
    // A hugely negative place would make the result exceed int, so kMax is expected rather than a
    // wrapped value. NaN and enormous positive shares fall to the floor of 80.
    for (const Case& c :
         {Case{-5e9, 1, kMax}, Case{-1e300, 20000, kMax}, Case{1e300, 20000, 80}, Case{1, 1e-300, 80},
          Case{std::nan(""), 20000, 80}, Case{20000, kInf, 80}, Case{-kInf, 20000, kMax}})
        EXPECT_EQ(beatenPercentage(c.place, c.amount), c.expected) << c.place << " of " << c.amount;
    // A comic's points: its rating truncated, saturated.
    JSComic comic;
    // The rating is truncated toward zero, 12.9 to 12. A value too large for qint64 saturates to
    // its maximum, and NaN gives 0.
    for (const auto& [rating, points] : {std::pair<double, qint64>{12.9, 12},
                                         {-5e9, -5000000000LL},
                                         {1e300, std::numeric_limits<qint64>::max()},
                                         {std::nan(""), 0}}) {
        // The same comic is reused on each pass, and only its rating changes between the checks.
        comic.rating = rating;
        EXPECT_EQ(comicPoints(comic), points) << rating;
    }
}

TEST(DiscoveryLogic, SearchKeywordsAreTrimmedQuotedAndJoinedByCommas) {
    // Runs of spaces become single commas, outer whitespace is dropped, and a double quote becomes
    // two single quotes. Whitespace alone gives an empty keyword. A tab between words is kept as
    // it stands, so it does not split words the way a space does.
    const QList<std::pair<QString, QString>> cases = {
        {"  cat  dog ", "cat,dog"}, {"cat dog", "cat,dog"}, {" cat ", "cat"}, {"\n \t\n", ""}, {"", ""},
        {"\"a\"", "''a''"},         {"猫 狗", "猫,狗"},     {"a\tb", "a\tb"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(searchKeyword(text), expected) << text.toStdString();
}

TEST(DiscoveryLogic, TitlesLoseOuterSpacesAndTabsAndTheirDoubleQuotes) {
    // Unlike searchKeyword, the inner space survives, and only the outer spaces and tabs are
    // trimmed.
    EXPECT_EQ(cleanedTitle(" My \"best\"\t"), "My ''best''");
    EXPECT_EQ(cleanedTitle(" \t "), "");
    EXPECT_EQ(cleanedTitle("a b"), "a b");
}

TEST(DiscoveryLogic, SizesOfCardsGridItemsAndCategoryButtons) {
    EXPECT_EQ(topicRowHeight(320), 201);
    EXPECT_EQ(topicRowHeight(375), 220);

    // Index 0 gets the wide 306-point cell. Every other index, 7 here, gets a 149-point cell with
    // a shorter height.
    EXPECT_EQ(comicRankItemSize(320, 0), QSizeF(306, 193.75));
    const QSizeF other = comicRankItemSize(320, 7);
    EXPECT_DOUBLE_EQ(other.width(), 149);
    EXPECT_NEAR(other.height(), 128.68, 0.005);

    EXPECT_EQ(rankMenuCardHeight(375, QSize()), 150); // no picture: a fixed card
    // With a picture, the height follows the picture's size and the width instead of the fixed
    // 150.
    EXPECT_DOUBLE_EQ(rankMenuCardHeight(320, QSize(600, 300)), 160);
    EXPECT_DOUBLE_EQ(rankMenuCardHeight(375, QSize(710, 284)), 152);

    // The x centres sit at the middles of four equal columns: (i % 4 + 0.5) × width / 4. At 375
    // that is 0.5 × 93.75 = 46.875 for the first column.
    const QList<double> at320 = {40, 120, 200, 280};
    const QList<double> at375 = {46.875, 140.625, 234.375, 328.125};
    // The sixteen buttons make four rows of four, and each row moves the centre down 100 from
    // 62.5. Button 5, for instance, sits at (120, 162.5) at width 320.
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(categoryButtonCentre(320, i).x(), at320.at(i % 4)) << i;
        EXPECT_DOUBLE_EQ(categoryButtonCentre(375, i).x(), at375.at(i % 4)) << i;
        EXPECT_DOUBLE_EQ(categoryButtonCentre(320, i).y(), 62.5 + 100 * (i / 4)) << i;
    }
}

TEST(DiscoveryLogic, TopicTagsLeaveOutTheGeneralAndUnknownTagsAndShowAsHashNames) {
    // category:manga is dropped as the general tag, and a tag with no known name is dropped as
    // well, so "category:unknown," yields nothing.
    EXPECT_EQ(initialTopicTags("category:original,category:manga"), QStringList({"category:original"}));
    EXPECT_TRUE(initialTopicTags("category:manga").isEmpty());
    EXPECT_TRUE(initialTopicTags("category:unknown,").isEmpty());
    EXPECT_EQ(initialTopicTags("category:cos"), QStringList({"category:cos"}));
    // Each tag is shown as '#' plus its display name, with the names joined by single spaces.
    EXPECT_EQ(tagLine({"category:original"}), "#Original");
    EXPECT_EQ(tagLine({"category:original", "category:cos"}), "#Original #Cosplay");
    EXPECT_EQ(defaultTopicTags().size(), 15);
}

TEST(DiscoveryLogic, SummariesAreCutForDisplayBetweenCharacters) {
    const QString thirtyTwo(32, QLatin1Char('a'));
    // Thirty-two characters pass unchanged. Anything longer is cut to 31, so 33 and 40 characters
    // both give 31.
    EXPECT_EQ(displaySummary(thirtyTwo), thirtyTwo);
    EXPECT_EQ(displaySummary(thirtyTwo + "b"), QString(31, QLatin1Char('a')));
    EXPECT_EQ(displaySummary(QString(40, QLatin1Char('x'))).size(), 31);
    // Characters outside the basic plane count once and are never split.
    QString faces;
    for (int i = 0; i < 40; ++i)
        faces += QString::fromUcs4(U"\U0001F600");
    const QString cut = displaySummary(faces);
    // Forty faces of two UTF-16 units each are cut to 31 characters, which is 62 units, so no pair
    // is split.
    EXPECT_EQ(cut.toUcs4().size(), 31);
    EXPECT_EQ(cut.size(), 62);
    EXPECT_EQ(displaySummary(""), "");
}

TEST(DiscoveryLogic, TimesIdsAndPlaceLines) {
    // The year and the seconds are dropped. A string too short to hold them passes unchanged.
    EXPECT_EQ(shortPublished("2016-05-12 13:45:00"), "05-12 13:45");
    EXPECT_EQ(shortPublished("05-12"), "05-12");
    // Only ids above zero are kept. Zero, negative and absent ids all give nullopt.
    EXPECT_EQ(positiveId(5), std::optional<qint64>(5));
    EXPECT_FALSE(positiveId(0));
    EXPECT_FALSE(positiveId(-3));
    EXPECT_FALSE(positiveId(std::nullopt));
    EXPECT_EQ(comicRankString(12), "Your comic are RANKED 12!");
    // A rank of 0 gives an invitation instead of a rank line.
    EXPECT_EQ(comicRankString(0), "You don't have any comic, just start!");
    EXPECT_EQ(userRankString(3), "You are RANKED 3!");
    EXPECT_EQ(categories().size(), 16);
    EXPECT_EQ(categories().at(3).tag, "category:star");
}
