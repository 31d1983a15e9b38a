#pragma once
// The page unit of the comic document and the conversions between a scene and a document.
//
// A page is 640 units wide and 400 (horizontal) or 800 (vertical) high, origin at its top-left
// corner, y downwards. The editor shows it W points wide, so one unit is F = W ÷ 640 points; a scene
// point (x, y), y upwards from the page's top edge, is stored as (x ÷ F, −y ÷ F). Rotation is stored
// in whole degrees with inverted sign.
#include <QPointF>
#include <QSizeF>

namespace KXPageUnits {

inline constexpr int kPageWidth = 640;
inline constexpr int kHorizontalHeight = 400;
inline constexpr int kVerticalHeight = 800;
// Layout types of a page.
inline constexpr int kHorizontalLayout = 1;
inline constexpr int kVerticalLayout = 2;
// The box a character's parts are placed in, and a beauty character's natural size.
inline constexpr double kCharacterBox = 512;
inline constexpr double kBeautyWidth = 125;
inline constexpr double kBeautyHeight = 200;

// F for a page displayed W points wide (computed as W ÷ 320 × 0.5).
double unitFactor(double displayWidth);

// The stored degrees of a scene rotation: the radians in single precision, times −57.29577951308232
// in double precision, back to single precision and truncated toward zero.
qint64 storedRotation(double radians);
// The scene rotation of stored degrees: degrees × −0.017453292519943295, in single precision.
float rotationFromStored(qint64 degrees);

// Ordinary elements (and old-style bubbles, and groups with their size in the same units) anchor
// their stored "x" and "y" at the top-left corner of the unscaled picture of natural size `size`
// (page units): x = cx ÷ F − w ÷ 2, y = −cy ÷ F − h ÷ 2.
QPointF anchorOfCentre(const QPointF& centre, const QSizeF& size, double factor);
QPointF centreOfAnchor(const QPointF& anchor, const QSizeF& size, double factor);

// Bubbles of kind "adjustable" store their centre: (cx ÷ F, −cy ÷ F).
QPointF storedPoint(const QPointF& scenePoint, double factor);
QPointF scenePoint(const QPointF& storedPoint, double factor);

// Characters store their centre less 256 units on both axes, whatever their scale.
QPointF characterOrigin(const QPointF& centre, double factor);
QPointF characterCentre(const QPointF& origin, double factor);

} // namespace KXPageUnits
