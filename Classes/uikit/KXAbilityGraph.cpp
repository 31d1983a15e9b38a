/*
 * Computes and paints the six-score chart. drawGraph pulls the size, labels, colours and scores
 * into cached members and builds the score polygon. Nothing is painted until both drawGraph and
 * showGraph have run. showGraph drives m_buildProgress and m_scoreProgress from 0 to 1 on
 * AnimationClock, and paintEvent grows every layer by these fractions. redrawAbilityHexagon
 * rebuilds and regrows only the score polygon. paintEvent reads only the cached members, never the
 * data source.
 */
#include "uikit/KXAbilityGraph.h"

#include "core/AnimationClock.h"
#include "core/Localization.h"
#include "ui/Fonts.h"
#include "uikit/KXStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace KXAbilityGraphGeometry {

double frameRadius(double length) {
    return 0.9 * length / 2;
}

QPointF corner(int index, double radius, const QPointF& center) {
    // h is r·√3/2, the height of the upper and lower corners. For L = 140 the frame radius is 63
    // and h ≈ 54.6.
    const double h = std::sqrt(radius * radius - (radius / 2) * (radius / 2));
    switch (index) {
    case 0:
        return {center.x() - radius, center.y()};
    case 1:
        return {center.x() - radius / 2, center.y() - h};
    case 2:
        return {center.x() + radius / 2, center.y() - h};
    case 3:
        return {center.x() + radius, center.y()};
    case 4:
        return {center.x() + radius / 2, center.y() + h};
    case 5:
        return {center.x() - radius / 2, center.y() + h};
    default:
        return center;
    }
}

QPointF scorePoint(int index, double value, double length, const QPointF& center) {
    const QPointF vertex = corner(index, frameRadius(length), center);
    // A straight line toward the vertex: score 5 on corner 3 with radius 63 lands 31.5 right of
    // the centre, and 15 would land outside the frame.
    return center + (vertex - center) * (value / 10.0);
}

QPolygonF scoreHexagon(const QList<double>& values, double length, const QPointF& center) {
    QPolygonF polygon;
    for (int i = 0; i < 6; ++i)
        polygon << scorePoint(i, values.value(i, 0), length, center);
    return polygon;
}

double labelSide(double length) {
    return length > 200 ? 25 : 17;
}

double labelFontSize(double length) {
    return length > 200 ? 17 : 13;
}

} // namespace KXAbilityGraphGeometry

namespace {

QPolygonF abilityGraphHexagonAt(double radius, const QPointF& center) {
    QPolygonF polygon;
    for (int i = 0; i < 6; ++i)
        polygon << KXAbilityGraphGeometry::corner(i, radius, center);
    return polygon;
}

QPolygonF abilityGraphBlend(const QPolygonF& from, const QPolygonF& to, double t) {
    QPolygonF out;
    for (int i = 0; i < to.size(); ++i)
        out << from.value(i, from.isEmpty() ? to.at(i) : from.last()) * (1 - t) + to.at(i) * t;
    return out;
}

} // namespace

QStringList KXAbilityGraph::defaultAbilities() {
    return {KXLocalizedString("宅"), KXLocalizedString("腐"), KXLocalizedString("萌"),
            KXLocalizedString("燃"), KXLocalizedString("充"), KXLocalizedString("傲")};
}

const QStringList& KXAbilityGraph::defaultColors() {
    static const QStringList colors = {QStringLiteral("#3dccb4"), QStringLiteral("#f4af1c"),
                                       QStringLiteral("#eb5b9f"), QStringLiteral("#f0664b"),
                                       QStringLiteral("#a95beb"), QStringLiteral("#3898e9")};
    return colors;
}

