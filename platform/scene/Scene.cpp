#include "scene/Scene.h"

#include "scene/CropNode.h"
#include "scene/SceneRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace SceneInternal {
extern quint64 g_actionPass;
extern bool g_evaluating;
extern quint64 g_treeChanges;
} // namespace SceneInternal

Scene::Scene(const QSizeF& size) : SceneNode(Kind::Scene), m_size(size) {
    setUserInteractionEnabled(true);
}

void Scene::setSize(const QSizeF& size) {
    if (size == m_size)
        return;
    const QSizeF old = m_size;
    m_size = size;
    setNeedsDisplay();
    didChangeSize(old);
}

void Scene::setBackgroundColor(const QColor& color) {
    if (color == m_background)
        return;
    m_background = color;
    setNeedsDisplay();
}

void Scene::setAnchorPoint(const QPointF& anchor) {
    m_anchor = anchor;
    setNeedsDisplay();
}

void Scene::setScaleMode(ScaleMode mode) {
    m_scaleMode = mode;
    setNeedsDisplay();
}

void Scene::setView(SceneView* view) {
    m_view = view;
    setNeedsDisplay();
}

// --- Repaints

void Scene::setNeedsDisplayInRect(const QRectF& rect) {
    if (m_display.all || rect.isEmpty())
        return;
    if (!m_view || !std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height())) {
        m_display.all = true;
        return;
    }
    m_display.rect = m_display.rect.isNull() ? rect : m_display.rect.united(rect);
}

Scene::DisplayArea Scene::takeDisplayArea() {
    DisplayArea area = m_display;
    m_display = DisplayArea();
    return area;
}

QRectF Scene::contentRect() const {
    return QRectF(-m_anchor.x() * m_size.width(), -m_anchor.y() * m_size.height(), m_size.width(),
                  m_size.height());
}

// --- Time

void Scene::tick(double dt) {
    if (isPaused() || !(dt >= 0))
        return;
    SceneNodePtr keep = weak_from_this().lock(); // null for a scene not held by shared_ptr
    m_time += dt;
    ++m_frames;
    // Actions run from inside this tick (update, blocks, completions) start with the next one.
    // Nested ticks (a block that ticks another scene) take a pass of their own.
    const bool outer = !SceneInternal::g_evaluating;
    ++SceneInternal::g_actionPass;
    SceneInternal::g_evaluating = true;
    update(m_time);
    if (m_updateHandler)
        m_updateHandler(m_time);
    advanceTree(*this, dt);
    if (outer)
        SceneInternal::g_evaluating = false;
    didEvaluateActions();
}

void Scene::advanceTree(SceneNode& node, double dt) {
    if (node.isPaused() || !node.isRunningInSubtree())
        return;
    const double local = dt * node.speed();
    node.evaluateActions(local);
    node.advanceSimulation(local);
    // The children as they are now (actions may change the tree), kept on a stack shared by the
    // whole walk; a child is visited while it is still one, and only when something runs in it.
    static thread_local std::vector<SceneNode*> stack;
    const std::size_t begin = stack.size();
    for (const auto& child : node.children())
        stack.push_back(child.get());
    const std::size_t end = stack.size();
    const quint64 changes = SceneInternal::g_treeChanges;
    for (std::size_t i = begin; i < end; ++i) {
        SceneNode* child = stack[i];
        // Only a child still in the list is known to be alive.
        if (SceneInternal::g_treeChanges != changes &&
            std::none_of(node.children().begin(), node.children().end(),
                         [child](const SceneNodePtr& c) { return c.get() == child; }))
            continue;
        if (!child->isRunningInSubtree())
            continue;
        const SceneNodePtr keep = child->shared_from_this(); // its actions may take it out
        advanceTree(*child, local);
    }
    stack.resize(begin);
}

// --- Touches

SceneNodePtr Scene::interactiveNodeAtPoint(const QPointF& point) {
    std::vector<const SceneNode*> order;
    SceneRenderer::drawingOrder(*this, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const SceneNode* n = *it;
        if (!n->isUserInteractionEnabled())
            continue;
        const SceneNode* parent = n->parent();
        if (!n->containsPoint(parent->convertPointFromRoot(point)))
            continue;
        // Inside a crop node the touch must fall where the mask shows.
        bool clipped = false;
        for (const SceneNode* a = parent; a && a != this; a = a->parent()) {
            if (const auto* crop = a->as<CropNode>();
                crop && !crop->maskContainsPoint(crop->convertPointFromRoot(point))) {
                clipped = true;
                break;
            }
        }
        if (!clipped)
            return const_cast<SceneNode*>(n)->shared_from_this();
    }
    return isUserInteractionEnabled() ? weak_from_this().lock() : nullptr;
}

