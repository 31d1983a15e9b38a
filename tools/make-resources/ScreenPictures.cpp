/*
 * Draws the login, welcome, intro-animation and reward pictures in code and writes each as a PNG
 * under its look-up name. Each drawing function takes a fresh image from DrawnImages' canvas,
 * paints it with QPainter and returns it. The functions that scatter shapes or vary figures draw
 * their choices from Sequence, a shift-and-xor generator seeded with constants, so repeated builds
 * draw the same pictures. writeAll gathers name and image pairs in one list: the fixed pictures,
 * eight coin frames, then an English and a "_zh" text picture per key. It saves them in that order
 * and stops at the first failure.
 */
#include "ScreenPictures.h"

#include "DrawnImages.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>

namespace ScreenPictures {

namespace {

// The brand pink, used by the logo's first tile and word, the pressed field icons, one friend's
// shirt and the intro dresses.
const QColor kPink(0xfc, 0x69, 0x70);
// The grey of unpressed field icons, the title line and the welcome arrow.
const QColor kFieldGrey(0xac, 0xac, 0xac);
// The reward coin's face colour; kGoldDark below draws its rim and centre bar.
const QColor kGold(0xff, 0xc8, 0x2e);
const QColor kGoldDark(0xd9, 0x8e, 0x0a);

using DrawnImages::canvas;

// A repeatable sequence, so every build draws the same pictures.
struct Sequence {
    // Must start non-zero: a state of zero stays zero on every call. The seeds passed in this file
    // (3 to 23) are all non-zero.
    quint32 state;
    // Each call shifts and xors the state by 13, 17 and 5 bits and returns the new state, so a
    // seed fixes the whole run of values.
    quint32 next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

QImage pastelBackground(const QColor& top, const QColor& bottom, quint32 seed) {
    QImage image = canvas(375, 667);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 667);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    Sequence s{seed};
    p.setPen(Qt::NoPen);
    // Each of the 24 bubbles takes its values from the sequence. The radius is 6 + next % 22, so 6
    // to 27 pixels; the alpha is 40 to 99; the centre can fall anywhere on the 375 × 667 page.
    for (int k = 0; k < 24; ++k) {
        const double r = 6 + s.next() % 22;
        p.setBrush(QColor(255, 255, 255, 40 + int(s.next() % 60)));
        p.drawEllipse(QPointF(s.next() % 375, s.next() % 667), r, r);
    }
    return image;
}

QImage logo(int w, int h, bool withWord) {
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Three overlapping tiles, the app's mark: 1.7 sides wide and a side and 4 high, whole on the canvas
    // (a square mark centres them).
    const double side = withWord ? h * 0.7 : std::min(h * 0.7, std::min((w - 8) / 1.7, h - 8.0));
    // Without the word the 1.7-side-wide group is centred. For tessel_title (44 × 21) the limits
    // are 14.7, ≈ 21.2 and 13, so side = 13 and left = (44 − 22.1) / 2 ≈ 11. For fontLogo (75 ×
    // 75) the side is ≈ 39.4, from (75 − 8) / 1.7.
    const double left = withWord ? 4 : (w - side * 1.7) / 2;
    // The 4-pixel drop of the middle tile is included when centring vertically; login_logo gives
    // (50 − 35 − 4) / 2 = 5.5.
    const double top = (h - side - 4) / 2;
    const QColor tiles[] = {kPink, QColor(0xff, 0xb3, 0x47), QColor(0x6c, 0xc4, 0xf0)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(tiles[i]);
        p.setPen(QPen(Qt::white, 2));
        // Each tile steps 0.35 of a side right, and the middle one (i % 2 == 1) sits 4 lower.
        p.drawRoundedRect(QRectF(left + i * side * 0.35, top + (i % 2) * 4, side, side), 6, 6);
    }
    if (withWord) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(int(h * 0.55));
        font.setBold(true);
        // The word shrinks until it fits beside the tiles.
        const double room = w - side * 1.8 - 4;
        // The loop stops at 8 pixels even if the word is still wider than the room.
        while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(QStringLiteral("Tessel")) > room)
            font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
        p.setPen(kPink);
        p.drawText(QRectF(side * 1.8, 0, w - side * 1.8, h), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Tessel"));
    }
    return image;
}

// Two friends drawing at a desk; with their eyes covered while a password is typed.
QImage illustration(bool eyesCovered) {
    QImage image = canvas(220, 130);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe3, 0xe4));
    // The backdrop ellipse reaches y 140, past the 130-pixel canvas, so its bottom is cut flat.
    p.drawEllipse(QRectF(10, 10, 200, 130));
    p.setBrush(QColor(0x8a, 0x6a, 0x4f));
    p.drawRoundedRect(QRectF(30, 100, 160, 12), 4, 4);
    p.setBrush(Qt::white);
    p.setPen(QPen(kFieldGrey, 1.5));
    p.drawRect(QRectF(85, 80, 50, 22));
    const QPointF heads[] = {QPointF(70, 55), QPointF(150, 55)};
    const QColor hair[] = {QColor(0x4a, 0x3b, 0x7a), QColor(0xe0, 0x6c, 0x3a)};
    for (int i = 0; i < 2; ++i) {
        const QPointF c = heads[i];
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xd8, 0xb8));
        p.drawEllipse(c, 22, 22);
        p.setBrush(hair[i]);
        // The hair is a cap: a curve over the head from ear to ear, closed back through two points
        // inside the face to form a fringe.
        QPainterPath top;
        top.moveTo(c + QPointF(-23, 2));
        top.cubicTo(c + QPointF(-25, -32), c + QPointF(25, -32), c + QPointF(23, 2));
        top.lineTo(c + QPointF(10, -10));
        top.lineTo(c + QPointF(-10, -6));
        top.closeSubpath();
        p.drawPath(top);
        p.setBrush(i == 0 ? kPink : QColor(0x6c, 0xc4, 0xf0));
        p.drawRoundedRect(QRectF(c.x() - 20, c.y() + 22, 40, 26), 10, 10);
        // The covering hands are skin-coloured rounded shapes spanning 6 above to 5 below the
        // head's centre line, where the open eyes are drawn otherwise.
        if (eyesCovered) {
            p.setBrush(QColor(0xff, 0xd8, 0xb8));
            p.setPen(QPen(QColor(0xe0, 0xa8, 0x88), 1.2));
            p.drawRoundedRect(QRectF(c.x() - 20, c.y() - 6, 17, 11), 5, 5);
            p.drawRoundedRect(QRectF(c.x() + 3, c.y() - 6, 17, 11), 5, 5);
        } else {
            p.setBrush(QColor(0x33, 0x33, 0x33));
            p.drawEllipse(c + QPointF(-8, 0), 2.6, 3.2);
            p.drawEllipse(c + QPointF(8, 0), 2.6, 3.2);
        }
        p.setPen(QPen(QColor(0xd0, 0x60, 0x60), 1.5));
        p.setBrush(Qt::NoBrush);
        // The arc from 200° to 340° is the lower part of a small ellipse, a smile under the eyes.
        p.drawArc(QRectF(c.x() - 6, c.y() + 4, 12, 8), 200 * 16, 140 * 16);
    }
    return image;
}

