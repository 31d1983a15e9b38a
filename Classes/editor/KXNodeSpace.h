#pragma once
// Size and ordering helpers that every editor node uses: frame sizes, the top-left corner of a
// centred node, and a text key that orders nodes by their place in the tree.
#include <QPointF>
#include <QString>

class SceneNode;

namespace KXNodeSpace {

double width(const SceneNode& node); // of the node's frame
double height(const SceneNode& node);
double widthCenter(const SceneNode& node);  // width ÷ 2
double heightCenter(const SceneNode& node); // height ÷ 2
// (x − widthCenter, y + heightCenter): the top-left corner of a node whose position is its centre.
QPointF topLeft(const SceneNode& node);

} // namespace KXNodeSpace

namespace KXNodeTouchPriority {

// The child index at every level from the root down to the node, "%03d" each; compared as text
// it orders nodes depth first in child order. A node without a parent gives "".
QString nodeDepthPriority(const SceneNode& node);

} // namespace KXNodeTouchPriority
