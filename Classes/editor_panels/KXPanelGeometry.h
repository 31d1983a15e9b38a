#pragma once
// The arithmetic of the editor's bottom panels and the page overview, apart from their widgets.
#include <QMarginsF>
#include <QSizeF>

namespace KXPanelGeometry {
// A bottom panel's height for its width: 0.4 × width + 123.
double panelHeight(double width);
// The function bar's tile grid: tiles of `tile` size, 15 points apart, a row of `count` centred
// when it fits (side inset floor((w − row) / 2) − 1 when w > row + 16, else 7; top and bottom
// floor((h − tile h) / 2) when h > tile h + 16, else 8).
QMarginsF actionTileInsets(const QSizeF& grid, int count, const QSizeF& tile);
// The overview's thumbnails for a grid `width` wide: three a row, 12 points apart, 212 × 136 in
// proportion (height rounded up).
QSizeF overviewItemSize(double width);
// The colour row's vertical inset for a row `height` high (swatches 87 high, centred).
double colorRowInset(double height);
} // namespace KXPanelGeometry