SceneNodePtr Scene::beginTouch(int touchId, const QPointF& point) {
    setNeedsDisplay(); // what a touch answers with shows at once, wherever it is
    if (m_touches.contains(touchId))
        cancelTouch(touchId); // a lost end: the old owner hears a cancel first
    SceneNodePtr owner = interactiveNodeAtPoint(point);
    if (!owner)
        return nullptr;
    m_touches.insert(touchId, TouchState{owner, point});
    owner->touchesBegan({SceneTouch(touchId, point, point, SceneTouch::Phase::Began, m_time)});
    return owner;
}

void Scene::deliver(int touchId, const QPointF& point, SceneTouch::Phase phase, bool finish) {
    auto it = m_touches.find(touchId);
    if (it == m_touches.end())
        return;
    const QPointF previous = it->last;
    SceneNodePtr owner = it->owner.lock();
    if (finish) {
        m_touches.erase(it);
        setNeedsDisplay();
    } else
        it->last = point;
    if (!owner)
        return;
    const SceneTouchSet set{SceneTouch(touchId, point, previous, phase, m_time)};
    switch (phase) {
    case SceneTouch::Phase::Moved:
        owner->touchesMoved(set);
        break;
    case SceneTouch::Phase::Ended:
        owner->touchesEnded(set);
        break;
    case SceneTouch::Phase::Cancelled:
        owner->touchesCancelled(set);
        break;
    case SceneTouch::Phase::Began:
        break;
    }
}

void Scene::moveTouch(int touchId, const QPointF& point) {
    deliver(touchId, point, SceneTouch::Phase::Moved, false);
}

void Scene::endTouch(int touchId, const QPointF& point) {
    deliver(touchId, point, SceneTouch::Phase::Ended, true);
}

void Scene::cancelTouch(int touchId) {
    auto it = m_touches.find(touchId);
    if (it == m_touches.end())
        return;
    deliver(touchId, it->last, SceneTouch::Phase::Cancelled, true);
}

void Scene::cancelAllTouches() {
    const auto ids = m_touches.keys();
    for (int id : ids)
        cancelTouch(id);
}

SceneNodePtr Scene::touchOwner(int touchId) const {
    auto it = m_touches.constFind(touchId);
    return it == m_touches.constEnd() ? nullptr : it->owner.lock();
}

void Scene::redirectTouch(int touchId, const SceneNodePtr& node) {
    auto it = m_touches.find(touchId);
    if (it != m_touches.end())
        it->owner = node;
}

// --- Rendering

QTransform Scene::sceneToDevice(const QRectF& target) const {
    const double w = m_size.width() > 0 ? m_size.width() : 1;
    const double h = m_size.height() > 0 ? m_size.height() : 1;
    const double sx = target.width() / w;
    const double sy = target.height() / h;
    // Scene point (x, y) → device (left + (x + ax·w)·sx, top + height − (y + ay·h)·sy)
    return localTransform() * QTransform(sx, 0, 0, -sy, target.left() + m_anchor.x() * w * sx,
                                         target.top() + target.height() - m_anchor.y() * h * sy);
}

void Scene::render(QPainter& painter, const QRectF& target, const QRectF& area) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    painter.setClipRect(target, Qt::IntersectClip);
    // The painter's own transform (a caller drawing the scene into part of a picture) applies on top.
    const QTransform base = painter.transform();
    const QRectF deviceTarget = base.mapRect(target);
    const QRectF drawn = area.isNull() ? deviceTarget : deviceTarget.intersected(area);
    if (drawn.isEmpty()) {
        painter.restore();
        return;
    }
    SceneRenderer::renderInBands(painter, *this, sceneToDevice(target) * base, alpha(), drawn, m_background);
    painter.restore();
}

QImage Scene::renderToImage(qreal scale, QImage::Format format) const {
    const QSize px(std::max(1, int(std::ceil(m_size.width() * scale))),
                   std::max(1, int(std::ceil(m_size.height() * scale))));
    QImage image(px, format);
    image.fill(image.hasAlphaChannel() ? QColor(Qt::transparent) : QColor(Qt::black));
    QPainter painter(&image);
    render(painter, QRectF(0, 0, m_size.width() * scale, m_size.height() * scale));
    return image;
}
