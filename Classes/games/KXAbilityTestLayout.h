#pragma once
// Where the personality quiz puts its views, from the size of the screen's view (points; no
// widgets): the four option views in a two-by-two grid of 140-point squares with 20-point gaps
// below the centre, the question label above them, the 250-point chart in the middle with the share
// picture's square around it, the ready picture, the start and share buttons and the back button;
// and inside an option view, its picture, text and selection mark.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace KXAbilityTestLayout {

inline constexpr double kItemSide = 140;
inline constexpr double kPictureSide = 90;
inline constexpr double kIndicatorSide = 25;
inline constexpr double kChartLength = 250;
// How far the share picture reaches past the chart on every side.
inline constexpr double kShareMargin = 20;

// The centre of the option view of that tag (0 upper left, 1 upper right, 2 lower left, 3 lower
// right); the view's centre for any other tag.
QPointF optionCenter(int tag, const QSizeF& view);
QRectF optionFrame(int tag, const QSizeF& view);
// The question (and later the heading): from (centre x − 155, centre y − 160), 310 wide so that it
// stays on the screen, 34 high for a second line.
QRectF questionFrame(const QSizeF& view);
// The chart's square of 250 points, centred on the view.
QRectF chartFrame(const QSizeF& view);
// The chart's view: that square grown by half a corner label on every side, since the labels sit on
// the label circle of diameter 250 and a view draws nothing past its bounds.
QRectF chartViewFrame(const QSizeF& view);
// What the share picture shows: the chart's frame grown by 20 points on every side.
QRectF shareShotFrame(const QSizeF& view);
QRectF readyPictureFrame(const QSizeF& view);
QRectF startButtonFrame(const QSizeF& view);
QRectF shareButtonFrame(const QSizeF& view);
QRectF backButtonFrame(const QSizeF& view);
QRectF titleFrame(const QSizeF& view);

// Inside an option view: the picture centred horizontally, its centre 45 points from the top.
QRectF pictureFrame();
// The text of that size: centred horizontally, its centre 22.5 points below the picture (112.5).
QRectF textFrame(const QSizeF& textSize);
// The selection mark: centred 22.5 points left of the text's left edge, on its centre line.
QRectF indicatorFrame(const QRectF& textFrame);

} // namespace KXAbilityTestLayout
