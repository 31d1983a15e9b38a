// The page canvas's elements: adding props, characters, bubbles and groups, picking and selecting
// them (a tap, the lasso, the shift to the next element), the two-finger gestures on the current element and
// the operations the function bar asks for (copy, reset, mirror, remove with its burst, group, ungroup).
#include "core/Clock.h"
#include "editor/EditorStyle.h"
#include "editor/KXCharacterEntity.h"
#include "editor/KXDrawBlockCanvas.h"
#include "editor/KXNodeSpace.h"
#include "scene/SceneAction.h"
#include "scene/SceneTexture.h"
#include "uikit/KXUtilUI.h"

#include <cmath>

// ---- elements

double KXDrawBlockCanvas::getContentHighestZ() const {
    // The floor of 201 keeps content elements in their own z band even on an empty layer. A child
    // above the running maximum raises it, truncated to a whole number. For example, children at
    // 203.5 and 202 give 203, so the next element gets 204.
    double z = 201;
    for (const SceneNodePtr& child : m_contentHolder->children())
        if (child->zPosition() > z)
            z = std::trunc(child->zPosition());
    return z;
}

// The same rule applies to bubbles, with a floor of 501: an empty bubble layer gives 501, so the
// first bubble added lands at 502.
double KXDrawBlockCanvas::getDialogHighestZ() const {
    double z = 501;
    for (const SceneNodePtr& child : m_dialogHolder->children())
        if (child->zPosition() > z)
            z = std::trunc(child->zPosition());
    return z;
}

// The z is computed after the element has joined the layer, so its own earlier z also counts in
// the maximum. Interaction stays off on the element and its knobs because the canvas's touch
// controller picks elements itself.
void KXDrawBlockCanvas::setupDrawEntity(const KXDrawEntityPtr& entity) {
    entity->setDelegate(selfAsEntityDelegate());
    m_contentHolder->addChild(entity);
    entity->setUserInteractionEnabled(false);
    entity->setKnobsTakeTouches(false);
    entity->setZPosition(getContentHighestZ() + 1);
    entity->setAlpha(0);
    entity->runAction(fadeIn());
    modified();
}

// Whatever position the record carries is replaced by the centre of the visible window, so a new
// prop shows where the user is looking, also on a scrolled vertical page.
KXDrawEntityPtr KXDrawBlockCanvas::addDrawEntityFromData(const QJsonObject& record) {
    auto entity = KXDrawEntity::initWithData(record, m_blockSize);
    setupDrawEntity(entity);
    entity->setPosition(getCenterPosition());
    fetchPictures(entity);
    return entity;
}

std::shared_ptr<KXCharacterEntity>
KXDrawBlockCanvas::addCharacterEntityFromData(const QJsonObject& document) {
    auto character = KXCharacterEntity::initWithData(document, m_blockSize);
    // Only SPDIY characters take their facing from the document here, before they are set up and
    // placed.
    if (character->isSPDIY())
        character->configDirectionFromJSON(document, true);
    setupDrawEntity(character);
    character->setPosition(getCenterPosition());
    fetchPictures(character);
    return character;
}

// The bubble's z is read before it joins the layer. With keepZ that value is put back; otherwise
// the bubble is raised one above the highest bubble.
void KXDrawBlockCanvas::addDrawDialog(const KXDrawDialogPtr& dialog, bool keepZ) {
    dialog->setDelegate(selfAsEntityDelegate());
    const double z = dialog->zPosition();
    m_dialogHolder->addChild(dialog);
    dialog->setZPosition(keepZ ? z : getDialogHighestZ() + 1);
    dialog->setAlpha(0);
    dialog->runAction(fadeIn());
    modified();
}

