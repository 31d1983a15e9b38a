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
    Feature,
    FacialSet, // eyes, brows and a mouth in one
    Dress,
    Robe,
    Socks,
    HairClip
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

// The app's full-width pictures (points = pixels, a 375-point-wide screen).
// The pink navigation bar ("NavBar") and its light form ("shop_search_background"), 375×64.
QImage navigationBar(bool light);
// A white tab bar with a hairline on top, 375×49; `tinted` gives the skin's faintly pink one.
QImage tabBar(bool tinted);
// The intro pages, 1 to 4, 375×667: a gradient and a few shapes, a different motif per page.
QImage introPage(int page);
// The start screen's artwork behind the version and the spinner, 375 × 667.
QImage startBackground();
// A night sky with scattered stars, 375×667 ("BG_Starry").
QImage starrySky();
// The skin's light background: faint triangles on a pale pink, 375×667 ("testImage").
QImage tiledBackground();

// A transparent picture of that size, to draw on.
QImage canvas(int w, int h);
// Writes the picture as PNG, making its folder; false when it cannot be written.
bool savePng(const QImage& image, const QString& path);

} // namespace DrawnImages
