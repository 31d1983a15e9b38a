#pragma once
// How each layer of a beauty figure is drawn: hair (a front over the face and, for long hair, a back
// behind the body), the face with ears and neck, an expression (eyes, brows, mouth) and clothes on the
// body with arms and legs, each inside its own area of one figure 126 × 200 units high, seen from the
// front, the right front or the right back. Plain painting in the figure's units: the caller places
// and scales the painter (BeautyParts.h: the part pictures and thumbnails).
#include <QJsonObject>
#include <QPainter>
#include <QString>

namespace BeautyLayers {

enum class View { Front, RightFront, RightBack };

// One layer to draw: what it is and which half of a hair.
struct Layer {
    QString look;
    int category = 0; // 1 hair, 2 face, 3 expression, 4 clothes
    bool back = false;
};

// The layer a part record draws: its "look", its category and, for hair, whether it is the back half.
Layer layerOf(const QJsonObject& record);
// Paints the layer in the figure's units; an unknown category paints nothing.
void drawLayer(QPainter& p, const Layer& layer, View view);

} // namespace BeautyLayers
