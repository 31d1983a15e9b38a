/*
 * Filters every application event and keeps the mouse and wheel events bound for the view or its
 * descendants, handing each one once to the subclass hooks in view coordinates. Subclasses report
 * progress through setState. It consults the delegate on Began, calls the targets and the
 * triggered signal, and returns to Possible after Ended, Cancelled or Failed. A static list of
 * live recognisers lets cancelPressesInside reach those under a container. A static flag makes all
 * of them ignore the synthetic release sent to a child whose press a gesture took.
 */
#include "ui/GestureRecognizer.h"

#include "ui/GestureRecognizerDelegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

GestureRecognizer::GestureRecognizer(QWidget* view) : QObject(view), m_view(view) {
    // Like touches, events meant for the view's children count too: watch the application.
    if (qApp)
        qApp->installEventFilter(this);
    s_all.append(this);
}

GestureRecognizer::~GestureRecognizer() {
    // Leaving s_all here means the static functions only ever reach live recognisers.
    s_all.removeOne(this);
    if (qApp)
        qApp->removeEventFilter(this);
}

void GestureRecognizer::sendCancellingRelease(QWidget* widget) {
    if (!widget)
        return;
    // The release lies far outside any widget, with the left button released and none still held,
    // so a button ends its press without a click.
    const QPointF far(-1e6, -1e6);
    QMouseEvent cancel(QEvent::MouseButtonRelease, far, far, far, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    // The previous flag is restored rather than cleared, so a release sent from inside another one
    // keeps the outer one ignored too.
    const bool was = s_cancelling;
    s_cancelling = true;
    QCoreApplication::sendEvent(widget, &cancel);
    s_cancelling = was;
}

void GestureRecognizer::cancelPressesInside(const QWidget* container) {
    if (!container)
        return;
    // The loop works on a copy and rechecks membership, because a target called by setState may
    // delete recognisers.
    const QList<GestureRecognizer*> all = s_all; // a target may delete recognisers
    for (GestureRecognizer* r : all) {
        if (!s_all.contains(r) || !r->m_pressDown || !r->m_view || r->m_view == container ||
            !container->isAncestorOf(r->m_view))
            continue;
        r->m_pressDown = false;
        // A gesture that had begun is cancelled with its targets called; otherwise the subclass
        // drops its press through pressCancelled.
        if (r->m_state == State::Began || r->m_state == State::Changed)
            r->setState(State::Cancelled);
        else
            r->pressCancelled();
    }
}

void GestureRecognizer::setEnabled(bool enabled) {
    m_enabled = enabled;
    // Disabling cancels a running gesture (the targets see Cancelled) and then drops any
    // half-recognised state; enabling changes nothing else.
    if (!enabled && (m_state == State::Began || m_state == State::Changed))
        setState(State::Cancelled);
    if (!enabled)
        reset();
}

QPointF GestureRecognizer::locationInView(const QWidget* view) const {
    if (!view || !m_view || view == m_view)
        return m_location;
    // Other widgets get the location through global coordinates.
    return view->mapFromGlobal(m_view->mapToGlobal(m_location));
}

void GestureRecognizer::setState(State state) {
    if (state == State::Began) {
        // The delegate must be a QObject that also implements GestureRecognizerDelegate, or it is
        // not asked. A refusal passes through Failed straight back to Possible without calling the
        // targets.
        if (auto* d = dynamic_cast<GestureRecognizerDelegate*>(m_delegate.data());
            d && !d->gestureRecognizerShouldBegin(this)) {
            m_state = State::Failed;
            reset();
            m_state = State::Possible;
            return;
        }
    }
    m_state = state;
    // m_endedNow tells eventFilter that the release it is handling ended the gesture.
    if (state == State::Ended)
        m_endedNow = true;
    // A target may delete this recogniser; the guard lets the function return before touching any
    // member. The copy of m_targets keeps the loop valid if targets are added meanwhile.
    QPointer<GestureRecognizer> self(this);
    if (state == State::Began || state == State::Changed || state == State::Ended ||
        state == State::Cancelled) {
        const QList<Target> targets = m_targets;
        for (const Target& t : targets) {
            t(this);
            if (!self)
                return;
        }
        emit triggered(this);
        if (!self)
            return;
    }
    // Terminal states reset and return to Possible here, so state() reads Possible once
    // setState(Ended) returns; the targets saw Ended during the call.
    if (state == State::Ended || state == State::Cancelled || state == State::Failed) {
        reset();
        m_state = State::Possible;
    }
}

bool GestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (!m_enabled || !m_view || s_cancelling)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::Wheel)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !(widget == m_view || m_view->isAncestorOf(widget)) || !m_view->isVisible())
        return false;
    // QMouseEvent and QWheelEvent are both QSinglePointEvents in Qt 6, so the cast holds for the
    // four types left.
    auto* input = static_cast<QSinglePointEvent*>(event);
    // An event a child ignored comes again for its parent: handle each one once.
    const Seen seen{int(type), input->timestamp(), input->globalPosition()};
    // Returning false lets Qt deliver the repeated event to the parent as usual, untouched by the
    // hooks.
    if (seen == m_lastSeen)
        return false;
    m_lastSeen = seen;
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the left button's presses and releases count; moves pass with any buttons, but they
        // reach moved only while the left button is held.
        if (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton)
            return false;
        const QPointF pos = m_view->mapFromGlobal(mouse->globalPosition());
        const qint64 time = qint64(mouse->timestamp());
        if (type == QEvent::MouseButtonPress) {
            m_pressDown = true;
            m_pressOnControl = false;
            // The walk stops before the view, so only buttons between the pressed widget and the
            // view count.
            for (QWidget* w = widget; w && w != m_view; w = w->parentWidget()) {
                if (qobject_cast<QAbstractButton*>(w))
                    m_pressOnControl = true;
            }
        }
        if (type == QEvent::MouseButtonPress)
            return pressed(pos, time);
        if (type == QEvent::MouseMove)
            return (mouse->buttons() & Qt::LeftButton) ? moved(pos, time) : false;
        // Cleared before released, so only an Ended reached during this release sends the
        // cancelling release.
        m_endedNow = false;
        m_pressDown = false;
        // Returning true from this application filter keeps the release from reaching its widget.
        const bool consumed = released(pos, time);
        if (m_endedNow && widget != m_view) {
            // A recognised gesture takes the touch from the child under it (a swipe across a
            // button is no click): the child sees its press end far away first.
            sendCancellingRelease(widget);
            return consumed; // the other recognisers of the view still see the release
        }
        return consumed;
    }
    case QEvent::Wheel:
        // Wheel events go to the subclass as they are, without the button check or position
        // mapping.
        return wheeled(static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}
