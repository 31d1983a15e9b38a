/*
 * Draws one layer of a dressed figure with QPainter, in fixed coordinates mirrored about x 63.
 * layerOf turns a record's category, look and sp_type into a Layer, and drawLayer sends it to the
 * painter for its category: back or front hair, face, expression or clothes. Each painter picks
 * its shapes and colours from the look text and falls back to a default look for any text it does
 * not know. The View changes the drawing: RightFront moves the face's features 4 to the right and
 * narrows the body by 3, and RightBack hides the face and the clothes' front details and covers
 * the head with hair. Later layers paint over earlier ones, so the order of the caller's drawLayer
 * calls decides what shows.
 */
#include "BeautyLayers.h"

#include <QPainterPath>

namespace BeautyLayers {

namespace {

// Shared outline and fill colours; kTan replaces kSkin for the square face only.
const QColor kLine(90, 60, 50);
const QColor kSkin(252, 224, 200);
const QColor kTan(236, 198, 164);
const QColor kMouth(200, 70, 80);
const QColor kEye(55, 40, 40);

// How far the features move when the figure turns to its right front.
double turnShift(View view) {
    // Added to the x of the eyes, blush, mouth and fringe tips in RightFront; other views keep
    // these features centred.
    return view == View::RightFront ? 4 : 0;
}

// The default outline that the face, clothes and front-detail painters share.
QPen outline(double width = 1.4) {
    return QPen(kLine, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---- face: the head's shape, ears and neck ----

QPainterPath headShape(const QString& look) {
    // Any look not listed below gets the ellipse centred at (63,44), with radii 25 and 27.
    QPainterPath head;
    if (look == QLatin1String("face_oval")) {
        // From the left cheek over the crown to the right cheek, then down both sides to a chin at
        // (63,74).
        head.moveTo(39, 42);
        head.cubicTo(39, 14, 87, 14, 87, 42);
        head.cubicTo(87, 60, 74, 72, 63, 74);
        head.cubicTo(52, 72, 39, 60, 39, 42);
    } else if (look == QLatin1String("face_square")) {
        head.addRoundedRect(QRectF(38, 18, 50, 54), 12, 12);
    } else if (look == QLatin1String("face_heart")) {
        head.moveTo(63, 73);
        head.cubicTo(48, 68, 37, 54, 38, 38);
        head.cubicTo(38, 22, 50, 16, 63, 17);
        head.cubicTo(76, 16, 88, 22, 88, 38);
        head.cubicTo(89, 54, 78, 68, 63, 73);
    } else {
        head.addEllipse(QPointF(63, 44), 25, 27);
    }
    return head;
}

void drawFace(QPainter& p, const QString& look, View view) {
    // Only face_square uses the tan skin; every other face look uses kSkin.
    const QColor skin = look == QLatin1String("face_square") ? kTan : kSkin;
    p.setPen(outline());
    p.setBrush(skin);
    // The neck comes first, then the ears, then the head, so the head covers the top of the neck
    // and the inner half of each ear.
    p.drawRect(QRectF(57, 64, 12, 19));
    // The far ear is hidden when the figure turns to its right front.
    if (view != View::RightFront)
        p.drawEllipse(QPointF(87.5, 47), 4, 6);
    p.drawEllipse(QPointF(38.5, 47), 4, 6);
    p.drawPath(headShape(look));
}

// ---- expression: eyes, brows, blush and mouth ----

void drawExpression(QPainter& p, const QString& look, View view) {
    if (view == View::RightBack)
        return; // the back of the head shows no face
    // The eyes, blush and mouth all move by dx, and the brows follow the eyes.
    const double dx = turnShift(view);
    const QPointF left(53 + dx, 47), right(73 + dx, 47);
    // A filled dark oval with a small white highlight up and to the left of its centre.
    const auto openEye = [&](const QPointF& c, double rx, double ry) {
        p.setPen(Qt::NoPen);
        p.setBrush(kEye);
        p.drawEllipse(c, rx, ry);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(-1.2, -1.8), 1.2, 1.2);
    };
    // A closed eye drawn as a curve from 4 left to 4 right of the centre. Since y grows downward,
    // a negative bend arches it up (the laughing eyes, at -5) and a positive bend bows it down
    // (the wink, at 4).
    const auto arc = [&](const QPointF& c, double bend) {
        QPainterPath path;
        path.moveTo(c + QPointF(-4, 1));
        path.quadTo(c + QPointF(0, bend), c + QPointF(4, 1));
        p.setPen(QPen(kEye, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    // Each brow runs from the outer end at y to the inner end raised by lift; the right brow
    // mirrors the left.
    const auto brows = [&](double y, double lift) {
        p.setPen(QPen(kEye, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(left.x() - 5, y), QPointF(left.x() + 4, y - lift));
        p.drawLine(QPointF(right.x() - 4, y - lift), QPointF(right.x() + 5, y));
    };
    // Blush on the cheeks.
    p.setPen(Qt::NoPen);
    // A semi-transparent pink (alpha 140), so the skin shows through the blush.
    p.setBrush(QColor(250, 150, 160, 140));
    p.drawEllipse(QPointF(46 + dx, 56), 4, 2.4);
    p.drawEllipse(QPointF(80 + dx, 56), 4, 2.4);
    const QPointF mouth(63 + dx, 61);
    if (look == QLatin1String("expr_laugh")) {
        arc(left, -5);
        arc(right, -5);
        brows(37, 2);
        QPainterPath open;
        // The open laughing mouth runs from corners 3 above the centre down through a control
        // point 10 below it, and a paler tongue oval is drawn over it.
        open.moveTo(mouth + QPointF(-7, -3));
        open.quadTo(mouth + QPointF(0, 10), mouth + QPointF(7, -3));
        open.closeSubpath();
        p.setPen(outline(1.2));
        p.setBrush(kMouth);
        p.drawPath(open);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 140, 150));
        p.drawEllipse(mouth + QPointF(0, 2.5), 3.5, 1.8);
    } else if (look == QLatin1String("expr_surprised")) {
        // Surprised: white eyes with small dark pupils, higher brows (y 35, lift 3) and a round
        // dark mouth.
        for (const QPointF& c : {left, right}) {
            p.setPen(outline(1.0));
            p.setBrush(Qt::white);
            p.drawEllipse(c, 4.6, 5.2);
            p.setPen(Qt::NoPen);
            p.setBrush(kEye);
            p.drawEllipse(c, 2.4, 2.8);
        }
        brows(35, 3);
        p.setPen(outline(1.2));
        p.setBrush(kMouth.darker(130));
        p.drawEllipse(mouth + QPointF(0, 1), 3, 4);
    } else if (look == QLatin1String("expr_wink")) {
        openEye(left, 3.6, 4.8);
        arc(right, 4);
        brows(38, 1);
        QPainterPath smile;
        smile.moveTo(mouth + QPointF(-6, -1));
        smile.quadTo(mouth + QPointF(0, 6), mouth + QPointF(6, -1));
        p.setPen(QPen(kMouth, 1.7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smile);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 110, 130));
        p.drawEllipse(mouth + QPointF(2.5, 3.2), 2, 1.6);
    } else {
        openEye(left, 3.6, 4.8);
        // In the default look the right eye is drawn narrower (3.0 against 3.6) in RightFront.
        openEye(right, view == View::RightFront ? 3.0 : 3.6, 4.8);
        brows(38, 1);
        QPainterPath smile;
        smile.moveTo(mouth + QPointF(-6, -1));
        smile.quadTo(mouth + QPointF(0, 5), mouth + QPointF(6, -1));
        p.setPen(QPen(kMouth, 1.7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smile);
    }
}

// ---- hair: the front over the face, the back behind the body ----

QColor hairColour(const QString& look) {
    static const QHash<QString, QColor> colours{
        {"hair_short", QColor(88, 58, 40)},  {"hair_spiky", QColor(45, 45, 58)},
        {"hair_side", QColor(120, 72, 40)},  {"hair_long", QColor(150, 82, 42)},
        {"hair_bob", QColor(58, 40, 44)},    {"hair_bun", QColor(182, 98, 62)},
        {"hair_tails", QColor(58, 150, 160)}};
    // Unknown hair looks fall back to a brown; the static table is built once.
    return colours.value(look, QColor(90, 60, 40));
}

// The cap over the top of the head down to the hairline, with a fringe of `points` tips.
QPainterPath cap(double fringeY, double dx) {
    // Traces a dome from the left temple (36,46) over the crown to (90,46), then a zigzag fringe
    // from right to left. With dx 0 and i 5, x is 86, and both of its points are clamped to 85, so
    // no tip passes the right edge. Tips with odd i sit 3 higher, so the fringe alternates.
    QPainterPath path;
    path.moveTo(36, 46);
    path.cubicTo(32, 6, 94, 6, 90, 46);
    path.lineTo(87, 46);
    path.lineTo(86, fringeY - 6);
    for (int i = 5; i >= 0; --i) {
        const double x = 40 + dx + i * 9.2;
        path.lineTo(std::min(85.0, x + 4.6), fringeY - (i % 2) * 3);
        path.lineTo(std::min(85.0, x), fringeY - 9);
    }
    path.lineTo(40, fringeY - 6);
    path.lineTo(39, 46);
    path.closeSubpath();
    return path;
}

void drawHairFront(QPainter& p, const QString& look, View view) {
    const QColor colour = hairColour(look);
    p.setPen(QPen(colour.darker(150), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    const double dx = turnShift(view);
    // The bun is drawn before the RightBack return, so it shows from behind as well.
    if (look == QLatin1String("hair_bun"))
        p.drawEllipse(QPointF(63, 10), 11, 9.5);
    if (view == View::RightBack) {
        // From behind the hair covers the whole head.
        p.drawEllipse(QPointF(63, 43), 27, 29);
        return;
    }
    // Spiky: fixed tips around the crown, then five fringe points from right to left that
    // alternate between y 30 and 36.
    if (look == QLatin1String("hair_spiky")) {
        QPainterPath spikes;
        spikes.moveTo(36, 46);
        const QList<QPointF> tips{{34, 20}, {42, 4},  {50, 14}, {57, 2},  {64, 13},
                                  {71, 2},  {78, 14}, {86, 5},  {92, 22}, {90, 46}};
        for (const QPointF& tip : tips)
            spikes.lineTo(tip);
        spikes.lineTo(86, 32);
        for (int i = 4; i >= 0; --i)
            spikes.lineTo(QPointF(42 + dx + i * 9.5, 30 + (i % 2) * 6));
        spikes.lineTo(39, 46);
        spikes.closeSubpath();
        p.drawPath(spikes);
        return;
    }
    if (look == QLatin1String("hair_side")) {
        QPainterPath side;
        side.moveTo(36, 46);
        side.cubicTo(32, 6, 94, 6, 90, 46);
        side.lineTo(87, 40);
        side.cubicTo(80, 26, 62, 24, 52, 30);
        side.cubicTo(46, 34, 42, 40, 38, 50);
        side.closeSubpath();
        p.drawPath(side);
        return;
    }
    if (look == QLatin1String("hair_bun")) {
        QPainterPath swept;
        swept.moveTo(36, 46);
        swept.cubicTo(32, 8, 94, 8, 90, 46);
        swept.cubicTo(84, 30, 72, 24, 63, 24);
        swept.cubicTo(54, 24, 42, 30, 36, 46);
        p.drawPath(swept);
        p.drawLine(QPointF(40, 48), QPointF(38, 58));
        p.drawLine(QPointF(86, 48), QPointF(88, 58));
        return;
    }
    // The fringe height passed to cap: a larger y hangs lower, so bob (36) reaches further down
    // than the default (34) and short (31).
    const double fringe = look == QLatin1String("hair_bob")     ? 36
                          : look == QLatin1String("hair_short") ? 31
                                                                : 34;
    p.drawPath(cap(fringe, dx));
    if (look == QLatin1String("hair_short")) {
        // Short sideburns down each side of the face.
        p.drawRect(QRectF(37, 34, 4, 14));
        p.drawRect(QRectF(85, 34, 4, 14));
    } else if (look == QLatin1String("hair_long") || look == QLatin1String("hair_bob")) {
        // Locks down the cheeks.
        const double end = look == QLatin1String("hair_long") ? 73 : 66;
        // Long hair has narrower locks (7 wide) down to y 73; the bob's are wider (9) and stop at
        // 66.
        const double w = look == QLatin1String("hair_long") ? 7 : 9;
        p.drawRoundedRect(QRectF(33, 30, w, end - 30), 3, 3);
        // The right lock is hidden in RightFront, the same as the far ear.
        if (view != View::RightFront)
            p.drawRoundedRect(QRectF(93 - w, 30, w, end - 30), 3, 3);
    } else if (look == QLatin1String("hair_tails")) {
        // Two pink ties where the tails start.
        p.setBrush(QColor(240, 90, 120));
        p.drawEllipse(QPointF(36, 34), 3.5, 3.5);
        p.drawEllipse(QPointF(90, 34), 3.5, 3.5);
    }
}

// The view is unnamed because the back hair has the same shape from every view.
void drawHairBack(QPainter& p, const QString& look, View) {
    // darker(112) makes the back hair a little darker than the front.
    const QColor colour = hairColour(look).darker(112);
    p.setPen(QPen(colour.darker(140), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    QPainterPath back;
    if (look == QLatin1String("hair_long")) {
        back.moveTo(63, 16);
        back.cubicTo(30, 16, 28, 40, 29, 70);
        back.lineTo(28, 138);
        back.quadTo(63, 146, 98, 138);
        back.lineTo(97, 70);
        back.cubicTo(98, 40, 96, 16, 63, 16);
    } else if (look == QLatin1String("hair_bob")) {
        back.moveTo(63, 16);
        back.cubicTo(30, 16, 30, 40, 31, 60);
        back.lineTo(32, 78);
        back.quadTo(63, 84, 94, 78);
        back.lineTo(95, 60);
        back.cubicTo(96, 40, 96, 16, 63, 16);
    } else if (look == QLatin1String("hair_tails")) {
        back.addEllipse(QPointF(63, 42), 28, 28);
        // side -1 is the left tail and 1 the right; each leaves the head's edge at y 30, swings
        // out and down to y 132, and comes back up on the inside.
        for (const double side : {-1.0, 1.0}) {
            QPainterPath tail;
            tail.moveTo(63 + side * 29, 30);
            tail.cubicTo(63 + side * 48, 50, 63 + side * 42, 100, 63 + side * 38, 132);
            tail.cubicTo(63 + side * 30, 110, 63 + side * 26, 70, 63 + side * 22, 40);
            tail.closeSubpath();
            back.addPath(tail);
        }
    } else {
        back.addEllipse(QPointF(63, 40), 28, 27);
    }
    // The head ellipse and the tails overlap; WindingFill fills the overlap, where QPainterPath's
    // default odd-even rule would leave holes.
    back.setFillRule(Qt::WindingFill);
    p.drawPath(back);
}

// ---- clothes on the body: arms, torso, legs and shoes ----

struct Outfit {
    // The fill of the torso shape, except for the pinafore, whose top is drawn white.
    QColor top;
    QColor sleeves;   // the arms' colour down to the wrists (skin: bare arms)
    double sleeveEnd; // 0..1 of the arm the sleeve covers
    QColor legs;      // trousers, or skin under a skirt
    // The y where the top ends; the skirt's waist starts 8 above it.
    double hem;       // where the top ends
    QColor skirt;     // a skirt or dress below the top (transparent: none)
    // The y of the skirt's lower edge; 0 in the outfits that have no skirt.
    double skirtHem;
    QColor shoes;
    QColor socks;   // transparent: none
    // Chooses drawFrontDetail's branch, and also decides whether the skirt gets pleat lines and
    // whether the top is drawn as a pinafore.
    QString detail; // what the front shows
};

// The clothes by the start of their look, and a white shirt with dark trousers for any other.
Outfit outfitOf(const QString& look) {
    // Outfits with no skirt or socks use a fully transparent colour, which drawClothes tests
    // through alpha.
    const QColor none(Qt::transparent);
    const QColor white(250, 250, 250);
    const struct {
        const char* look;
        Outfit outfit;
    } outfits[] = {
        // look, {top, sleeves, sleeve end, legs, hem, skirt, skirt hem, shoes, socks, detail}
        {"clothes_hoodie",
         {QColor(240, 140, 60), QColor(240, 140, 60), 0.92, QColor(70, 100, 160), 134, none, 0,
          QColor(245, 245, 245), none, "hoodie"}},
        {"clothes_suit",
         {QColor(42, 52, 92), QColor(42, 52, 92), 0.92, QColor(42, 52, 92), 134, none, 0, QColor(30, 30, 34),
          none, "tie"}},
        {"clothes_blouse",
         {QColor(250, 172, 192), QColor(250, 172, 192), 0.4, kSkin, 124, QColor(48, 58, 110), 150,
          QColor(200, 60, 80), white, "buttons"}},
        {"clothes_sailor",
         {white, white, 0.45, kSkin, 124, QColor(36, 52, 110), 150, QColor(40, 36, 40), white, "sailor"}},
        {"clothes_pinafore",
         {white, white, 0.4, kSkin, 118, QColor(250, 200, 80), 156, QColor(130, 80, 50), none, "pinafore"}},
        {"clothes_coat",
         {QColor(204, 162, 112), QColor(204, 162, 112), 0.92, QColor(70, 60, 60), 160, none, 0,
          QColor(90, 60, 40), none, "coat"}},
        {"clothes_dress",
         {QColor(120, 180, 240), kSkin, 0, kSkin, 118, QColor(120, 180, 240), 158, QColor(240, 200, 120),
          none, "dots"}},
        {"clothes_xmas",
         {QColor(212, 40, 52), QColor(212, 40, 52), 0.92, QColor(212, 40, 52), 140, none, 0,
          QColor(34, 30, 30), none, "fur"}},
    };
    // startsWith lets a look carry a pose suffix such as "clothes_hoodie_wave" and still find its
    // outfit; the first match in table order wins.
    for (const auto& entry : outfits)
        if (look.startsWith(QLatin1String(entry.look)))
            return entry.outfit;
    // The white shirt with dark trousers, used for any look that matches no entry.
    return {white, white, 0.36, QColor(70, 72, 92), 132, none, 0, QColor(110, 70, 45), none, "shirt"};
}

// Declared here because drawClothes calls it before its definition.
void drawFrontDetail(QPainter& p, const Outfit& o, double narrow);

void drawClothes(QPainter& p, const QString& look, View view) {
    const Outfit o = outfitOf(look);
    const bool front = view != View::RightBack;
    // In RightFront the body narrows by 3: the left leg and the left edges move in by 3, and the
    // right leg gets narrower by half that.
    const double narrow = view == View::RightFront ? 3 : 0;
    // Arms: down, one waving or both on the hips.
    const int pose = look.endsWith(QLatin1String("_wave"))   ? 1
                     : look.endsWith(QLatin1String("_hips")) ? 2
                                                             : 0;
    // side -1 is the left arm and 1 the right; how 0 hangs down, 1 waves and 2 rests on the hip.
    // With narrow 0, the left arm hanging down runs from the shoulder (41,88) to the elbow
    // (35,112) and the hand (32,136).
    const auto arm = [&](double side, int how) {
        const QPointF shoulder(63 + side * (22 - narrow), 88);
        QList<QPointF> joints{shoulder};
        if (how == 1)
            joints << shoulder + QPointF(side * 14, -2) << shoulder + QPointF(side * 22, -8);
        else if (how == 2)
            joints << shoulder + QPointF(side * 12, 22) << shoulder + QPointF(side * 2, 38);
        else
            joints << shoulder + QPointF(side * 6, 24) << shoulder + QPointF(side * 9, 48);
        QPainterPath path;
        path.moveTo(joints.at(0));
        path.lineTo(joints.at(1));
        path.lineTo(joints.at(2));
        p.setBrush(Qt::NoBrush);
        // An outline stroke 10 wide under a skin stroke 7.4 wide leaves a border 1.3 wide on each
        // side of the arm.
        p.setPen(QPen(kLine, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(kSkin, 7.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        // The sleeve goes over the skin; it is skipped when the outfit has none (sleeveEnd 0) or
        // when its colour is skin, as in the dress.
        if (o.sleeveEnd > 0 && o.sleeves != kSkin) {
            // The sleeve over the arm, from the shoulder.
            QPainterPath sleeve;
            sleeve.moveTo(joints.at(0));
            // reach spreads sleeveEnd over the two segments: up to 1 it covers that share of the
            // upper arm, and past 1 it runs beyond the elbow. 0.36 gives 0.72 of the upper arm;
            // 0.92 gives 1.84, the elbow plus 84% of the forearm.
            const double reach = o.sleeveEnd * 2;
            if (reach <= 1) {
                sleeve.lineTo(joints.at(0) + (joints.at(1) - joints.at(0)) * reach);
            } else {
                sleeve.lineTo(joints.at(1));
                sleeve.lineTo(joints.at(1) + (joints.at(2) - joints.at(1)) * (reach - 1));
            }
            // FlatCap ends the sleeve square at its reach, where a round cap would run past it.
            p.setPen(QPen(kLine, 11, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
            p.drawPath(sleeve);
            p.setPen(QPen(o.sleeves, 8.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
            p.drawPath(sleeve);
        }
        p.setPen(QPen(kLine, 1.2));
        p.setBrush(kSkin);
        // The hand is drawn last, over the end of the arm.
        p.drawEllipse(joints.at(2), 4.6, 4.6);
    };
    // Legs and shoes under everything else.
    p.setPen(outline());
    p.setBrush(o.legs);
    // The left leg spans x 46 to 60 and the right leg 66 to 80, both from y 126 down to 186.
    p.drawRect(QRectF(46 + narrow, 126, 14, 60));
    p.drawRect(QRectF(66, 126, 14 - narrow / 2, 60));
    // Socks are drawn only when the outfit has them, over the lowest 16 of each leg, just above
    // the shoes.
    if (o.socks.alpha() > 0) {
        p.setBrush(o.socks);
        p.drawRect(QRectF(46 + narrow, 170, 14, 16));
        p.drawRect(QRectF(66, 170, 14 - narrow / 2, 16));
    }
    p.setBrush(o.shoes);
    p.drawRoundedRect(QRectF(43 + narrow, 184, 19, 10), 4, 4);
    p.drawRoundedRect(QRectF(64, 184, 19 - narrow / 2, 10), 4, 4);
    // A skirt or the lower part of a dress.
    if (o.skirt.alpha() > 0) {
        QPainterPath skirt;
        // A trapezoid that starts 8 above the top's hem, so the top covers its waist, and widens
        // from x 42..84 to 32..94 at skirtHem.
        skirt.moveTo(42 + narrow, o.hem - 8);
        skirt.lineTo(84, o.hem - 8);
        skirt.lineTo(94, o.skirtHem);
        skirt.lineTo(32 + narrow, o.skirtHem);
        skirt.closeSubpath();
        p.setBrush(o.skirt);
        p.drawPath(skirt);
        // Pleat lines for every skirt except the dotted dress and the pinafore. With narrow 0 and
        // i 1, x is 50.4 and the line's lower end is at 50.4 + (50.4 - 63) * 0.25 = 47.25, so the
        // pleats slant outward.
        if (o.detail != QLatin1String("dots") && o.detail != QLatin1String("pinafore")) {
            p.setPen(QPen(o.skirt.darker(140), 1));
            for (int i = 1; i < 5; ++i) {
                const double x = 42 + narrow + i * (42 - narrow) / 5;
                p.drawLine(QPointF(x, o.hem - 6), QPointF(x + (x - 63) * 0.25, o.skirtHem - 1));
            }
            // Puts the outline pen back, since the top is drawn next with it.
            p.setPen(outline());
        }
    }
    // The top over the torso.
    QPainterPath top;
    // The top runs from the shoulders at y 82, widens to its full width at 92, and goes down to
    // the hem.
    top.moveTo(45 + narrow, 82);
    top.lineTo(81, 82);
    top.lineTo(88 - narrow, 92);
    top.lineTo(86 - narrow, o.hem);
    top.lineTo(40 + narrow, o.hem);
    top.lineTo(38 + narrow, 92);
    top.closeSubpath();
    // The pinafore is drawn as a white blouse, and its bib and straps then take the skirt's
    // colour.
    p.setBrush(o.detail == QLatin1String("pinafore") ? QColor(250, 250, 250) : o.top);
    p.drawPath(top);
    if (o.detail == QLatin1String("pinafore")) {
        p.setBrush(o.skirt);
        p.drawRect(QRectF(48 + narrow, 98, 30 - narrow, o.hem - 98 + 2));
        p.drawRect(QRectF(48 + narrow, 82, 5, 18));
        p.drawRect(QRectF(73 - narrow, 82, 5, 18));
    }
    // Front details show in every view except RightBack.
    if (front)
        drawFrontDetail(p, o, narrow);
    // The arms at the sides, over the top.
    arm(-1, pose == 2 ? 2 : 0);
    // The right arm takes the pose, and the left arm only joins the hips pose, so _wave raises one
    // arm.
    arm(1, pose);
}

void drawFrontDetail(QPainter& p, const Outfit& o, double narrow) {
    // The centre line moves by half of narrow, following the narrower torso.
    const double mid = 63 + narrow / 2;
    p.setPen(outline(1.1));
    if (o.detail == QLatin1String("shirt") || o.detail == QLatin1String("buttons") ||
        o.detail == QLatin1String("coat")) {
        p.setBrush(o.top);
        p.drawPolygon(QPolygonF({{mid - 8, 82}, {mid, 92}, {mid + 8, 82}}));
        p.setBrush(o.top.darker(150));
        // The coat gets 4 buttons at y 98 to 134 and the other looks 3, at y 98 to 122.
        const int buttons = o.detail == QLatin1String("coat") ? 4 : 3;
        for (int i = 0; i < buttons; ++i)
            p.drawEllipse(QPointF(mid, 98 + i * 12), 1.6, 1.6);
    } else if (o.detail == QLatin1String("tie")) {
        p.setBrush(QColor(250, 250, 250));
        p.drawPolygon(QPolygonF({{mid - 7, 82}, {mid, 104}, {mid + 7, 82}}));
        p.setBrush(QColor(200, 40, 50));
        p.drawPolygon(QPolygonF({{mid - 2, 84}, {mid + 2, 84}, {mid + 3, 100}, {mid, 104}, {mid - 3, 100}}));
    } else if (o.detail == QLatin1String("hoodie")) {
        p.setBrush(o.top.darker(118));
        p.drawEllipse(QPointF(mid, 84), 14, 5);
        p.drawRoundedRect(QRectF(mid - 12, 112, 24, 12), 3, 3);
    } else if (o.detail == QLatin1String("sailor")) {
        p.setBrush(QColor(36, 52, 110));
        p.drawPolygon(QPolygonF({{mid - 16, 82}, {mid, 104}, {mid + 16, 82}}));
        p.setBrush(QColor(220, 40, 50));
        p.drawPolygon(QPolygonF({{mid - 5, 100}, {mid + 5, 100}, {mid, 110}}));
    } else if (o.detail == QLatin1String("dots")) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Ten dots scattered by modular steps across x 44..83 and y 92..151; i 1 gives (81,115)
        // and i 2 gives (78,138).
        for (int i = 0; i < 10; ++i)
            p.drawEllipse(QPointF(44 + (i * 37) % 40 + narrow, 92 + (i * 23) % 60), 1.8, 1.8);
    } else if (o.detail == QLatin1String("fur")) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(40 + narrow, o.hem - 6, 46 - narrow, 7), 3, 3);
        // A front band from the collar at y 82 down to the hem trim, which sits 6 above the hem.
        p.drawRect(QRectF(mid - 3, 82, 6, o.hem - 88));
        p.drawEllipse(QPointF(mid, 84), 10, 4);
    }
}

} // namespace

// A record with no category gives 0, which drawLayer ignores; back is true only for hair (category
// 1) whose sp_type is 2.
Layer layerOf(const QJsonObject& record) {
    const int category = int(record.value("category").toInteger());
    return {record.value("look").toString(), category,
            category == 1 && record.value("sp_type").toInteger() == 2};
}

void drawLayer(QPainter& p, const Layer& layer, View view) {
    // 1 is hair, 2 the face, 3 the expression and 4 the clothes; any other category draws nothing.
    switch (layer.category) {
    case 1:
        if (layer.back)
            drawHairBack(p, layer.look, view);
        else
            drawHairFront(p, layer.look, view);
        break;
    case 2:
        drawFace(p, layer.look, view);
        break;
    case 3:
        drawExpression(p, layer.look, view);
        break;
    case 4:
        drawClothes(p, layer.look, view);
        break;
    default:
        break;
    }
}

} // namespace BeautyLayers
