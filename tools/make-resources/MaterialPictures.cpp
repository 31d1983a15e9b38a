/*
 * Draws material pictures from a seed: day and night skies, a strip of foreground hills, cat and
 * plain speech bubbles, and text boxes. Each public function paints one QImage. The seed picks
 * hues, positions and variants through modular arithmetic, so the same seed always gives the same
 * picture. The skies are opaque RGB32 images; the rest start from DrawnImages::canvas, so pixels
 * they do not cover stay transparent. Grey strokes from textStrokes stand in for text.
 */
#include "MaterialPictures.h"

#include "DrawnImages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace MaterialPictures {

namespace {

// The hue steps 47° per seed and wraps at 360: seed 8 gives 376 % 360 = 16.
QColor seededColour(int seed, int saturation = 140, int value = 235) {
    return QColor::fromHsv((seed * 47) % 360, saturation, value);
}

// Three strokes where the text goes: a picture has no letters (fonts differ between machines).
void textStrokes(QPainter& p, const QRectF& area, const QColor& colour) {
    // Lines at 1/4, 2/4 and 3/4 of the height. The third ends 30% of the width short of the right
    // edge instead of 10%, like the last line of a paragraph.
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap));
    const double step = area.height() / 4;
    for (int i = 1; i <= 3; ++i) {
        const double inset = i == 3 ? area.width() * 0.3 : area.width() * 0.1;
        p.drawLine(QPointF(area.left() + area.width() * 0.1, area.top() + i * step),
                   QPointF(area.right() - inset, area.top() + i * step));
    }
}

} // namespace

QImage nightSky(int seed) {
    // RGB32 has no alpha, so the gradient fill below must cover every pixel.
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 400);
    // Only seed % 5 moves the hue, in steps of 8°; the top is darker and the bottom lighter.
    sky.setColorAt(0, QColor::fromHsv(220 + (seed % 5) * 8, 160, 60));
    sky.setColorAt(1, QColor::fromHsv(250 + (seed % 5) * 8, 120, 150));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        // Multiplying by 97 and 53, modulo 640 and 300, scatters the stars and keeps them above y
        // 300. Seed 0, i = 1 gives (97, 53). Alpha ranges from 120 to 249, and the radius cycles
        // 1.5, 2.5 and 3.5.
        const int x = (i * 97 + seed * 31) % 640;
        const int y = (i * 53 + seed * 19) % 300;
        p.setBrush(QColor(255, 255, 220, 120 + (i * 13) % 130));
        p.drawEllipse(QPointF(x, y), 1.5 + (i % 3), 1.5 + (i % 3));
    }
    p.setBrush(QColor(250, 245, 200));
    // The moon's x runs from 120 to 480 in steps of 90 with seed % 5.
    p.drawEllipse(QPointF(120 + (seed % 5) * 90, 90), 34, 34);
    return image;
}

QImage daySky(int seed) {
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at y 300, so lower pixels take its last colour, and the meadow drawn later
    // covers most of them.
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor::fromHsv(190 + (seed % 5) * 6, 150, 235));
    sky.setColorAt(1, QColor::fromHsv(190 + (seed % 5) * 6, 50, 250));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 90));
    p.drawEllipse(QPointF(520 - (seed % 4) * 110, 80), 40, 40);
    p.setBrush(QColor(255, 255, 255, 230));
    for (int i = 0; i < 3; ++i) {
        // Three clouds, each made of three overlapping ellipses; the centres fall between x 80 and
        // 599 and y 60 and 149.
        const QPointF c(80 + ((seed * 71 + i * 190) % 520), 60 + ((seed * 37 + i * 41) % 90));
        p.drawEllipse(c, 44, 20);
        p.drawEllipse(c + QPointF(30, -10), 30, 20);
        p.drawEllipse(c + QPointF(-30, -6), 26, 16);
    }
    // A meadow with a winding path.
    p.setBrush(QColor::fromHsv(90 + (seed % 5) * 10, 120, 190));
    QPainterPath meadow;
    meadow.moveTo(0, 400);
    meadow.lineTo(0, 290);
    // seed % 3 raises the first control point by 0, 10 or 20 pixels, changing the ridge's shape.
    meadow.cubicTo(160, 260 - (seed % 3) * 10, 420, 320, 640, 280);
    meadow.lineTo(640, 400);
    meadow.closeSubpath();
    p.drawPath(meadow);
    p.setBrush(QColor(235, 215, 170));
    // The path narrows from 60 pixels wide at the bottom edge (300 to 360) to 20 at y 300 (330 to
    // 350), so it seems to recede.
    QPainterPath path;
    path.moveTo(300, 400);
    path.cubicTo(320, 360, 260, 330, 330, 300);
    path.lineTo(350, 300);
    path.cubicTo(290, 330, 360, 360, 360, 400);
    path.closeSubpath();
    p.drawPath(path);
    return image;
}

