/*
 * Computes the editor panels' sizes and insets as plain arithmetic on a width or grid size,
 * narrowing each value to float before it is floored or ceiled.
 */
#include "editor_panels/KXPanelGeometry.h"

#include <cmath>

namespace KXPanelGeometry {

double panelHeight(double width) {
    return 0.4 * width + 123;
}

QMarginsF actionTileInsets(const QSizeF& grid, int count, const QSizeF& tile) {
    constexpr double spacing = 15;
    const double row = count * tile.width() + (count - 1) * spacing;
    // Example: four 60-point tiles in a 375 × 100 grid give a row of 4·60 + 3·15 = 285, a side
    // inset of floor(45) − 1 = 44 and a top inset of floor(20) = 20.
    const double side =
        grid.width() > row + 16 ? std::floor(static_cast<float>((grid.width() - row) * 0.5)) - 1 : 7;
    const double top = grid.height() > tile.height() + 16
                           ? std::floor(static_cast<float>((grid.height() - tile.height()) * 0.5))
                           : 8;
    return QMarginsF(side, top, side, top);
}

QSizeF overviewItemSize(double width) {
    const double w = (width - 35) / 3;
    return QSizeF(w, std::ceil(static_cast<float>(w * 136 / 212)));
}

double colorRowInset(double height) {
    return std::floor(static_cast<float>((height - 87) * 0.5));
}

} // namespace KXPanelGeometry
