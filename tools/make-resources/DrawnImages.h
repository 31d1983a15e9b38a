#pragma once
// Pictures drawn in code: character parts, particle sprites and their thumbnails. Shapes only,
// no text, so the output is the same on every machine.
#include <QColor>
#include <QImage>
#include <QString>

namespace DrawnImages {

enum class Shape {
    Hair,
    HairBack,
    Top,
    Bottom,
    Skirt,
    Shoes,
    Face,
    Eyes,
    Brows,
    Mouth,
    Nose,
    Body,
    Hand,
    Accessory,
    Sticker,
    Feature
};

// One character part of the given shape and colour, on a transparent square.
QImage part(Shape shape, const QColor& color, int size = 128);
// A particle sprite by its name ("rain", "snow", "starglow", "starwhite", "bubble", "bubbleyellow",
// or a "dongtu-NNNNdg" drop); a square with transparency.
QImage particle(const QString& name);
// The animated fire ball: 3 cells side by side.
QImage fireballSheet();
// A small round thumbnail with a motif coloured after the seed.
QImage thumbnail(int seed, int size = 96);

bool savePng(const QImage& image, const QString& path);

} // namespace DrawnImages