KXDrawDialogPtr KXDrawBlockCanvas::addDrawDialogFromData(const QJsonObject& record) {
    auto dialog = KXDrawDialog::initWithData(record, m_blockSize);
    // A locked bubble keeps the position stored in its record; any other bubble goes to the window
    // centre.
    if (!dialog->isLocked())
        dialog->setPosition(getCenterPosition());
    addDrawDialog(dialog, false);
    fetchPictures(dialog);
    return dialog;
}

// Unlike setupDrawEntity, there is no fade and no modified call here. The group is selected at
// once, which unselects everything and clears the lasso list.
KXDrawGroupPtr KXDrawBlockCanvas::addDrawGroup(const KXDrawGroupPtr& group) {
    group->setDelegate(selfAsEntityDelegate());
    m_contentHolder->addChild(group);
    group->setUserInteractionEnabled(false);
    group->setKnobsTakeTouches(false);
    group->setZPosition(getContentHighestZ() + 1);
    onDrawEntitySelected(group);
    return group;
}

QList<KXDrawEntityPtr> KXDrawBlockCanvas::allDrawEntities() const {
    QList<KXDrawEntityPtr> out;
    // Children of the two layers that are not elements are dropped by the cast.
    for (const SceneNodePtr& layer : {m_contentHolder, m_dialogHolder})
        for (const SceneNodePtr& child : layer->children())
            if (auto entity = std::dynamic_pointer_cast<KXDrawEntity>(child))
                out.append(entity);
    return out;
}

// ---- selection

SceneNodePtr KXDrawBlockCanvas::nodeWithHighestPriority(const std::vector<SceneNodePtr>& nodes) const {
    // Candidates are exact plain elements and characters that are not group members, groups and
    // sprite buttons. Hidden, fully transparent or removing nodes are skipped.
    SceneNodePtr best;
    QString bestKey;
    for (const SceneNodePtr& n : nodes) {
        bool candidate = false;
        if (SceneNode::isExactly<KXDrawEntity>(n) || SceneNode::isExactly<KXCharacterEntity>(n))
            candidate = !static_cast<KXDrawEntity*>(n.get())->isGroupChild();
        else
            candidate = SceneNode::isExactly<KXDrawGroup>(n) || SceneNode::isExactly<KXDrawSpriteButton>(n);
        if (!candidate || n->isHidden() || n->alpha() <= 0 || n->userData().contains(kRemovingKey))
            continue;
        if (!best) {
            best = n;
            bestKey = KXNodeTouchPriority::nodeDepthPriority(*n);
            continue;
        }
        const QString key = KXNodeTouchPriority::nodeDepthPriority(*n);
        bool take = false;
        // Among siblings the higher z wins, and equal z falls to the depth-priority string. Across
        // parents only the string decides, and the greater one wins. Equal keys keep the earlier
        // node, since only a strictly greater key replaces it.
        if (n->parent() == best->parent()) {
            if (n->zPosition() > best->zPosition())
                take = true;
            else if (n->zPosition() == best->zPosition())
                take = bestKey < key;
        } else {
            take = bestKey < key;
        }
        if (take) {
            best = n;
            bestKey = key;
        }
    }
    return best;
}

SceneNodePtr KXDrawBlockCanvas::hitTest(const QPointF& canvasPoint) const {
    // nodesAtPoint gives every node under the point; the priority rule above picks the one to act
    // on.
    return nodeWithHighestPriority(nodesAtPoint(canvasPoint));
}

QList<KXDrawEntityPtr> KXDrawBlockCanvas::findEntities(const QPointF& from, const QPointF& to) const {
    const QPointF a = m_contentHolder->convertPointFromNode(from, this);
    const QPointF b = m_contentHolder->convertPointFromNode(to, this);
    // normalized accepts the lasso dragged in any direction. For example, (100, 50) to (20, 300)
    // becomes x 20…100, y 50…300. The exact-type test leaves out characters, groups and bubbles.
    const QRectF area = QRectF(a, b).normalized();
    QList<KXDrawEntityPtr> found;
    for (const SceneNodePtr& child : m_contentHolder->children())
        if (SceneNode::isExactly<KXDrawEntity>(child) && !child->userData().contains(kRemovingKey) &&
            area.contains(child->position()))
            found.append(std::static_pointer_cast<KXDrawEntity>(child));
    return found;
}

