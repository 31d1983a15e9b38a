/*
 * Turns mouse presses, moves, releases and wheel notches into content offsets, using a
 * ScrollPhysics member for the arithmetic and the shared AnimationClock for animated scrolls and
 * decelerations. Every offset change goes through applyOffset, which moves the content widget,
 * lays it out and notifies the delegate before emitting the signal. A press records its position
 * and time, and the first move past kDragSlop starts the drag. On release the physics gives a
 * target that willEndDragging slots and the delegate may change before deceleration begins.
 * m_animation holds the id of the running animation, and stopAnimation cancels it before another
 * starts.
 */
#include "ui/ScrollView.h"

#include "core/AnimationClock.h"
#include "ui/ScrollDragHandoff.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr qint64 kScrollAnimationMs = 300;
constexpr double kWheelStep = 40.0; // points per notch

// A function-local static holds one policy shared by all scroll views, empty until
// setEdgeSwipePolicy is called.
std::function<bool(const ScrollView*)>& edgeSwipePolicy() {
    static std::function<bool(const ScrollView*)> policy;
    return policy;
}
} // namespace

ScrollView::ScrollView(QWidget* parent) : QWidget(parent) {
    // The content widget is a child of the view, so applyOffset moves it and the view clips it.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("scrollContent"));
    updatePhysics();
    // Installs the shared drag-handoff filter; later constructions find it already installed.
    ScrollDragHandoff::install();
}

ScrollView::~ScrollView() {
    stopAnimation();
}

ScrollViewDelegate* ScrollView::scrollDelegate() const {
    // The delegate is stored as a QObject; the cast yields null when the object is gone or does
    // not implement ScrollViewDelegate, so every caller checks the result.
    return dynamic_cast<ScrollViewDelegate*>(m_delegate.data());
}

void ScrollView::setContentSize(const QSizeF& size) {
    m_contentSize = size;
    // Rounding up makes the widget cover a fractional content size.
    m_content->resize(qCeil(size.width()), qCeil(size.height()));
    updatePhysics();
    layoutContent();
}

void ScrollView::setContentInset(const QMarginsF& inset) {
    m_inset = inset;
    updatePhysics();
}

bool ScrollView::movesAlong(Qt::Orientation axis) const {
    // The insets count as content here. Example: content 375 wide in a view 375 wide does not move
    // horizontally unless alwaysBounceHorizontal is set.
    if (axis == Qt::Horizontal)
        return m_contentSize.width() + m_inset.left() + m_inset.right() > width() || m_alwaysBounceHorizontal;
    return m_contentSize.height() + m_inset.top() + m_inset.bottom() > height() || m_alwaysBounceVertical;
}

QPointF ScrollView::clampedOffset(const QPointF& offset) const {
    // A local ScrollPhysics supplies the bounds, so this const method leaves m_physics untouched.
    ScrollPhysics bounds;
    bounds.setGeometry(QSizeF(size()), m_contentSize, m_inset);
    return bounds.clamp(offset);
}

bool ScrollView::scrollsAlong(Qt::Orientation axis) const {
    return m_scrollEnabled && movesAlong(axis);
}

void ScrollView::updatePhysics() {
    // Called before each drag and wheel step as well as on size changes, because the setters for
    // bounces, paging and always-bounce only store flags.
    m_physics.setGeometry(QSizeF(size()), m_contentSize, m_inset);
    m_physics.setAxes(movesAlong(Qt::Horizontal), movesAlong(Qt::Vertical));
    m_physics.setBounces(m_bounces);
    m_physics.setPagingEnabled(m_paging);
}

void ScrollView::applyOffset(const QPointF& offset) {
    // An unchanged offset causes no layout and no notifications.
    if (offset == m_offset)
        return;
    m_offset = offset;
    // The content widget sits at whole pixels, while m_offset keeps the fraction.
    m_content->move(qRound(-offset.x()), qRound(-offset.y()));
    layoutContent();
    // The delegate may delete this view; the guard stops the signal from being emitted by a
    // destroyed object.
    QPointer<ScrollView> self(this);
    if (ScrollViewDelegate* d = scrollDelegate())
        d->scrollViewDidScroll(this);
    if (self)
        emit didScroll(m_offset);
}

