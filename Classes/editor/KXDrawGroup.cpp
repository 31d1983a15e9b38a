/*
 * Builds a group element either from live elements or from document objects, and keeps the group
 * in step with its members. initWithChildren measures the members' pictures and turns them into
 * member objects. It passes them to initWithEntityDatas, which, like fromGroupObject, ends in
 * setupEntity. setupEntity rebuilds each member inside the content holder and switches off the
 * member's own moves and touches. The frame is stored as a centre and a size in points. Scaling
 * goes through the holder, whose x scale carries the flip sign, and groupObject writes the members
 * back from the holder.
 */
#include "editor/KXDrawGroup.h"

#include "document/KXPageUnits.h"
#include "scene/SpriteNode.h"

#include <cmath>

KXDrawGroupPtr KXDrawGroup::initWithChildren(const QList<KXDrawEntityPtr>& children,
                                             const QSizeF& blockBounds) {
    // Only exact KXDrawEntity objects are kept, so groups and other subclasses are dropped; if
    // none are kept, the frame is centre (−1000, −1000) with size 0.
    QList<KXDrawEntityPtr> plain;
    for (const KXDrawEntityPtr& child : children)
        if (SceneNode::isExactly<KXDrawEntity>(child))
            plain.append(child);
    const QRectF frame = calculateEntitiesFrame(plain);
    QList<KXEntityObject> objects;
    for (const KXDrawEntityPtr& child : plain)
        objects.append(std::get<KXEntityObject>(child->elementObject()));
    // f converts page units to points for this page width; fromMembers takes the frame in points
    // and gives the member objects that initWithEntityDatas places.
    const double f = KXPageUnits::unitFactor(blockBounds.width());
    const KXGroupObject group = KXGroupObject::fromMembers(objects, frame.topLeft(), frame.size(), f);
    return initWithEntityDatas(group.children, frame, blockBounds);
}

KXDrawGroupPtr KXDrawGroup::initWithEntityDatas(const QList<KXEntityObject>& members, const QRectF& frame,
                                                const QSizeF& blockBounds) {
    auto group = std::make_shared<KXDrawGroup>();
    group->m_groupItems = members;
    group->m_groupFrame = frame;
    group->m_blockBounds = blockBounds;
    group->m_data = QJsonObject{{QStringLiteral("type"), QStringLiteral("group")}};
    group->setupEntity();
    return group;
}

KXDrawGroupPtr KXDrawGroup::fromGroupObject(const KXGroupObject& object, const QSizeF& blockBounds) {
    const double f = KXPageUnits::unitFactor(blockBounds.width());
    const QPointF centre = object.centre(f);
    const QSizeF size = object.sizeInPoints(f);
    auto group = initWithEntityDatas(object.children, QRectF(centre, size), blockBounds);
    // setScale reads the flip state to sign the holder's x scale, so the flip state must be set
    // before the scale.
    group->setFlipState(int(object.placement.flipped));
    // A non-finite, zero or negative scale becomes 1; any other scale is clamped to 0.001…1000.
    const double scale =
        std::isfinite(object.placement.scale) && object.placement.scale > 0 ? object.placement.scale : 1.0;
    group->setScale(std::clamp(scale, kMinDocumentScale, kMaxDocumentScale));
    group->setRotation(object.placement.rotationRadians());
    group->setZPosition(double(object.placement.z));
    group->setColorize(object.placement.tint);
    return group;
}

QRectF KXDrawGroup::calculateEntitiesFrame(const QList<KXDrawEntityPtr>& elements) {
    double left = -1000, right = -1000, top = -1000, bottom = -1000;
    bool first = true;
    for (const KXDrawEntityPtr& element : elements) {
        // The picture's box (the outline's margin left out) in the element's parent.
        const QRectF box = element->pictureFrame();
        if (first) {
            // In y-up coordinates box.top() is the lower edge, so it feeds bottom. Example: boxes
            // (0,0,10,10) and (20,5,10,10) give left 0, right 30, bottom 0 and top 15, so the
            // frame is centre (15, 7.5), size 30 × 15.
            left = box.left(), right = box.right(), bottom = box.top(), top = box.bottom();
            first = false;
            continue;
        }
        left = std::min(left, box.left());
        right = std::max(right, box.right());
        bottom = std::min(bottom, box.top());
        top = std::max(top, box.bottom());
    }
    const double width = std::abs(right - left);
    const double height = std::abs(top - bottom);
    return {left + width / 2, top - height / 2, width, height};
}

