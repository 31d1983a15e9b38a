#pragma once
// A path drawn with fill and stroke: rectangles, rounded rectangles, circles, ellipses or any
// closed path, in the node's own coordinates (y up). Defaults: no fill, white stroke, line
// width 1. A dash pattern (lengths of dash, gap, dash …) with a phase draws the stroke dashed.
#include "scene/SceneNode.h"

#include <QColor>
#include <QList>
#include <QPainterPath>

class ShapeNode;
using ShapeNodePtr = std::shared_ptr<ShapeNode>;

class ShapeNode : public SceneNode {
  public:
    ShapeNode();
    explicit ShapeNode(const QPainterPath& path);

    // A rectangle with its origin (bottom left corner) at rect's origin.
    static ShapeNodePtr shapeNodeWithRect(const QRectF& rect, double cornerRadius = 0);
    // A rectangle of that size centred on the node's position.
    static ShapeNodePtr shapeNodeWithRectOfSize(const QSizeF& size, double cornerRadius = 0);
    static ShapeNodePtr shapeNodeWithCircleOfRadius(double radius);
    static ShapeNodePtr shapeNodeWithEllipseOfSize(const QSizeF& size); // centred
    static ShapeNodePtr shapeNodeWithPath(const QPainterPath& path, bool centered = false);
    // Straight segments through the points (not closed unless the last equals the first).
    static ShapeNodePtr shapeNodeWithPoints(const QList<QPointF>& points);

    QPainterPath path() const { return m_path; }
    void setPath(const QPainterPath& path);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);
    QColor strokeColor() const { return m_stroke; }
    void setStrokeColor(const QColor& color);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    QList<qreal> lineDashPattern() const { return m_dashes; }
    double lineDashPhase() const { return m_dashPhase; }
    void setLineDash(const QList<qreal>& pattern, double phase = 0);
    bool isAntialiased() const { return m_antialiased; }
    void setAntialiased(bool on);
    Qt::PenCapStyle lineCap() const { return m_cap; }
    void setLineCap(Qt::PenCapStyle cap);
    Qt::PenJoinStyle lineJoin() const { return m_join; }
    void setLineJoin(Qt::PenJoinStyle join);
    SceneBlendMode blendMode() const { return m_blendMode; }
    void setBlendMode(SceneBlendMode mode);

    // The path's bounds grown by half the line width when stroked.
    QRectF contentRect() const override;
    // The path's bounds grown by the whole line width: mitred corners and square caps reach past
    // half of it.
    QRectF drawingBounds() const override;
    void drawContent(QPainter& painter) const override;

  private:
    QPainterPath m_path;
    QColor m_fill{Qt::transparent};
    QColor m_stroke{Qt::white};
    double m_lineWidth = 1;
    QList<qreal> m_dashes;
    double m_dashPhase = 0;
    bool m_antialiased = true;
    Qt::PenCapStyle m_cap = Qt::FlatCap;
    Qt::PenJoinStyle m_join = Qt::MiterJoin;
    SceneBlendMode m_blendMode = SceneBlendMode::Alpha;
};