void KXDrawBlockCanvas::selectEntity(const KXDrawEntityPtr& entity) {
    // Clearing first drops any lasso selection and its line. The entity is then raised to the top
    // of its own layer. Because the maximum includes the entity itself, an element already on top
    // at 205 moves to 206 on each selection.
    unselectAllDrawEntities();
    m_currentDrawEntity = entity;
    entity->setIsSelected(true);
    if (auto* character = dynamic_cast<KXCharacterEntity*>(entity.get()); character && character->isSPDIY())
        KXUtil::clickEvent(QStringLiteral("UM_C_SELECT_SPDIY_CHAR"));
    entity->setZPosition(
        (SceneNode::isExactly<KXDrawDialog>(entity) ? getDialogHighestZ() : getContentHighestZ()) + 1);
}

void KXDrawBlockCanvas::unselectAllDrawEntities() {
    for (const KXDrawEntityPtr& entity : allDrawEntities())
        entity->setIsSelected(false);
    m_currentDrawEntity.reset();
    m_selectedItems.clear();
    hideDragLines();
}

// A single item is handled as an ordinary tap selection and becomes the current element. Two or
// more are only marked and kept as the lasso list. An empty list also goes that way, leaving the
// list empty and telling the delegate so.
void KXDrawBlockCanvas::onItemsSelected(const QList<KXDrawEntityPtr>& items) {
    hideDragLines();
    if (items.size() == 1) {
        items.first()->setIsSelected(true);
        onDrawEntitySelected(items.first());
        return;
    }
    for (const KXDrawEntityPtr& item : items)
        item->setSimpleSelected(true);
    m_selectedItems = items;
    tellDelegate([&](KXDrawBlockCanvasProtocol& d) { d.onItemsSelected(items); });
}

// ---- element delegate

void KXDrawBlockCanvas::onDrawEntitySelected(const std::shared_ptr<KXDrawEntity>& entity) {
    // A null element from an element's delegate call is ignored.
    if (!entity)
        return;
    selectEntity(entity);
    tellDelegate([&](KXDrawBlockCanvasProtocol& d) { d.onDrawEntitySelected(entity, {}); });
}

void KXDrawBlockCanvas::onRotated() {
    modified();
}

void KXDrawBlockCanvas::onScaled() {
    modified();
}

void KXDrawBlockCanvas::onDrawEntityMoved() {
    modified();
}

void KXDrawBlockCanvas::onDrawEntityKnobTouchDownWithFunction(const std::shared_ptr<KXDrawEntity>& entity,
                                                              const QString& function) {
    tellDelegate(
        [&](KXDrawBlockCanvasProtocol& d) { d.onDrawEntityKnobTouchDownWithFunction(entity, function); });
}

// ---- gestures

void KXDrawBlockCanvas::handlePinchGesture(KXGesturePhase phase, double scale) {
    // m_priorScale and m_priorRads persist between calls, so the phases of one gesture share their
    // starting value.
    followGesture(phase, scale, m_priorScale, &KXDrawEntity::handlePinchRatio, &KXDrawBlockCanvas::onScaled);
}

void KXDrawBlockCanvas::handleRotateGesture(KXGesturePhase phase, double rotation) {
    // The scene's angle turns the other way round from the element's.
    followGesture(phase, -rotation, m_priorRads, &KXDrawEntity::handleRotationRads,
                  &KXDrawBlockCanvas::onRotated);
}

