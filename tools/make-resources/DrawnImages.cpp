/*
 * Draws the tool's placeholder images with QPainter on transparent canvases and saves them as PNG
 * files. Character parts are laid out in a 128-unit design square that is scaled to the requested
 * size. Particles, the fireball strip and thumbnails use fixed pixel layouts, with colours worked
 * out from a name or seed so each build gives the same pixels. Screen images are sized to a 375 ×
 * 667 screen and share the soft-gradient and comic-panel helpers. Each drawing function builds and
 * returns a new image, and savePng writes one to disk, creating its folder.
 */
#include "DrawnImages.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace DrawnImages {

// Premultiplied ARGB filled with transparency, so whatever a drawing function leaves unpainted
// stays see-through in the saved PNG; every image below starts here.
QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

namespace {

// Walks 2 × points vertices, taking the outer and inner radius in turn, starting straight up at
// −π/2 and stepping π/points. For example, points 5 gives ten vertices 36° apart with a tip at the
// top. The first vertex opens the path with moveTo, and closeSubpath joins the last one back to
// it.
QPainterPath star(QPointF c, double outer, double inner, int points) {
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + M_PI * i / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace

// Coordinates are in a 128 × 128 square scaled to size, so size 64 halves every shape and the
// 3-unit outline becomes 1.5 pixels. The default pen outlines in the colour darkened by a factor
// of 1.6 and the brush fills with the colour itself; some cases change the pen or brush for their
// later strokes.
QImage part(Shape shape, const QColor& color, int size) {
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    p.setPen(QPen(color.darker(160), 3));
    p.setBrush(color);
    switch (shape) {
    // The cubic makes the dome over the head, then the zigzag lines cut a fringe back across the
    // forehead to the start.
    case Shape::Hair: {
        QPainterPath path;
        path.moveTo(14, 70);
        path.cubicTo(10, 10, 118, 10, 114, 70);
        path.lineTo(96, 52);
        path.lineTo(80, 66);
        path.lineTo(64, 48);
        path.lineTo(48, 66);
        path.lineTo(32, 52);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Shape::HairBack:
        p.drawRoundedRect(QRectF(18, 20, 92, 100), 40, 40);
        break;
    case Shape::Top:
        p.drawPolygon(QPolygonF({{34, 20},
                                 {94, 20},
                                 {120, 50},
                                 {104, 62},
                                 {96, 54},
                                 {96, 116},
                                 {32, 116},
                                 {32, 54},
                                 {24, 62},
                                 {8, 50}}));
        break;
    case Shape::Bottom:
        p.drawPolygon(QPolygonF({{32, 12}, {96, 12}, {104, 120}, {72, 120}, {64, 48}, {56, 120}, {24, 120}}));
        break;
    case Shape::Skirt:
        p.drawPolygon(QPolygonF({{40, 16}, {88, 16}, {116, 108}, {12, 108}}));
        break;
    case Shape::Shoes:
        p.drawRoundedRect(QRectF(10, 72, 48, 28), 12, 12);
        p.drawRoundedRect(QRectF(70, 72, 48, 28), 12, 12);
        break;
    case Shape::Face:
        p.drawEllipse(QRectF(18, 12, 92, 108));
        break;
    case Shape::Eyes:
        p.drawEllipse(QRectF(26, 48, 26, 32));
        p.drawEllipse(QRectF(76, 48, 26, 32));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(32, 54, 8, 8));
        p.drawEllipse(QRectF(82, 54, 8, 8));
        break;
    case Shape::Brows:
        // Brows are plain round-capped strokes in the colour itself, with no darker outline, so
        // the brush plays no part.
        p.setPen(QPen(color, 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 56), QPointF(52, 48));
        p.drawLine(QPointF(76, 48), QPointF(104, 56));
        break;
    case Shape::Mouth: {
        QPainterPath path;
        path.moveTo(40, 60);
        path.quadTo(64, 92, 88, 60);
        path.quadTo(64, 72, 40, 60);
        p.drawPath(path);
        break;
    }
    case Shape::Nose:
        p.drawEllipse(QRectF(56, 52, 16, 24));
        break;
    case Shape::Body:
        p.drawEllipse(QRectF(52, 4, 24, 24));
        p.drawRoundedRect(QRectF(36, 28, 56, 64), 16, 16);
        p.drawRect(QRectF(40, 88, 18, 36));
        p.drawRect(QRectF(70, 88, 18, 36));
        break;
    case Shape::Hand:
        p.drawEllipse(QRectF(40, 44, 48, 44));
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(40 + i * 12, 24, 10, 28), 5, 5);
        break;
    case Shape::Accessory:
        p.drawPath(star(QPointF(64, 64), 54, 24, 5));
        break;
    case Shape::Sticker:
        p.drawEllipse(QRectF(16, 16, 96, 96));
        p.setBrush(color.lighter(150));
        p.drawPath(star(QPointF(64, 64), 34, 14, 6));
        break;
    case Shape::Feature:
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(20, 70, 22, 14));
        p.drawEllipse(QRectF(86, 70, 22, 14));
        break;
    case Shape::FacialSet: {
        // The face's features as one part: open eyes, brows and a smile, each set a little apart.
        const int look = color.hsvHue() / 25 % 3;
        p.setPen(Qt::NoPen);
        if (look == 1) {
            p.setPen(QPen(color, 6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Arc angles are in sixteenths of a degree, so 0 to 180 × 16 draws the upper half of
            // the ellipse as a curved stroke.
            p.drawArc(QRectF(28, 48, 24, 20), 0, 180 * 16);
            p.drawArc(QRectF(76, 48, 24, 20), 0, 180 * 16);
        } else {
            p.drawEllipse(QRectF(28, 44, 24, 30 - look * 4));
            p.drawEllipse(QRectF(76, 44, 24, 30 - look * 4));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(33, 49, 7, 7));
            p.drawEllipse(QRectF(81, 49, 7, 7));
        }
        p.setPen(QPen(color, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 34 - look * 3), QPointF(52, 30));
        p.drawLine(QPointF(76, 30), QPointF(102, 34 - look * 3));
        QPainterPath mouth;
        mouth.moveTo(46, 86);
        // The control point sits at 104 for look 0 and at 98 for look 2, so the smile gets
        // shallower. Only look 1 fills the mouth red.
        mouth.quadTo(64, 104 - look * 6, 82, 86);
        p.setPen(QPen(QColor(210, 70, 80), 5, Qt::SolidLine, Qt::RoundCap));
        // Both branches are QColor so the conditional has a single type.
        p.setBrush(look == 1 ? QColor(210, 70, 80) : QColor(Qt::transparent));
        p.drawPath(mouth);
        break;
    }
    case Shape::Dress:
        p.drawPolygon(QPolygonF({{40, 20},
                                 {88, 20},
                                 {104, 44},
                                 {94, 52},
                                 {90, 48},
                                 {120, 126},
                                 {8, 126},
                                 {38, 48},
                                 {34, 52},
                                 {24, 44}}));
        // After the outline is drawn, a lighter band is laid across the waist.
        p.setBrush(color.lighter(140));
        p.drawRect(QRectF(36, 62, 56, 8));
        break;
    case Shape::Robe:
        p.drawPolygon(QPolygonF({{34, 20},
                                 {94, 20},
                                 {120, 50},
                                 {104, 62},
                                 {96, 54},
                                 {100, 126},
                                 {28, 126},
                                 {32, 54},
                                 {24, 62},
                                 {8, 50}}));
        p.setPen(QPen(color.darker(160), 3));
        p.drawLine(QPointF(64, 22), QPointF(64, 126));
        break;
    case Shape::Socks:
        p.drawRoundedRect(QRectF(20, 40, 28, 44), 6, 6);
        p.drawRoundedRect(QRectF(80, 40, 28, 44), 6, 6);
        break;
    case Shape::HairClip: {
        // A bow: two loops and a knot, half the square's size (it sits on the hair).
        p.translate(64, 64);
        p.scale(0.5, 0.5);
        p.translate(-64, -64);
        QPainterPath bow;
        bow.moveTo(64, 64);
        bow.cubicTo(30, 20, 10, 60, 20, 90);
        bow.cubicTo(34, 96, 50, 80, 64, 64);
        bow.cubicTo(98, 20, 118, 60, 108, 90);
        bow.cubicTo(94, 96, 78, 80, 64, 64);
        p.drawPath(bow);
        p.drawEllipse(QPointF(64, 64), 12, 12);
        break;
    }
    }
    return image;
}

// Gives a 64 × 64 sprite chosen by name; any name not matched below falls through to the drop
// branch.
QImage particle(const QString& name) {
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (name == QLatin1String("rain")) {
        p.setBrush(QColor(120, 170, 255, 220));
        p.drawRoundedRect(QRectF(28, 4, 8, 56), 4, 4);
    } else if (name == QLatin1String("snow")) {
        QRadialGradient g(QPointF(32, 32), 28);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(g);
        p.drawEllipse(QRectF(4, 4, 56, 56));
    } else if (name == QLatin1String("starglow") || name == QLatin1String("starwhite")) {
        const QColor c = name == QLatin1String("starglow") ? QColor(255, 214, 90) : QColor(255, 255, 255);
        p.setBrush(c);
        p.drawPath(star(QPointF(32, 32), 30, 12, 5));
    } else if (name == QLatin1String("bubble") || name == QLatin1String("bubbleyellow")) {
        const QColor c = name == QLatin1String("bubble") ? QColor(160, 220, 255) : QColor(255, 230, 120);
        p.setPen(QPen(c, 3));
        p.setBrush(QColor(c.red(), c.green(), c.blue(), 70));
        p.drawEllipse(QRectF(6, 6, 52, 52));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QRectF(18, 16, 10, 8));
    } else {
        // The drops: one shape per family (the digits after "dongtu-"), one colour per variant.
        const int code = name.mid(7, 4).toInt();
        const int family = code / 100;
        const QColor c = QColor::fromHsv((code * 47) % 360, 160, 240);
        p.setBrush(c);
        switch (family % 4) {
        case 0:
            p.drawEllipse(QRectF(12, 12, 40, 40));
            break;
        case 1:
            p.drawPath(star(QPointF(32, 32), 28, 12, 5));
            break;
        case 2: {
            QPainterPath heart;
            heart.moveTo(32, 56);
            heart.cubicTo(-8, 28, 16, -4, 32, 18);
            heart.cubicTo(48, -4, 72, 28, 32, 56);
            p.drawPath(heart);
            break;
        }
        default:
            p.drawPolygon(QPolygonF({{32, 4}, {60, 32}, {32, 60}, {4, 32}}));
            break;
        }
    }
    return image;
}

