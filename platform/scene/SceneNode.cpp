/*
 * The node tree: geometry setters that mark repaint areas, conversions between node and root
 * coordinates, hit testing, child management, name lookup, per-node action scheduling and
 * rendering to an image. A setter returns early when the value is unchanged; otherwise it builds a
 * DrawingChange before assigning, which marks the node's drawn area on the scene showing it. Tree
 * edits bump g_treeChanges and keep m_runningInSubtree up to date along the parent chain. That
 * value counts the nodes in a subtree that have actions or are simulating. Actions are shared
 * entries, and evaluateActions steps a snapshot of them, so blocks and completions may add or
 * remove actions mid-pass.
 */
#include "scene/SceneNode.h"

#include "scene/CropNode.h"
#include "scene/Scene.h"
#include "scene/SceneAction.h"
#include "scene/SceneActionRun.h"
#include "scene/SceneRenderer.h"
#include "scene/SceneTouch.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace SceneInternal {
// Actions run between two evaluations start with the next one: an action added while a tick
// evaluates actions (from a completion or a block) waits for the following tick.
quint64 g_actionPass = 0;
bool g_evaluating = false;
// Counts changes of any tree, so that a walk over a list of children knows when to check it.
quint64 g_treeChanges = 0;
} // namespace SceneInternal

// Held by shared_ptr so the snapshot in evaluateActions keeps an entry alive after it is erased
// from m_actions. The removed flag tells that loop the entry was dropped meanwhile.
struct SceneNode::ActionEntry {
    SceneActionPtr action;
    std::unique_ptr<SceneActionRun> run;
    QString key;
    std::function<void()> completion;
    // Zero for actions added outside an evaluation; zero never matches a pass, so they are never
    // skipped.
    quint64 bornInPass = 0;
    bool removed = false;
};

// --- SceneTouch (needs the node's conversion)

QPointF SceneTouch::locationInNode(const SceneNode* node) const {
    // A null node means root coordinates are returned as they are.
    return node ? node->convertPointFromRoot(m_location) : m_location;
}

QPointF SceneTouch::previousLocationInNode(const SceneNode* node) const {
    return node ? node->convertPointFromRoot(m_previous) : m_previous;
}

// --- Life

SceneNode::SceneNode() = default;

SceneNode::SceneNode(Kind kind) : m_kind(kind) {}

// Children still held elsewhere become roots instead of keeping a pointer to this node.
SceneNode::~SceneNode() {
    for (auto& child : m_children)
        child->m_parent = nullptr;
}

// --- Geometry

void SceneNode::setPosition(const QPointF& p) {
    if (p.x() == m_position.x() && p.y() == m_position.y())
        return;
    const DrawingChange change(*this);
    m_position = p;
}
void SceneNode::setZRotation(double radians) {
    if (radians == m_zRotation)
        return;
    const DrawingChange change(*this);
    m_zRotation = radians;
}
void SceneNode::setXScale(double s) {
    if (s == m_xScale)
        return;
    const DrawingChange change(*this);
    m_xScale = s;
}
void SceneNode::setYScale(double s) {
    if (s == m_yScale)
        return;
    const DrawingChange change(*this);
    m_yScale = s;
}
void SceneNode::setScale(double s) {
    if (s == m_xScale && s == m_yScale)
        return;
    const DrawingChange change(*this);
    m_xScale = s;
    m_yScale = s;
}
void SceneNode::setZPosition(double z) {
    if (z == m_zPosition)
        return;
    const DrawingChange change(*this); // the drawing order changes where the subtree lies
    m_zPosition = z;
}
void SceneNode::setAlpha(double a) {
    if (a == m_alpha)
        return;
    const DrawingChange change(*this);
    m_alpha = a;
}
void SceneNode::setHidden(bool hidden) {
    if (hidden == m_hidden)
        return;
    const DrawingChange change(*this); // marks while shown: before hiding, after showing
    m_hidden = hidden;
}

// --- Repaints

