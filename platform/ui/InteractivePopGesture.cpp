/*
 * The back swipe watches every mouse event in the application. A left press near the navigation
 * view's left edge starts tracking. A move that is mostly rightward and past the start distance
 * makes the gesture active. The release then pops the top screen if the drag passed a third of the
 * width. While active, the gesture takes the press away from the widgets under it and shifts the
 * top controller's view by the drag. reset() undoes that shift and clears the state, so it must
 * end every gesture.
 */
#include "ui/InteractivePopGesture.h"

#include "ui/GestureRecognizer.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

InteractivePopGesture::InteractivePopGesture(NavigationController* navigation)
    : QObject(navigation), m_navigation(navigation) {
    // Filtering the whole application lets the gesture see presses before the widgets under them
    // get them.
    if (qApp)
        qApp->installEventFilter(this);
}

InteractivePopGesture::~InteractivePopGesture() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void InteractivePopGesture::setEnabled(bool enabled) {
    m_enabled = enabled;
    // Disabling in the middle of a drag puts the moved view back and drops the gesture.
    if (!enabled)
        reset();
}

bool InteractivePopGesture::startsHere(QWidget* target, const QPoint& globalPos) const {
    if (!m_enabled || !m_navigation || !m_navigation->isVisible() || !m_navigation->isViewLoaded())
        return false;
    // A pop needs a screen below the top one.
    if (m_navigation->viewControllers().size() < 2)
        return false;
    QWidget* navView = m_navigation->view();
    if (!navView->isVisible() || !(target == navView || navView->isAncestorOf(target)))
        return false;
    const QPoint local = navView->mapFromGlobal(globalPos);
    // The strip is local x in [0, kEdgeWidth): a press at x 19 starts, one at x 20 does not.
    return local.x() >= 0 && local.x() < kEdgeWidth && navView->rect().contains(local);
}

bool InteractivePopGesture::mayBegin() const {
    if (auto* d = dynamic_cast<GestureRecognizerDelegate*>(m_delegate.data())) {
        if (!d->gestureRecognizerShouldBegin(const_cast<InteractivePopGesture*>(this)))
            return false;
    }
    // A scroll view under the press keeps the drag unless it gives way.
    for (QWidget* w = m_target; w && m_navigation && w != m_navigation->view(); w = w->parentWidget()) {
        // The nearest scroll view between the target and the navigation view decides alone.
        if (auto* scroll = qobject_cast<ScrollView*>(w))
            return scroll->shouldYieldToEdgeSwipe();
    }
    return true;
}

void InteractivePopGesture::reset() {
    // m_dx is the offset the moves added, so subtracting it restores the view's own position.
    if (m_moved)
        m_moved->move(m_moved->x() - m_dx, m_moved->y());
    m_tracking = false;
    m_active = false;
    m_dx = 0;
    m_target = nullptr;
    m_moved = nullptr;
}

bool InteractivePopGesture::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();

    if (type == QEvent::MouseButtonPress) {
        // A second press during a gesture is swallowed only once the gesture is active.
        if (m_tracking || mouse->button() != Qt::LeftButton)
            return m_active;
        if (startsHere(widget, global)) {
            m_tracking = true;
            m_start = global;
            m_target = widget;
        }
        return false;
    }
    // Moves and the release go to whichever widget has the mouse; one gesture follows them all. A
    // press handed to a scroll view (its child's cancelling release) is still this press.
    if (!m_tracking || m_cancelling || GestureRecognizer::isSendingCancellingRelease())
        return false;

    const int dx = global.x() - m_start.x();
    const int dy = global.y() - m_start.y();
    if (type == QEvent::MouseMove) {
        if (!m_active) {
            // The drag must be mostly horizontal: dx 12 with dy 15 waits, dx 12 with dy 5 begins.
            if (dx < kStartDistance || dx < qAbs(dy))
                return false;
            if (!mayBegin()) {
                reset();
                return false;
            }
            m_active = true;
            // The widget under the press loses its press: a release far away cancels a click.
            QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6),
                               QPointF(-1e6, -1e6), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            // This flag makes the filter ignore the synthetic release it is about to send.
            m_cancelling = true;
            // Every scroll view tracking the press lets it go (one may have taken it from a child).
            for (QWidget* w = m_target; w; w = w->parentWidget())
                if (auto* scroll = qobject_cast<ScrollView*>(w); scroll && scroll->isTracking())
                    scroll->cancelTracking();
            // Scroll views were let go through cancelTracking, so only a plain target gets the far
            // release.
            if (m_target && !qobject_cast<ScrollView*>(m_target.data()))
                QCoreApplication::sendEvent(m_target, &cancel);
            m_cancelling = false;
            if (ViewController* top = m_navigation->topViewController())
                m_moved = top->view();
            emit began();
        }
        // Leftward drags clamp at 0, and the view moves by the change in shift: going from 30 to
        // 45 moves it 15 more.
        const int shift = qMax(0, dx);
        if (m_moved) {
            m_moved->move(m_moved->x() - m_dx + shift, m_moved->y());
        }
        m_dx = shift;
        return true;
    }
    // Release.
    const bool wasActive = m_active;
    // With a width of 390 the drag must exceed 130 points to pop.
    const bool pop = wasActive && m_navigation && dx > m_navigation->view()->width() / 3;
    // The view is put back before the pop, so the pop starts from its resting place.
    reset();
    if (wasActive) {
        if (pop)
            m_navigation->popViewController(true);
        emit ended(pop);
    }
    return wasActive;
}