// Three 128-wide frames sit side by side in one 384 × 64 strip. Frame i moves the tail right by 4i
// and makes it 4i taller, moving its top up by 2i, so played in order the flame swells. Each tail
// fades from transparent on the left to orange near its head, and a radial core is drawn on top at
// x + 100.
QImage fireballSheet() {
    QImage image = canvas(3 * 128, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const double x = i * 128.0;
        QLinearGradient tail(x + 8, 32, x + 100, 32);
        tail.setColorAt(0, QColor(255, 80, 0, 0));
        tail.setColorAt(1, QColor(255, 140, 0, 220));
        p.setBrush(tail);
        p.drawEllipse(QRectF(x + 8 + i * 4, 18 - i * 2, 92, 28 + i * 4));
        QRadialGradient core(QPointF(x + 100, 32), 22);
        core.setColorAt(0, QColor(255, 250, 200));
        core.setColorAt(1, QColor(255, 90, 0, 0));
        p.setBrush(core);
        p.drawEllipse(QRectF(x + 78, 10, 44, 44));
    }
    return image;
}

QImage thumbnail(int seed, int size) {
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The disc hue is seed × 53 mod 360 and the star takes the opposite hue. The star has 4 + seed
    // mod 4 points, so seed 3 gives a hue 159 disc, a hue 339 star and 7 points.
    p.setBrush(QColor::fromHsv((seed * 53) % 360, 90, 250));
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    p.setBrush(QColor::fromHsv((seed * 53 + 180) % 360, 200, 220));
    p.drawPath(star(QPointF(size / 2.0, size / 2.0), size * 0.32, size * 0.14, 4 + seed % 4));
    return image;
}