Scene* SceneNode::sceneShowing(QTransform& parentToScene, const SceneNode*& subject) const {
    // Composes the ancestors' transforms but skips the root's own, because scene coordinates are
    // the root's local space. Example: for a node under A under the scene, parentToScene is A's
    // local transform. Any hidden ancestor gives null. The node's own hidden flag is checked
    // later, in markArea.
    subject = this;
    parentToScene = QTransform();
    const SceneNode* root = this;
    for (const SceneNode* p = m_parent; p; p = p->m_parent) {
        if (p->m_hidden)
            return nullptr;
        if (p->m_parent)
            parentToScene = parentToScene * p->localTransform();
        root = p;
    }
    // For a mask, the recursion restarts from the crop node, which becomes the subject; the whole
    // crop node's area is then marked.
    if (root->m_kind == Kind::Scene)
        return static_cast<Scene*>(const_cast<SceneNode*>(root));
    // A mask (or a node inside one) changes what its crop node shows.
    if (root->m_maskOf)
        return root->m_maskOf->sceneShowing(parentToScene, subject);
    return nullptr;
}

void SceneNode::markArea(Scene* scene, const SceneNode* subject, const QTransform& parentToScene) {
    if (!scene || subject->m_hidden)
        return;
    // A change to the scene itself, or a scene without a view, marks everything.
    if (subject == scene || !scene->view()) {
        scene->setNeedsDisplay(); // without a view there is no area to keep: a view draws it all
        return;
    }
    // Everything is already marked, so no rectangle needs adding.
    if (scene->displayArea().all)
        return;
    scene->setNeedsDisplayInRect(parentToScene.mapRect(subject->drawnAreaInParent()));
}

SceneNode::DrawingChange::DrawingChange(const SceneNode& node) {
    m_scene = node.sceneShowing(m_parentToScene, m_node);
    markArea(m_scene, m_node, m_parentToScene);
}

void SceneNode::markDrawn() const {
    QTransform parentToScene;
    const SceneNode* subject = nullptr;
    Scene* scene = sceneShowing(parentToScene, subject);
    markArea(scene, subject, parentToScene);
}

// The union of the node's own drawing bounds and its visible children's areas, built in local
// coordinates and then mapped into the parent's.
QRectF SceneNode::drawnAreaInParent() const {
    QRectF local = drawingBounds();
    // Empty bounds become null so they don't stretch the union.
    if (local.isEmpty())
        local = QRectF();
    for (const auto& child : m_children) {
        if (child->m_hidden)
            continue;
        const QRectF r = child->drawnAreaInParent();
        if (!r.isEmpty())
            local = local.isNull() ? r : local.united(r);
    }
    return local.isNull() ? QRectF() : localTransform().mapRect(local);
}

// In Qt the later operations apply to points first: scale, then rotate, then translate. Example:
// xScale −1 at position (100, 50) maps local (10, 0) to (90, 50).
QTransform SceneNode::localTransform() const {
    QTransform t;
    t.translate(m_position.x(), m_position.y());
    if (m_zRotation != 0)
        t.rotateRadians(m_zRotation);
    if (m_xScale != 1 || m_yScale != 1)
        t.scale(m_xScale, m_yScale);
    return t;
}

// Each node's transform is applied before its parent's. The loop stops below the root, so the
// root's own transform is left out.
QTransform SceneNode::transformToRoot() const {
    QTransform t;
    for (const SceneNode* n = this; n && n->m_parent; n = n->m_parent)
        t = t * n->localTransform();
    return t;
}

QPointF SceneNode::convertPointToRoot(const QPointF& point) const {
    return transformToRoot().map(point);
}

QPointF SceneNode::convertPointFromRoot(const QPointF& point) const {
    bool invertible = false;
    const QTransform inv = transformToRoot().inverted(&invertible);
    // A non-invertible transform, such as a zero scale, returns the point unchanged.
    return invertible ? inv.map(point) : point;
}

QPointF SceneNode::convertPointToNode(const QPointF& point, const SceneNode* node) const {
    if (!node || node == this)
        return point;
    return node->convertPointFromRoot(convertPointToRoot(point));
}

QPointF SceneNode::convertPointFromNode(const QPointF& point, const SceneNode* node) const {
    if (!node || node == this)
        return point;
    return convertPointFromRoot(node->convertPointToRoot(point));
}

// Content mapped into the parent's coordinates; null content gives a zero-size rectangle at the
// position.
QRectF SceneNode::frame() const {
    const QRectF content = contentRect();
    if (content.isNull())
        return QRectF(m_position, QSizeF(0, 0));
    return localTransform().mapRect(content);
}

