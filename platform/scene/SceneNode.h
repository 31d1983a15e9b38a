#pragma once
// The node of the 2-D scene: a tree of nodes in y-up coordinates (origin bottom left, as the
// app's formulas are written), each with position, rotation (radians, counter-clockwise),
// x/y scale (a negative x scale mirrors), z position relative to its parent, alpha (multiplied
// down the tree), hidden and paused flags, a name, ordered children and actions.
// Nodes are held by std::shared_ptr: a parent owns its children; the parent link is cleared
// whenever a child leaves (or the parent goes away), so it never dangles.
// Drawing order: a node draws at the sum of the z positions of itself and its ancestors; equal
// sums draw in tree order (a parent before its children, earlier siblings first). Crop nodes and
// filtering or rasterised effect nodes draw their subtree as one piece at their own place.
// Repaints: every setter of something drawn (and every change of the tree) tells the node's scene
// which area to draw again, so a view repaints only what changed (see Scene::takeDisplayArea).
// A subclass that changes what it draws wraps the change in a DrawingChange.
#include "scene/SceneTouch.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

class QImage;
class QPainter;
class Scene;
class SceneAction;
struct SceneActionRun;
using SceneActionPtr = std::shared_ptr<SceneAction>;
class SceneNode;
using SceneNodePtr = std::shared_ptr<SceneNode>;

// How a node's pixels combine with what is below.
enum class SceneBlendMode { Alpha, Add, Multiply, Screen, Replace };

// A circular body: the scene keeps it as data (radius, resting); no simulation runs.
struct ScenePhysicsBody {
    double radius = 0;
    bool resting = false;
    bool dynamic = true;
};

class SceneNode : public std::enable_shared_from_this<SceneNode> {
  public:
    // The platform kind of a node, fixed by the class that made it; app subclasses keep the kind
    // of their platform base. Exact app classes are told apart with isExactly<T>().
    enum class Kind { Node, Scene, Sprite, Shape, Label, Crop, Effect, TextSprite, Emitter };

    SceneNode();
    virtual ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    static SceneNodePtr node() { return std::make_shared<SceneNode>(); }

