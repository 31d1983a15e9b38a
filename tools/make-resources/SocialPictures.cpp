/*
 * Draws the social screens' icons with QPainter and writes them as PNG files. Most pictures are a
 * coloured disc from roundIcon with a white mark from one of the mark functions. Every mark is
 * laid out in a 60-unit square, which roundIcon scales to the side it is asked for. The cover
 * placeholder is painted directly at 120 pixels, with no scaling. writeAll builds every image
 * first, then saves them in list order and stops at the first save that fails.
 */
#include "SocialPictures.h"

#include "DrawnImages.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Used as a badge colour and also as giftMark's ribbon colour, so the violet gift badge shows a
// pink stripe.
const QColor kSocialPink(0xfc, 0x69, 0x70);

// A round badge of a colour with a white mark drawn on a 60-point canvas at twice the size.
QImage roundIcon(const QColor& color, const std::function<void(QPainter&)>& mark, int side = 60) {
    QImage image = DrawnImages::canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Marks use 0..60 coordinates, and this scale maps them to the side. Side 80 gives 1.333, so
    // the disc's edge at 59 lands near 78.7 pixels; side 32 gives 0.533. Pen widths scale too, so
    // the 4-unit stroke is about 2.1 pixels on a 32-pixel icon.
    p.scale(side / 60.0, side / 60.0);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 58, 58));
    // Every mark starts with this white round-capped pen and white fill. Any brush or pen change a
    // mark makes lasts only until the painter ends with this function.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    mark(p);
    return image;
}

void bubbleMark(QPainter& p) {
    // A filled rounded rectangle with a triangular tail under its left side; the tail path is
    // open, but filling treats it as closed.
    p.drawRoundedRect(QRectF(15, 17, 30, 20), 6, 6);
    QPainterPath tail;
    tail.moveTo(22, 36);
    tail.lineTo(20, 44);
    tail.lineTo(30, 36);
    p.drawPath(tail);
}

void heartMark(QPainter& p) {
    QPainterPath heart;
    heart.moveTo(30, 44);
    heart.cubicTo(12, 32, 14, 16, 24, 17);
    heart.cubicTo(28, 17, 30, 21, 30, 23);
    heart.cubicTo(30, 21, 32, 17, 36, 17);
    heart.cubicTo(46, 16, 48, 32, 30, 44);
    p.drawPath(heart);
}

void personMark(QPainter& p) {
    p.drawEllipse(QRectF(23, 13, 14, 14));
    // Angles are in sixteenths of a degree, so 0 to 180*16 keeps the upper half of the 30x26
    // ellipse: shoulders from y 30 down to the ellipse centre at y 43.
    p.drawChord(QRectF(15, 30, 30, 26), 0, 180 * 16);
}

void shareMark(QPainter& p) {
    // With the brush cleared only strokes remain: a diagonal plus the two arms of an arrowhead
    // meeting at (40, 20).
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(20, 40), QPointF(40, 20));
    p.drawLine(QPointF(28, 20), QPointF(40, 20));
    p.drawLine(QPointF(40, 20), QPointF(40, 32));
}

void noticeMark(QPainter& p) {
    QPainterPath horn;
    horn.moveTo(16, 25);
    horn.lineTo(26, 25);
    horn.lineTo(40, 16);
    horn.lineTo(40, 44);
    horn.lineTo(26, 35);
    horn.lineTo(16, 35);
    horn.closeSubpath();
    p.drawPath(horn);
}

void giftMark(QPainter& p) {
    p.drawRect(QRectF(17, 27, 26, 17));
    p.drawRect(QRectF(15, 22, 30, 6));
    // The brush stays white, so only this 3-unit pink line down x 30 crosses the white box and lid
    // as a ribbon.
    p.setPen(QPen(kSocialPink, 3));
    p.drawLine(QPointF(30, 22), QPointF(30, 44));
}

void seriesMark(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    // Three 20x24 outlines, each shifted 4 units right and down, with tops at (17,16), (21,20) and
    // (25,24).
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(17 + i * 4, 16 + i * 4, 20, 24));
}

void letterMark(QPainter& p, const QString& letter) {
    // Starts from the painter's default font, so the glyph depends on the fonts the application
    // has. The 30-unit size is half the badge and scales with it like the shapes.
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, 60, 60), Qt::AlignCenter, letter);
}