// Includes visible descendants, in parent coordinates. A child whose frame has zero width and zero
// height adds nothing.
QRectF SceneNode::calculateAccumulatedFrame() const {
    QRectF local = contentRect();
    for (const auto& child : m_children) {
        if (child->isHidden())
            continue;
        const QRectF r = child->calculateAccumulatedFrame();
        if (r.width() > 0 || r.height() > 0)
            local = local.isNull() ? r : local.united(r);
    }
    if (local.isNull())
        return QRectF(m_position, QSizeF(0, 0));
    return localTransform().mapRect(local);
}

// The point is in parent coordinates, like the accumulated frame.
bool SceneNode::containsPoint(const QPointF& parentPoint) const {
    return calculateAccumulatedFrame().contains(parentPoint);
}

// Walks the drawing order from the last drawn node back, so the topmost node whose own content
// contains the point wins. The point is in this node's coordinates and is converted into each
// candidate's.
SceneNodePtr SceneNode::nodeAtPoint(const QPointF& point) {
    std::vector<const SceneNode*> order;
    SceneRenderer::drawingOrder(*this, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const SceneNode* n = *it;
        const QRectF content = n->contentRect();
        if (content.isNull())
            continue;
        if (content.contains(n->convertPointFromNode(point, this)))
            return const_cast<SceneNode*>(n)->shared_from_this();
    }
    // Falls back to this node, or null if it is not owned by a shared_ptr.
    return weak_from_this().lock();
}

namespace {

// Depth-first in tree order, each parent before its children. The point is converted into each
// child's coordinates before testing its children.
void collectAt(const SceneNode& node, const QPointF& point, std::vector<SceneNodePtr>& out) {
    for (const auto& child : node.children()) {
        if (child->isHidden())
            continue;
        if (!child->calculateAccumulatedFrame().contains(point))
            continue;
        out.push_back(child);
        bool invertible = false;
        const QTransform inv = child->localTransform().inverted(&invertible);
        // A child with a non-invertible transform is still collected, but its descendants are not
        // searched.
        if (invertible)
            collectAt(*child, inv.map(point), out);
    }
}

} // namespace

std::vector<SceneNodePtr> SceneNode::nodesAtPoint(const QPointF& point) const {
    std::vector<SceneNodePtr> out;
    collectAt(*this, point, out);
    return out;
}

// --- Tree

SceneNodePtr SceneNode::parentPtr() const {
    // Null when there is no parent or the parent is not shared-owned.
    return m_parent ? m_parent->weak_from_this().lock() : nullptr;
}

// A linear search; gives −1 without a parent.
int SceneNode::indexInParent() const {
    if (!m_parent)
        return -1;
    const auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return int(i);
    return -1;
}

void SceneNode::addChild(const SceneNodePtr& child) {
    insertChild(child, int(m_children.size()));
}

void SceneNode::insertChild(const SceneNodePtr& child, int index) {
    // Rejects null, and any node that is this one or one of its ancestors.
    if (!child || child.get() == this || inParentHierarchy(child.get()))
        return; // no cycles
    // The extra reference keeps the child alive while it is detached from its old parent.
    SceneNodePtr keep = child;
    ++SceneInternal::g_treeChanges;
    if (child->m_parent) {
        // Reordering within the same parent: its running count comes off here and is added back
        // below.
        if (child->m_parent == this) {
            child->markDrawn(); // its place in the drawing order changes
            addRunning(-child->m_runningInSubtree);
            const int old = child->indexInParent();
            m_children.erase(m_children.begin() + old);
            // Erasing an earlier slot shifts the target down. Example: in [a, b, c], moving a from
            // 0 to 3 leaves [b, c] and index 2, so a is appended.
            if (index > old)
                --index;
        } else {
            // Removal from another parent does its own marking and count updates.
            child->removeFromParent();
        }
    }
    // An out-of-range index is clamped to 0..size.
    index = std::clamp(index, 0, int(m_children.size()));
    m_children.insert(m_children.begin() + index, keep);
    keep->m_parent = this;
    addRunning(keep->m_runningInSubtree);
    // Called after the link and the counts are in place, before the new place is marked.
    keep->didChangeParent();
    keep->markDrawn();
}

// Marks before unlinking, while the node still shows; the local copy keeps it alive through
// didChangeParent.
void SceneNode::detachChild(std::size_t index) {
    SceneNodePtr child = m_children[index];
    child->markDrawn();
    ++SceneInternal::g_treeChanges;
    addRunning(-child->m_runningInSubtree);
    m_children.erase(m_children.begin() + std::ptrdiff_t(index));
    child->m_parent = nullptr;
    child->didChangeParent();
}

