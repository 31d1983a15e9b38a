/*
 * Turns a thumbnail count and a strip width into columns, spacing, insets and a square item side.
 * forResources picks the starting count and shownCount caps how many thumbnails a row shows.
 * prepare then settles the column count and writes it back into itemCount, and contentHeight sizes
 * a grid from the resulting metrics.
 */
#include "shop/KXShopRecommendLayout.h"

#include "core/KXLog.h"

#include <algorithm>

KXShopRecommendLayout::Metrics KXShopRecommendLayout::prepare(double width) {
    KXLog("itemCount:%zd", qint64(itemCount));
    int n = std::max(1, itemCount);
    // Gaps between items: 14 for five columns, 21 for four, and none for any other count.
    double spacing = n == 5 ? 14 : n == 4 ? 21 : 0;
    QMarginsF inset(15, 0, 15, 0);
    double lineSpacing = 0;
    if (isFromResCell) {
        inset = QMarginsF(15, 20, 15, 20);
        lineSpacing = 30;
    }
    double allowance = 30;
    // Three columns never stay three. A full row widens to four with 22 spacing; any other row
    // widens to five, with 10 side insets and a 20 allowance.
    if (n == 3) {
        if (isFromFullCell) {
            n = 4;
            inset = QMarginsF(15, 0, 15, 0);
            spacing = 22;
        } else {
            n = 5;
            inset = QMarginsF(10, 0, 10, 0);
            spacing = 14;
            allowance = 20;
        }
        itemCount = n;
    }
    Metrics m;
    m.columns = n;
    m.interitemSpacing = spacing;
    m.lineSpacing = lineSpacing;
    m.inset = inset;
    // Square side from what the spacing and allowance leave. For width 375 and four columns: (375
    // − 3·21 − 30) / 4 = 70.5. Clamped at 0 for narrow widths.
    m.itemSide = std::max(0.0, (width - spacing * (n - 1) - allowance) / n);
    return m;
}

KXShopRecommendLayout KXShopRecommendLayout::forResources(int count, bool fullCell, bool searchCell) {
    KXShopRecommendLayout layout;
    layout.isFromFullCell = fullCell;
    layout.isFromSeachCell = searchCell;
    layout.itemCount = count == 4 ? 4 : count == 5 ? 5 : 3;
    return layout;
}

int KXShopRecommendLayout::shownCount(int count, bool searchCell) {
    // Search rows show every resource; other rows show at most four, and never a negative count.
    return searchCell ? std::max(0, count) : std::clamp(count, 0, 4);
}

double KXShopRecommendLayout::contentHeight(const Metrics& metrics, int items) {
    if (items <= 0)
        return 0;
    // Ceiling division, so 9 items in 4 columns take 3 rows.
    const int rows = (items + metrics.columns - 1) / std::max(1, metrics.columns);
    return metrics.inset.top() + metrics.inset.bottom() + rows * metrics.itemSide +
           (rows - 1) * metrics.lineSpacing;
}
