/*
 * Draws the coin mall's icons and writes them as PNG files. home and box draw on fixed-size
 * canvases. badge paints a coloured 50-pixel disc, then sets a white 2.5-pixel pen and no brush
 * before calling the mark lambda, so each mark only adds strokes. writeAll lists the pictures by
 * name and returns false at the first one that cannot be saved.
 */
#include "MallPictures.h"

#include "DrawnImages.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace MallPictures {

namespace {

using DrawnImages::canvas;

const QColor kPink(0xfc, 0x69, 0x70);

// A house: the roof and the walls with a door, in white on the bar.
QImage home() {
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 12), QPointF(12, 4), QPointF(21, 12)}));
    p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(6, 20), QPointF(18, 20), QPointF(18, 10)}));
    p.drawLine(QPointF(10.5, 20), QPointF(10.5, 15));
    p.drawLine(QPointF(10.5, 15), QPointF(13.5, 15));
    p.drawLine(QPointF(13.5, 15), QPointF(13.5, 20));
    return image;
}

// A round badge in a colour of its own with a white mark.
QImage badge(const QColor& color, const std::function<void(QPainter&)>& mark) {
    QImage image = canvas(50, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 48, 48));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    mark(p);
    return image;
}

// A 13-pixel square inset 1.5 in the 16-pixel canvas. Unticked it is a grey outline filled white;
// ticked it is filled pink with a white check.
QImage box(bool ticked) {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ticked ? kPink : QColor(0x9a, 0x9a, 0x9a), 1.4));
    p.setBrush(ticked ? kPink : QColor(Qt::white));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
    if (ticked) {
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5)}));
    }
    return image;
}

} // namespace

bool writeAll(const QString& folder) {
    const QList<std::pair<QString, QImage>> pictures{
        {"huidaozhuye", home()},
        // A pen for the masters' goods.
        {"dingzhi", badge(QColor(0x9b, 0x7b, 0xe8),
                          [](QPainter& p) {
                              // A long diagonal with a short stroke continuing it at the lower
                              // left, forming the pen's body and nib.
                              p.drawLine(QPointF(16, 34), QPointF(32, 18));
                              p.drawLine(QPointF(14, 36), QPointF(17, 33));
                          })},
        // A shopping bag for the general goods.
        {"baihuo", badge(QColor(0xfc, 0x96, 0x5a),
                         [](QPainter& p) {
                             p.drawRect(QRectF(15, 20, 20, 16));
                             // 0 to 180×16 sixteenths of a degree draws the upper half of the
                             // ellipse, a handle above the bag.
                             p.drawArc(QRectF(20, 13, 10, 12), 0, 180 * 16);
                         })},
        // A ticket for the gifts.
        {"liquan", badge(QColor(0x4c, 0xb8, 0xa8),
                         [](QPainter& p) {
                             QPainterPath ticket;
                             ticket.addRoundedRect(QRectF(13, 18, 24, 14), 2, 2);
                             p.drawPath(ticket);
                             // A vertical line at x 28 divides the ticket and splits off a stub on
                             // the right.
                             p.drawLine(QPointF(28, 18), QPointF(28, 32));
                         })},
        // A star for the lucky draw.
        {"choujian", badge(kPink,
                           [](QPainter& p) {
                               QPolygonF star;
                               for (int i = 0; i < 10; ++i) {
                                   // The radius alternates between 12 and 5 every 36°, starting at
                                   // the top, around a centre at (25, 26).
                                   const double r = i % 2 == 0 ? 12 : 5;
                                   const double a = -M_PI / 2 + i * M_PI / 5;
                                   star << QPointF(25 + r * std::cos(a), 26 + r * std::sin(a));
                               }
                               p.drawPolygon(star);
                           })},
        {"zhikan01", box(false)},
        {"zhikan02", box(true)},
    };
    for (const auto& [name, image] : pictures)
        if (!DrawnImages::savePng(image, QDir(folder).filePath(name + ".png")))
            return false;
    return true;
}

} // namespace MallPictures