void SceneNode::removeChild(const SceneNode* child) {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            detachChild(i);
            return;
        }
    }
}

void SceneNode::removeFromParent() {
    if (m_parent)
        m_parent->removeChild(this);
}

// Marks all children and takes their counts off while they are still attached.
void SceneNode::removeAllChildren() {
    ++SceneInternal::g_treeChanges;
    for (const auto& child : m_children) {
        child->markDrawn();
        addRunning(-child->m_runningInSubtree);
    }
    std::vector<SceneNodePtr> old;
    // m_children is already empty when the children's didChangeParent runs; the old vector keeps
    // them alive until the end.
    old.swap(m_children);
    for (auto& child : old) {
        child->m_parent = nullptr;
        child->didChangeParent();
    }
}

// Entries that are null or not children of this node are ignored.
void SceneNode::removeChildren(const std::vector<SceneNodePtr>& children) {
    for (const auto& c : children)
        if (c && c->m_parent == this)
            removeChild(c.get());
}

void SceneNode::moveToParent(const SceneNodePtr& parent) {
    if (!parent || parent.get() == this)
        return;
    SceneNodePtr keep = weak_from_this().lock();
    if (!keep)
        return; // only nodes held by shared_ptr can be children
    // Keeps the root-space position and rotation across the move; scale is not carried over.
    const QPointF worldPos = m_parent ? m_parent->convertPointToRoot(m_position) : m_position;
    // The rotation of each chain, read from the transforms' x axes.
    const auto angleOf = [](const SceneNode* n) {
        const QTransform t = n ? n->transformToRoot() : QTransform();
        // The angle of the chain's x axis; a null chain gives 0. Example: old parent at π/2 with
        // the node at 0 gives π/2 in world terms; under a new parent at π/4 the node gets π/4.
        return std::atan2(t.m12(), t.m11());
    };
    const double worldAngle = angleOf(m_parent) + m_zRotation;
    parent->addChild(keep);
    setPosition(parent->convertPointFromRoot(worldPos));
    setZRotation(worldAngle - angleOf(parent.get()));
}

// The walk starts with this node itself.
bool SceneNode::inParentHierarchy(const SceneNode* ancestor) const {
    for (const SceneNode* n = this; n; n = n->m_parent)
        if (n == ancestor)
            return true;
    return false;
}

SceneNode* SceneNode::root() const {
    const SceneNode* n = this;
    while (n->m_parent)
        n = n->m_parent;
    return const_cast<SceneNode*>(n);
}

// Null when the root is not a Scene.
Scene* SceneNode::scene() const {
    return dynamic_cast<Scene*>(root());
}

// Each child is checked before its descendants; stopFirst ends the search at the first match
// anywhere.
void SceneNode::collectNamed(const QString& name, bool recursive, std::vector<SceneNodePtr>& out,
                             bool stopFirst) const {
    for (const auto& child : m_children) {
        if (child->m_name == name) {
            out.push_back(child);
            if (stopFirst)
                return;
        }
        if (recursive) {
            child->collectNamed(name, true, out, stopFirst);
            if (stopFirst && !out.empty())
                return;
        }
    }
}

SceneNodePtr SceneNode::childNodeWithName(const QString& name) const {
    // A leading "//" searches the whole subtree: "//bird" looks for "bird" at every depth. Without
    // it, only direct children are checked. Names must match exactly.
    const bool recursive = name.startsWith(QLatin1String("//"));
    std::vector<SceneNodePtr> out;
    collectNamed(recursive ? name.mid(2) : name, recursive, out, true);
    return out.empty() ? nullptr : out.front();
}

void SceneNode::enumerateChildNodesWithName(
    const QString& name, const std::function<void(const SceneNodePtr&, bool&)>& block) const {
    const bool recursive = name.startsWith(QLatin1String("//"));
    std::vector<SceneNodePtr> out;
    collectNamed(recursive ? name.mid(2) : name, recursive, out, false);
    // Matches are collected first, so tree changes made by the block don't disturb the walk;
    // setting stop ends it early.
    bool stop = false;
    for (const auto& n : out) {
        block(n, stop);
        if (stop)
            break;
    }
}

// --- Actions

void SceneNode::runAction(const SceneActionPtr& action) {
    runAction(action, QString(), nullptr);
}

void SceneNode::runAction(const SceneActionPtr& action, std::function<void()> completion) {
    runAction(action, QString(), std::move(completion));
}

