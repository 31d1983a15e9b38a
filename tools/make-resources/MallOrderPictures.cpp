/*
 * Draws two small icons for the mall's order screens and writes them as PNG files: home strokes a
 * white house outline, and chosen fills a brand-coloured disc and draws tick over it. Both start
 * from canvas's transparent square. writeAll saves them in order and returns false at the first
 * failed write.
 */
#include "MallOrderPictures.h"

#include "DrawnImages.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace MallOrderPictures {

namespace {

const QColor kBrand(0xfc, 0x69, 0x70);

// Filled transparent, so untouched pixels stay clear in the PNG.
QImage canvas(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The pen width and the three corners scale with the side. With side 40 the pen is 4 wide and the
// tick runs from (11.2, 20.8) down to (17.6, 27.2), then up to (28.8, 14.4).
void tick(QPainter& p, double side, const QColor& colour) {
    QPen pen(colour, side / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(side * 0.28, side * 0.52);
    path.lineTo(side * 0.44, side * 0.68);
    path.lineTo(side * 0.72, side * 0.36);
    p.drawPath(path);
}

// A filled brand circle with a white tick: the mark of a submitted order.
QImage chosen(int side) {
    QImage image = canvas(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kBrand);
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    tick(p, side, Qt::white);
    return image;
}

// A white house outline for the dark bars.
QImage home(int side) {
    // The pen stays 2 pixels at every side. The roof peaks at 15% of the height, the walls span
    // 45% to 85%, and the door spans 43% to 57% of the width, so it is centred.
    QImage image = canvas(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath roof;
    roof.moveTo(side * 0.12, side * 0.5);
    roof.lineTo(side * 0.5, side * 0.15);
    roof.lineTo(side * 0.88, side * 0.5);
    p.drawPath(roof);
    p.drawRect(QRectF(side * 0.25, side * 0.45, side * 0.5, side * 0.4));
    p.drawRect(QRectF(side * 0.43, side * 0.62, side * 0.14, side * 0.23));
    return image;
}

} // namespace

bool writeAll(const QString& folder) {
    const QDir out(folder);
    const QList<std::pair<QString, QImage>> pictures{
        {"huidaozhuye", home(24)},
        {"OrderSucceed", chosen(40)},
    };
    for (const auto& [name, image] : pictures)
        if (!DrawnImages::savePng(image, out.filePath(name + QStringLiteral(".png"))))
            return false;
    return true;
}

} // namespace MallOrderPictures
