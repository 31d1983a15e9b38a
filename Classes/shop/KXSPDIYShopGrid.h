#pragma once
// The beauty shop grid's arithmetic, without widgets: pages of 4 columns by 2 rows (one row on a screen
// 480 points high), filled row by row, and where each slot of a page sits.
#include <QRectF>
#include <QSizeF>

namespace KXSPDIYShopGrid {

int itemsPerPage(double screenHeight);
int pageCount(int packages, double screenHeight);
// The package index a slot shows (slot: 0 … itemsPerPage − 1 in reading order), or -1 past the end.
int packageIndex(int page, int slot, int packages, double screenHeight);
// (W − 50) / 4 wide, 45 higher than wide.
QSizeF itemSize(double screenWidth);
// A slot's frame in the grid's content: page p starts at p·W; 10 in from the left, 10 between columns,
// 5 from the top, 5 between rows.
QRectF slotFrame(int page, int slot, double screenWidth);
// The grid's height for one or two rows, the page dots included.
double gridHeight(double screenWidth, double screenHeight);

} // namespace KXSPDIYShopGrid
