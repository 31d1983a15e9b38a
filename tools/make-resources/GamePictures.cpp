/*
 * Draws the game house's pictures with QPainter and writes them as PNG files. Each private
 * function returns one picture through draw, which starts from a transparent canvas with
 * antialiasing and runs a painting lambda; starPath supplies the five-pointed star that many of
 * them use. writeAll lists the named pictures, appends the four card backs and the twelve sign
 * pictures, then saves them in order and stops at the first file that cannot be written. Only
 * background uses random numbers, from a fixed-seed generator.
 */
#include "GamePictures.h"

#include "DrawnImages.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <random>

namespace {

// Shared palette: the ends of the background gradient, the gold of stars, coins and borders, and
// the cyan of the horoscope marks.
const QColor kNight(0x1d, 0x12, 0x3f);
const QColor kViolet(0x5b, 0x2e, 0x9c);
const QColor kGold(0xff, 0xc8, 0x2e);
const QColor kCyan(0x2e, 0xf2, 0xe6);

// Callers supply only the drawing; the size, the transparent start and antialiasing are set here.
QImage draw(int w, int h, const std::function<void(QPainter&)>& paint) {
    QImage image = DrawnImages::canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

// Ten points, alternating between the outer and inner radius every 36°, starting straight up at
// -90°, so point 0 is the top tip. Point 1 lies at -54° on the inner radius.
QPainterPath starPath(const QPointF& c, double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        // The first point opens the path and each later one joins it.
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

// The gradient fills the full 375×667 screen. Its 70 stars fall only in the top 450 pixels, and
// each has separate x and y radii between 0.5 and 1.8, so some are slightly oval.
QImage background() {
    return draw(375, 667, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 667);
        g.setColorAt(0, kNight);
        g.setColorAt(1, kViolet);
        p.fillRect(QRect(0, 0, 375, 667), g);
        // A fixed seed, so the star field is the same on every run.
        std::mt19937 rng(43);
        std::uniform_real_distribution<double> x(0, 375), y(0, 450), r(0.5, 1.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        for (int i = 0; i < 70; ++i)
            p.drawEllipse(QPointF(x(rng), y(rng)), r(rng), r(rng));
    });
}

// Two rings, twelve ticks every 30° between radii 110 and 140, and a star outline, all drawn with
// one pen and no fill.
QImage emblem() {
    return draw(300, 300, [](QPainter& p) {
        p.setPen(QPen(QColor(0x9a, 0x7b, 0xff), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 10, 280, 280));
        p.drawEllipse(QRectF(40, 40, 220, 220));
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            p.drawLine(QPointF(150 + 110 * std::cos(a), 150 + 110 * std::sin(a)),
                       QPointF(150 + 140 * std::cos(a), 150 + 140 * std::sin(a)));
        }
        p.drawPath(starPath(QPointF(150, 150), 100, 40));
    });
}

// The ellipse overhangs 20 pixels on each side and covers the top of the rounded body, which
// starts at y 30, forming the tabletop's edge.
QImage table() {
    return draw(375, 220, [](QPainter& p) {
        QLinearGradient g(0, 0, 0, 220);
        g.setColorAt(0, QColor(0x7a, 0x3f, 0x9e));
        g.setColorAt(1, QColor(0x3a, 0x1a, 0x55));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, 30, 375, 190), 20, 20);
        p.setBrush(QColor(0x9e, 0x5f, 0xc4));
        p.drawEllipse(QRectF(-20, 0, 415, 70));
    });
}

// Drawn in the order cloak, face, hood, star: the hood is painted over the face's sides to frame
// it, and the star sits on the hood's peak.
QImage fortuneTeller() {
    return draw(220, 300, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x44, 0x22, 0x77));
        // drawChord angles are in sixteenths of a degree, so 0 to 180×16 gives the upper half of
        // the ellipse.
        p.drawChord(QRectF(10, 120, 200, 260), 0, 180 * 16); // cloak
        p.setBrush(QColor(0xf6, 0xd5, 0xc0));
        p.drawEllipse(QRectF(70, 60, 80, 90)); // face
        p.setBrush(QColor(0x2a, 0x14, 0x4f));
        // Runs from the peak down the left to (50, 170), in to (75, 110), arches over the face to
        // (145, 110), out to (170, 170) and back up to the peak.
        QPainterPath hood;
        hood.moveTo(110, 0);
        hood.cubicTo(30, 40, 40, 150, 50, 170);
        hood.lineTo(75, 110);
        hood.cubicTo(80, 60, 140, 60, 145, 110);
        hood.lineTo(170, 170);
        hood.cubicTo(180, 150, 190, 40, 110, 0);
        p.drawPath(hood);
        p.setBrush(kGold);
        p.drawPath(starPath(QPointF(110, 40), 12, 5));
    });
}