// A 45 × 20 field icon: a phone or a padlock, grey or in the brand colour.
QImage fieldIcon(bool lock, bool pressed) {
    QImage image = canvas(45, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = pressed ? kPink : kFieldGrey;
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    // Both marks sit between x 15 and 30, near the middle (22.5) of the 45-pixel width. The
    // padlock's shackle is the upper half of an arc over its filled body.
    if (lock) {
        p.drawArc(QRectF(17, 2, 11, 12), 0, 180 * 16);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(15, 8, 15, 10), 2, 2);
    } else {
        // The phone is an outline with a short bar near its bottom edge.
        p.drawRoundedRect(QRectF(17, 1.5, 11, 17), 2.5, 2.5);
        p.drawLine(QPointF(20.5, 15.5), QPointF(24.5, 15.5));
    }
    return image;
}

QImage titleLine() {
    QImage image = canvas(280, 1);
    QPainter p(&image);
    // A gap in the middle keeps the title over it readable.
    p.fillRect(QRectF(0, 0, 95, 1), kFieldGrey);
    // Both lines are 95 long, so the gap runs from 95 to 185: 90 pixels centred at x 140.
    p.fillRect(QRectF(185, 0, 95, 1), kFieldGrey);
    return image;
}

// A round social-platform button in the platform's colour with a simple mark.
QImage socialButton(const QColor& color, const std::function<void(QPainter&)>& mark) {
    QImage image = canvas(44, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 42, 42));
    p.setBrush(Qt::white);
    // A white brush and a round-capped white pen are both set before the mark runs. A mark that
    // drops the pen only fills, and one that drops the brush only strokes.
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    mark(p);
    return image;
}

