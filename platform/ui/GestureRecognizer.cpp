#include "ui/GestureRecognizer.h"

#include "ui/GestureRecognizerDelegate.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

GestureRecognizer::GestureRecognizer(QWidget* view) : QObject(view), m_view(view) {
    if (view)
        view->installEventFilter(this);
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled && (m_state == State::Began || m_state == State::Changed))
        setState(State::Cancelled);
    if (!enabled)
        reset();
}

QPointF GestureRecognizer::locationInView(const QWidget* view) const {
    if (!view || !m_view || view == m_view)
        return m_location;
    return view->mapFromGlobal(m_view->mapToGlobal(m_location));
}

void GestureRecognizer::setState(State state) {
    if (state == State::Began) {
        if (auto* d = dynamic_cast<GestureRecognizerDelegate*>(m_delegate.data()); d && !d->gestureRecognizerShouldBegin(this)) {
            m_state = State::Failed;
            reset();
            m_state = State::Possible;
            return;
        }
    }
    m_state = state;
    QPointer<GestureRecognizer> self(this);
    if (state == State::Began || state == State::Changed || state == State::Ended || state == State::Cancelled) {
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
    if (state == State::Ended || state == State::Cancelled || state == State::Failed) {
        reset();
        m_state = State::Possible;
    }
}

bool GestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    if (!m_enabled || !m_view)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !(widget == m_view || m_view->isAncestorOf(widget)))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() != QEvent::MouseMove && mouse->button() != Qt::LeftButton)
            return false;
        const QPointF pos = m_view->mapFromGlobal(mouse->globalPosition());
        const qint64 time = qint64(mouse->timestamp());
        if (event->type() == QEvent::MouseButtonPress)
            return pressed(pos, time);
        if (event->type() == QEvent::MouseMove)
            return (mouse->buttons() & Qt::LeftButton) ? moved(pos, time) : false;
        return released(pos, time);
    }
    case QEvent::Wheel:
        return wheeled(static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}