KXAbilityGraph::KXAbilityGraph(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

QStringList KXAbilityGraph::abilities() {
    // Without a data source the cached list is kept as it was. It is replaced by the defaults only
    // when it ends up empty.
    if (auto* source = dynamic_cast<KXAbilityGraphDataSource*>(m_dataSource.data()))
        m_abilities = source->graphOfAbilities();
    if (m_abilities.isEmpty())
        m_abilities = defaultAbilities();
    return m_abilities;
}

QList<double> KXAbilityGraph::abilityValues() {
    if (auto* source = dynamic_cast<KXAbilityGraphDataSource*>(m_dataSource.data()))
        m_values = source->graphOfAbilityValues();
    if (m_values.isEmpty())
        m_values = QList<double>(6, 0.0);
    return m_values;
}

QStringList KXAbilityGraph::abilityColors() {
    if (auto* source = dynamic_cast<KXAbilityGraphDataSource*>(m_dataSource.data()))
        m_colors = source->graphOfAbilityColors();
    if (m_colors.isEmpty())
        m_colors = defaultColors();
    return m_colors;
}

double KXAbilityGraph::sizeOfLength() {
    // Without a data source the last length read is kept, which is 0 until one was read.
    if (auto* source = dynamic_cast<KXAbilityGraphDataSource*>(m_dataSource.data()))
        m_length = source->graphSizeOfLengh();
    return m_length;
}

void KXAbilityGraph::drawGraph() {
    // sizeOfLength must set m_length before it is passed to scoreHexagon below. Labels and colours
    // are cached here because paintEvent reads only the members.
    sizeOfLength();
    abilities();
    abilityColors();
    // The polygon is stored in widget coordinates around the current centre, so it matches the
    // rect at build time, not a later resize.
    m_scorePolygon = KXAbilityGraphGeometry::scoreHexagon(abilityValues(), m_length, centerOfCircle());
    ++m_scoreBuilds;
    m_drawn = true;
    update();
}

void KXAbilityGraph::showGraph(bool) {
    if (m_animating)
        return;
    m_showed = true;
    m_animating = true;
    m_buildProgress = 0;
    m_scoreProgress = 0;
    QPointer<KXAbilityGraph> self(this);
    // The QPointer lets each tick return false and stop once the widget is destroyed. The finish
    // callback clears m_animating; while it is set, both showGraph and redrawAbilityHexagon return
    // at once.
    AnimationClock::instance()->start(
        this,
        [self](qint64 elapsed) {
            if (!self)
                return false;
            // Progress is the elapsed time over 1250 ms, capped at 1; 625 ms gives 0.5. Returning
            // false at 1 ends the ticks.
            const double t = std::min(1.0, double(elapsed) / kShowMs);
            self->m_buildProgress = t;
            self->m_scoreProgress = t;
            self->update();
            return t < 1.0;
        },
        [self](bool) {
            if (self)
                self->m_animating = false;
        });
}

void KXAbilityGraph::redrawAbilityHexagon() {
    if (m_animating)
        return;
    // Rereads the scores and length, then restarts only m_scoreProgress. A score animation still
    // registered is cancelled first, so two tick functions do not both drive it.
    m_scorePolygon = KXAbilityGraphGeometry::scoreHexagon(abilityValues(), sizeOfLength(), centerOfCircle());
    ++m_scoreBuilds;
    m_scoreProgress = 0;
    if (m_scoreAnimation)
        AnimationClock::instance()->cancel(m_scoreAnimation);
    QPointer<KXAbilityGraph> self(this);
    m_scoreAnimation = AnimationClock::instance()->start(this, [self](qint64 elapsed) {
        if (!self)
            return false;
        self->m_scoreProgress = std::min(1.0, double(elapsed) / kShowMs);
        self->update();
        return self->m_scoreProgress < 1.0;
    });
}

void KXAbilityGraph::paintEvent(QPaintEvent*) {
    if (!m_drawn || !m_showed)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centerOfCircle();
    const double l = m_length;
    const double t = m_buildProgress;

    // The circle: both halves start at the rightmost point and meet at the leftmost one.
    const double r = l / 2 - 2;
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    QPen ring(QColor(200, 200, 200), 1);
    ring.setCapStyle(Qt::RoundCap);
    ring.setColor(QColor(QStringLiteral("#54c07a")));
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are in 1/16 degree from 3 o'clock, positive counter-clockwise. So the green
    // half sweeps downward and the red half upward, each 180° × t.
    painter.drawArc(circle, 0, int(-180 * 16 * t));
    ring.setColor(QColor(QStringLiteral("#e9546b")));
    painter.setPen(ring);
    painter.drawArc(circle, 0, int(180 * 16 * t));

    // The frame hexagon grows from the left triangle.
    const QPolygonF frame = abilityGraphHexagonAt(KXAbilityGraphGeometry::frameRadius(l), c);
    QPolygonF start;
    // The repeats give six vertices, one to pair with each frame corner in the blend; at t 0 the
    // fill is the left triangle.
    for (int i : {1, 0, 5, 5, 5, 1})
        start << KXAbilityGraphGeometry::corner(i, l / 2, c);
    QColor frameFill(QStringLiteral("#faa8e8"));
    frameFill.setAlphaF(0.1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(frameFill);
    painter.drawPolygon(abilityGraphBlend(start, frame, t));

    // The diagonals.
    QColor diagonal(QStringLiteral("#13b5b1"));
    diagonal.setAlphaF(0.4);
    painter.setPen(QPen(diagonal, 1));
    for (const auto& [a, b] : {std::pair{0, 3}, std::pair{1, 4}, std::pair{5, 2}}) {
        const QPointF from = KXAbilityGraphGeometry::corner(a, l / 2, c);
        const QPointF to = KXAbilityGraphGeometry::corner(b, l / 2, c);
        painter.drawLine(from, from + (to - from) * t);
    }

    // The corner labels fade in.
    const bool big = l > 200;
    const double side = KXAbilityGraphGeometry::labelSide(l);
    QFont font =
        Fonts::font(QString::fromLatin1(KXStyle::kLightFont), KXAbilityGraphGeometry::labelFontSize(l));
    painter.setFont(font);
    for (int i = 0; i < m_abilities.size() && i < 6; ++i) {
        const QPointF at = KXAbilityGraphGeometry::corner(i, l / 2, c);
        const QRectF box(at.x() - side / 2, at.y() - side / 2, side, side);
        // A colour list too short for this corner falls back to the corner's default colour. The
        // loop stops after six corners or at the end of the labels.
        QColor fill(m_colors.value(i, defaultColors().at(i)));
        painter.setOpacity(t);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, big ? 12 : 8, big ? 12 : 8);
        painter.setPen(Qt::white);
        // Only the first character of each label is drawn, at opacity t, on its rounded square.
        painter.drawText(box, Qt::AlignCenter, m_abilities.at(i).left(1));
        painter.setOpacity(1);
    }

    // The score hexagon grows from the centre, over everything else.
    QColor score(QStringLiteral("#54a9e4"));
    score.setAlphaF(0.8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(score);
    // Six copies of the centre are the start, so the score hexagon grows outward by
    // m_scoreProgress.
    painter.drawPolygon(abilityGraphBlend(QPolygonF(6, c), m_scorePolygon, m_scoreProgress));
}