// 3 columns × 7 rows of 79 × 75 glow cells, growing and fading in turn.
QImage shineSheet() {
    // 237 = 3 × 79 and 525 = 7 × 75.
    return draw(237, 525, [](QPainter& p) {
        for (int i = 0; i < 21; ++i) {
            // Cell i sits at column i % 3 and row i / 3 and is centred in its cell. Example: i = 4
            // gives column 1, row 1, centre (118.5, 112.5).
            const QPointF c(79 * (i % 3) + 39.5, 75 * (i / 3) + 37.5);
            // The radius follows |sin| over the 21 frames: 12 at frame 0, about 35.9 at frame 10,
            // then shrinking again. At most 36, it stays inside the 75-pixel row.
            const double r = 12 + 24 * std::fabs(std::sin(i * M_PI / 21));
            QRadialGradient g(c, r);
            g.setColorAt(0, QColor(255, 250, 210, 230));
            g.setColorAt(1, QColor(255, 200, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, r, r);
        }
    });
}

// A disc with a white X; the pen width (side / 10) and the X's ends (32% to 68% of the side) scale
// with the side.
QImage roundButton(int side, const QColor& color) {
    return draw(side, side, [side, color](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
        p.setPen(QPen(Qt::white, side / 10.0, Qt::SolidLine, Qt::RoundCap));
        const double a = side * 0.32, b = side * 0.68;
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(a, b), QPointF(b, a));
    });
}

// A corner radius of half the height gives round ends; the 1-pixel inset keeps the 1.5 pen inside
// the image.
QImage pill(int w, int h, const QColor& top, const QColor& bottom) {
    return draw(w, h, [=](QPainter& p) {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h / 2.0, h / 2.0);
    });
}

QImage cardBack(int w, int h, const QColor& color) {
    return draw(w, h, [=](QPainter& p) {
        p.setPen(QPen(kGold, 3));
        p.setBrush(color);
        p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 8, 8);
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(8, 8, w - 16, h - 16), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawPath(starPath(QPointF(w / 2.0, h / 2.0), w / 5.0, w / 12.0));
    });
}

QImage cardFace(int w, int h, const QColor& color) {
    return draw(w, h, [=](QPainter& p) {
        p.setPen(QPen(kGold, 3));
        p.setBrush(color);
        p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 10, 10);
    });
}

// The rim width is side/12 and the star radii are 0.22 and 0.1 of the side, so every coin size
// keeps its proportions.
QImage coin(int side) {
    return draw(side, side, [side](QPainter& p) {
        p.setPen(QPen(QColor(0xc8, 0x8a, 0x10), side / 12.0));
        p.setBrush(kGold);
        p.drawEllipse(QRectF(side * 0.06, side * 0.06, side * 0.88, side * 0.88));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xe7, 0x8a));
        p.drawPath(starPath(QPointF(side / 2.0, side / 2.0), side * 0.22, side * 0.1));
    });
}

