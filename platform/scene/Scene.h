#pragma once
// The root of a node tree: its size, background colour, clock, per-frame update and touch routing.
// tick(dt) is the only source of time: once per tick (unless the scene is paused) it calls
// update(currentTime) and the update handler, then advances every action and emitter of the
// tree (paused subtrees skipped, node speeds applied), then didEvaluateActions(). The scene
// view's timer calls tick in the app; tests call it directly.
// Touch routing: beginTouch finds the topmost node (drawing order) with user interaction on
// whose accumulated frame holds the point, hidden subtrees and nodes with interaction off
// passed through; the scene itself when none (if its interaction is on). That node keeps the
// touch until it ends or is cancelled, wherever the finger goes; redirectTouch hands the rest
// of a touch to another node.
// Repaints: the nodes' setters and tree changes gather the area drawn differently (scene
// coordinates) and touches, the scene's own settings and a new view mark it all; the view takes
// the area after each tick and repaints only that, nothing while nothing changed.
#include "scene/SceneNode.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <functional>

class SceneView;
class Scene;
using ScenePtr = std::shared_ptr<Scene>;

class Scene : public SceneNode {
  public:
    enum class ScaleMode { ResizeFill, Fill, AspectFill, AspectFit };

    explicit Scene(const QSizeF& size = QSizeF(375, 667));
    static ScenePtr sceneWithSize(const QSizeF& size) { return std::make_shared<Scene>(size); }

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    // Where the scene's origin sits in the view, in units of its size; (0, 0): bottom left.
    QPointF anchorPoint() const { return m_anchor; }
    void setAnchorPoint(const QPointF& anchor);
    ScaleMode scaleMode() const { return m_scaleMode; }
    void setScaleMode(ScaleMode mode);
    QRectF contentRect() const override;

    // --- Time
    void tick(double dt);
    double currentTime() const { return m_time; }
    quint64 frameCount() const { return m_frames; } // ticks that ran (not paused)
    // Called once per tick before the actions, with the scene time.
    virtual void update(double currentTime) { (void)currentTime; }
    virtual void didEvaluateActions() {}
    void setUpdateHandler(std::function<void(double)> handler) { m_updateHandler = std::move(handler); }

    // --- View life cycle (the view is a widget; the model never needs its type)
    virtual void didMoveToView(SceneView* view) { (void)view; }
    virtual void willMoveFromView(SceneView* view) { (void)view; }
    virtual void didChangeSize(const QSizeF& oldSize) { (void)oldSize; }
    SceneView* view() const { return m_view; }
    void setView(SceneView* view); // the view calls it

    // --- Repaints
    struct DisplayArea {
        bool all = false;
        QRectF rect; // scene coordinates (touch coordinates), when not all
        bool isEmpty() const { return !all && rect.isEmpty(); }
    };
    // What was drawn differently since the view last took it.
    const DisplayArea& displayArea() const { return m_display; }
    bool needsDisplay() const { return !m_display.isEmpty(); }
    void setNeedsDisplay() { m_display.all = true; }
    void setNeedsDisplayInRect(const QRectF& rect);
    // Hands the area over and starts gathering again (the view, after each tick).
    DisplayArea takeDisplayArea();

    // --- Touches (points in scene coordinates, y up)
    // Returns the node that took the touch (null when nobody did).
    SceneNodePtr beginTouch(int touchId, const QPointF& point);
    void moveTouch(int touchId, const QPointF& point);
    void endTouch(int touchId, const QPointF& point);
    void cancelTouch(int touchId);
    void cancelAllTouches();
    // The node that holds a touch now, or null.
    SceneNodePtr touchOwner(int touchId) const;
    void redirectTouch(int touchId, const SceneNodePtr& node);
    // The node a touch at this point would go to (the routing rule above), or null.
    SceneNodePtr interactiveNodeAtPoint(const QPointF& point);

    // --- Rendering
    // The scene at scale pixels per point over its background colour (an opaque format such as
    // RGB32 suits thumbnails: no alpha to write, and JPEG takes it without a conversion).
    QImage renderToImage(qreal scale = 1.0,
                         QImage::Format format = QImage::Format_ARGB32_Premultiplied) const;
    // Draws the scene into the painter's area `target` (y down, in the painter's current
    // coordinates; its transform may translate or scale). A non-null `area` (device
    // coordinates) limits the drawing to that part, the rest left as it is.
    void render(QPainter& painter, const QRectF& target, const QRectF& area = QRectF()) const;
    // The scene → device transform for a target rectangle (maps y up to y down).
    QTransform sceneToDevice(const QRectF& target) const;

  private:
    struct TouchState {
        std::weak_ptr<SceneNode> owner;
        QPointF last;
    };
    void advanceTree(SceneNode& node, double dt);
    void deliver(int touchId, const QPointF& point, SceneTouch::Phase phase, bool finish);

    QSizeF m_size;
    QColor m_background{38, 38, 38};
    QPointF m_anchor{0, 0};
    ScaleMode m_scaleMode = ScaleMode::ResizeFill;
    double m_time = 0;
    quint64 m_frames = 0;
    std::function<void(double)> m_updateHandler;
    SceneView* m_view = nullptr;
    DisplayArea m_display{true, {}};
    QHash<int, TouchState> m_touches;
};
