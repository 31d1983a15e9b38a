// The shop's arithmetic without widgets: a package row's strip, the resource grid, category titles and
// the beauty shop's pages.
#include "shop/KXSPDIYShopGrid.h"
#include "shop/KXShopCells.h"
#include "shop/KXShopRecommendLayout.h"
#include "shop/KXShopResListController.h"

#include <gtest/gtest.h>

TEST(ShopRecommendLayout, ColumnsSpacingAndInsetsFollowTheResourceCount) {
    struct Case {
        const char* name;
        int resources;
        bool full;
        bool search;
        int columns;
        double spacing;
        double left;
        int shown;
    };
    const QList<Case> cases{
        {"exactly 4", 4, false, false, 4, 21, 15, 4},
        {"exactly 5 in a plain row shows 4 of them in 5 columns", 5, false, false, 5, 14, 15, 4},
        {"7 in a full row", 7, true, false, 4, 22, 15, 4},
        {"2 in a plain row", 2, false, false, 5, 14, 10, 2},
        {"8 in a search row keep all", 8, false, true, 5, 14, 10, 8},
    };
    for (const Case& c : cases) {
        KXShopRecommendLayout layout = KXShopRecommendLayout::forResources(c.resources, c.full, c.search);
        const auto m = layout.prepare(375);
        EXPECT_EQ(m.columns, c.columns) << c.name;
        EXPECT_EQ(layout.itemCount, c.columns) << c.name;
        EXPECT_DOUBLE_EQ(m.interitemSpacing, c.spacing) << c.name;
        EXPECT_DOUBLE_EQ(m.inset.left(), c.left) << c.name;
        EXPECT_EQ(KXShopRecommendLayout::shownCount(c.resources, c.search), c.shown) << c.name;
        // The items and gaps fill the width between the insets.
        EXPECT_NEAR(m.columns * m.itemSide + (m.columns - 1) * m.interitemSpacing + m.inset.left() +
                        m.inset.right(),
                    375, 1e-9)
            << c.name;
    }
    // A row without resources is 60 high; 8 resources of a search row take two lines.
    EXPECT_EQ(KXShopRecommendTableViewCell::heightFor(0, false, false, 375), 60);
    EXPECT_GT(KXShopRecommendTableViewCell::heightFor(8, false, true, 375),
              KXShopRecommendTableViewCell::heightFor(4, false, true, 375));
}

TEST(ShopRecommendLayout, TheResourceGridHasFourColumnsAndRowsThirtyApart) {
    const auto m = KXShopResListController::gridMetrics(375);
    EXPECT_EQ(m.columns, 4);
    EXPECT_DOUBLE_EQ(m.interitemSpacing, 21);
    EXPECT_DOUBLE_EQ(m.lineSpacing, 30);
    EXPECT_EQ(m.inset, QMarginsF(15, 20, 15, 20));
    // 9 resources: three rows.
    EXPECT_DOUBLE_EQ(KXShopRecommendLayout::contentHeight(m, 9), 20 + 3 * m.itemSide + 2 * 30 + 20);
}

TEST(ShopText, LongCategoryNamesAreCut) {
    EXPECT_EQ(KXShopText::categoryTitle("abcde"), "abc...");
    EXPECT_EQ(KXShopText::categoryTitle("abcd"), "abcd");
    EXPECT_EQ(KXShopText::categoryTitle("夜空背景图"), "夜空背...");
}

TEST(SPDIYShopGrid, PagesAndSlotsReadRowByRow) {
    struct Case {
        const char* name;
        int packages;
        double height;
        int pages;
        int page;
        int slot;
        int index;
    };
    const QList<Case> cases{
        {"11 on a tall screen: the second page's top row", 11, 667, 2, 1, 2, 10},
        {"11 on a tall screen: an empty slot", 11, 667, 2, 1, 3, -1},
        {"the bottom row of the first page", 11, 667, 2, 0, 4, 4},
        {"11 on a short screen: three pages of one row", 11, 480, 3, 2, 2, 10},
        {"a slot past the row on a short screen", 11, 480, 3, 0, 4, -1},
        {"no packages, no pages", 0, 667, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KXSPDIYShopGrid::pageCount(c.packages, c.height), c.pages) << c.name;
        EXPECT_EQ(KXSPDIYShopGrid::packageIndex(c.page, c.slot, c.packages, c.height), c.index) << c.name;
    }
    // Each page is exactly one screen wide: the last column ends 10 before the page's edge.
    const QRectF last = KXSPDIYShopGrid::slotFrame(1, 7, 375);
    EXPECT_DOUBLE_EQ(last.right(), 2 * 375 - 10);
    EXPECT_DOUBLE_EQ(last.top(), 5 + KXSPDIYShopGrid::itemSize(375).height() + 5);
    EXPECT_DOUBLE_EQ(KXSPDIYShopGrid::itemSize(375).height(), (375 - 50) / 4.0 + 45);
}
