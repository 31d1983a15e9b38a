#pragma once
// Image helpers shared by the screens: solid-colour images, rescaled copies and rounded-corner
// copies with an optional border. Pure drawing into images they create: safe on any thread.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSizeF>

namespace KXImage {

// Which corners are rounded (bits as the list views pass them); all corners sets every bit.
enum Corner : unsigned int {
    TopLeft = 1,
    TopRight = 2,
    BottomLeft = 4,
    BottomRight = 8,
    AllCorners = ~0u,
};

// The screen scale images are drawn at (device pixels per point).
double screenScale();

// Solid colour: a rounded rectangle over the whole size filled with the colour, the rest clear,
// at the screen's scale. The one-argument form is one point square.
QImage imageWithPureColor(const QColor& color, const QSizeF& size = QSizeF(1, 1), double cornerRadius = 0);

// Scaled so that the longer side is `length` (small pictures grow), at scale 1.
QImage imageScaleAspectToMaxSize(const QImage& image, double length);
// Scaled so that the shorter side is the larger side of `size`, then the centred square cut out.
QImage imageScaleAndCropToMaxSize(const QImage& image, const QSizeF& size);
// A bitmap of exactly size pixels (each side truncated), the picture stretched into it.
QImage scaleSize(const QImage& image, const QSizeF& size);
// scaleSize with the picture's aspect kept (the smaller of the two factors).
QImage scaleProportionalToSize(const QImage& image, const QSizeF& size);

// A rectangle path with the chosen corners rounded by `radius`.
QPainterPath roundedRectPath(const QRectF& rect, double radius, unsigned int corners);

// The rounded copy: the picture stretched over `imageSize` (or its own size when that is empty),
// clipped `borderWidth` inside its edges with the chosen corners rounded, and a border line in
// `borderColor` when one is given. A border of half the shorter side or more gives a clear image.
QImage imageByRoundCornerRadius(const QImage& image, double radius, double borderWidth = 0,
                                const QColor& borderColor = QColor());
QImage imageByRoundCornerRadius(const QImage& image, double radius, unsigned int corners, double borderWidth,
                                const QColor& borderColor, Qt::PenJoinStyle borderLineJoin,
                                const QSizeF& imageSize);

} // namespace KXImage
