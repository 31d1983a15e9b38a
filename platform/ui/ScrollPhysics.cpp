/*
 * Computes scroll offsets from geometry and pointer samples, with no widget state. setGeometry,
 * setAxes, setBounces and setPagingEnabled configure the bounds; beginDrag, dragTo and endDrag
 * then run in that order for each drag. dragTo keeps a short window of time-stamped pointer
 * samples, from which velocity and the release target are derived. decelerationOffset is static
 * and depends only on its arguments, so a caller can animate from a stored start and target.
 */
#include "ui/ScrollPhysics.h"

#include <cmath>

void ScrollPhysics::setGeometry(const QSizeF& viewport, const QSizeF& content, const QMarginsF& inset) {
    m_viewport = viewport;
    m_content = content;
    m_inset = inset;
}

void ScrollPhysics::setAxes(bool horizontal, bool vertical) {
    m_horizontal = horizontal;
    m_vertical = vertical;
}

QPointF ScrollPhysics::minimumOffset() const {
    // Insets let the offset go negative: a top inset of 64 allows y = -64, so the content starts
    // below a bar.
    return QPointF(-m_inset.left(), -m_inset.top());
}

QPointF ScrollPhysics::maximumOffset() const {
    // Example: a viewport height of 667, content of 1000, a top inset of 64 and a bottom inset of
    // 0 give a range from -64 to 333; content shorter than the viewport collapses the maximum onto
    // the minimum.
    const QPointF low = minimumOffset();
    return QPointF(qMax(low.x(), m_content.width() + m_inset.right() - m_viewport.width()),
                   qMax(low.y(), m_content.height() + m_inset.bottom() - m_viewport.height()));
}

QPointF ScrollPhysics::clamp(const QPointF& offset) const {
    const QPointF low = minimumOffset();
    const QPointF high = maximumOffset();
    return QPointF(qBound(low.x(), offset.x(), high.x()), qBound(low.y(), offset.y(), high.y()));
}

double ScrollPhysics::rubber(double value, double low, double high) const {
    // Without bouncing the offset stops at the edge; with it, overshoot is halved, so a raw -40
    // with low 0 gives -20.
    if (!m_bounces)
        return qBound(low, value, high);
    if (value < low)
        return low - (low - value) / 2.0;
    if (value > high)
        return high + (value - high) / 2.0;
    return value;
}

void ScrollPhysics::beginDrag(const QPointF& pointer, qint64 timeMs, const QPointF& offset) {
    m_startPointer = pointer;
    m_startOffset = offset;
    m_offset = offset;
    m_samples = {{pointer, timeMs}};
}

QPointF ScrollPhysics::dragTo(const QPointF& pointer, qint64 timeMs) {
    // The offset moves against the pointer: dragging down by 30 from a start offset of 100 gives a
    // raw 70.
    const QPointF raw = m_startOffset - (pointer - m_startPointer);
    const QPointF low = minimumOffset();
    const QPointF high = maximumOffset();
    // A disabled axis stays at its start offset, so a vertical-only view ignores sideways jitter.
    m_offset = QPointF(m_horizontal ? rubber(raw.x(), low.x(), high.x()) : m_startOffset.x(),
                       m_vertical ? rubber(raw.y(), low.y(), high.y()) : m_startOffset.y());
    m_samples.append({pointer, timeMs});
    // At least two samples are kept, so velocity has a pair; older ones drop once they are more
    // than 100 ms behind the newest.
    while (m_samples.size() > 2 && timeMs - m_samples.first().time > kVelocityWindowMs)
        m_samples.removeFirst();
    return m_offset;
}

QPointF ScrollPhysics::velocity(qint64 timeMs) const {
    if (m_samples.size() < 2)
        return {};
    const Sample& last = m_samples.last();
    if (timeMs - last.time > kVelocityWindowMs)
        return {}; // the pointer rested before it was lifted
    const Sample* first = &m_samples.first();
    for (const Sample& s : m_samples) {
        // The first sample within the window of the last one starts the span, so the velocity
        // averages over at most 100 ms.
        if (last.time - s.time <= kVelocityWindowMs) {
            first = &s;
            break;
        }
    }
    // Example: samples at y = 300 at t = 0 and y = 280 at t = 40 give dt 40 and v.y = -(-20) × 25
    // = +500 points per second.
    const qint64 dt = last.time - first->time;
    // Equal timestamps would otherwise divide by zero.
    if (dt <= 0)
        return {};
    // The content moves against the pointer.
    const QPointF v = -(last.pointer - first->pointer) * (1000.0 / double(dt));
    return QPointF(m_horizontal ? v.x() : 0.0, m_vertical ? v.y() : 0.0);
}

QPointF ScrollPhysics::targetFor(const QPointF& offset, const QPointF& velocity) const {
    // Distance travelled while the velocity decays by kDecelerationRate per millisecond.
    const double factor = kDecelerationRate / (1.0 - kDecelerationRate) / 1000.0;
    const double speed = std::hypot(velocity.x(), velocity.y());
    // A speed under 50 pt/s rests where it was released, though paging and clamping still apply.
    QPointF target = speed >= kMinimumVelocity ? offset + velocity * factor : offset;
    if (m_paging) {
        auto page = [](double current, double v, double size, double low, double high) {
            if (size <= 0)
                return current;
            // Without a fling the nearest page wins; a fling moves one page past the current one
            // in its direction. Example: page 375, offset 400, velocity +200 gives floor(1.07) + 1
            // = 2, so the target is 750, bounded by high.
            double index = std::round((current - low) / size);
            if (v > kMinimumVelocity)
                index = std::floor((current - low) / size) + 1;
            else if (v < -kMinimumVelocity)
                index = std::ceil((current - low) / size) - 1;
            return qBound(low, low + index * size, high);
        };
        const QPointF low = minimumOffset();
        const QPointF high = maximumOffset();
        target = QPointF(
            m_horizontal ? page(offset.x(), velocity.x(), m_viewport.width(), low.x(), high.x()) : offset.x(),
            m_vertical ? page(offset.y(), velocity.y(), m_viewport.height(), low.y(), high.y()) : offset.y());
    }
    // Clamping turns any target beyond the content into the edge.
    return clamp(target);
}

ScrollPhysics::Release ScrollPhysics::endDrag(qint64 timeMs) const {
    Release r;
    r.velocity = velocity(timeMs);
    r.target = targetFor(m_offset, r.velocity);
    // Less than half a point of travel counts as already at rest.
    r.decelerate = (r.target - m_offset).manhattanLength() >= 0.5;
    return r;
}

QPointF ScrollPhysics::decelerationOffset(const QPointF& from, const QPointF& to, qint64 elapsedMs,
                                          bool* done) {
    // Exponential approach: the remaining distance shrinks like the velocity does.
    const double remaining = std::pow(kDecelerationRate, double(qMax<qint64>(0, elapsedMs)));
    const QPointF delta = to - from;
    const QPointF left = delta * remaining;
    const bool finished = std::abs(left.x()) < 0.5 && std::abs(left.y()) < 0.5;
    if (done)
        *done = finished;
    return finished ? to : to - left;
}