void ScrollView::stopAnimation() {
    if (m_animation) {
        // The id is cleared before cancelling, so it is already 0 if the clock calls back during
        // cancel.
        const int id = m_animation;
        m_animation = 0;
        AnimationClock::instance()->cancel(id);
    }
    m_decelerating = false;
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    stopAnimation();
    if (!animated) {
        applyOffset(offset);
        return;
    }
    const QPointF from = m_offset;
    m_animation = AnimationClock::instance()->start(
        this,
        [this, from, offset](qint64 elapsed) {
            // Ease-out: at t = 0.5 the view has covered 1 - 0.25 = 0.75 of the distance; the step
            // returns whether t is still below 1.
            const double t = qMin(1.0, double(elapsed) / double(kScrollAnimationMs));
            const double eased = 1.0 - (1.0 - t) * (1.0 - t);
            applyOffset(from + (offset - from) * eased);
            return t < 1.0;
        },
        [this](bool finished) {
            m_animation = 0;
            // Only a finished animation tells the delegate.
            if (finished) {
                if (ScrollViewDelegate* d = scrollDelegate())
                    d->scrollViewDidEndScrollingAnimation(this);
            }
        });
}

bool ScrollView::scrollToTop() {
    if (!m_scrollsToTop)
        return false;
    if (ScrollViewDelegate* d = scrollDelegate(); d && !d->scrollViewShouldScrollToTop(this))
        return false;
    stopAnimation();
    const QPointF from = m_offset;
    // The top is the negative top inset, the same as minimumOffset().y(); x is kept.
    const QPointF to(m_offset.x(), -m_inset.top());
    m_animation = AnimationClock::instance()->start(
        this,
        [this, from, to](qint64 elapsed) {
            const double t = qMin(1.0, double(elapsed) / double(kScrollAnimationMs));
            applyOffset(from + (to - from) * (1.0 - (1.0 - t) * (1.0 - t)));
            return t < 1.0;
        },
        [this](bool finished) {
            m_animation = 0;
            if (finished) {
                if (ScrollViewDelegate* d = scrollDelegate())
                    d->scrollViewDidScrollToTop(this);
            }
        });
    return true;
}

void ScrollView::startDeceleration(const QPointF& target) {
    m_decelerating = true;
    const QPointF from = m_offset;
    m_animation = AnimationClock::instance()->start(
        this,
        [this, from, target](qint64 elapsed) {
            bool done = false;
            // Each tick recomputes from the fixed start and target, so a late tick lands on the
            // same curve.
            applyOffset(ScrollPhysics::decelerationOffset(from, target, elapsed, &done));
            return !done;
        },
        [this](bool finished) {
            m_animation = 0;
            m_decelerating = false;
            // A deceleration stopped early, for example by a new press, reports no end.
            if (!finished)
                return;
            QPointer<ScrollView> self(this);
            if (ScrollViewDelegate* d = scrollDelegate())
                d->scrollViewDidEndDecelerating(this);
            if (self)
                emit didEndDecelerating();
        });
}

void ScrollView::cancelTracking() {
    if (m_dragging) {
        m_dragging = false;
        // A cancelled drag gets no fling; only an offset past an edge decelerates, back to the
        // clamped position.
        const QPointF target = m_physics.clamp(m_offset);
        const bool decelerate = target != m_offset;
        if (ScrollViewDelegate* d = scrollDelegate())
            d->scrollViewDidEndDragging(this, decelerate);
        emit didEndDragging(decelerate);
        if (decelerate)
            startDeceleration(target);
    }
    m_pressed = false;
}

bool ScrollView::shouldYieldToEdgeSwipe() const {
    // An empty policy means the view never yields.
    return edgeSwipePolicy() ? edgeSwipePolicy()(this) : false;
}

