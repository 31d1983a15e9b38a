#pragma once
// The arithmetic of a scroll view, without widgets: offset bounds, rubber-banding while dragged
// past an edge, the release velocity from recent moves, the deceleration target (with paging),
// and the offset along a deceleration. Times are milliseconds, velocities points per second.
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

class ScrollPhysics {
  public:
    // The phone platform's normal deceleration: the velocity keeps 0.998 of itself each ms.
    static constexpr double kDecelerationRate = 0.998;
    // Below this speed (points per second) a release does not decelerate.
    static constexpr double kMinimumVelocity = 50.0;
    // Only moves this recent count towards the release velocity.
    static constexpr qint64 kVelocityWindowMs = 100;

    struct Release {
        QPointF velocity;
        QPointF target;
        bool decelerate = false;
    };

    void setGeometry(const QSizeF& viewport, const QSizeF& content, const QMarginsF& inset);
    void setAxes(bool horizontal, bool vertical);
    void setBounces(bool bounces) { m_bounces = bounces; }
    void setPagingEnabled(bool paging) { m_paging = paging; }

    QPointF minimumOffset() const;
    QPointF maximumOffset() const;
    QPointF clamp(const QPointF& offset) const;
    bool isOutOfBounds(const QPointF& offset) const { return clamp(offset) != offset; }

    // Dragging: the offset follows the pointer (half the distance beyond an edge).
    void beginDrag(const QPointF& pointer, qint64 timeMs, const QPointF& offset);
    QPointF dragTo(const QPointF& pointer, qint64 timeMs);
    Release endDrag(qint64 timeMs) const;
    QPointF velocity(qint64 timeMs) const;

    // Where a release with this velocity comes to rest (clamped; snapped to a page when paging).
    QPointF targetFor(const QPointF& offset, const QPointF& velocity) const;
    // The offset `elapsedMs` into a deceleration from `from` towards `to`; at rest when done.
    static QPointF decelerationOffset(const QPointF& from, const QPointF& to, qint64 elapsedMs, bool* done);

  private:
    double rubber(double value, double low, double high) const;

    QSizeF m_viewport;
    QSizeF m_content;
    QMarginsF m_inset;
    bool m_horizontal = false;
    bool m_vertical = true;
    bool m_bounces = true;
    bool m_paging = false;
    QPointF m_startPointer;
    QPointF m_startOffset;
    QPointF m_offset;
    struct Sample {
        QPointF pointer;
        qint64 time;
    };
    QList<Sample> m_samples;
};
