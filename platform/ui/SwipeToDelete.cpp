/*
 * Turns one pointer's press, moves and release into the row's swipe state; the caller moves the
 * row by revealed() and shows or closes the delete button from the answers.
 */
#include "ui/SwipeToDelete.h"

#include <QtGlobal>
#include <cmath>

void SwipeToDelete::press(const QPointF& point, bool editable) {
    m_pressPoint = point;
    m_editable = editable;
    if (m_open) {
        // An open button closes on any press beside it; the press does nothing else.
        m_phase = Phase::Closing;
        m_open = false;
        m_revealed = 0;
        return;
    }
    m_phase = Phase::Pending;
    m_revealed = 0;
}

SwipeToDelete::Phase SwipeToDelete::move(const QPointF& point) {
    const QPointF d = point - m_pressPoint;
    if (m_phase == Phase::Pending) {
        // Example: a move of (−3, 1) measures 4, below kSlop, so it stays pending. A move of (−6,
        // 2) measures 8, and being leftward and more across than down, it swipes.
        if (d.manhattanLength() < kSlop)
            return m_phase;
        m_phase = swipesBy(d) ? Phase::Swiping : Phase::Scrolling;
    }
    if (m_phase == Phase::Swiping)
        m_revealed = qBound(0.0, -d.x(), m_buttonWidth);
    return m_phase;
}

bool SwipeToDelete::swipesBy(const QPointF& delta) const {
    return m_phase == Phase::Pending && m_editable && delta.x() < 0 &&
           std::abs(delta.x()) > std::abs(delta.y());
}

bool SwipeToDelete::release() {
    if (m_phase == Phase::Swiping) {
        // Example: with a width of 80, a reveal of 40 opens and snaps to 80, while 39 closes to 0.
        // Releases in any other phase keep m_open as the press left it.
        m_open = m_revealed >= m_buttonWidth / 2;
        m_revealed = m_open ? m_buttonWidth : 0;
    }
    m_phase = Phase::Idle;
    return m_open;
}

void SwipeToDelete::reset() {
    m_phase = Phase::Idle;
    m_open = false;
    m_revealed = 0;
}