void KXDrawBlockCanvas::followGesture(KXGesturePhase phase, double value, double& prior,
                                      void (KXDrawEntity::*apply)(double),
                                      void (KXDrawBlockCanvas::*done)()) {
    // Bubbles and an empty selection ignore the gesture entirely, including its Ended phase.
    const KXDrawEntityPtr current = m_currentDrawEntity;
    if (!current || dynamic_cast<KXDrawDialog*>(current.get()))
        return;
    switch (phase) {
    case KXGesturePhase::Began:
        prior = value;
        current->setScaleKnobDragStarted(true);
        current->highLightControls();
        break;
    // Each change applies only the difference since the last one. For example, a pinch reporting
    // 1.0, 1.2 and then 1.5 applies 0.2 and then 0.3.
    case KXGesturePhase::Changed: {
        const double delta = value - prior;
        prior = value;
        ((*current).*apply)(delta);
        break;
    }
    case KXGesturePhase::Ended:
        // Resetting prior and releasing the knob highlight end the gesture. done then marks the
        // page modified once rather than on every change.
        prior = 0;
        current->setScaleKnobDragStarted(false);
        current->unhighLightControls();
        if (const auto knob = current->scaleKnob())
            knob->setIsSelected(false);
        (this->*done)();
        break;
    }
}

// ---- operations

void KXDrawBlockCanvas::duplicateCurrentDrawEntity() {
    const KXDrawEntityPtr source = m_currentDrawEntity;
    if (!source)
        return;
    KXDrawEntityPtr copy;
    // Characters are copied from their model's JSON, in the SPDIY or ordinary form. Plain props
    // are copied from their record. Either way the copy goes through the add functions, so it
    // starts at the window centre.
    auto* character = dynamic_cast<KXCharacterEntity*>(source.get());
    if (SceneNode::isExactly<KXCharacterEntity>(source) && character) {
        KXCharacterModel model = character->model();
        QJsonObject document = model.isSPDIY ? model.spdiy_entityDataToJson() : model.entityDataToJson();
        copy = addCharacterEntityFromData(document);
    } else if (SceneNode::isExactly<KXDrawEntity>(source)) {
        copy = addDrawEntityFromData(source->data());
    } else {
        return; // bubbles and groups are not copied
    }
    const double dx = 16 * Random::unit() * (Random::bounded(0x80000000u) <= 50 ? -1 : 1);
    const double dy = 16 * Random::unit() * (Random::bounded(0x80000000u) <= 50 ? -1 : 1);
    copy->setPosition(copy->position() + QPointF(dx, dy));
    copy->setScale(source->getActualScale());
    copy->setRotation(source->getRotation());
    // SPDIY characters already took their facing from the document, so the source's flip state is
    // not copied onto them. The copy is not selected.
    if (!(character && character->isSPDIY()))
        copy->setFlipState(source->flipState());
    modified();
}

void KXDrawBlockCanvas::resetCurrentDrawEntity() {
    if (m_currentDrawEntity) {
        // After the element's changes are undone, it returns to the window centre and both knob
        // positions follow the new place. The page is marked modified even when nothing is
        // current.
        m_currentDrawEntity->resetChanges();
        m_currentDrawEntity->setPosition(getCenterPosition());
        m_currentDrawEntity->updateTRSPosition();
        m_currentDrawEntity->updateBRSPosition();
    }
    modified();
}

void KXDrawBlockCanvas::flipCurrentDrawEntity() {
    if (m_currentDrawEntity)
        m_currentDrawEntity->flip();
    modified();
}

void KXDrawBlockCanvas::removeCurrentDrawEntity() {
    if (m_currentDrawEntity)
        removeDrawEntity(m_currentDrawEntity, true);
    modified();
}

