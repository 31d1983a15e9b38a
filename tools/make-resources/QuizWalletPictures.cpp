/*
 * Draws the quiz and wallet pictures with QPainter and writes them as PNG files. Small shape
 * builders (a regular polygon, a five-pointed star, a heart) return paths that the picture
 * functions fill in white or gold. Each picture function paints onto its own image and returns it.
 * writeAll collects every picture with its file name in one list, then saves them in list order
 * through DrawnImages. It stops at the first save that fails, so pictures saved before that one
 * stay on disk.
 */
#include "QuizWalletPictures.h"

#include "DrawnImages.h"

#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// Side in pixels of each square option picture. The disc, motif and dot offsets in optionPicture
// are fixed numbers laid out round the centre of this size: 90, 90.
constexpr int kOptionSide = 180;
// The six traits' colours, as the chart labels them.
const QColor kTraitColors[6] = {QColor(0x3d, 0xcc, 0xb4), QColor(0xf4, 0xaf, 0x1c), QColor(0xeb, 0x5b, 0x9f),
                                QColor(0xf0, 0x66, 0x4b), QColor(0xa9, 0x5b, 0xeb), QColor(0x38, 0x98, 0xe9)};

// Corners lie on a circle of the given radius. The -π/2 term puts the first corner straight above
// the centre, since y grows downward, and the rest follow clockwise, all rotated by `turn`. With 6
// corners and turn π/6 they land at 0°, 60° … 300°, a hexagon with a flat top.
QPainterPath regularPolygon(QPointF c, double radius, int corners, double turn = 0) {
    QPainterPath path;
    for (int i = 0; i < corners; ++i) {
        const double a = turn + 2 * M_PI * i / corners - M_PI / 2;
        const QPointF p(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// Ten points 36° apart, starting straight up, alternate between the outer radius (even i) and the
// inner one (odd i). The even points are the five tips and the odd ones the notches between them.
QPainterPath starPath(QPointF c, double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = M_PI * i / 5 - M_PI / 2;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

QPainterPath heartPath(QPointF c, double size) {
    QPainterPath heart;
    // The heart's points are laid out on a grid from -14 to 14 units high and scaled by size/30.
    // For size 52, s ≈ 1.73, so the tip lands about 24 pixels below the point passed in.
    const double s = size / 30;
    heart.moveTo(c + QPointF(0, 14 * s));
    heart.cubicTo(c + QPointF(-18 * s, 2 * s), c + QPointF(-16 * s, -14 * s), c + QPointF(-6 * s, -13 * s));
    heart.cubicTo(c + QPointF(-2 * s, -13 * s), c + QPointF(0, -9 * s), c + QPointF(0, -7 * s));
    heart.cubicTo(c + QPointF(0, -9 * s), c + QPointF(2 * s, -13 * s), c + QPointF(6 * s, -13 * s));
    heart.cubicTo(c + QPointF(16 * s, -14 * s), c + QPointF(18 * s, 2 * s), c + QPointF(0, 14 * s));
    return heart;
}

// Option `option` (0..3) of question `question` (0..5): a disc in the question's colour, the
// option's motif in white, and as many small dots under it as the question's number.
QImage optionPicture(int question, int option) {
    QImage image = DrawnImages::canvas(kOptionSide, kOptionSide);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kOptionSide / 2.0, kOptionSide / 2.0);
    // The modulo keeps any question index inside the six-entry colour table, so the colours repeat
    // every six questions.
    const QColor base = kTraitColors[question % 6];
    // The gradient's centre sits 20 left of and 25 above the disc's centre. The rim darkens more
    // for later options: darker(115) for option 0 up to darker(145) for option 3, so the four
    // options of one question differ in shade.
    QRadialGradient disc(c - QPointF(20, 25), kOptionSide * 0.7);
    disc.setColorAt(0, base.lighter(140));
    disc.setColorAt(1, base.darker(115 + 10 * option));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    // A radius of 88 leaves a 2-pixel margin inside the 180-pixel square.
    p.drawEllipse(c, kOptionSide / 2.0 - 2, kOptionSide / 2.0 - 2);

    p.setBrush(Qt::white);
    // The motif is raised 10 pixels to leave room for the row of dots 56 below the centre.
    const QPointF motif = c - QPointF(0, 10);
    switch (option) {
    case 0: // two figures side by side
        p.drawEllipse(motif + QPointF(-22, -14), 14, 14);
        p.drawEllipse(motif + QPointF(22, -14), 14, 14);
        // Each chord is the upper half (0° to 180°) of a 40 × 44 ellipse starting just under the
        // motif line, a pair of shoulders under each head.
        p.drawChord(QRectF(motif.x() - 44, motif.y() + 2, 40, 44), 0, 180 * 16);
        p.drawChord(QRectF(motif.x() + 4, motif.y() + 2, 40, 44), 0, 180 * 16);
        break;
    case 1:
        p.drawPath(starPath(motif, 42, 18));
        break;
    case 2:
        // The shape has 3 + question % 4 corners. Indices 0 to 5 give a triangle, square,
        // pentagon, hexagon, then a triangle and a square again.
        p.drawPath(regularPolygon(motif, 40, 3 + question % 4));
        break;
    default:
        p.drawPath(heartPath(motif + QPointF(0, 4), 52));
        break;
    }
    p.setBrush(QColor(255, 255, 255, 220));
    const double gap = 14;
    // Dots sit 14 apart, and the row starts half its length left of the centre so it comes out
    // centred. Question index 2 gives left = 90 − 14 = 76 and three dots at x 76, 90 and 104.
    const double left = c.x() - gap * question / 2;
    for (int i = 0; i <= question; ++i)
        p.drawEllipse(QPointF(left + gap * i, c.y() + 56), 4, 4);
    return image;
}

// The quiz's ready picture: a hexagon with the six traits' colours at its corners round a question mark
// made of shapes.
QImage readyPicture() {
    const int side = 520;
    QImage image = DrawnImages::canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(side / 2.0, side / 2.0);
    p.setPen(QPen(QColor(255, 255, 255, 90), 6));
    p.setBrush(QColor(250, 168, 232, 40));
    p.drawPath(regularPolygon(c, 200, 6, M_PI / 6));
    p.setPen(Qt::NoPen);
    // Each dot's angle πi/3 − π matches a corner of the hexagon above, starting from the left
    // corner, so every trait colour sits on one corner at radius 200.
    for (int i = 0; i < 6; ++i) {
        const double a = M_PI * i / 3 - M_PI;
        p.setBrush(kTraitColors[i]);
        p.drawEllipse(QPointF(c.x() + 200 * std::cos(a), c.y() + 200 * std::sin(a)), 30, 30);
    }
    p.setPen(QPen(QColor(0xff, 0xf0, 0x55), 34, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The hook is a 240° arc, from −60° round over the top to 180°, of a circle of radius 60
    // centred 50 above the picture's centre. The round cap closes each end.
    p.drawArc(QRectF(c.x() - 60, c.y() - 110, 120, 120), -60 * 16, 240 * 16);
    // The stem starts near where the arc's −60° end lands (30 right of and about 2 below the
    // centre) and runs down to 40 below it. The dot follows at 95 below.
    p.drawLine(QPointF(c.x() + 22, c.y() + 2), QPointF(c.x(), c.y() + 40));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xf0, 0x55));
    p.drawEllipse(QPointF(c.x(), c.y() + 95), 20, 20);
    return image;
}

QImage coin(int side) {
    QImage image = DrawnImages::canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(side / 2.0, side / 2.0);
    QRadialGradient face(c - QPointF(side * 0.15, side * 0.15), side * 0.6);
    face.setColorAt(0, QColor(0xff, 0xf1, 0x9a));
    face.setColorAt(1, QColor(0xf2, 0xa9, 0x15));
    // The face's radius is 0.46 of the side, with a rim pen of side/20. For a 60-pixel coin that
    // is 27.6 plus half of a 3-pixel pen, 29.1, inside the 30-pixel half side.
    p.setPen(QPen(QColor(0xc9, 0x83, 0x0c), side / 20.0));
    p.setBrush(face);
    p.drawEllipse(c, side * 0.46, side * 0.46);
    p.setPen(QPen(QColor(0xd9, 0x93, 0x12), side / 24.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, side * 0.32, side * 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0x93, 0x12));
    p.drawPath(starPath(c, side * 0.18, side * 0.08));
    return image;
}

QImage diamond(int side) {
    QImage image = DrawnImages::canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gem is drawn on a 60-unit grid scaled by side/60. For 48 pixels, s = 0.8, so the outline
    // spans x 3.2 to 44.8 and y 8 to 43.2.
    const double s = side / 60.0;
    QPainterPath gem;
    gem.moveTo(14 * s, 10 * s);
    gem.lineTo(46 * s, 10 * s);
    gem.lineTo(56 * s, 24 * s);
    gem.lineTo(30 * s, 54 * s);
    gem.lineTo(4 * s, 24 * s);
    gem.closeSubpath();
    QLinearGradient fill(0, 0, side, side);
    fill.setColorAt(0, QColor(0x9f, 0xe8, 0xff));
    fill.setColorAt(1, QColor(0x2f, 0x8f, 0xe0));
    p.setPen(QPen(QColor(0x1d, 0x6f, 0xbf), 2 * s));
    p.setBrush(fill);
    p.drawPath(gem);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.5 * s));
    // The white lines are the girdle across the widest row and two facet lines from the top edge
    // down to the tip.
    p.drawLine(QPointF(4 * s, 24 * s), QPointF(56 * s, 24 * s));
    p.drawLine(QPointF(22 * s, 10 * s), QPointF(30 * s, 54 * s));
    p.drawLine(QPointF(38 * s, 10 * s), QPointF(30 * s, 54 * s));
    return image;
}

// The gold page's poster, 375 × 667: a warm sky with coins, and its caption below the top 100 points,
// which a page under a navigation bar does not show.
QImage poster(const QString& caption, bool chinese) {
    // The image is built directly rather than from the canvas, so its pixels start uninitialised.
    // The opaque sky filled over the whole rectangle next covers every one of them.
    QImage image(375, 667, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, 667);
    sky.setColorAt(0, QColor(0xfc, 0x69, 0x70));
    sky.setColorAt(0.6, QColor(0xa9, 0x3b, 0x8b));
    sky.setColorAt(1, QColor(0x3a, 0x1f, 0x5c));
    p.fillRect(image.rect(), sky);
    const QImage oneCoin = coin(60);
    // Each spot is the top-left corner of a 60-pixel coin.
    const QPointF spots[] = {{30, 190}, {290, 170}, {250, 290}, {60, 320}, {300, 380}, {150, 240}};
    for (const QPointF& spot : spots)
        p.drawImage(spot, oneCoin);
    // 137 + 50 = 187, so the 100-pixel coin is centred across the 375-pixel width.
    p.drawImage(QPointF(137, 250), coin(100));
    QFont font(chinese ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    // A translucent black copy 2 pixels lower is drawn first as a shadow. The yellow caption then
    // goes over it in the 50-pixel band from y 100 to 150.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRectF(0, 102, 375, 50), Qt::AlignCenter, caption);
    p.setPen(QColor(252, 247, 84));
    p.drawText(QRectF(0, 100, 375, 50), Qt::AlignCenter, caption);
    return image;
}

} // namespace

namespace QuizWalletPictures {

bool writeAll(const QString& folder) {
    const QDir out(folder);
    QList<std::pair<QString, QImage>> pictures;
    for (int q = 0; q < 6; ++q)
        for (int i = 0; i < 4; ++i)
            pictures.append({QStringLiteral("24getuan-%1.%2").arg(q + 1).arg(i + 1), optionPicture(q, i)});
    pictures.append({QStringLiteral("abilityTestReady"), readyPicture()});
    pictures.append({QStringLiteral("dashang-jinbi03"), coin(60)});
    pictures.append({QStringLiteral("myTask_Gold"), coin(48)});
    pictures.append({QStringLiteral("Diamond"), diamond(48)});
    pictures.append({QStringLiteral("myGold_dazibao"), poster(QStringLiteral("MY COINS"), false)});
    pictures.append({QStringLiteral("myGold_dazibao_zh"), poster(QString::fromUtf8("我的金币"), true)});
    // Pictures are saved in list order. The first failed save returns false and leaves the
    // pictures already written in the folder.
    for (const auto& [name, image] : pictures)
        if (!DrawnImages::savePng(image, out.filePath(name + QStringLiteral(".png"))))
            return false;
    return true;
}

} // namespace QuizWalletPictures