QImage foreground(int seed) {
    QImage image = DrawnImages::canvas(640, 400);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The hue steps 30° per seed.
    p.setBrush(QColor::fromHsv((120 + seed * 30) % 360, 120, 70));
    QPainterPath hills;
    hills.moveTo(0, 400);
    hills.lineTo(0, 330);
    // Each 80-pixel bump peaks at 290, 275 or 260, chosen by (x / 80 + seed) % 3. Seed 0 gives 290
    // at the first bump and 275 at the next.
    for (int x = 0; x <= 640; x += 80)
        hills.quadTo(x + 40, 290 - (x / 80 + seed) % 3 * 15, x + 80, 330);
    hills.lineTo(640, 400);
    hills.closeSubpath();
    p.drawPath(hills);
    return image;
}

QImage catBubble(int seed) {
    QImage image = DrawnImages::canvas(256, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(seededColour(seed, 160, 120), 4));
    p.setBrush(QColor(255, 255, 255));
    QPainterPath path;
    path.addRoundedRect(QRectF(8, 8, 240, 116), 40, 40);
    QPainterPath tail;
    // Moves the tail right by 0, 20, 40 or 60 pixels with seed % 4.
    const int shift = (seed % 4) * 20;
    tail.moveTo(70 + shift, 118);
    tail.lineTo(50 + shift, 154);
    tail.lineTo(104 + shift, 118);
    tail.closeSubpath();
    // united merges the tail with the rounded body into one outline, so no stroke is drawn where
    // they meet.
    p.drawPath(path.united(tail));
    // Two cat ears on top.
    p.setBrush(seededColour(seed));
    // Drawn after the bubble in the lighter seeded colour, so the ears cover its top edge.
    p.drawPolygon(QPolygonF({{40, 22}, {56, 0}, {72, 22}}));
    p.drawPolygon(QPolygonF({{184, 22}, {200, 0}, {216, 22}}));
    return image;
}

QImage plainBubble(int seed) {
    QImage image = DrawnImages::canvas(256, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 4));
    p.setBrush(Qt::white);
    // seed % 3 picks speech, thought or shout. For speech, (seed / 3) % 2 picks the tail's side:
    // seed 3 puts it on the right.
    switch (seed % 3) {
    case 0: { // speech: an ellipse with a tail, left or right
        QPainterPath body;
        body.addEllipse(QRectF(6, 6, 244, 124));
        QPainterPath tail;
        const bool right = (seed / 3) % 2 == 1;
        tail.moveTo(right ? 170 : 70, 110);
        tail.lineTo(right ? 206 : 34, 156);
        tail.lineTo(right ? 196 : 110, 114);
        tail.closeSubpath();
        p.drawPath(body.united(tail));
        break;
    }
    case 1: { // thought: a cloud and two small puffs
        QPainterPath cloud;
        for (const QRectF& r : {QRectF(10, 30, 90, 80), QRectF(60, 8, 100, 80), QRectF(140, 20, 104, 86),
                                QRectF(40, 60, 110, 70), QRectF(120, 56, 110, 72)})
            cloud.addEllipse(r);
        // simplified merges the overlapping ellipses into one outline, so the inner arcs are not
        // stroked.
        p.drawPath(cloud.simplified());
        p.drawEllipse(QRectF(60, 132, 18, 14));
        p.drawEllipse(QRectF(40, 148, 10, 8));
        break;
    }
    default: { // shout: a jagged burst
        QPainterPath burst;
        const QPointF c(128, 74);
        // 28 points alternate between two ellipses, making 14 spikes.
        for (int i = 0; i < 28; ++i) {
            const double a = 2 * M_PI * i / 28;
            const double rx = i % 2 ? 104 : 124;
            const double ry = i % 2 ? 54 : 72;
            const QPointF q(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
            i == 0 ? burst.moveTo(q) : burst.lineTo(q);
        }
        burst.closeSubpath();
        p.setBrush(QColor(255, 250, 200));
        p.drawPath(burst);
        break;
    }
    }
    return image;
}

// "transparent" gives a dashed grey outline with no fill, "semi" a black outline with white at
// alpha 204 (80%), and any other style opaque white.
QImage textBox(const QString& style) {
    QImage image = DrawnImages::canvas(200, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, 2, 196, 60);
    if (style == QLatin1String("transparent")) {
        p.setPen(QPen(QColor(150, 150, 150), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(style == QLatin1String("semi") ? QColor(255, 255, 255, 204) : QColor(Qt::white));
    }
    p.drawRoundedRect(box, 8, 8);
    // The strokes sit 12 pixels in from the sides and 4 from the top and bottom.
    textStrokes(p, box.adjusted(12, 4, -12, -4), QColor(90, 90, 90));
    return image;
}

} // namespace MaterialPictures