void KXDrawGroup::setupEntity() {
    m_knobRadius = 9;
    m_flipState = 1;
    m_isAnimated = false;
    setShouldEnableEffects(false);
    setShouldRasterize(true);
    // The frame's top-left holds the centre, and the outline size stays in points because a
    // group's outline unit is 1.
    setPosition(m_groupFrame.topLeft());
    m_initialOutlineSize = m_groupFrame.size();

    m_contentHolder = EffectNode::effectNode();
    m_contentHolder->setShouldRasterize(true);
    addChild(m_contentHolder);
    // A clear hit area of the group's size.
    auto area = SpriteNode::spriteNodeWithColor(QColor(255, 0, 0, 0), m_initialOutlineSize);
    // The area is a SpriteNode, not an element, so members() skips it.
    area->setUserInteractionEnabled(false);
    m_contentHolder->addChild(area);

    for (const KXEntityObject& object : m_groupItems) {
        auto member = KXDrawEntity::fromEntityObject(object, m_blockBounds);
        member->setIsGroupChild(true);
        member->setIsMoveEnabled(false);
        member->setIsScaleEnabled(false);
        // With no touches or events of their own, the members leave drags, pinches and knobs to
        // the group.
        member->setUserInteractionEnabled(false);
        member->removeEvents();
        m_contentHolder->addChild(member);
    }
    setupControls();
    setupEvents();
    setIsEnabled(true);
    setIsSelected(false);
    setUserInteractionEnabled(true);
}

QList<KXDrawEntityPtr> KXDrawGroup::members() const {
    QList<KXDrawEntityPtr> out;
    if (!m_contentHolder)
        return out;
    for (const SceneNodePtr& child : m_contentHolder->children())
        if (SceneNode::isExactly<KXDrawEntity>(child))
            out.append(std::static_pointer_cast<KXDrawEntity>(child));
    return out;
}

QStringList KXDrawGroup::picturePaths() const {
    QStringList paths;
    for (const KXDrawEntityPtr& member : members())
        paths += member->picturePaths();
    return paths;
}

void KXDrawGroup::reloadPicture() {
    for (const KXDrawEntityPtr& member : members())
        member->reloadPicture();
}

double KXDrawGroup::getActualScale() const {
    return getScale() / worldRatio();
}

void KXDrawGroup::setScale(double scale) {
    m_contentHolder->setYScale(scale);
    // The y scale keeps the sign it is given, while the x sign comes only from the flip state, so
    // a flip survives a rescale.
    m_contentHolder->setXScale(m_flipState < 0 ? -std::abs(scale) : std::abs(scale));
    createSelectOutline();
    if (m_isScaleEnabled && m_isSelected && m_selectedOutline && !m_selectedOutline->parent())
        addChild(m_selectedOutline);
    updateTRSPosition();
    updateBRSPosition();
}

void KXDrawGroup::handlePinchRatio(double delta) {
    const double f = worldRatio();
    const double d0 = baseHalfDiagonal();
    // a is the scale per page unit, and the delta is multiplied by f to match. Example: with f 2
    // and d0 50, scale 2 gives a = 1, a delta of 0.1 gives 1.2 and setScale(2.4); an a of 0.4 (20
    // < 25) is raised to 0.5.
    double a = getActualScale() + f * delta;
    if (d0 * a < 25)
        a = 25 / d0;
    else if (d0 * a > 400)
        a = 400 / d0;
    setScale(f * a);
}

KXGroupObject KXDrawGroup::groupObject() const {
    KXGroupObject object;
    const double f = worldRatio();
    // Each member is written from where it sits in the holder, so its origin stays relative.
    for (const KXDrawEntityPtr& member : members())
        object.children.append(std::get<KXEntityObject>(member->elementObject()));
    object.placement = placementForDocument();
    object.placement.scale = static_cast<float>(getScale());
    // The size in whole page units; a size read back from units must give the same units again.
    object.pageUnits = true;
    // The 1e-6 stops exact sizes from flooring a unit low: 50 units at f 1.2 is 60 points, and 60
    // / 1.2 can come out as 49.999…
    object.width = static_cast<float>(std::floor(m_initialOutlineSize.width() / f + 1e-6));
    object.height = static_cast<float>(std::floor(m_initialOutlineSize.height() / f + 1e-6));
    // The anchor uses the centre position and the floored unit size, so it agrees with the width
    // and height written above.
    const QPointF anchor = KXPageUnits::anchorOfCentre(position(), QSizeF(object.width, object.height), f);
    object.placement.x = static_cast<float>(anchor.x());
    object.placement.y = static_cast<float>(anchor.y());
    return object;
}

KXElementObject KXDrawGroup::elementObject() const {
    return groupObject();
}
