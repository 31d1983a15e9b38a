#pragma once
// Where the rows of a table stand while one of them is dragged to a new place, without widgets: the
// lifted row follows the pointer, the rows it passes move aside by its height to show the gap it would
// drop into, and the drop lands it in that gap. Rows move within their section only. Held near an edge
// of the list, the row scrolls the list that way (autoScrollSpeed), so it can go past what is shown.
#include "ui/IndexPath.h"

#include <QList>
#include <QRectF>
#include <optional>

class TableReorder {
  public:
    // Within kEdgeZone points of the list's top or bottom (a third of a short list), or beyond it, the
    // list scrolls towards that edge, faster the nearer the pointer is, up to kMaxAutoScrollSpeed.
    static constexpr double kEdgeZone = 50;
    static constexpr double kMaxAutoScrollSpeed = 600; // points per second
    // Points per second for a pointer at y of a list `height` high (negative: upwards, 0: still).
    static double autoScrollSpeed(double pointerY, double height);

    // A press at content y lifts `row`; `rows` are the frames of its section's rows (content
    // coordinates, in order).
    void lift(const IndexPath& row, const QList<QRectF>& rows, double pressY);
    // The pointer is at content y now.
    void move(double y);
    void reset();

    std::optional<IndexPath> lifted() const { return m_lifted; }
    // The row the lifted one lands on when dropped now (its own row when it has not gone past another).
    IndexPath target() const;
    // How far a row of the section is drawn below (positive) or above its place now.
    double shiftOf(const IndexPath& row) const;

  private:
    std::optional<IndexPath> m_lifted;
    QList<QRectF> m_rows;
    double m_pressY = 0;
    double m_dy = 0;
};
