/*
 * Reads sizes from each node's frame and builds touch-order keys by walking parent links up to the
 * root.
 */
#include "editor/KXNodeSpace.h"

#include "scene/SceneNode.h"

namespace KXNodeSpace {

double width(const SceneNode& node) {
    return node.frame().width();
}

double height(const SceneNode& node) {
    return node.frame().height();
}

double widthCenter(const SceneNode& node) {
    return width(node) / 2;
}

double heightCenter(const SceneNode& node) {
    return height(node) / 2;
}

QPointF topLeft(const SceneNode& node) {
    const QPointF p = node.position();
    // Adding heightCenter moves up, as scene y grows upward: centre (100, 50) in a 40 × 20 frame
    // gives (80, 60).
    return {p.x() - widthCenter(node), p.y() + heightCenter(node)};
}

} // namespace KXNodeSpace

namespace KXNodeTouchPriority {

QString nodeDepthPriority(const SceneNode& node) {
    QString key;
    for (const SceneNode* n = &node; n->parent(); n = n->parent())
        key.prepend(QString::asprintf("%03d", n->indexInParent()));
    return key;
}

} // namespace KXNodeTouchPriority
