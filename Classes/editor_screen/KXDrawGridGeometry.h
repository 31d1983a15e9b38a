#pragma once
// The arithmetic of the material grid rows: four buttons a row, 8 points apart and 8 from the
// left edge; rows 8 apart. Apart from the cells, so it is tested without a window.
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

namespace KXDrawGridGeometry {

constexpr int kColumns = 4;
constexpr double kGap = 8;
constexpr double kCaptionRoom = 15; // the text-image cell's buttons leave this for the caption
constexpr double kCornerRadius = 5;

// Item i of a grid of `cell`-sized buttons; `captionRoom` shortens the button.
inline QRectF itemFrame(qsizetype index, const QSizeF& cell, double captionRoom = 0) {
    const qsizetype column = index % kColumns;
    const qsizetype row = index / kColumns;
    return {kGap + double(column) * (cell.width() + kGap), double(row) * (cell.height() + kGap), cell.width(),
            cell.height() - captionRoom};
}
// The height of the rows `count` items use (0 for none).
inline double calculatedHeight(qsizetype count, const QSizeF& cell) {
    if (count < 1)
        return 0;
    const qsizetype rows = (count - 1) / kColumns + 1;
    return double(rows) * cell.height() + double(rows - 1) * kGap;
}
// The caption under a text-image button: 2 in from either side, 5 below, 10 high.
inline QRectF captionFrame(const QRectF& button) {
    return {button.x() + 2, button.bottom() + 5, button.width() - 4, 10};
}

} // namespace KXDrawGridGeometry