QImage chevron(int w, int h, const QColor& color, double width) {
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The apex is at 30% of the width and the arms end at 65%, 15% from the top and bottom, so the
    // stroke points left.
    p.drawPolyline(
        QPolygonF({QPointF(w * 0.65, h * 0.15), QPointF(w * 0.3, h * 0.5), QPointF(w * 0.65, h * 0.85)}));
    return image;
}

QImage chevronRight(int w, int h, const QColor& color) {
    // mirrored(true, false) flips only horizontally, turning the left chevron into a
    // right-pointing one with a fixed 1.8 pen.
    return chevron(w, h, color, 1.8).mirrored(true, false);
}

// ---- the intro animation ------------------------------------------------------------------------

QImage ufo() {
    QImage image = canvas(120, 70);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 230, 255, 150));
    // The translucent dome is drawn first so the saucer, from y 28, covers its lower part.
    p.drawEllipse(QRectF(38, 6, 44, 36));
    QLinearGradient g(0, 30, 0, 55);
    g.setColorAt(0, QColor(0xc9, 0xd3, 0xe0));
    g.setColorAt(1, QColor(0x7d, 0x88, 0x9c));
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 28, 112, 28));
    p.setBrush(QColor(0xff, 0xe0, 0x66));
    // Five lights at x 22 to 98, 19 apart, along the saucer's middle at y 44.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(22 + i * 19, 44), 3.5, 3.5);
    return image;
}

QImage creature() {
    QImage image = canvas(110, 90);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9b, 0xe0, 0x8c));
    p.drawEllipse(QRectF(25, 10, 60, 55));
    QPen tentacle(QColor(0x9b, 0xe0, 0x8c), 7, Qt::SolidLine, Qt::RoundCap);
    p.setPen(tentacle);
    // Four tentacles at x 35 to 74, 13 apart, each an S-curve from inside the body's lower part at
    // y 58 down to y 86.
    for (int i = 0; i < 4; ++i) {
        QPainterPath t;
        const double x = 35 + i * 13;
        t.moveTo(x, 58);
        t.cubicTo(x - 8, 70, x + 8, 78, x - 2, 86);
        p.drawPath(t);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(55, 34), 11, 11);
    p.setBrush(QColor(0x22, 0x22, 0x33));
    // The pupil is shifted 2 right and 1 down inside the white of the eye.
    p.drawEllipse(QPointF(57, 35), 5, 5);
    p.setPen(QPen(QColor(0x9b, 0xe0, 0x8c), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(45, 14), QPointF(38, 2));
    p.drawLine(QPointF(65, 14), QPointF(72, 2));
    return image;
}

