/*
 * Computes every frame of the quiz screen as plain rectangles offset from the view's centre, plus
 * the fixed frames inside an option view; nothing is stored, so a caller can recompute them on
 * each layout pass.
 */
#include "games/KXAbilityTestLayout.h"

#include "uikit/KXAbilityGraph.h"

namespace {

QPointF centerOf(const QSizeF& view) {
    return {view.width() / 2, view.height() / 2};
}

QRectF around(const QPointF& center, double width, double height) {
    return {center.x() - width / 2, center.y() - height / 2, width, height};
}

} // namespace

namespace KXAbilityTestLayout {

// Centres lie 160 apart on both axes, a 140-point square plus a 20-point gap; for a 375 × 667 view
// the centre is (187.5, 333.5), tag 0 sits at (107.5, 283.5) and tag 3 at (267.5, 443.5).
QPointF optionCenter(int tag, const QSizeF& view) {
    const QPointF c = centerOf(view);
    switch (tag) {
    case 0:
        return c + QPointF(-80, -50);
    case 1:
        return c + QPointF(80, -50);
    case 2:
        return c + QPointF(-80, 110);
    case 3:
        return c + QPointF(80, 110);
    default:
        return c;
    }
}

QRectF optionFrame(int tag, const QSizeF& view) {
    return around(optionCenter(tag, view), kItemSide, kItemSide);
}

QRectF questionFrame(const QSizeF& view) {
    const QPointF c = centerOf(view);
    return {c.x() - 155, c.y() - 160, 310, 34};
}

QRectF chartFrame(const QSizeF& view) {
    return around(centerOf(view), kChartLength, kChartLength);
}

QRectF chartViewFrame(const QSizeF& view) {
    const double half = KXAbilityGraphGeometry::labelSide(kChartLength) / 2;
    return chartFrame(view).adjusted(-half, -half, half, half);
}

QRectF shareShotFrame(const QSizeF& view) {
    // 250 + 2 × 20 gives a 290-point square around the view's centre.
    return chartFrame(view).adjusted(-kShareMargin, -kShareMargin, kShareMargin, kShareMargin);
}

QRectF readyPictureFrame(const QSizeF& view) {
    return around(centerOf(view) + QPointF(0, -30), 260, 260);
}

QRectF startButtonFrame(const QSizeF& view) {
    return around(centerOf(view) + QPointF(0, 150), 140, 40);
}

QRectF shareButtonFrame(const QSizeF& view) {
    return around(centerOf(view) + QPointF(0, kChartLength / 2 + 45), 140, 40);
}

// Pinned to the top-left corner whatever the view's size.
QRectF backButtonFrame(const QSizeF&) {
    return {8, 24, 44, 40};
}

QRectF titleFrame(const QSizeF& view) {
    return {60, 24, view.width() - 120, 40};
}

QRectF pictureFrame() {
    // The centre (70, 45) gives (25, 0, 90, 90): the picture touches the item's top and ends at
    // 90.
    return around({kItemSide / 2, 45}, kPictureSide, kPictureSide);
}

QRectF textFrame(const QSizeF& textSize) {
    // For example, a 60 × 16 text gets (40, 104.5, 60, 16).
    return around({kItemSide / 2, pictureFrame().bottom() + 22.5}, textSize.width(), textSize.height());
}

QRectF indicatorFrame(const QRectF& text) {
    return around({text.left() - 22.5, text.center().y()}, kIndicatorSide, kIndicatorSide);
}

} // namespace KXAbilityTestLayout