// A coin sack; `level` 0, 1, 2 for the small, middle and large prize.
QImage sack(int level) {
    // grow widens the body by 8 per level and raises its top: level 2 gives the ellipse (6, 14,
    // 52, 48), ending at y 62 inside the 64 canvas. The neck rectangle stays fixed.
    return draw(64, 64, [level](QPainter& p) {
        const double grow = 8.0 * level;
        p.setPen(QPen(QColor(0x8a, 0x5a, 0x1c), 2));
        p.setBrush(QColor(0xd9, 0x9a, 0x4a));
        p.drawEllipse(QRectF(14 - grow / 2, 22 - grow / 2, 36 + grow, 40 + grow / 2));
        p.drawRect(QRectF(26, 12, 12, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        // level + 1 coins, 6 pixels apart, shifted left by level × 3 to stay centred: level 2 puts
        // them at x 18, 24 and 30.
        for (int i = 0; i <= level; ++i)
            p.drawEllipse(QRectF(24 + i * 6 - level * 3, 34, 14, 14));
    });
}

// horoscope picks a cyan star over two tilted cards; selected only lightens the fill.
QImage menuButton(bool horoscope, bool selected) {
    return draw(143, 125, [=](QPainter& p) {
        p.setPen(QPen(kGold, 3));
        p.setBrush(selected ? QColor(0x7b, 0x4f, 0xc8) : QColor(0x4c, 0x2a, 0x8a));
        p.drawRoundedRect(QRectF(3, 3, 137, 119), 18, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(horoscope ? kCyan : kGold);
        if (horoscope) {
            p.drawPath(starPath(QPointF(71.5, 62.5), 38, 16));
        } else {
            // Rotations add up, so the second card ends at +12° after -12 + 24. save/restore
            // undoes the translation and turns so they stay inside this picture.
            p.save();
            p.translate(71.5, 62.5);
            p.rotate(-12);
            p.drawRoundedRect(QRectF(-34, -42, 48, 72), 6, 6);
            p.rotate(24);
            p.setBrush(QColor(0xfc, 0x69, 0x70));
            p.drawRoundedRect(QRectF(-14, -40, 48, 72), 6, 6);
            p.restore();
        }
    });
}

QImage panel(int w, int h, const QColor& top, const QColor& bottom) {
    return draw(w, h, [=](QPainter& p) {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(QPen(QColor(0xb8, 0x9c, 0xff), 3));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 18, 18);
    });
}

// The top tip reaches the full outer radius above the centre, but the lower tips reach only about
// 0.81 of it below, so the centre drops by 5% of the height.
QImage starImage(int w, int h, bool lit) {
    return draw(w, h, [=](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(lit ? kGold : QColor(0xcf, 0xc4, 0xe8));
        p.drawPath(starPath(QPointF(w / 2.0, h / 2.0 + h * 0.05), w / 2.0, w / 4.6));
    });
}

// A sign picture: a ring with a pattern of dots that differs per sign.
QImage signPicture(int index) {
    // The dot count cycles 3 to 6 with index % 4, and the start angle of index × 0.5 radians turns
    // the ring. Indexes 1 and 5 both get 4 dots but are rotated 2 radians apart.
    return draw(60, 60, [index](QPainter& p) {
        p.setPen(QPen(kCyan, 2.5));
        p.setBrush(QColor(0x3a, 0x1f, 0x70));
        p.drawEllipse(QRectF(3, 3, 54, 54));
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        const int dots = 3 + index % 4;
        for (int i = 0; i < dots; ++i) {
            const double a = (index * 0.5) + i * 2 * M_PI / dots;
            p.drawEllipse(QPointF(30 + 15 * std::cos(a), 30 + 15 * std::sin(a)), 3.5, 3.5);
        }
        p.drawPath(starPath(QPointF(30, 30), 7, 3));
    });
}

} // namespace

namespace GamePictures {

// Saves stop at the first failure and return false; pictures saved before it stay on disk.
bool writeAll(const QString& folder) {
    const QDir out(folder);
    QList<std::pair<QString, QImage>> pictures{
        {"G_bgIma", background()},
        {"cg_emblem", emblem()},
        {"cg_table", table()},
        {"cg_character", fortuneTeller()},
        {"cg_sprite_shine", shineSheet()},
        {"cg_quit_button", roundButton(35, QColor(0x6e, 0x6a, 0xc5))},
        {"cg_quit_button_s", roundButton(35, QColor(0x4a, 0x46, 0x9a))},
        {"cg_button", pill(120, 30, QColor(0xff, 0x8a, 0x90), QColor(0xfc, 0x69, 0x70))},
        {"cg_card_deselect", cardFace(60, 80, QColor(0x58, 0x3a, 0x8c))},
        {"cg_card_front", cardFace(150, 200, QColor(0x6a, 0x3c, 0xb0))},
        {"Gold", coin(20)},
        {"jinbi001", coin(25)},
        {"sack_small", sack(0)},
        {"sack_middle", sack(1)},
        {"sack_large", sack(2)},
        {"G_horo", menuButton(true, false)},
        {"G_horo_s", menuButton(true, true)},
        {"G_card", menuButton(false, false)},
        {"G_card_s", menuButton(false, true)},
        {"H_bigHoroBg", panel(328, 413, QColor(0x4b, 0x2a, 0x8c), QColor(0xf2, 0xe8, 0xff))},
        {"G_bomfate", panel(256, 192, QColor(0x3b, 0x22, 0x70), QColor(0x24, 0x14, 0x48))},
        {"G_chooseBt", panel(351, 245, QColor(0xf7, 0xf3, 0xff), QColor(0x6a, 0x4c, 0xb0))},
        {"H_lookforturn", pill(216, 44, QColor(0x4d, 0xc8, 0xf0), QColor(0x14, 0x9c, 0xd4))},
        {"H_lookforturn_s", pill(216, 44, QColor(0x14, 0x9c, 0xd4), QColor(0x0c, 0x6a, 0x9a))},
        {"H_star_show", starImage(23, 22, true)},
        {"H_star_bg", starImage(23, 22, false)},
        {"H_star_smallsh", starImage(13, 13, true)},
        {"H_star_smallbg", starImage(13, 13, false)},
        {"H_shuangzi", signPicture(5)},
    };
    // The four card backs share a layout and differ only in colour; they are saved as cg_card_1 to
    // cg_card_4.
    const QColor cards[4] = {QColor(0xfc, 0x69, 0x70), QColor(0x4d, 0x9c, 0xf0), QColor(0x3c, 0xc0, 0x8a),
                             QColor(0xf0, 0xa0, 0x30)};
    for (int i = 0; i < 4; ++i)
        pictures.append({QStringLiteral("cg_card_%1").arg(i + 1), cardBack(70, 110, cards[i])});
    // Index i is passed to signPicture, so gemini is index 5, and "H_shuangzi" (signPicture(5))
    // comes out the same as "H_gemini".
    const char* signs[12] = {"capricorn", "aquarius", "pisces", "aries", "taurus",  "gemini",
                             "cancer",    "leo",      "virgo",  "libra", "scorpio", "sagittarius"};
    for (int i = 0; i < 12; ++i)
        pictures.append({QStringLiteral("H_%1").arg(QLatin1String(signs[i])), signPicture(i)});
    for (const auto& [name, image] : pictures)
        if (!DrawnImages::savePng(image, out.filePath(name + QStringLiteral(".png"))))
            return false;
    return true;
}

} // namespace GamePictures