QImage earth() {
    QImage image = canvas(200, 200);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre at (80, 80), up and left of the disc's centre (100, 100), lights the
    // globe from that side.
    QRadialGradient g(QPointF(80, 80), 110);
    g.setColorAt(0, QColor(0x6f, 0xc3, 0xff));
    g.setColorAt(1, QColor(0x1f, 0x5f, 0xc0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(4, 4, 192, 192));
    p.setBrush(QColor(0x5c, 0xc2, 0x6b));
    QPainterPath land;
    land.moveTo(50, 50);
    land.cubicTo(90, 30, 110, 70, 90, 90);
    land.cubicTo(70, 110, 40, 90, 50, 50);
    p.drawPath(land);
    QPainterPath land2;
    land2.moveTo(120, 110);
    land2.cubicTo(160, 100, 170, 150, 140, 160);
    land2.cubicTo(110, 170, 100, 130, 120, 110);
    p.drawPath(land2);
    return image;
}

QImage foothold() {
    QImage image = canvas(375, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 120);
    g.setColorAt(0, QColor(0x8c, 0x5a, 0xa8));
    g.setColorAt(1, QColor(0x4a, 0x2c, 0x66));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    QPainterPath ground;
    ground.moveTo(0, 40);
    // The control points at y 0 lift the top edge into a hump. At its middle the curve reaches (0
    // + 360 + 765 + 375) / 8 = 187.5 across and (40 + 0 + 0 + 40) / 8 = 10 down.
    ground.cubicTo(120, 0, 255, 0, 375, 40);
    ground.lineTo(375, 120);
    ground.lineTo(0, 120);
    ground.closeSubpath();
    p.drawPath(ground);
    return image;
}

// A girl of the intro in her colours, standing or waving; `count` girls side by side.
QImage girls(int w, int h, int count, quint32 seed) {
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Sequence s{seed};
    const QColor dresses[] = {kPink, QColor(0x6c, 0xc4, 0xf0), QColor(0xff, 0xb3, 0x47)};
    const QColor hair[] = {QColor(0x4a, 0x3b, 0x7a), QColor(0xe0, 0x6c, 0x3a), QColor(0x2d, 0x2d, 0x2d)};
    // Each girl gets an equal share of the width and stands at the middle of her slot.
    const double slot = double(w) / count;
    for (int i = 0; i < count; ++i) {
        const double cx = slot * (i + 0.5);
        // The head radius is 0.18 of the slot or the height, whichever is smaller. TSGirl03 (220
        // wide, three girls) has slots of 73.3 and heads of 13.2; TSGirl04 (200 wide, two girls)
        // has slots of 100 and heads of 18.
        const double headR = qMin(slot, double(h)) * 0.18;
        // Head heights vary by 0 to 9 pixels, via next() % 10, fixed by the seed.
        const double headY = h * 0.3 + (s.next() % 10);
        p.setPen(Qt::NoPen);
        // Dress colours rotate with the seed, while hair follows only i. Seed 3 gives (i + 3) % 3
        // = i; seed 4 starts at the second colour.
        p.setBrush(dresses[(i + seed) % 3]);
        QPainterPath dress;
        // The dress is a trapezoid from 0.6 head radii each side under the head, widening to 1.4
        // radii at 90% of the height.
        dress.moveTo(cx - headR * 0.6, headY + headR);
        dress.lineTo(cx + headR * 0.6, headY + headR);
        dress.lineTo(cx + headR * 1.4, h * 0.9);
        dress.lineTo(cx - headR * 1.4, h * 0.9);
        dress.closeSubpath();
        p.drawPath(dress);
        p.setBrush(QColor(0xff, 0xd8, 0xb8));
        p.drawEllipse(QPointF(cx, headY), headR, headR);
        p.setBrush(hair[i % 3]);
        // The hair is the upper half of an ellipse a little wider and taller than the head, set
        // slightly above it.
        p.drawChord(QRectF(cx - headR * 1.05, headY - headR * 1.1, headR * 2.1, headR * 1.8), 0, 180 * 16);
        p.setBrush(QColor(0x33, 0x33, 0x33));
        p.drawEllipse(QPointF(cx - headR * 0.35, headY + headR * 0.1), 2, 2.5);
        p.drawEllipse(QPointF(cx + headR * 0.35, headY + headR * 0.1), 2, 2.5);
        p.setPen(QPen(QColor(0xff, 0xd8, 0xb8), 4, Qt::SolidLine, Qt::RoundCap));
        // The first arm rises from the body to beside the head and the second hangs down and out.
        // Every girl gets the same pair.
        p.drawLine(QPointF(cx - headR * 0.8, headY + headR * 1.6),
                   QPointF(cx - headR * 1.8, headY + headR * 0.6));
        p.drawLine(QPointF(cx + headR * 0.8, headY + headR * 1.6),
                   QPointF(cx + headR * 1.6, headY + headR * 2.4));
    }
    return image;
}

QImage spotlight() {
    QImage image = canvas(375, 667);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(0x14, 0x10, 0x24));
    // The gradient fades from warm light at (187.5, 300) to transparent 260 away. The beam is 75
    // wide at the top and 285 wide at y 560, so it dims toward both ends over the dark fill.
    QRadialGradient g(QPointF(187.5, 300), 260);
    g.setColorAt(0, QColor(255, 240, 200, 160));
    g.setColorAt(1, QColor(255, 240, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    QPainterPath beam;
    beam.moveTo(150, 0);
    beam.lineTo(225, 0);
    beam.lineTo(330, 560);
    beam.lineTo(45, 560);
    beam.closeSubpath();
    p.drawPath(beam);
    return image;
}

// A caption picture: the text in white with a soft shadow, sized to the text.
QImage caption(const QString& text, bool chinese) {
    QFont font(chinese ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    // The width is the text's advance plus 12 pixels each side; the height below is the line
    // height plus 6 above and below.
    const int w = int(std::ceil(metrics.horizontalAdvance(text))) + 24;
    const int h = int(std::ceil(metrics.height())) + 12;
    // The width is capped at 360, and the text is centred in whatever width results.
    QImage image = canvas(qMin(w, 360), h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 120));
    // A translucent black shadow, 1 right and 1.5 down, is drawn before the white text.
    p.drawText(QRectF(image.rect()).translated(1, 1.5), Qt::AlignCenter, text);
    p.setPen(Qt::white);
    p.drawText(QRectF(image.rect()), Qt::AlignCenter, text);
    return image;
}

// A button-like picture with text, for the guide's exits.
QImage labelButton(const QString& text, bool chinese) {
    QFont font(chinese ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    const QFontMetricsF metrics(font);
    // The width is the text's advance plus 16 pixels each side, and the height is a fixed 34.
    const int w = int(std::ceil(metrics.horizontalAdvance(text))) + 32;
    QImage image = canvas(w, 34);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(0xfc, 0x69, 0x70, 220));
    // A 32-high rectangle with radius 16 has fully round ends. The white pen stays set through
    // drawText, so the label comes out white.
    p.drawRoundedRect(QRectF(1, 1, w - 2, 32), 16, 16);
    p.setFont(font);
    p.drawText(QRectF(image.rect()), Qt::AlignCenter, text);
    return image;
}

// ---- the reward presentation ------------------------------------------------------------------

QImage coin(int side, int variant) {
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The eight coins are the same coin turned: narrower and wider faces.
    const double squash = 0.55 + 0.45 * std::abs(std::cos(variant * M_PI / 8));
    const double w = side * 0.9 * squash;
    // The face is centred across the canvas and leaves 5% of the side above and below.
    const QRectF face((side - w) / 2, side * 0.05, w, side * 0.9);
    QRadialGradient g(face.center() - QPointF(w * 0.2, side * 0.2), side * 0.6);
    g.setColorAt(0, QColor(0xff, 0xf1, 0x9a));
    g.setColorAt(1, kGold);
    // Pens are side/20 and side/16 but never under 1 pixel; the 25-pixel reward coin gets 1.25 and
    // ≈ 1.56.
    p.setPen(QPen(kGoldDark, qMax(1.0, side / 20.0)));
    p.setBrush(g);
    p.drawEllipse(face);
    p.setPen(QPen(kGoldDark, qMax(1.0, side / 16.0), Qt::SolidLine, Qt::RoundCap));
    const QPointF c = face.center();
    p.drawLine(QPointF(c.x(), c.y() - side * 0.22), QPointF(c.x(), c.y() + side * 0.22));
    return image;
}

QImage sack(bool outside) {
    QImage image = canvas(260, 179);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Both versions share the 260 × 179 canvas. With outside false only the mouth below is drawn,
    // and the function returns before the body.
    if (!outside) {
        // The opening seen from above: a dark mouth behind the coins.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6b, 0x3a, 0x12));
        p.drawEllipse(QRectF(45, 20, 170, 50));
        return image;
    }
    QLinearGradient g(0, 40, 0, 179);
    g.setColorAt(0, QColor(0xe8, 0xa0, 0x4c));
    g.setColorAt(1, QColor(0xa8, 0x62, 0x1e));
    p.setPen(QPen(QColor(0x7a, 0x42, 0x10), 2));
    p.setBrush(g);
    QPainterPath body;
    // The body curves from the rim's ends at (40, 55) and (220, 55) down to a flat-looking bottom
    // at y 176.
    body.moveTo(40, 55);
    body.cubicTo(0, 120, 20, 176, 130, 176);
    body.cubicTo(240, 176, 260, 120, 220, 55);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(0xc8, 0x7a, 0x2a));
    p.drawRoundedRect(QRectF(40, 45, 180, 16), 8, 8);
    p.setPen(QPen(kGold, 5));
    p.setBrush(Qt::NoBrush);
    // A gold ring of radius 26 on the sack's front, centred at (130, 120).
    p.drawEllipse(QPointF(130, 120), 26, 26);
    return image;
}

QImage halo() {
    QImage image = canvas(200, 200);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Twelve rays, 30° apart, each a wedge π/16 (11.25°) wide from the centre to radius 100. Each
    // is filled with a gradient that is fully transparent at its tip.
    for (int i = 0; i < 12; ++i) {
        QPainterPath ray;
        const double a0 = i * M_PI / 6;
        const double a1 = a0 + M_PI / 16;
        ray.moveTo(100, 100);
        ray.lineTo(100 + 100 * std::cos(a0), 100 + 100 * std::sin(a0));
        ray.lineTo(100 + 100 * std::cos(a1), 100 + 100 * std::sin(a1));
        ray.closeSubpath();
        QRadialGradient g(QPointF(100, 100), 100);
        g.setColorAt(0, QColor(255, 246, 85, 200));
        g.setColorAt(1, QColor(255, 246, 85, 0));
        p.setBrush(g);
        p.drawPath(ray);
    }
    return image;
}

QImage closeRing() {
    QImage image = canvas(60, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(QColor(0, 0, 0, 60));
    // The 28-pixel ring is centred at (30, 30) in the 60-pixel canvas, and each stroke of the
    // cross runs 6 pixels each way from that centre.
    p.drawEllipse(QRectF(16, 16, 28, 28));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 24), QPointF(36, 36));
    p.drawLine(QPointF(36, 24), QPointF(24, 36));
    return image;
}

