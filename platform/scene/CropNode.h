#pragma once
// Clips its children to a mask node: children show only where the mask draws (by its alpha).
// The mask is not part of the tree; it is placed in the crop node's coordinates. An untextured
// sprite or a filled shape as mask clips by its outline; any other mask by its pixels.
// Without a mask the children draw unclipped. A change to the mask (or inside it) repaints what
// the crop node shows; a mask serves one crop node at a time.
#include "scene/SceneNode.h"

class CropNode;
using CropNodePtr = std::shared_ptr<CropNode>;

class CropNode : public SceneNode {
  public:
    CropNode();
    ~CropNode() override;
    static CropNodePtr cropNode() { return std::make_shared<CropNode>(); }

    SceneNodePtr maskNode() const { return m_mask; }
    void setMaskNode(const SceneNodePtr& mask);

    bool drawsSubtreeAsGroup() const override { return true; }
    // Whether a point in this node's coordinates lies where the mask draws (true without a mask).
    bool maskContainsPoint(const QPointF& point) const;

  protected:
    explicit CropNode(Kind kind);

  private:
    SceneNodePtr m_mask;
};
