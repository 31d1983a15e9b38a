/*
 * Turns a package count and the screen size into pages, slots and frames for the beauty shop grid;
 * a screen exactly 480 high gets one row of four per page, any other height two rows.
 */
#include "shop/KXSPDIYShopGrid.h"

#include <algorithm>

namespace KXSPDIYShopGrid {

int itemsPerPage(double screenHeight) {
    return screenHeight == 480 ? 4 : 8;
}

int pageCount(int packages, double screenHeight) {
    const int per = itemsPerPage(screenHeight);
    // Rounds up: 9 packages at 8 per page give (9 + 7) / 8 = 2 pages; zero or fewer packages give
    // no pages.
    return packages <= 0 ? 0 : (packages + per - 1) / per;
}

int packageIndex(int page, int slot, int packages, double screenHeight) {
    const int per = itemsPerPage(screenHeight);
    if (page < 0 || slot < 0 || slot >= per)
        return -1;
    const int index = page * per + slot;
    // Page 1, slot 1 with 9 packages is index 9, which is past the end, so the result is -1.
    return index < packages ? index : -1;
}

QSizeF itemSize(double screenWidth) {
    // On a 320-wide screen each item is (320 − 50) / 4 = 67.5 wide and 112.5 high.
    const double side = std::max(0.0, (screenWidth - 50) / 4);
    return {side, side + 45};
}

QRectF slotFrame(int page, int slot, double screenWidth) {
    const QSizeF size = itemSize(screenWidth);
    const int column = slot % 4;
    const int row = slot / 4;
    return QRectF(page * screenWidth + 10 + column * (size.width() + 10), 5 + row * (size.height() + 5),
                  size.width(), size.height());
}

double gridHeight(double screenWidth, double screenHeight) {
    const double row = itemSize(screenWidth).height();
    return screenHeight == 480 ? row + 28 : 2 * row + 33;
}

} // namespace KXSPDIYShopGrid