void eyeMark(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(14, 22, 32, 16));
    // The brush cleared for the outline is restored so the pupil is filled white.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(26, 26, 8, 8));
}

void houseMark(QPainter& p) {
    QPainterPath house;
    house.moveTo(30, 14);
    house.lineTo(46, 29);
    house.lineTo(41, 29);
    house.lineTo(41, 45);
    house.lineTo(19, 45);
    house.lineTo(19, 29);
    house.lineTo(14, 29);
    house.closeSubpath();
    p.drawPath(house);
}

QImage coverPlaceholder() {
    // Built without the shared canvas helper: an opaque grey square with hills and a sun in a
    // darker grey, drawn at its final size.
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xdd, 0xdd, 0xdd));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc4, 0xc4, 0xc4));
    QPainterPath hills;
    hills.moveTo(10, 100);
    hills.lineTo(45, 55);
    hills.lineTo(70, 82);
    hills.lineTo(85, 66);
    hills.lineTo(110, 100);
    hills.closeSubpath();
    p.drawPath(hills);
    p.drawEllipse(QRectF(74, 24, 18, 18));
    return image;
}

} // namespace

namespace SocialPictures {

bool writeAll(const QString& folder) {
    const QDir out(folder);
    const QColor blue(0x38, 0x98, 0xe9);
    const QColor violet(0xa9, 0x5b, 0xeb);
    const QColor teal(0x3d, 0xcc, 0xb4);
    const QColor orange(0xf4, 0xaf, 0x1c);
    // The default side is 60. The avatar and the statistic icons use 80, the sex marks 32 and the
    // section icons 36.
    const QList<std::pair<QString, QImage>> pictures{
        {"xiaoxi_01", roundIcon(blue, bubbleMark)},
        {"xiaoxi_02", roundIcon(kSocialPink, heartMark)},
        {"xiaoxi_03", roundIcon(teal, personMark)},
        {"xiaoxi_04", roundIcon(orange, shareMark)},
        {"xiaoxi_gift", roundIcon(violet, giftMark)},
        {"xiaoxi_info", roundIcon(QColor(0x7e, 0x6f, 0xf3), seriesMark)},
        {"xiaoxi_05", roundIcon(QColor(0xf0, 0x66, 0x4b), noticeMark)},
        {"TesSelAvatar", roundIcon(
                             kSocialPink, [](QPainter& p) { letterMark(p, QStringLiteral("T")); }, 80)},
        {"like_icon", roundIcon(kSocialPink, heartMark, 80)},
        {"views_icon", roundIcon(blue, eyeMark, 80)},
        {"home_icon", roundIcon(teal, houseMark, 80)},
        {"NanIcon", roundIcon(
                        blue, [](QPainter& p) { letterMark(p, QStringLiteral("M")); }, 32)},
        {"NvIcon",
         roundIcon(
             QColor(0xeb, 0x5b, 0x9f), [](QPainter& p) { letterMark(p, QStringLiteral("F")); }, 32)},
        {"LoadingImage", coverPlaceholder()},
        // The decoration grid's section icons: a clock for the new ones, a flame for the popular ones.
        {"time_little", roundIcon(
                            QColor(0x38, 0x98, 0xe9),
                            [](QPainter& p) {
                                // Only the two hands are stroked, both from the centre at (30,30):
                                // one up to y 16 and one down-right to (40,36).
                                p.setBrush(Qt::NoBrush);
                                p.drawLine(QPointF(30, 30), QPointF(30, 16));
                                p.drawLine(QPointF(30, 30), QPointF(40, 36));
                            },
                            36)},
        {"hot_fire", roundIcon(
                         violet,
                         [](QPainter& p) {
                             QPainterPath flame;
                             // Two cubics run from the tip at (30,12) round a base near y 47 and
                             // back to the tip, closing the flame.
                             flame.moveTo(30, 12);
                             flame.cubicTo(44, 26, 42, 46, 30, 47);
                             flame.cubicTo(18, 46, 16, 30, 30, 12);
                             p.drawPath(flame);
                         },
                         36)},
    };
    // A failed save returns false at once. Earlier files stay written and later ones are not
    // written.
    for (const auto& [name, image] : pictures)
        if (!DrawnImages::savePng(image, out.filePath(name + QStringLiteral(".png"))))
            return false;
    return true;
}

} // namespace SocialPictures
