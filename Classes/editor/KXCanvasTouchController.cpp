/*
 * Turns touch phases into canvas actions, using state kept between calls. began records the start
 * point and chooses between a band scroll and a hit test. moved drags the current element,
 * forwards to a pressed knob, or arms a lasso. ended works out which of these happened and clears
 * the per-touch flags. began must come first, because the later phases read the start point it
 * stores.
 */
#include "editor/KXCanvasTouchController.h"

#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXDrawBlockCanvasGeometry.h"

QPointF KXCanvasTouchController::locationInCanvas(const SceneTouchSet& touches) const {
    // An empty set reuses the last point, so ended still has a location when no touches are
    // passed.
    return touches.isEmpty() ? m_lastTouchPoint : touches.first().locationInNode(&m_canvas);
}

int KXCanvasTouchController::bandAt(const QPointF& point) const {
    return KXCanvasGeometry::scrollBandAt(point.y(), m_canvas.computedBlockHeight(), double(kBandShare));
}

void KXCanvasTouchController::reset() {
    m_touchDeltaY = 0;
    m_hackButton.reset();
    m_currentEntityDrag = false;
    m_dragStarted = false;
    m_regionStarted = false;
    m_regionSpeed = 0;
}

void KXCanvasTouchController::began(const SceneTouchSet& touches) {
    if (touches.isEmpty())
        return;
    m_startTouchPoint = locationInCanvas(touches);
    m_lastTouchPoint = m_startTouchPoint;
    // Bands apply only to layout 2. On other layouts the band is always 0.
    const int band = m_canvas.layoutType() == 2 ? bandAt(m_startTouchPoint) : 0;
    if (band != 0) {
        // The first band touch fixes the speed at 1 or −1, and it keeps that value until ended
        // clears regionStarted.
        if (!m_regionStarted) {
            m_regionStarted = true;
            m_regionSpeed = band;
        }
    } else if (const SceneNodePtr node = m_canvas.hitTest(m_startTouchPoint)) {
        // The current element is not sent touchesBegan again.
        if (node != m_canvas.currentDrawEntity())
            node->touchesBegan(touches);
        // Only an exact KXDrawSpriteButton, not a subclass, becomes the knob that later moves and
        // the end are forwarded to.
        if (SceneNode::isExactly<KXDrawSpriteButton>(node))
            m_hackButton = std::static_pointer_cast<KXDrawSpriteButton>(node);
    }
    if (const KXDrawEntityPtr current = m_canvas.currentDrawEntity())
        current->setTouchDelta(touches.first().locationInNode(current.get()));
}

void KXCanvasTouchController::moved(const SceneTouchSet& touches) {
    if (touches.isEmpty())
        return;
    const QPointF p = locationInCanvas(touches);
    m_touchDeltaY = p.y() - m_startTouchPoint.y();
    m_lastTouchPoint = p;
    const KXDrawEntityPtr current = m_canvas.currentDrawEntity();
    // While a drag, a band scroll or a selection is active, moves never arm the lasso.
    if (m_dragStarted || m_regionStarted || current) {
        if (m_hackButton) {
            if (current)
                m_hackButton->touchesMoved(touches);
        } else if (current && current->parent()) {
            // Returns before setting m_currentEntityDrag, so a locked element's touch ends as a
            // tap would.
            if (!current->isMoveEnabled())
                return;
            m_currentEntityDrag = true;
            current->setPosition(
                current->validatePosition(touches.first().locationInNode(current->parent())));
            current->updateTRSPosition();
            current->updateBRSPosition();
            m_canvas.onDrawEntityMoved();
        }
        return;
    }
    // The lasso arms only for a non-zero vertical move in single precision, a start y other than
    // 0, and a start outside the bands.
    if (float(m_touchDeltaY) != 0 && m_startTouchPoint.y() != 0 && bandAt(m_startTouchPoint) == 0)
        m_dragStarted = true;
}

void KXCanvasTouchController::ended(const SceneTouchSet& touches) {
    m_lastTouchPoint = locationInCanvas(touches);
    if (m_hackButton) {
        const KXDrawSpriteButtonPtr knob = m_hackButton;
        // The knob is cleared before it receives touchesEnded.
        m_hackButton.reset();
        knob->touchesEnded(touches);
        return;
    }
    if (m_dragStarted) {
        m_dragStarted = false;
        // Selects the elements found between the start and last points. If there are none, the
        // drag lines are hidden instead.
        const QList<KXDrawEntityPtr> found = m_canvas.findEntities(m_startTouchPoint, m_lastTouchPoint);
        if (!found.isEmpty())
            m_canvas.onItemsSelected(found);
        else
            m_canvas.hideDragLines();
    } else if (m_currentEntityDrag || m_canvas.hitTest(m_startTouchPoint)) {
        // A lasso or a drag needs no hit test (a walk over the scene); only a tap asks where it fell.
        m_currentEntityDrag = false;
    } else {
        // A tap on empty space gives the current element its touchesEnded, then drops every
        // selection.
        if (const KXDrawEntityPtr current = m_canvas.currentDrawEntity())
            current->touchesEnded(touches);
        m_canvas.unselectAllDrawEntities();
        m_canvas.tellDelegate([](KXDrawBlockCanvasProtocol& d) { d.onDrawEntityUnselected(); });
    }
    // The knob path returns before this point, so touchDeltaY and the band state are left as they
    // were in that case.
    m_touchDeltaY = 0;
    m_regionStarted = false;
    m_regionSpeed = 0;
}
