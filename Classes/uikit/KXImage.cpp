/*
 * Draws images on the CPU with QPainter. blank makes transparent premultiplied ARGB canvases sized
 * in points times a scale, and drawnAt redraws a picture into such a canvas at scale 1. The public
 * helpers combine these with roundedRectPath to make solid, scaled, cropped and rounded copies.
 * screenScale supplies the primary screen's device pixel ratio to the helpers that draw at screen
 * resolution. An empty target or source size gives a null image instead of a drawing.
 */
#include "uikit/KXImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace KXImage {

// Falls back to 1.0 when no primary screen is reported.
double screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

namespace {

// The 1e-9 keeps floating-point noise from adding a pixel: a product that lands a hair above a
// whole number, such as 3.0000000000000004, ceils to 3 rather than 4.
QImage blank(const QSizeF& points, double scale) {
    const QSize pixels(int(std::ceil(points.width() * scale - 1e-9)),
                       int(std::ceil(points.height() * scale - 1e-9)));
    // A zero or negative size gives a null image, which the callers check or pass on.
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painters work in points, so callers draw with point coordinates on a
    // canvas sized in pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// Always at scale 1, so the result's pixel size is the requested size with each side rounded up.
QImage drawnAt(const QImage& image, const QSizeF& size) {
    QImage result = blank(size, 1.0);
    if (result.isNull() || image.isNull())
        return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return result;
}

} // namespace

QImage imageWithPureColor(const QColor& color, const QSizeF& size, double cornerRadius) {
    QImage image = blank(size, screenScale());
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(QRectF(QPointF(0, 0), size), cornerRadius, AllCorners), color);
    return image;
}

QImage imageScaleAspectToMaxSize(const QImage& image, double length) {
    const QSizeF own = image.deviceIndependentSize();
    const double longer = std::max(own.width(), own.height());
    if (longer <= 0)
        return {};
    // For example, a 200×100 picture with length 50 gives f = 0.25 and a 50×25 result.
    const double f = length / longer;
    return drawnAt(image, QSizeF(own.width() * f, own.height() * f));
}

QImage imageScaleAndCropToMaxSize(const QImage& image, const QSizeF& size) {
    const QSizeF own = image.deviceIndependentSize();
    const double shorter = std::min(own.width(), own.height());
    if (shorter <= 0)
        return {};
    // The shorter side is scaled to the larger target side. For example, 300×200 into 100×80 gives
    // f = 0.5 and a 150×100 image, and then the centred 100×100 square starting at x = 25.
    const double f = std::max(size.width(), size.height()) / shorter;
    const QImage scaled = drawnAt(image, QSizeF(own.width() * f, own.height() * f));
    const int w = scaled.width();
    const int h = scaled.height();
    const int side = std::min(w, h);
    return w > h ? scaled.copy((w - h) / 2, 0, side, side) : scaled.copy(0, (h - w) / 2, side, side);
}

QImage scaleSize(const QImage& image, const QSizeF& size) {
    // Sides are truncated, not rounded, and no device pixel ratio is set, so the size counts
    // pixels.
    const QSize pixels(int(size.width()), int(size.height()));
    if (pixels.isEmpty())
        return {};
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), image);
    return result;
}

QImage scaleProportionalToSize(const QImage& image, const QSizeF& size) {
    const QSizeF own = image.deviceIndependentSize();
    if (own.isEmpty())
        return {};
    const double fw = float(size.width() / own.width());
    const double fh = float(size.height() / own.height());
    // The smaller factor keeps the whole picture inside the size: 400×200 into 100×100 gives
    // factors 0.25 and 0.5, so f = 0.25 and a 100×50 bitmap.
    const double f = std::min(fw, fh);
    return scaleSize(image, QSizeF(own.width() * f, own.height() * f));
}

QPainterPath roundedRectPath(const QRectF& rect, double radius, unsigned int corners) {
    QPainterPath path;
    // The radius is clamped to between 0 and half the shorter side, so opposite arcs never
    // overlap; for example, radius 30 on an 80×40 rect becomes 20.
    const double r = std::max(0.0, std::min(radius, std::min(rect.width(), rect.height()) / 2));
    const auto rad = [corners, r](unsigned int corner) { return (corners & corner) ? r : 0.0; };
    const double tl = rad(TopLeft), tr = rad(TopRight), bl = rad(BottomLeft), br = rad(BottomRight);
    // The path runs clockwise from the end of the top-left arc, and each arc sweeps −90 degrees; a
    // corner with zero radius is a sharp point reached by the lines alone.
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    if (tr > 0)
        path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0)
        path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

QImage imageByRoundCornerRadius(const QImage& image, double radius, double borderWidth,
                                const QColor& borderColor) {
    // Uses all corners, miter joins and an empty imageSize, which stands for the picture's own
    // size.
    return imageByRoundCornerRadius(image, radius, AllCorners, borderWidth, borderColor, Qt::MiterJoin,
                                    QSizeF());
}

QImage imageByRoundCornerRadius(const QImage& image, double radius, unsigned int corners, double borderWidth,
                                const QColor& borderColor, Qt::PenJoinStyle borderLineJoin,
                                const QSizeF& imageSize) {
    const QSizeF size = imageSize.isEmpty() ? image.deviceIndependentSize() : imageSize;
    const double scale = screenScale();
    QImage result = blank(size, scale);
    if (result.isNull())
        return result;
    const double b = borderWidth;
    if (b >= std::min(size.width(), size.height()) / 2)
        return result; // nothing is drawn: a clear image
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(QPointF(0, 0), size);
    painter.save();
    // The picture is clipped b inside each edge, so the border drawn afterwards lies in the band
    // outside the clip.
    painter.setClipPath(roundedRectPath(whole.adjusted(b, b, -b, -b), radius, corners));
    painter.drawImage(whole, image);
    painter.restore();
    if (borderColor.isValid() && b > 0) {
        const double s = image.devicePixelRatio();
        // The stroke's centre sits half a device pixel past a whole number of pixels, using the
        // source picture's ratio. For example, b = 2 and s = 2 give inset = (4 + 0.5) / 2 = 2.25
        // points.
        const double inset = (std::floor(b * s) + 0.5) / s;
        const double strokeRadius = radius > s / 2 ? radius - s / 2 : 0;
        QPen pen(borderColor, b);
        pen.setJoinStyle(borderLineJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            roundedRectPath(whole.adjusted(inset, inset, -inset, -inset), strokeRadius, corners));
    }
    return result;
}

} // namespace KXImage