QImage marker() {
    QImage image = canvas(12, 6);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A triangle pointing up, its apex at the top centre and its base along the bottom edge.
    p.drawPolygon(QPolygonF({QPointF(6, 0), QPointF(12, 6), QPointF(0, 6)}));
    return image;
}

// The texts are UTF-8 byte strings read with fromUtf8 in writeAll. The name is read as Latin-1, so
// it must hold only Latin-1 characters.
struct CaptionText {
    const char* name;
    const char* english;
    const char* chinese;
};

// Each entry yields two pictures: the English text under the name and the Chinese text under the
// name plus "_zh".
const CaptionText kCaptions[] = {
    {"AnimeText01", "A little visitor from the stars", "一位来自星星的小访客"},
    {"AnimeText02", "found a planet full of stories", "发现了一颗满是故事的星球"},
    {"AnimeText03", "Here everyone draws what they love", "在这里，大家画自己喜欢的故事"},
    {"AnimeText04", "Characters, pages, whole comics", "捏人物，画分镜，做漫画"},
    {"AnimeText05", "Share them with your friends", "和朋友们一起分享"},
    {"AnimeText06", "Your stage is ready!", "你的舞台已经准备好了！"},
};

} // namespace

bool writeAll(const QString& folder) {
    const QDir out(folder);
    // The list order is the save order.
    QList<std::pair<QString, QImage>> pictures{
        {"login_background", pastelBackground(QColor(0xff, 0xf4, 0xf4), QColor(0xff, 0xe6, 0xe8), 11)},
        {"bgima", pastelBackground(QColor(0xfc, 0x8a, 0x90), QColor(0xa6, 0x8b, 0xe8), 23)},
        {"login_logo", logo(170, 50, true)},
        {"fontLogo", logo(75, 75, false)},
        {"tessel_title", logo(44, 21, false)},
        {"login_picture_1", illustration(false)},
        {"login_picture_2", illustration(true)},
        {"login_phone_normal", fieldIcon(false, false)},
        {"login_phone_pressed", fieldIcon(false, true)},
        {"login_lock_normal", fieldIcon(true, false)},
        {"login_lock_pressed", fieldIcon(true, true)},
        {QStringLiteral("标题线"), titleLine()},
        {"BackButton", chevron(24, 24, Qt::white, 2.4)},
        {"welcome_next", chevronRight(10, 14, kFieldGrey)},
        {"QQButton", socialButton(QColor(0x2d, 0x9b, 0xf0),
                                  [](QPainter& p) {
                                      // The pen is dropped, so the two white ellipses are filled
                                      // without an outline.
                                      p.setPen(Qt::NoPen);
                                      p.drawEllipse(QRectF(14, 9, 16, 20));
                                      p.drawEllipse(QRectF(11, 24, 22, 10));
                                  })},
        {"WeiboButton", socialButton(QColor(0xe6, 0x16, 0x2d),
                                     [](QPainter& p) {
                                         // The brush is dropped, so the ellipse and the small arc
                                         // are white strokes only.
                                         p.setBrush(Qt::NoBrush);
                                         p.drawEllipse(QRectF(11, 15, 20, 15));
                                         p.drawArc(QRectF(24, 9, 10, 10), 0, 90 * 16);
                                     })},
        {"WechatButton", socialButton(QColor(0x2a, 0xae, 0x67),
                                      [](QPainter& p) {
                                          p.setPen(Qt::NoPen);
                                          p.drawEllipse(QRectF(9, 11, 18, 14));
                                          p.drawEllipse(QRectF(19, 19, 16, 12));
                                      })},
        {"FacebookButton", socialButton(QColor(0x3b, 0x59, 0x98),
                                        [](QPainter& p) {
                                            // The brush is dropped: a stem, a curve off its top
                                            // and a crossbar, all in strokes.
                                            p.setBrush(Qt::NoBrush);
                                            p.drawLine(QPointF(24, 34), QPointF(24, 16));
                                            p.drawArc(QRectF(24, 10, 8, 12), 90 * 16, 90 * 16);
                                            p.drawLine(QPointF(19, 22), QPointF(29, 22));
                                        })},
        {"TwitterButton", socialButton(QColor(0x1d, 0xa1, 0xf2),
                                       [](QPainter& p) {
                                           // The pen is dropped, so the closed curve is filled
                                           // white without an outline.
                                           p.setPen(Qt::NoPen);
                                           QPainterPath bird;
                                           bird.moveTo(10, 26);
                                           bird.cubicTo(18, 32, 30, 28, 32, 16);
                                           bird.lineTo(35, 13);
                                           bird.lineTo(31, 14);
                                           bird.cubicTo(27, 10, 21, 13, 22, 19);
                                           bird.cubicTo(17, 19, 13, 16, 11, 13);
                                           bird.cubicTo(10, 18, 13, 21, 15, 22);
                                           bird.closeSubpath();
                                           p.drawPath(bird);
                                       })},
        {"UFO", ufo()},
        {"ChuShou", creature()},
        {"Earth", earth()},
        {"Foothold", foothold()},
        {"TSGirl03", girls(220, 200, 3, 3)},
        {"TSGirl04", girls(200, 260, 2, 4)},
        {"TSGirl05", girls(240, 220, 3, 5)},
        {"BG_Spotlight", spotlight()},
        {"renwu-jinbi", coin(25, 0)},
        {"guanyun", halo()},
        {"daizi-wai", sack(true)},
        {"daizi-li", sack(false)},
        {"jinbi-guanbi", closeRing()},
        {"xiaosanjiao", marker()},
    };
    // The index is appended after "00", giving jinbi000 to jinbi007, one frame per coin variant.
    for (int i = 0; i < 8; ++i)
        pictures.append({QStringLiteral("jinbi00%1").arg(i), coin(40, i)});
    // Pictures carrying text: one per language, named by the localised text of their key.
    for (const CaptionText& text : kCaptions) {
        // The English text goes under the plain name, in the Latin font.
        pictures.append({QString::fromLatin1(text.name), caption(QString::fromUtf8(text.english), false)});
        // The Chinese text goes under the name plus "_zh", in the CJK font.
        pictures.append({QString::fromLatin1(text.name) + QStringLiteral("_zh"),
                         caption(QString::fromUtf8(text.chinese), true)});
    }
    pictures.append({"exitGuide", labelButton(QStringLiteral("Exit guide"), false)});
    pictures.append({"exitGuide_zh", labelButton(QStringLiteral("退出引导"), true)});
    pictures.append({"finishCourse", labelButton(QStringLiteral("Got it"), false)});
    pictures.append({"finishCourse_zh", labelButton(QStringLiteral("完成教程"), true)});
    // The first failed save returns false; pictures already written stay in the folder.
    for (const auto& [name, image] : pictures)
        if (!DrawnImages::savePng(image, out.filePath(name + QStringLiteral(".png"))))
            return false;
    return true;
}

} // namespace ScreenPictures
