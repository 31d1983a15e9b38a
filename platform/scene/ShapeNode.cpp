/*
 * Builds shape nodes from rectangles, ellipses, paths or point lists and draws them with QPainter:
 * the fill first, then the stroke on top, under the node's blend mode. Every setter except setPath
 * returns early on an equal value, so only real changes create a DrawingChange. contentRect and
 * drawingBounds both start from the path's bounding rectangle and differ only in how far a stroke
 * widens it.
 */
#include "scene/ShapeNode.h"

#include "scene/SceneRenderer.h"

#include <QPainter>
#include <QPainterPathStroker>

ShapeNode::ShapeNode() : SceneNode(Kind::Shape) {}

ShapeNode::ShapeNode(const QPainterPath& path) : SceneNode(Kind::Shape), m_path(path) {}

ShapeNodePtr ShapeNode::shapeNodeWithRect(const QRectF& rect, double cornerRadius) {
    QPainterPath path;
    // A radius of zero or less gives a plain rectangle. normalized turns a negative width or
    // height into the same area with positive extents.
    if (cornerRadius > 0)
        path.addRoundedRect(rect.normalized(), cornerRadius, cornerRadius);
    else
        path.addRect(rect.normalized());
    return std::make_shared<ShapeNode>(path);
}

ShapeNodePtr ShapeNode::shapeNodeWithRectOfSize(const QSizeF& size, double cornerRadius) {
    // For example, 40 × 20 gives (−20, −10, 40, 20), so the position is the centre.
    return shapeNodeWithRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()),
                             cornerRadius);
}

ShapeNodePtr ShapeNode::shapeNodeWithCircleOfRadius(double radius) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), radius, radius);
    return std::make_shared<ShapeNode>(path);
}

ShapeNodePtr ShapeNode::shapeNodeWithEllipseOfSize(const QSizeF& size) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), size.width() / 2, size.height() / 2);
    return std::make_shared<ShapeNode>(path);
}

ShapeNodePtr ShapeNode::shapeNodeWithPath(const QPainterPath& path, bool centered) {
    QPainterPath p = path;
    // Moves the centre of the bounds to the origin: bounds (10, 10)–(30, 50), with centre (20,
    // 30), become (−10, −20)–(10, 20).
    if (centered)
        p.translate(-path.boundingRect().center());
    return std::make_shared<ShapeNode>(p);
}

ShapeNodePtr ShapeNode::shapeNodeWithPoints(const QList<QPointF>& points) {
    QPainterPath path;
    if (!points.isEmpty()) {
        path.moveTo(points.first());
        for (int i = 1; i < points.size(); ++i)
            path.lineTo(points.at(i));
        // Closing needs at least three points and a last point equal to the first, so the stroke
        // joins at the start instead of ending in two caps; two equal points stay an open segment.
        if (points.size() > 2 && points.first() == points.last())
            path.closeSubpath();
    }
    return std::make_shared<ShapeNode>(path);
}

void ShapeNode::setPath(const QPainterPath& path) {
    const DrawingChange change(*this); // paths are not compared: they change when set
    m_path = path;
}

void ShapeNode::setFillColor(const QColor& color) {
    if (color == m_fill)
        return;
    const DrawingChange change(*this);
    m_fill = color;
}

void ShapeNode::setStrokeColor(const QColor& color) {
    if (color == m_stroke)
        return;
    const DrawingChange change(*this);
    m_stroke = color;
}

void ShapeNode::setLineWidth(double width) {
    if (width == m_lineWidth)
        return;
    const DrawingChange change(*this);
    m_lineWidth = width;
}

void ShapeNode::setLineDash(const QList<qreal>& pattern, double phase) {
    if (pattern == m_dashes && phase == m_dashPhase)
        return;
    const DrawingChange change(*this);
    m_dashes = pattern;
    m_dashPhase = phase;
}

void ShapeNode::setAntialiased(bool on) {
    if (on == m_antialiased)
        return;
    const DrawingChange change(*this);
    m_antialiased = on;
}

void ShapeNode::setLineCap(Qt::PenCapStyle cap) {
    if (cap == m_cap)
        return;
    const DrawingChange change(*this);
    m_cap = cap;
}

void ShapeNode::setLineJoin(Qt::PenJoinStyle join) {
    if (join == m_join)
        return;
    const DrawingChange change(*this);
    m_join = join;
}

void ShapeNode::setBlendMode(SceneBlendMode mode) {
    if (mode == m_blendMode)
        return;
    const DrawingChange change(*this);
    m_blendMode = mode;
}

QRectF ShapeNode::contentRect() const {
    if (m_path.isEmpty())
        return {};
    QRectF r = m_path.boundingRect();
    // The stroke is centred on the path, so it reaches half the width outside: a 10 × 10 rectangle
    // with width 4 gives 14 × 14.
    if (m_stroke.alpha() > 0 && m_lineWidth > 0) {
        const double h = m_lineWidth / 2;
        r.adjust(-h, -h, h, h);
    }
    return r;
}

QRectF ShapeNode::drawingBounds() const {
    if (m_path.isEmpty())
        return {};
    QRectF r = m_path.boundingRect();
    // The same 10 × 10 rectangle with width 4 gives 18 × 18 here.
    if (m_stroke.alpha() > 0 && m_lineWidth > 0)
        r.adjust(-m_lineWidth, -m_lineWidth, m_lineWidth, m_lineWidth);
    return r;
}

void ShapeNode::drawContent(QPainter& painter) const {
    if (m_path.isEmpty())
        return;
    // The blend mode is set for this node only and reset to SourceOver at the end, so the next
    // node drawn with this painter is unaffected.
    painter.setCompositionMode(SceneRenderer::compositionMode(m_blendMode));
    painter.setRenderHint(QPainter::Antialiasing, m_antialiased);
    // A fully transparent fill or stroke is skipped rather than drawn.
    if (m_fill.alpha() > 0)
        painter.fillPath(m_path, m_fill);
    // A line width of zero or less draws no stroke, which also keeps the dash division below from
    // dividing by zero.
    if (m_stroke.alpha() > 0 && m_lineWidth > 0) {
        QPen pen(m_stroke);
        pen.setWidthF(m_lineWidth);
        pen.setCapStyle(m_cap);
        pen.setJoinStyle(m_join);
        if (!m_dashes.isEmpty()) {
            // Qt measures dashes in line widths; ours are in points.
            QList<qreal> pattern;
            for (qreal d : m_dashes)
                pattern.append(d / m_lineWidth);
            // Qt expects dash and gap pairs, so an odd pattern is doubled: (6) at width 2 becomes
            // (3, 3), a dash followed by an equal gap.
            if (pattern.size() % 2)
                pattern.append(pattern);
            pen.setDashPattern(pattern);
            // The phase is converted the same way: 4 points at width 2 gives an offset of 2.
            pen.setDashOffset(m_dashPhase / m_lineWidth);
        }
        painter.strokePath(m_path, pen);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