void ScrollView::setEdgeSwipePolicy(std::function<bool(const ScrollView*)> policy) {
    edgeSwipePolicy() = std::move(policy);
}

ScrollView* ScrollView::enclosingScrollView(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        // The loop starts at the widget itself, so a scroll view returns itself.
        if (auto* s = qobject_cast<ScrollView*>(w))
            return s;
    }
    return nullptr;
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updatePhysics();
    layoutContent();
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press during an animation stops the content at its current offset.
    if (m_decelerating || m_animation)
        stopAnimation(); // a touch stops the content where it is
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_pressTime = qint64(event->timestamp());
    // Accepting the press makes the following moves and the release come to this view.
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const QPointF pos = event->position();
    const qint64 time = qint64(event->timestamp());
    if (!m_dragging) {
        // Refreshing before the drag starts makes it use the current size, insets and flags.
        updatePhysics();
        // Moves within the slop, or with scrolling off, do nothing, and a release afterwards
        // becomes a tap.
        if (!m_scrollEnabled || (pos - m_pressPos).manhattanLength() < kDragSlop)
            return;
        m_dragging = true;
        // The content follows the pointer from where it was pressed, the slop included.
        m_physics.beginDrag(m_pressPos, m_pressTime, m_offset);
        QPointer<ScrollView> self(this);
        if (ScrollViewDelegate* d = scrollDelegate())
            d->scrollViewWillBeginDragging(this);
        // The delegate or a slot may delete the view or call cancelTracking, which clears
        // m_dragging; either ends this move.
        if (!self)
            return;
        emit willBeginDragging();
        if (!self || !m_dragging)
            return;
    }
    applyOffset(m_physics.dragTo(pos, time));
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    if (!m_dragging) {
        // A release outside the view emits no tap; the point is turned into content coordinates by
        // adding the offset.
        if (rect().contains(event->position().toPoint()))
            emit tapped(event->position() + m_offset);
        return;
    }
    m_dragging = false;
    const ScrollPhysics::Release release = m_physics.endDrag(qint64(event->timestamp()));
    QPointF target = release.target;
    QPointer<ScrollView> self(this);
    // The target is passed by pointer, so signal slots and then the delegate can replace the
    // resting offset.
    emit willEndDragging(release.velocity / 1000.0, &target);
    if (!self)
        return;
    // The delegate sees the velocity in points per millisecond, as on the phone platform.
    if (ScrollViewDelegate* d = scrollDelegate())
        d->scrollViewWillEndDragging(this, release.velocity / 1000.0, &target);
    if (!self)
        return;
    // The decision uses the possibly changed target rather than release.decelerate.
    const bool decelerate = (target - m_offset).manhattanLength() >= 0.5;
    if (ScrollViewDelegate* d = scrollDelegate())
        d->scrollViewDidEndDragging(this, decelerate);
    if (!self)
        return;
    emit didEndDragging(decelerate);
    if (!self || !decelerate)
        return;
    if (ScrollViewDelegate* d = scrollDelegate())
        d->scrollViewWillBeginDecelerating(this);
    if (self)
        startDeceleration(target);
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!m_scrollEnabled || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    updatePhysics();
    // One notch is 120 units of angleDelta and scrolls 40 points. Example: a y delta of 240 is 2
    // notches and lowers the offset by 80, clamped with no rubber band.
    const QPointF notches = QPointF(event->angleDelta()) / 120.0;
    const QPointF wanted = m_offset - notches * kWheelStep;
    // Without a horizontal component x stays where it is.
    const QPointF next = m_physics.clamp(QPointF(notches.x() != 0 ? wanted.x() : m_offset.x(), wanted.y()));
    if (next == m_offset) {
        // At an edge the event is ignored, so Qt passes it to the parent widget and an enclosing
        // scroll view can take it.
        event->ignore();
        return;
    }
    stopAnimation();
    applyOffset(next);
    event->accept();
}
