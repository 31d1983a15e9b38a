/*
 * Watches every mouse press, move and release in the application and decides, once per left press,
 * whether the drag belongs to an enclosing scroll view. A press records the widget under it and,
 * as an ignored press is passed up, the ancestor that finally took it. The first move past the
 * slop asks takerFor for a scroll view; if one other than the holder answers, handOff cancels the
 * child's press and replays the press and the move into the taker. From then on, moves and the
 * left release are consumed and re-sent to the taker through send, whose m_sending flag keeps the
 * filter from reacting to its own events.
 */
#include "ui/ScrollDragHandoff.h"

#include "ui/GestureRecognizer.h"
#include "ui/ScrollView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

void ScrollDragHandoff::install() {
    // A function-local weak pointer makes repeated calls return while the filter lives, and
    // parenting it to qApp deletes it with the application.
    static QPointer<ScrollDragHandoff> filter;
    if (filter || !qApp)
        return;
    filter = new ScrollDragHandoff;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

ScrollView* ScrollDragHandoff::takerFor(QWidget* holder, const QPointF& delta) {
    // A scroll view that is already dragging, or whose own gesture claims this delta, keeps the
    // press, so no ancestor is searched.
    if (auto* view = qobject_cast<ScrollView*>(holder);
        view && (view->isDragging() || view->keepsDrag(delta)))
        return nullptr;
    // Ties go vertical: a delta of (5, 5) picks Qt::Vertical. The walk starts at the holder
    // itself, so the holder can be its own taker, which moved() treats as keeping the press.
    const Qt::Orientation axis = std::abs(delta.x()) > std::abs(delta.y()) ? Qt::Horizontal : Qt::Vertical;
    for (QWidget* w = holder; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<ScrollView*>(w); view && view->isVisible() && view->scrollsAlong(axis))
            return view;
        // The search stops at the top-level window, so a scroll view outside the holder's window
        // is never chosen.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool ScrollDragHandoff::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Events sent by this filter, and the cancelling release sent by GestureRecognizer, pass
    // through untouched, as do events to objects that are not widgets.
    if (m_sending || GestureRecognizer::isSendingCancellingRelease() || !watched->isWidgetType())
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // a real pointer's second press of a double click
        // A press is never consumed: widgets still receive it and decide for themselves whether to
        // take it.
        pressed(static_cast<QWidget*>(watched), mouse);
        return false;
    case QEvent::MouseMove:
        return moved(mouse);
    default:
        return released(mouse);
    }
}

void ScrollDragHandoff::pressed(QWidget* widget, const QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A press the widget ignored comes again for its parent: the last one it reaches took it.
    if (m_phase == Phase::Undecided && m_holder && widget->isAncestorOf(m_holder) &&
        event->timestamp() == m_pressTime && event->globalPosition() == m_pressGlobal) {
        // The same press (same timestamp and global position) reaching an ancestor of the holder
        // means the holder ignored it, so the ancestor becomes the holder and the decision state
        // is kept.
        m_holder = widget;
        return;
    }
    m_phase = Phase::Undecided;
    m_pressed = widget;
    m_holder = widget;
    m_taker = nullptr;
    m_pressGlobal = event->globalPosition();
    m_pressTime = event->timestamp();
}

bool ScrollDragHandoff::moved(const QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return false;
    // Once handed off, every left-button move goes to the taker and is consumed, so the original
    // widgets no longer see it.
    if (m_phase == Phase::HandedOff) {
        send(QEvent::MouseMove, event->globalPosition(), event->timestamp(), event->buttons());
        return true;
    }
    // Idle means this press was already decided or none is in progress, so the holder receives
    // moves normally.
    if (m_phase != Phase::Undecided)
        return false;
    const QPointF delta = event->globalPosition() - m_pressGlobal;
    // Example: a press at (100, 200) moving to (102, 202) has a Manhattan length of 4, under the
    // 5-point slop, so nothing is decided and a release here stays a tap.
    if (delta.manhattanLength() < ScrollView::kDragSlop)
        return false;
    // Set before the search so a kept press is not reconsidered on later moves.
    m_phase = Phase::Idle; // decided once per press
    ScrollView* taker = takerFor(m_holder, delta);
    if (!taker || taker == m_holder)
        return false; // the holder drags (or keeps) the press itself
    handOff(taker, event);
    return true;
}

bool ScrollDragHandoff::released(const QMouseEvent* event) {
    const bool handedOff = m_phase == Phase::HandedOff;
    // Only a left release ends the press; another button's release during a handed-off drag is
    // consumed but not forwarded.
    if (event->button() == Qt::LeftButton)
        m_phase = Phase::Idle;
    if (!handedOff)
        return false;
    if (event->button() == Qt::LeftButton)
        send(QEvent::MouseButtonRelease, event->globalPosition(), event->timestamp(), event->buttons());
    return true;
}

void ScrollDragHandoff::handOff(ScrollView* taker, const QMouseEvent* move) {
    m_phase = Phase::HandedOff;
    m_taker = taker;
    // The child's press ends without a click (passed up to whichever widget holds it), and the
    // recognisers inside the taker let it go; those of the taker and above follow the drag on.
    GestureRecognizer::sendCancellingRelease(m_pressed ? m_pressed.data() : m_holder.data());
    GestureRecognizer::cancelPressesInside(taker);
    // The taker drags from where the press began, the slop included.
    send(QEvent::MouseButtonPress, m_pressGlobal, m_pressTime, Qt::LeftButton);
    // With the press at the original point and this move already past kDragSlop, the taker starts
    // dragging on this first move.
    send(QEvent::MouseMove, move->globalPosition(), move->timestamp(), move->buttons());
}

void ScrollDragHandoff::send(QEvent::Type type, const QPointF& global, quint64 timestamp,
                             Qt::MouseButtons buttons) {
    // The weak pointer is null before a taker is chosen or after it is deleted, which makes send
    // do nothing.
    if (!m_taker)
        return;
    const QPointF local = m_taker->mapFromGlobal(global);
    // Moves carry no button and presses and releases carry the left button; the held-buttons state
    // comes from the caller.
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    event.setTimestamp(timestamp);
    // Restoring the previous value rather than false keeps the flag set if sending re-enters send.
    const bool was = m_sending;
    m_sending = true;
    QCoreApplication::sendEvent(m_taker, &event);
    m_sending = was;
}
