#pragma once
// The widget that shows a scene: a timer on the animation clock ticks the scene (every 33 ms by
// default, about 30 updates per second) with the clock's time since the last tick, so a test that
// advances the manual clock steps the scene and a clock nobody advances leaves it still; it
// repaints what the tick (or anything since the last one) drew differently, so a still scene costs its ticks
// and no painting; mouse presses, moves and releases become touch 1 (began, moved, ended), in scene
// coordinates. With ResizeFill the scene takes the view's size. The only widget class of the scene layer.
#include "core/ClockTimer.h"
#include "scene/Scene.h"

#include <QWidget>
#include <optional>

class SceneView : public QWidget {
    Q_OBJECT
  public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    // Shows a scene (null: none); the previous one hears willMoveFromView, the new one didMoveToView.
    void presentScene(const ScenePtr& scene);
    ScenePtr scene() const { return m_scene; }
    // Timer interval in milliseconds (33 by default).
    int frameInterval() const { return m_interval; }
    void setFrameInterval(int ms);
    int preferredFramesPerSecond() const;
    void setPreferredFramesPerSecond(int fps);
    // A paused view neither ticks nor takes touches (the picture stays).
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    // The scene as shown, at the device pixel ratio (a snapshot).
    QImage snapshot() const;
    // The scene point under a widget point and back.
    QPointF convertPointToScene(const QPointF& viewPoint) const;
    QPointF convertPointFromScene(const QPointF& scenePoint) const;
    // Where a node of the shown scene appears: the centre of its drawing in view coordinates;
    // empty when the node is not in this view's scene or it or an ancestor is hidden. For tests
    // and drivers that tap what a scene draws.
    std::optional<QPointF> viewCenterOfNode(const SceneNode& node) const;
    // Runs one tick with dt seconds and asks a repaint of what changed (what the timer does).
    void step(double dt);
    // The longest dt a timer tick hands to the scene (after a stall, or a long advance of the
    // manual clock), 0.1 s.
    static constexpr double kMaxStep = 0.1;
    // Tests: while on, no view ticks by itself, not even when the clock is advanced; the test steps
    // each view frame by frame with step(), and touches still reach the scene (unlike a paused view).
    static void setManualStepping(bool manual);
    static bool isManualStepping();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void onTimer();
    void updateTimer();
    // Asks Qt to repaint the part of the view the scene marked since the last time.
    void repaintChanges();
    // Opaque while the scene's background is: a clear scene shows the widgets behind it.
    void updateOpacity();
    QRectF sceneRect() const;

    ScenePtr m_scene;
    ClockTimer m_timer;
    qint64 m_lastTickMs = 0; // the clock's time at the last tick (or the start)
    int m_interval = 33;
    bool m_paused = false;
    bool m_mouseDown = false;
};