    Kind kind() const { return m_kind; }
    // True when the node's dynamic class is exactly T (not a subclass of it).
    template <typename T> bool isExactly() const { return typeid(*this) == typeid(T); }
    template <typename T> static bool isExactly(const SceneNode* node) {
        return node && node->isExactly<T>();
    }
    template <typename T> static bool isExactly(const SceneNodePtr& node) {
        return node && node->isExactly<T>();
    }
    // Dynamic cast helpers.
    template <typename T> T* as() { return dynamic_cast<T*>(this); }
    template <typename T> const T* as() const { return dynamic_cast<const T*>(this); }
    template <typename T> std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    // --- Geometry (in the parent's coordinates unless said otherwise)
    QPointF position() const { return m_position; }
    void setPosition(const QPointF& p);
    void setPosition(double x, double y) { setPosition(QPointF(x, y)); }
    double zRotation() const { return m_zRotation; }
    void setZRotation(double radians);
    double xScale() const { return m_xScale; }
    double yScale() const { return m_yScale; }
    void setXScale(double s);
    void setYScale(double s);
    void setScale(double s); // both axes
    double zPosition() const { return m_zPosition; }
    void setZPosition(double z);
    double alpha() const { return m_alpha; }
    void setAlpha(double a);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool isPaused() const { return m_paused; } // stops this node's and its subtree's actions
    void setPaused(bool paused) { m_paused = paused; }
    double speed() const { return m_speed; } // multiplies the time of this subtree's actions
    void setSpeed(double speed) { m_speed = speed; }
    bool isUserInteractionEnabled() const { return m_userInteraction; }
    void setUserInteractionEnabled(bool enabled) { m_userInteraction = enabled; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QVariantMap& userData() { return m_userData; }
    const QVariantMap& userData() const { return m_userData; }
    const std::optional<ScenePhysicsBody>& physicsBody() const { return m_physicsBody; }
    void setPhysicsBody(std::optional<ScenePhysicsBody> body) { m_physicsBody = body; }
    std::optional<ScenePhysicsBody>& physicsBodyRef() { return m_physicsBody; }

    // --- Tree
    SceneNode* parent() const { return m_parent; }
    SceneNodePtr parentPtr() const;
    const std::vector<SceneNodePtr>& children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    // Index among the parent's children, or -1 without a parent.
    int indexInParent() const;
    // Adds at the end; a node that has a parent is first taken from it.
    void addChild(const SceneNodePtr& child);
    void insertChild(const SceneNodePtr& child, int index); // index clamped to [0, count]
    void removeChild(const SceneNode* child);
    void removeFromParent();
    void removeAllChildren();
    void removeChildren(const std::vector<SceneNodePtr>& children);
    // Moves the node to another parent keeping its place on screen (position and rotation
    // converted; scale kept).
    void moveToParent(const SceneNodePtr& parent);
    // A child by name; "//name" searches the whole subtree (depth first), "name" direct children.
    SceneNodePtr childNodeWithName(const QString& name) const;
    // Every match, same rules; the callback may set stop.
    void enumerateChildNodesWithName(const QString& name,
                                     const std::function<void(const SceneNodePtr&, bool& stop)>& block) const;
    bool inParentHierarchy(const SceneNode* ancestor) const; // this node or one of its ancestors
    // The scene at the root of the tree, or null while the node is detached from any scene.
    Scene* scene() const;
    SceneNode* root() const;

    // --- Frames and conversion
    // The rectangle of the node's own drawing in its local coordinates (y up); empty for a plain node.
    virtual QRectF contentRect() const { return {}; }
    // The node's own drawing in the parent's coordinates (axis-aligned box); a plain node gives
    // a zero-size rectangle at its position.
    QRectF frame() const;
    // The frame together with every visible descendant's, in the parent's coordinates.
    QRectF calculateAccumulatedFrame() const;
    // Local → parent transform (scale, then rotation, then translation).
    QTransform localTransform() const;
    // Local → coordinates of the tree's root.
    QTransform transformToRoot() const;
    QPointF convertPointToNode(const QPointF& point, const SceneNode* node) const;
    QPointF convertPointFromNode(const QPointF& point, const SceneNode* node) const;
    // Point given in the root's coordinates into this node's, and back.
    QPointF convertPointFromRoot(const QPointF& point) const;
    QPointF convertPointToRoot(const QPointF& point) const;
    // Whether a point in the parent's coordinates lies inside calculateAccumulatedFrame().
    bool containsPoint(const QPointF& parentPoint) const;
    // The topmost (in drawing order) visible descendant whose own frame holds the point (in this
    // node's coordinates); this node itself when none does.
    SceneNodePtr nodeAtPoint(const QPointF& point);
    // Every visible descendant whose accumulated frame holds the point (in this node's
    // coordinates), in tree order (depth first, parents before children).
    std::vector<SceneNodePtr> nodesAtPoint(const QPointF& point) const;

    // --- Actions (time comes from the scene's tick)
    void runAction(const SceneActionPtr& action);
    void runAction(const SceneActionPtr& action, std::function<void()> completion);
    // Replaces a running action with the same key (the replaced one's completion is not called).
    void runAction(const SceneActionPtr& action, const QString& key);
    void runAction(const SceneActionPtr& action, const QString& key, std::function<void()> completion);
    bool hasActions() const;
    SceneActionPtr actionForKey(const QString& key) const;
    void removeActionForKey(const QString& key);
    // Stops every action of this node; their completions are not called.
    void removeAllActions();
    // Advances this node's actions (not its children's) by dt seconds already scaled; the scene
    // calls it. Public for nodes driven outside a scene.
    void evaluateActions(double dt);
    // Whether this node or a descendant has actions or a simulation: a tick passes over the
    // subtrees where nothing runs.
    bool isRunningInSubtree() const { return m_runningInSubtree > 0; }

    // --- Touches. The scene routes a touch to the topmost node with user interaction on whose
    // accumulated frame holds it, and keeps sending that touch's events to the same node until
    // it ends. Handlers are public so that a node can forward a touch to another node.
    virtual void touchesBegan(const SceneTouchSet& touches) { (void)touches; }
    virtual void touchesMoved(const SceneTouchSet& touches) { (void)touches; }
    virtual void touchesEnded(const SceneTouchSet& touches) { (void)touches; }
    virtual void touchesCancelled(const SceneTouchSet& touches) { (void)touches; }

    // --- Rendering
    // Renders this node and its subtree into an image covering the accumulated frame, at
    // scale device pixels per point. The node's own alpha and transform apply; its position
    // does not matter.
    QImage renderToImage(qreal scale = 1.0) const;
    // Draws the node's own content with the painter in local coordinates (y up) and the opacity
    // already set. Subclasses draw here; a plain node draws nothing.
    virtual void drawContent(QPainter& painter) const { (void)painter; }
    // Nodes that draw their subtree as one piece (crop, effect with a filter).
    virtual bool drawsSubtreeAsGroup() const { return false; }
    // Called once per tick by the scene for nodes that simulate (setSimulating: emitters); dt in
    // seconds.
    virtual void advanceSimulation(double dt) { (void)dt; }
    // Where drawContent may put pixels, in local coordinates: contentRect unless the drawing
    // reaches beyond it (glyphs, mitred corners, particles). Null when the node draws nothing.
    virtual QRectF drawingBounds() const { return contentRect(); }
    // The area this node and its visible descendants draw, in the parent's coordinates.
    QRectF drawnAreaInParent() const;

  protected:
    explicit SceneNode(Kind kind);
    void setKind(Kind kind) { m_kind = kind; }
    // A node whose advanceSimulation does something says so (ticks skip the others).
    void setSimulating(bool simulating);
    // Held around a change of what a node draws: the scene showing the node hears the area the
    // node's subtree covered before the change and the one it covers after. Detached nodes and
    // nodes hidden before and after mark nothing.
    class DrawingChange {
      public:
        explicit DrawingChange(const SceneNode& node);
        ~DrawingChange() { markArea(m_scene, m_node, m_parentToScene); }
        DrawingChange(const DrawingChange&) = delete;
        DrawingChange& operator=(const DrawingChange&) = delete;

      private:
        const SceneNode* m_node = nullptr; // the node, or the crop node of a mask
        Scene* m_scene = nullptr;
        QTransform m_parentToScene;
    };
    // Marks the area the node's subtree covers now (a node that appeared or is about to go).
    void markDrawn() const;
    // Notified after the node is added to or removed from a parent.
    virtual void didChangeParent() {}

  private:
    friend class SceneRenderer;
    friend class CropNode;
    struct ActionEntry;
    // The scene showing this node's subtree when its parents are all visible (the node's own
    // flag is not asked), with the parent → scene transform; a crop's mask answers for its crop.
    Scene* sceneShowing(QTransform& parentToScene, const SceneNode*& subject) const;
    static void markArea(Scene* scene, const SceneNode* subject, const QTransform& parentToScene);
    // Keeps the running counts of this node and its ancestors in step with its actions.
    void updateRunning();
    void addRunning(int delta);
    void detachChild(std::size_t index);
    void collectNamed(const QString& name, bool recursive, std::vector<SceneNodePtr>& out,
                      bool stopFirst) const;

    Kind m_kind = Kind::Node;
    QPointF m_position;
    double m_zRotation = 0;
    double m_xScale = 1;
    double m_yScale = 1;
    double m_zPosition = 0;
    double m_alpha = 1;
    double m_speed = 1;
    bool m_hidden = false;
    bool m_paused = false;
    bool m_userInteraction = false;
    bool m_simulating = false;
    bool m_selfRunning = false; // actions or a simulation
    int m_runningInSubtree = 0; // nodes of the subtree (this one too) that run
    QString m_name;
    QVariantMap m_userData;
    std::optional<ScenePhysicsBody> m_physicsBody;
    SceneNode* m_parent = nullptr;
    const SceneNode* m_maskOf = nullptr; // the crop node this node masks (not a parent)
    std::vector<SceneNodePtr> m_children;
    std::vector<std::shared_ptr<ActionEntry>> m_actions;
};