EmitterNodePtr KXDrawBlockCanvas::newExplosion() const {
    auto burst = EmitterNode::emitterNode();
    burst->particleTexture = SceneTexture::textureWithImageNamed(QStringLiteral("starglow"));
    burst->particleColor = EditorStyle::burstColor();
    burst->numParticlesToEmit = 20;
    burst->particleBirthRate = 300;
    burst->particleLifetime = 2.0;
    burst->emissionAngleRange = 360;
    burst->particleSpeed = 120;
    burst->particleSpeedRange = 50;
    burst->particleAlpha = 1.0;
    burst->particleScale = 0.75;
    burst->particleScaleRange = 2.0;
    burst->particleScaleSpeed = -0.5;
    burst->particleRotation = 2.0;
    burst->particleRotationRange = 360;
    burst->particleRotationSpeed = 6.0;
    // The brown particles glow on a picture or a coloured page; on the plain white page they stay
    // brown. White is judged by its hex form, the one the page is written with.
    const bool white = m_bgColor.name(QColor::HexRgb) == QLatin1String("#ffffff");
    // The additive blend and colour factor are used when the background is a picture or any colour
    // other than white.
    if (!m_bgImage.isEmpty() || !white) {
        burst->particleColorBlendFactor = 0.2;
        burst->particleBlendMode = SceneBlendMode::Add;
    }
    burst->setUserInteractionEnabled(false);
    return burst;
}

void KXDrawBlockCanvas::removeDrawEntity(const KXDrawEntityPtr& element, bool withEffect) {
    // A copy: the caller may pass the current element, which is cleared below.
    const KXDrawEntityPtr entity = element;
    if (!entity)
        return;
    // The record is taken before the element is torn down, so the delegate still receives its
    // data.
    const QJsonObject record = entity->data();
    entity->hideControls();
    entity->removeEvents();
    // Without the effect the element goes at once and the delegate is not told. Grouping and
    // ungrouping use this, because the element lives on in another form.
    if (!withEffect) {
        entity->remove();
        if (m_currentDrawEntity == entity)
            m_currentDrawEntity.reset();
        return;
    }
    // The key makes hit tests, the lasso and the page treat the element as gone during its 0.3 s
    // turn and shrink.
    entity->userData().insert(kRemovingKey, true);
    if (m_currentDrawEntity == entity)
        m_currentDrawEntity.reset();
    tellDelegate([&](KXDrawBlockCanvasProtocol& d) { d.onDrawEntityRemoved(record); });
    // The turn and the shrink run side by side. Only the shrink's completion places the burst and
    // removes the element.
    auto turn = SceneAction::rotateByAngle(4 * Random::unit() - 2, 0.3);
    turn->setTimingMode(SceneAction::TimingMode::EaseOut);
    auto shrink = SceneAction::scaleBy(0.2, 0.3);
    shrink->setTimingMode(SceneAction::TimingMode::EaseOut);
    entity->runAction(turn);
    std::weak_ptr<KXDrawBlockCanvas> weak = weakSelf();
    std::weak_ptr<KXDrawEntity> shrinking = entity;
    entity->runAction(shrink, [weak, shrinking] {
        const auto self = weak.lock();
        const auto entity = shrinking.lock();
        if (!self || !entity)
            return;
        auto burst = self->newExplosion();
        // The burst is placed at the element's centre in canvas coordinates. An element already
        // detached leaves the burst at its default position.
        if (entity->parent())
            burst->setPosition(self->convertPointFromNode(entity->position(), entity->parent()));
        burst->setZPosition(601);
        self->addChild(burst);
        entity->remove();
        // The current element is cleared again in case it was made current during the shrink, for
        // instance by shift, which does not check the removing key.
        if (self->m_currentDrawEntity == entity)
            self->m_currentDrawEntity.reset();
    });
}

