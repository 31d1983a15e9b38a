#pragma once
// Internal drawing helpers shared by the node kinds.
#include "scene/SceneNode.h"
#include "scene/SceneTexture.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace SceneDrawing {

// A copy of the image with every colour channel multiplied by (1 − f) + f × colour.
QImage tinted(const QImage& image, const QColor& color, double factor);
bool needsTint(const QColor& color, double factor);
// Draws an image (y down) upright into a rectangle given in y-up local coordinates.
void drawImageUpright(QPainter& painter, const QRectF& localRect, const QImage& image, const QRectF& source,
                      bool smooth = true);
// The visible stand-in for a missing texture.
void drawPlaceholder(QPainter& painter, const QRectF& localRect);

} // namespace SceneDrawing
