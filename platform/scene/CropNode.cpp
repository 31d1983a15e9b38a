/*
 * Links a crop node and its mask both ways: m_mask holds the mask, whose m_maskOf points back to
 * this node, and setMaskNode and the destructor keep the pair in step.
 */
#include "scene/CropNode.h"

#include "scene/ShapeNode.h"
#include "scene/SpriteNode.h"

#include <QImage>
#include <QPainterPath>

CropNode::CropNode() : SceneNode(Kind::Crop) {}

CropNode::CropNode(Kind kind) : SceneNode(kind) {}

CropNode::~CropNode() {
    // The back link is cleared only while it still names this node, since the mask may now serve
    // another crop node.
    if (m_mask && m_mask->m_maskOf == this)
        m_mask->m_maskOf = nullptr;
}

void CropNode::setMaskNode(const SceneNodePtr& mask) {
    if (mask == m_mask)
        return;
    const DrawingChange change(*this);
    if (m_mask && m_mask->m_maskOf == this)
        m_mask->m_maskOf = nullptr;
    m_mask = mask;
    if (m_mask)
        m_mask->m_maskOf = this;
}

bool CropNode::maskContainsPoint(const QPointF& point) const {
    if (!m_mask)
        return true;
    bool invertible = false;
    const QPointF p = m_mask->localTransform().inverted(&invertible).map(point);
    if (!invertible)
        return false;
    // A childless shape is tested against its exact path, in the mask's own coordinates.
    if (const auto* shape = m_mask->as<ShapeNode>(); shape && m_mask->children().empty())
        return shape->path().contains(p);
    // Other masks: by their accumulated frame.
    return m_mask->calculateAccumulatedFrame().contains(point);
}