// mkpath creates any missing parent folders. QSaveFile writes to a temporary file and replaces the
// target only on commit, so an open, encode or commit failure returns false and leaves any earlier
// file in place.
bool savePng(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "PNG"))
        return false;
    return file.commit();
}

} // namespace DrawnImages

namespace DrawnImages {

namespace {

// Logical screen size shared by every full-screen image and by the width of the bars.
constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;
const QColor kBrand(0xfc, 0x69, 0x70);

// A full screen of the gradient from top to bottom, with soft circles in two corners (the same on
// every screen that has them, so they read as one set).
void paintSoftScreen(QPainter& p, const QColor& top, const QColor& bottom) {
    // The gradient runs down and to the right, to (112.5, 667), so its bands lie slightly tilted
    // rather than level.
    QLinearGradient g(0, 0, kScreenWidth * 0.3, kScreenHeight);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(QRect(0, 0, kScreenWidth, kScreenHeight), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // The two circles sit at fixed spots and spill past the edges.
    p.drawEllipse(QPointF(kScreenWidth - 30, 90), 120, 120);
    p.drawEllipse(QPointF(20, kScreenHeight - 120), 150, 150);
}

// A page of three comic panels, 200 × 180 around c.
void paintComicPanels(QPainter& p, const QPointF& c) {
    p.setPen(QPen(QColor(255, 255, 255, 235), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255, 60));
    // A 200 × 180 frame centred on c. The middle line splits it into two rows, with the top row
    // divided 80 units from the left and the bottom row 130 units from the left.
    const QRectF r(c.x() - 100, c.y() - 90, 200, 180);
    p.drawRoundedRect(r, 12, 12);
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.drawLine(QPointF(r.left() + 80, r.top()), QPointF(r.left() + 80, r.center().y()));
    p.drawLine(QPointF(r.left() + 130, r.center().y()), QPointF(r.left() + 130, r.bottom()));
}

} // namespace

// A 64-pixel bar that goes white to pale grey when light, and pink to the brand colour otherwise.
// A one-pixel rule along its last row (y 63) marks the bottom edge.
QImage navigationBar(bool light) {
    QImage image = canvas(kScreenWidth, 64);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 64);
    if (light) {
        g.setColorAt(0, QColor(0xff, 0xff, 0xff));
        g.setColorAt(1, QColor(0xf7, 0xf7, 0xf7));
    } else {
        g.setColorAt(0, QColor(0xff, 0x82, 0x88));
        g.setColorAt(1, kBrand);
    }
    p.fillRect(image.rect(), g);
    p.fillRect(QRect(0, 63, kScreenWidth, 1), light ? QColor(0xe4, 0xe4, 0xe4) : kBrand.darker(112));
    return image;
}

// A 49-pixel bar, pale pink when tinted and white otherwise, with a one-pixel grey rule along its
// top.
QImage tabBar(bool tinted) {
    QImage image = canvas(kScreenWidth, 49);
    QPainter p(&image);
    p.fillRect(image.rect(), tinted ? QColor(0xff, 0xf6, 0xf7) : QColor(Qt::white));
    p.fillRect(QRect(0, 0, kScreenWidth, 1), QColor(0xe4, 0xe4, 0xe4));
    return image;
}

QImage introPage(int page) {
    // Top and bottom colours of each page, then its motif.
    static const QColor tops[] = {QColor(0xff, 0x9a, 0x9e), QColor(0xa1, 0xc4, 0xfd),
                                  QColor(0xfb, 0xc2, 0xeb), QColor(0xff, 0xd1, 0x94)};
    static const QColor bottoms[] = {kBrand, QColor(0x7b, 0x8c, 0xf0), QColor(0xa6, 0x8b, 0xe8),
                                     QColor(0xfc, 0x8a, 0x70)};
    // Clamping to 1..4 before going to zero-based indexing means page 0 or below draws the first
    // page and page 5 or above draws the last one.
    const int i = std::clamp(page, 1, 4) - 1;
    QImage image = canvas(kScreenWidth, kScreenHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintSoftScreen(p, tops[i], bottoms[i]);

    // The motif is centred horizontally at 42% of the height, about y 280.
    const QPointF c(kScreenWidth / 2.0, kScreenHeight * 0.42);
    p.setBrush(QColor(255, 255, 255, 230));
    switch (i) {
    case 0: // a star: start
        p.drawPath(star(c, 90, 38, 5));
        break;
    case 1: // comic panels: make a story
        paintComicPanels(p, c);
        break;
    case 2: { // a heart: share and like
        QPainterPath heart;
        heart.moveTo(c.x(), c.y() + 80);
        heart.cubicTo(c.x() - 140, c.y() - 10, c.x() - 60, c.y() - 120, c.x(), c.y() - 45);
        heart.cubicTo(c.x() + 60, c.y() - 120, c.x() + 140, c.y() - 10, c.x(), c.y() + 80);
        p.drawPath(heart);
        break;
    }
    default: // rising bubbles: go on
        // Radius runs 18 to 58 and alpha 120 to 220. Each bubble steps 60 right and 35 up, so the
        // bubbles grow and rise from left to right.
        for (int k = 0; k < 5; ++k) {
            const double r = 18 + k * 10;
            p.setBrush(QColor(255, 255, 255, 120 + k * 25));
            p.drawEllipse(QPointF(c.x() - 120 + k * 60, c.y() + 70 - k * 35), r, r);
        }
        break;
    }
    return image;
}

QImage startBackground() {
    // The brand's screen of the intro with a page of comic panels above the version and the spinner.
    QImage image = canvas(kScreenWidth, kScreenHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Uses the colours of intro page 1, with the panels placed higher, at 36% of the height.
    paintSoftScreen(p, QColor(0xff, 0x9a, 0x9e), kBrand);
    paintComicPanels(p, QPointF(kScreenWidth / 2.0, kScreenHeight * 0.36));
    return image;
}

QImage starrySky() {
    QImage image = canvas(kScreenWidth, kScreenHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, kScreenHeight);
    g.setColorAt(0, QColor(0x0b, 0x10, 0x2e));
    g.setColorAt(0.6, QColor(0x2a, 0x1f, 0x5c));
    g.setColorAt(1, QColor(0x5d, 0x2e, 0x6e));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    // A fixed sequence, so every build draws the same sky.
    quint32 state = 2463534242u;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int k = 0; k < 140; ++k) {
        // Each dot takes four draws in order: x, y, a radius from 0.4 to about 1.81, and an alpha
        // from 90 to 249. Changing that order changes the whole sky.
        const double x = next() % kScreenWidth;
        const double y = next() % kScreenHeight;
        const double r = 0.4 + (next() % 100) / 70.0;
        p.setBrush(QColor(255, 255, 255, 90 + int(next() % 160)));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.setBrush(QColor(255, 244, 214, 230));
    // On top of the dots, three larger four-point sparkles sit at fixed places.
    for (const QPointF& at : {QPointF(70, 120), QPointF(300, 260), QPointF(180, 480)})
        p.drawPath(star(at, 7, 2.5, 4));
    return image;
}

QImage tiledBackground() {
    QImage image = canvas(kScreenWidth, kScreenHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0xff, 0xf4, 0xf5));
    p.setPen(QPen(QColor(0xfc, 0x69, 0x70, 36), 1));
    p.setBrush(Qt::NoBrush);
    constexpr double side = 30;
    // Triangle height is side × √3 / 2, about 25.98 for side 30.
    const double h = side * std::sqrt(3.0) / 2;
    // Rows continue until y passes the screen by one height so the bottom edge is covered. Each
    // row starts one side to the left of the screen, and odd rows shift half a side so the
    // triangles of neighbouring rows interlock.
    for (int row = 0; row * h < kScreenHeight + h; ++row) {
        const double y = row * h;
        const double shift = (row % 2) ? side / 2 : 0;
        for (double x = -side + shift; x < kScreenWidth + side; x += side) {
            p.drawPolygon(QPolygonF({{x, y + h}, {x + side / 2, y}, {x + side, y + h}}));
            // Column int(x / side) plus row picks about one triangle in five for a faint fill. For
            // example, row 0 at x 0 or x 150 is tinted. The brush is then reset so the other
            // triangles stay outline only.
            if ((int(x / side) + row) % 5 == 0) {
                p.setBrush(QColor(0xfc, 0x69, 0x70, 22));
                p.drawPolygon(QPolygonF({{x, y + h}, {x + side / 2, y}, {x + side, y + h}}));
                p.setBrush(Qt::NoBrush);
            }
        }
    }
    return image;
}

} // namespace DrawnImages