void SceneNode::runAction(const SceneActionPtr& action, const QString& key) {
    runAction(action, key, nullptr);
}

void SceneNode::runAction(const SceneActionPtr& action, const QString& key,
                          std::function<void()> completion) {
    // A null action is ignored and its completion never runs.
    if (!action)
        return;
    // An action under the same key is replaced, and its completion is not called.
    if (!key.isEmpty())
        removeActionForKey(key);
    auto entry = std::make_shared<ActionEntry>();
    entry->action = action;
    entry->run = std::make_unique<SceneActionRun>(action);
    entry->key = key;
    entry->completion = std::move(completion);
    entry->bornInPass = SceneInternal::g_evaluating ? SceneInternal::g_actionPass : 0;
    m_actions.push_back(std::move(entry));
    updateRunning();
}

bool SceneNode::hasActions() const {
    return std::any_of(m_actions.begin(), m_actions.end(), [](const auto& e) { return !e->removed; });
}

SceneActionPtr SceneNode::actionForKey(const QString& key) const {
    if (key.isEmpty())
        return nullptr;
    for (const auto& e : m_actions)
        if (!e->removed && e->key == key)
            return e->action;
    return nullptr;
}

void SceneNode::removeActionForKey(const QString& key) {
    if (key.isEmpty())
        return;
    for (auto& e : m_actions)
        if (e->key == key)
            e->removed = true;
    // Flagged before erasing, so a snapshot in evaluateActions skips it.
    std::erase_if(m_actions, [](const auto& e) { return e->removed; });
    updateRunning();
}

void SceneNode::removeAllActions() {
    for (auto& e : m_actions)
        e->removed = true;
    m_actions.clear();
    updateRunning();
}

void SceneNode::evaluateActions(double dt) {
    if (m_actions.empty())
        return;
    SceneNodePtr keep = weak_from_this().lock(); // a block may drop the last other owner
    // The loop walks a copy, because blocks and completions may change m_actions.
    const auto snapshot = m_actions;
    for (const auto& e : snapshot) {
        // Actions added during this same pass wait for the next one.
        if (e->removed || (e->bornInPass != 0 && e->bornInPass == SceneInternal::g_actionPass))
            continue;
        double leftover = 0;
        // Only finished actions go further; leftover time is not used here.
        if (!e->run->step(*this, dt, leftover))
            continue;
        if (e->removed)
            continue; // removed by its own block
        // Erased and the running state updated before the completion runs, so the completion sees
        // the action gone and may reuse its key.
        e->removed = true;
        std::erase_if(m_actions, [&e](const auto& x) { return x == e; });
        updateRunning();
        if (e->completion)
            e->completion();
    }
}

void SceneNode::setSimulating(bool simulating) {
    m_simulating = simulating;
    updateRunning();
}

void SceneNode::updateRunning() {
    // m_selfRunning records whether this node currently counts 1 in its own and its ancestors'
    // m_runningInSubtree; only changes of state touch the counts.
    const bool running = m_simulating || !m_actions.empty();
    if (running == m_selfRunning)
        return;
    m_selfRunning = running;
    addRunning(running ? 1 : -1);
}

void SceneNode::addRunning(int delta) {
    if (delta == 0)
        return;
    // Adds the change to this node and every ancestor.
    for (SceneNode* n = this; n; n = n->m_parent)
        n->m_runningInSubtree += delta;
}

// --- Rendering

QImage SceneNode::renderToImage(qreal scale) const {
    const QRectF f = calculateAccumulatedFrame();
    // Sized to the accumulated frame times scale, at least 1×1; an empty frame gives a transparent
    // image.
    const QSize px(std::max(1, int(std::ceil(f.width() * scale))),
                   std::max(1, int(std::ceil(f.height() * scale))));
    QImage image(px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (f.width() <= 0 || f.height() <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    // Maps y-up parent coordinates to y-down pixels: x' = (x − f.x) × scale, y' = (f.y + f.height
    // − y) × scale. Example: frame (10, 20, 100, 50) at scale 2 gives a 200×100 image, with (10,
    // 70) at pixel (0, 0).
    const QTransform parentToDevice(scale, 0, 0, -scale, -f.x() * scale, (f.y() + f.height()) * scale);
    // The node's own transform is applied first, so it is drawn where it sits in its parent.
    SceneRenderer::render(painter, *this, localTransform() * parentToDevice, m_alpha, true);
    return image;
}
