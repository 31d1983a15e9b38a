// What the mall's screens write and measure, without widgets: the countdowns, a good's texts and its
// exchanged share, the cells' sizes and the recommended grid's height at the 375-point width, and the
// type strip's choice of types.
#include "core/Localization.h"
#include "mall/KXMallRules.h"
#include "store/JSMItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Builds a good through the same JSON mapping the client uses for server rows.
std::shared_ptr<JSMItem> item(const QJsonObject& fields) {
    return JSMItem::fromJson(fields);
}

// Turns each accent range into the substring it covers, so accents compare as readable strings
// rather than offsets.
QStringList accented(const KXMallCountdown::Text& text) {
    QStringList parts;
    for (const KXMallCountdown::Range& range : text.accents)
        parts.append(text.text.mid(range.start, range.length));
    return parts;
}

} // namespace

TEST(MallCountdown, TheHeaderSplitsUnboundedHoursWithoutLeadingZerosAndAccentsTheNumbers) {
    struct Case {
        qint64 seconds;
        bool arrows;
        const char* text;
        QStringList accents;
    };
    // Hours are not wrapped at 24 (360000 s gives 100 hours), numbers have no leading zeros, and
    // negative values count as zero. 3725 s splits as 1×3600 + 2×60 + 5, and the ">>" arrows are
    // accented when present.
    const Case cases[] = {
        {3725, true, "Countdown: 1Hor 2Min 5Sec >>", {"1", "2", "5", ">>"}},
        {3725, false, "Countdown: 1Hor 2Min 5Sec", {"1", "2", "5"}},
        {360000, false, "Countdown: 100Hor 0Min 0Sec", {"100", "0", "0"}},
        {0, true, "Countdown: 0Hor 0Min 0Sec >>", {"0", "0", "0", ">>"}},
        {-5, false, "Countdown: 0Hor 0Min 0Sec", {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        const KXMallCountdown::Text text = KXMallCountdown::header(c.seconds, c.arrows);
        EXPECT_EQ(text.text, QString::fromLatin1(c.text)) << c.seconds;
        EXPECT_EQ(accented(text), c.accents) << c.seconds;
    }
}

TEST(MallCountdown, TheDetailShowsZerosOnlyWhenNothingIsLeft) {
    // The detail form is H:M:S without padding, for example 60 gives 0:1:0. Only zero is written
    // as 00:00:00.
    EXPECT_EQ(KXMallCountdown::detail(3725), "Time To End 1:2:5");
    EXPECT_EQ(KXMallCountdown::detail(0), "Time To End 00:00:00");
    EXPECT_EQ(KXMallCountdown::detail(60), "Time To End 0:1:0");
    EXPECT_EQ(KXMallCountdown::detail(360000), "Time To End 100:0:0");
}

TEST(MallTexts, AGoodsPricesCountsAndShare) {
    const auto listed = item({{"item_name", "猫咪贴纸"},
                              {"item_gold", 120},
                              {"item_price", "39.00"},
                              {"item_exnum", 7},
                              {"item_totalnum", 20},
                              {"item_type", 2},
                              {"come_from", "Tessel周边"}});
    EXPECT_EQ(KXMallTexts::name(*listed), "猫咪贴纸");
    EXPECT_EQ(KXMallTexts::coinPrice(*listed), "120goldCoin");
    EXPECT_EQ(KXMallTexts::marketPrice(*listed), "price: 39Yuan");
    EXPECT_EQ(KXMallTexts::detailMarketPrice(*listed), "price:39Yuan");
    EXPECT_EQ(KXMallTexts::exchanged(*listed), "7exchangeNum");
    EXPECT_EQ(KXMallTexts::origin(*listed), "Come FromTessel周边");
    EXPECT_EQ(KXMallTexts::detailCount(*listed), "7exchangeNum");
    const KXMallTexts::Progress share = KXMallTexts::progress(*listed);
    // 7 exchanged of 20 in total is 0.35, shown with one decimal as 35.0%.
    EXPECT_EQ(share.text, "Exchanged 35.0%");
    EXPECT_DOUBLE_EQ(share.value, 0.35);

    // Nothing to show where the record has nothing; no total is no division.
    const auto bare = item({{"item_price", 0}, {"item_totalnum", 0}, {"item_exnum", 3}});
    EXPECT_EQ(KXMallTexts::name(*bare), "");
    EXPECT_EQ(KXMallTexts::coinPrice(*bare), "");
    EXPECT_EQ(KXMallTexts::marketPrice(*bare), "");
    EXPECT_EQ(KXMallTexts::marketPrice(*item({{"item_price", "0.50"}})), "");
    EXPECT_EQ(KXMallTexts::origin(*bare), "");
    EXPECT_EQ(KXMallTexts::progress(*bare).text, "Exchanged 0%");
    EXPECT_EQ(KXMallTexts::progress(*bare).value, 0.0);
    // No decimal is shown when nothing has been exchanged, even with a total.
    EXPECT_EQ(KXMallTexts::progress(*item({{"item_exnum", 0}, {"item_totalnum", 50}})).text, "Exchanged 0%");

    // The limited exchange counts what is left.
    const auto limited = item({{"item_type", 1}, {"item_totalnum", 50}, {"item_exnum", 12}});
    // A limited good (item_type 1) shows what is left, 50 − 12 = 38, instead of the exchanged
    // count.
    EXPECT_EQ(KXMallTexts::detailCount(*limited), "Only remain38unit");
}

TEST(MallSizes, CellsAndTheRecommendedGridAtPhoneWidth) {
    EXPECT_EQ(KXMallSizes::itemCell(375), QSizeF(177.5, 282.5));
    // The cell without a progress bar is 14 points shorter (282.5 against 268.5).
    EXPECT_EQ(KXMallSizes::itemCellWithoutProgress(375), QSizeF(177.5, 268.5));
    EXPECT_EQ(KXMallSizes::fullCell(375), QSizeF(365, 365 / 358.0 * 208.0 + 80));
    EXPECT_EQ(KXMallSizes::typeCell(375), QSizeF(375, 100));
    // The recommended grid holds two goods per row of 268.5 points with 8 points between rows. So
    // 3–4 goods give 2×268.5 + 8 = 545, 5 goods give 3×268.5 + 16 = 821.5, and 0 goods give no
    // height.
    const std::pair<qsizetype, double> grids[] = {{1, 268.5}, {2, 268.5}, {3, 545},
                                                  {4, 545},   {5, 821.5}, {0, 0}};
    for (const auto& [count, height] : grids)
        EXPECT_DOUBLE_EQ(KXMallSizes::recommendHeight(count, 375), height) << count;
}

TEST(MallTypes, TheStripLeavesOutFlaggedTypesOnlyFromFiveUp) {
    const auto types = [](const QList<int>& flags) {
        QVariantList list;
        for (int i = 0; i < flags.size(); ++i)
            list.append(QVariantMap{{"type_id", QString::number(i + 1)}, {"show_flag", flags[i]}});
        return list;
    };
    const auto ids = [](const QVariantList& list) {
        QStringList out;
        for (const QVariant& type : list)
            out.append(type.toMap().value("type_id").toString());
        return out;
    };
    // With five or more types, those whose show_flag is 0 are dropped (1, 0, 0, 1, 1, 1 keeps 1,
    // 4, 5, 6). With four, every type stays, flagged or not.
    EXPECT_EQ(ids(KXMallTypes::shownTypes(types({1, 0, 0, 1, 1, 1}))), QStringList({"1", "4", "5", "6"}));
    EXPECT_EQ(ids(KXMallTypes::shownTypes(types({0, 1, 1, 1, 1}))), QStringList({"2", "3", "4", "5"}));
    EXPECT_EQ(ids(KXMallTypes::shownTypes(types({1, 0, 1, 1}))), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(KXMallTypes::eventFor("2"), "UM_MALL_BIGEDIT");
    EXPECT_EQ(KXMallTypes::eventFor("5"), "UM_MALL_LUCYDRAW");
    // Type "1" has no analytics event of its own here, and titles outside indexes 0–4 are empty.
    EXPECT_EQ(KXMallTypes::eventFor("1"), "");
    EXPECT_EQ(KXMallTypes::title(0), "Limit Exchange");
    EXPECT_EQ(KXMallTypes::title(4), "Luky Lottery");
    EXPECT_EQ(KXMallTypes::title(5), "");
    EXPECT_EQ(KXMallTypes::title(-1), "");
}
