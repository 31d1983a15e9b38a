/*
 * Painting helpers for the node kinds. tinted blends an image toward a colour, and needsTint lets
 * callers skip that copy when it would change nothing. drawImageUpright draws y-down images into
 * y-up local rectangles. drawPlaceholder marks a missing texture with a magenta box and crossed
 * diagonals.
 */
#include "scene/SceneDrawing.h"

#include <algorithm>

namespace SceneDrawing {

// A non-positive factor, or a pure white colour, gives every channel a multiplier of (1 − f) + f ×
// 1 = 1. The colour's alpha is not looked at.
bool needsTint(const QColor& color, double factor) {
    if (factor <= 0)
        return false;
    return color.red() != 255 || color.green() != 255 || color.blue() != 255;
}

// Works on premultiplied pixels. The multipliers are fixed point with 256 meaning 1.0, and the
// clamp keeps them within 0..256, so channels never rise above alpha. Example: f = 0.5 and a red
// of 0 give mr = 128, so a red value of 200 becomes 100. White at f = 1 gives 256, which leaves
// each pixel exactly as it was.
QImage tinted(const QImage& source, const QColor& color, double factor) {
    QImage image = source.format() == QImage::Format_ARGB32_Premultiplied
                       ? source.copy()
                       : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double f = std::clamp(factor, 0.0, 1.0);
    const int mr = int(std::lround(((1 - f) + f * color.redF()) * 256));
    const int mg = int(std::lround(((1 - f) + f * color.greenF()) * 256));
    const int mb = int(std::lround(((1 - f) + f * color.blueF()) * 256));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba((qRed(p) * mr) >> 8, (qGreen(p) * mg) >> 8, (qBlue(p) * mb) >> 8, qAlpha(p));
        }
    }
    return image;
}

void drawImageUpright(QPainter& painter, const QRectF& r, const QImage& image, const QRectF& source,
                      bool smooth) {
    // Maps image y (down) to r.y() + r.height() − y, so the image's top row lands at the
    // rectangle's top in y-up space. The flip is applied before the painter's existing transform.
    const QTransform flip(1, 0, 0, -1, r.x(), r.y() + r.height());
    const QTransform before = painter.transform();
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setTransform(flip * before);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // Filtering gives soft edges already (pictures have transparent margins); edge antialiasing
    // would only add coverage spans, which makes the raster engine split small fills over threads.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QRectF(0, 0, r.width(), r.height()), image, source);
    // The caller's antialiasing hint and transform are put back.
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setTransform(before);
}

void drawPlaceholder(QPainter& painter, const QRectF& r) {
    // An empty rectangle draws nothing.
    if (r.isEmpty())
        return;
    painter.fillRect(r, QColor(255, 0, 255));
    QPen pen(Qt::black);
    // The pen is a sixteenth of the shorter side, at least 1: a 64×32 rectangle gets width 2.
    pen.setWidthF(std::max(1.0, std::min(r.width(), r.height()) / 16));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomLeft());
}

} // namespace SceneDrawing