// Shift steps through the content layer in child order and wraps after the last child. For
// example, with three children and the current at index 2, it selects index 0. It does nothing
// when the current is a group or a bubble, or when the target is not an element. With nothing
// current, it selects only a first child that is a plain element.
void KXDrawBlockCanvas::shift() {
    const auto& children = m_contentHolder->children();
    auto selectAt = [&](std::size_t i) {
        auto next = std::static_pointer_cast<KXDrawEntity>(children[i]);
        selectEntity(next);
        tellDelegate([&](KXDrawBlockCanvasProtocol& d) { d.onDrawEntitySelected(next, {}); });
    };
    const KXDrawEntityPtr current = m_currentDrawEntity;
    if (current) {
        if (!SceneNode::isExactly<KXDrawEntity>(current) && !SceneNode::isExactly<KXCharacterEntity>(current))
            return;
        const int i = current->indexInParent();
        if (i < 0 || current->parent() != m_contentHolder.get())
            return;
        const std::size_t next = std::size_t(i) + 1 < children.size() ? std::size_t(i) + 1 : 0;
        if (dynamic_cast<KXDrawEntity*>(children[next].get()))
            selectAt(next);
        return;
    }
    if (!children.empty() && SceneNode::isExactly<KXDrawEntity>(children.front()))
        selectAt(0);
}

KXDrawGroupPtr KXDrawBlockCanvas::addDrawGroupFromEntities(const QList<KXDrawEntityPtr>& members) {
    // A copy: the caller may pass the lasso selection, which selecting the group clears.
    const QList<KXDrawEntityPtr> entities = members;
    auto group = KXDrawGroup::initWithChildren(entities, m_blockSize);
    // The group is added and selected before its members are removed without effect, so no burst
    // and no removal report occur.
    addDrawGroup(group);
    for (const KXDrawEntityPtr& entity : entities)
        removeDrawEntity(entity, false);
    m_selectedItems.clear();
    modified();
    return group;
}

void KXDrawBlockCanvas::extractDrawGroup(const KXDrawGroupPtr& group) {
    // The members come back where the group shows them, with its scale, turn and mirror composed in.
    // Each centre is taken from where the member shows, which the group's whole-degree stored turn
    // would miss by a fraction of a point.
    const QList<KXEntityObject> members = group->groupObject().ungroupedMembers(m_worldRatio);
    // Positions come from the shown members only while the group sits in the content layer and a
    // member exists at that index. Otherwise each member keeps the position from its composed
    // record.
    const QList<KXDrawEntityPtr> shown = group->members();
    for (qsizetype i = 0; i < members.size(); ++i) {
        auto entity = KXDrawEntity::fromEntityObject(members[i], m_blockSize);
        if (i < shown.size() && group->parent() == m_contentHolder.get())
            entity->setPosition(m_contentHolder->convertPointFromNode(QPointF(0, 0), shown[i].get()));
        setupDrawEntity(entity);
        fetchPictures(entity);
    }
    // The group itself leaves without an effect, and the current element is cleared when it was
    // the group.
    removeDrawEntity(group, false);
}

void KXDrawBlockCanvas::onFunctionGroupGroup() {
    // Grouping needs at least two lasso items; a single item was already turned into an ordinary
    // selection.
    if (m_selectedItems.size() > 1) {
        addDrawGroupFromEntities(m_selectedItems);
        modified();
    }
}

void KXDrawBlockCanvas::onFunctionGroupUngroup() {
    if (SceneNode::isExactly<KXDrawGroup>(m_currentDrawEntity)) {
        extractDrawGroup(std::static_pointer_cast<KXDrawGroup>(m_currentDrawEntity));
        modified();
    }
}

void KXDrawBlockCanvas::onFunctionGroupRemove() {
    // The lasso list is copied before each item is removed with its burst. Without a lasso list,
    // only a current group is removed here, and a current element that is not a group is left
    // alone.
    if (!m_selectedItems.isEmpty()) {
        const QList<KXDrawEntityPtr> items = m_selectedItems;
        for (const KXDrawEntityPtr& item : items)
            removeDrawEntity(item, true);
        m_selectedItems.clear();
    } else if (SceneNode::isExactly<KXDrawGroup>(m_currentDrawEntity)) {
        removeDrawEntity(m_currentDrawEntity, true);
    }
}

void KXDrawBlockCanvas::onFunctionGroupFlip() {
    flipCurrentDrawEntity();
}
