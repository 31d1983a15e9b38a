/*
 * Stores the effect settings and supplies the pixel filter that is applied to an offscreen image.
 * Each setter returns early on an equal value and otherwise builds a DrawingChange before storing
 * the new one, so only real changes go through it.
 */
#include "scene/EffectNode.h"

#include <QImage>
#include <algorithm>

EffectNode::EffectNode() : SceneNode(Kind::Effect) {}

EffectNode::EffectNode(Kind kind) : SceneNode(kind) {}

void EffectNode::setShouldEnableEffects(bool enabled) {
    if (enabled == m_enabled)
        return;
    const DrawingChange change(*this);
    m_enabled = enabled;
}

void EffectNode::setShouldRasterize(bool rasterize) {
    if (rasterize == m_rasterize)
        return;
    const DrawingChange change(*this);
    m_rasterize = rasterize;
}

void EffectNode::setFilter(std::optional<SceneColorControlsFilter> filter) {
    const auto same = [](const SceneColorControlsFilter& a, const SceneColorControlsFilter& b) {
        return a.saturation == b.saturation && a.brightness == b.brightness && a.contrast == b.contrast;
    };
    // Two unset filters count as equal, and two set ones are compared field by field with exact
    // double equality, so even a tiny difference goes through the change.
    if (filter.has_value() == m_filter.has_value() && (!filter || same(*filter, *m_filter)))
        return;
    const DrawingChange change(*this);
    m_filter = filter;
}

void EffectNode::setBlendMode(SceneBlendMode mode) {
    if (mode == m_blendMode)
        return;
    const DrawingChange change(*this);
    m_blendMode = mode;
}

void EffectNode::applyFilter(QImage& image, const SceneColorControlsFilter& f) {
    // The loop below reads every pixel as premultiplied ARGB32, so any other format is converted
    // first.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double s = f.saturation;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Skipping these pixels also avoids the division by alpha below.
            if (a == 0)
                continue;
            // Work on straight colour, then premultiply again.
            double r = qRed(p) * 255.0 / a, g = qGreen(p) * 255.0 / a, b = qBlue(p) * 255.0 / a;
            const double luma = 0.2125 * r + 0.7154 * g + 0.0721 * b;
            r = luma + (r - luma) * s;
            g = luma + (g - luma) * s;
            b = luma + (b - luma) * s;
            r = (r + f.brightness * 255 - 127.5) * f.contrast + 127.5;
            g = (g + f.brightness * 255 - 127.5) * f.contrast + 127.5;
            b = (b + f.brightness * 255 - 127.5) * f.contrast + 127.5;
            // Example: premultiplied (64, 0, 0, 128) is straight red 127.5. Saturation 0 turns
            // each channel into grey 27.09, and with brightness 0 and contrast 1 it premultiplies
            // back as 27.09 × 128 / 255 + 0.5, which gives 14.
            const auto pm = [a](double c) { return int(std::clamp(c, 0.0, 255.0) * a / 255.0 + 0.5); };
            line[x] = qRgba(pm(r), pm(g), pm(b), a);
        }
    }
}
