#pragma once
// What one touch on the page canvas means: pick an element and hand it the touch, drag the current
// element, press one of its knobs, scroll a vertical page from the window's top or bottom band,
// draw a lasso, or tap empty space to drop the selection. The canvas forwards began, moved, ended
// and cancelled here; the decisions need no painting. A cancelled touch ends like a lifted one.
// Points are in the canvas's coordinates (the window, y up); element drags and the lasso are
// converted into the content layer, so they stay under the finger on a scrolled vertical page.
#include "editor/KXDrawSpriteButton.h"
#include "scene/SceneTouch.h"

#include <QPointF>

class KXDrawBlockCanvas;

class KXCanvasTouchController {
  public:
    // Share of the window height that makes the top and bottom scroll bands.
    static constexpr float kBandShare = 0.1f;

    explicit KXCanvasTouchController(KXDrawBlockCanvas& canvas) : m_canvas(canvas) {}

    void began(const SceneTouchSet& touches);
    void moved(const SceneTouchSet& touches);
    void ended(const SceneTouchSet& touches);
    void cancelled(const SceneTouchSet& touches) { ended(touches); }

    // Which band of the window a canvas point lies in: 1 top, −1 bottom, 0 neither.
    int bandAt(const QPointF& point) const;

    QPointF startTouchPoint() const { return m_startTouchPoint; }
    QPointF lastTouchPoint() const { return m_lastTouchPoint; }
    double touchDeltaY() const { return m_touchDeltaY; }
    KXDrawSpriteButtonPtr hackButton() const { return m_hackButton; }
    bool currentEntityDrag() const { return m_currentEntityDrag; }
    bool dragStarted() const { return m_dragStarted; }
    bool regionStarted() const { return m_regionStarted; }
    double regionSpeed() const { return m_regionSpeed; }
    void setRegionSpeed(double speed) { m_regionSpeed = speed; }
    // Back to idle (the canvas's reset).
    void reset();

  private:
    QPointF locationInCanvas(const SceneTouchSet& touches) const;

    KXDrawBlockCanvas& m_canvas;
    QPointF m_startTouchPoint;
    QPointF m_lastTouchPoint;
    double m_touchDeltaY = 0;
    KXDrawSpriteButtonPtr m_hackButton;
    bool m_currentEntityDrag = false;
    bool m_dragStarted = false;
    bool m_regionStarted = false;
    double m_regionSpeed = 0;
};
