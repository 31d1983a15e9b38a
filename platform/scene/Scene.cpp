#include "scene/Scene.h"

#include "scene/CropNode.h"
#include "scene/SceneRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace SceneInternal {
extern quint64 g_actionPass;
extern bool g_evaluating;
} // namespace SceneInternal

Scene::Scene(const QSizeF& size) : SceneNode(Kind::Scene), m_size(size) {
    setUserInteractionEnabled(true);
}

void Scene::setSize(const QSizeF& size) {
    if (size == m_size)
        return;
    const QSizeF old = m_size;
    m_size = size;
    didChangeSize(old);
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
    if (node.isPaused())
        return;
    const double local = dt * node.speed();
    node.evaluateActions(local);
    node.advanceSimulation(local);
    const auto children = node.children(); // actions may change the tree
    for (const auto& child : children)
        if (child->parent() == &node)
            advanceTree(*child, local);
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
    if (finish)
        m_touches.erase(it);
    else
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

void Scene::render(QPainter& painter, const QRectF& target) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    painter.setClipRect(target, Qt::IntersectClip);
    // The painter's own transform (a caller drawing the scene into part of a picture) applies on top.
    const QTransform base = painter.transform();
    SceneRenderer::renderInBands(painter, *this, sceneToDevice(target) * base, alpha(), base.mapRect(target),
                                 m_background);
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
