// The Me tab's rules without a window: how a page reply joins its list, the switch's titles and
// frames, and the grid's per-section metrics.
#include "core/Localization.h"
#include "works/KXMyLayout.h"
#include "works/KXWorksRules.h"

#include <gtest/gtest.h>

namespace {

TEST(MeRules, JoinsPageRepliesAndTellsTheEnd) {
    std::optional<QList<int>> items;
    KXListPaging paging(3);
    // The first reply makes the list even when it is not a refresh.
    auto request = paging.startNext();
    ASSERT_TRUE(request && paging.take(*request));
    KXWorksRules::takePage(paging, *request, items, QList<int>{1, 2, 3});
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, (QList<int>{1, 2, 3}));
    EXPECT_EQ(paging.nextPage(), 2);
    EXPECT_FALSE(paging.isAll());
    // A short page ends the list and keeps the page counter.
    request = paging.startNext();
    ASSERT_TRUE(request && paging.take(*request));
    KXWorksRules::takePage(paging, *request, items, QList<int>{4});
    EXPECT_EQ(*items, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(paging.nextPage(), 2);
    EXPECT_TRUE(paging.isAll());
    // A refresh replaces the rows; an empty reply leaves an empty list, not none.
    request = paging.startRefresh();
    ASSERT_TRUE(request && paging.take(*request));
    KXWorksRules::takePage(paging, *request, items, QList<int>{});
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->isEmpty());
    EXPECT_TRUE(paging.isAll());
    EXPECT_EQ(paging.nextPage(), 1);
}

TEST(MeRules, TheSelectedSwitchTitleCarriesItsKnownCount) {
    const QString works = KXLocalizedString("Works"), serial = KXLocalizedString("Serial");
    EXPECT_EQ(KXMyLayout::segmentTitles(0, 58, 3), (QStringList{" " + works + "(58)   ", serial}));
    EXPECT_EQ(KXMyLayout::segmentTitles(1, 58, 3), (QStringList{works, " " + serial + "(3)   "}));
    EXPECT_EQ(KXMyLayout::segmentTitles(0, std::nullopt, 3), (QStringList{" " + works + "  ", serial}));
}

TEST(MeRules, LaysOutTheSwitchAndTheTwoSections) {
    // The two buttons share the middle two thirds of a 360-point header.
    EXPECT_EQ(KXMyLayout::switchButtonFrame(0, 2, 360), QRect(60, 0, 120, 40));
    EXPECT_EQ(KXMyLayout::switchButtonFrame(1, 2, 360), QRect(180, 0, 120, 40));
    EXPECT_EQ(KXMyLayout::itemSize(0, 0, 360, false), QSizeF(360, 90));
    EXPECT_EQ(KXMyLayout::itemSize(0, 1, 360, false), QSizeF(360, 70));
    EXPECT_EQ(KXMyLayout::itemSize(1, 0, 360, false), KXWorksRules::comicCellSize(360));
    EXPECT_EQ(KXMyLayout::itemSize(1, 0, 360, true), KXWorksRules::emptyCellSize(336));
    EXPECT_EQ(KXMyLayout::sectionInset(0), QMarginsF());
    EXPECT_EQ(KXMyLayout::sectionInset(1), QMarginsF(12, 10, 12, 10));
    EXPECT_EQ(KXMyLayout::headerSize(0, 360), QSizeF(0, 0));
    EXPECT_EQ(KXMyLayout::headerSize(1, 360), QSizeF(360, 40));
}

} // namespace
