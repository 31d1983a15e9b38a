#include "editor/KXDrawBlockCanvas.h"

#include "core/Clock.h"
#include "document/KXPageUnits.h"
#include "editor/EditorStyle.h"
#include "editor/KXCharacterEntity.h"
#include "editor/KXDrawUtil.h"
#include "editor/KXNodeSpace.h"
#include "scene/SceneAction.h"
#include "scene/SceneRenderer.h"
#include "scene/SceneTexture.h"
#include "uikit/KXUtilUI.h"

#include <QImageReader>
#include <QPainter>
#include <cmath>

namespace {

const QString kIndicatorPulseKey = QStringLiteral("KXDrawBlockCanvasPulse");

SceneActionPtr canvasFadeIn(double alpha = 1.0) {
    auto fade = SceneAction::fadeAlphaTo(alpha, 0.3);
    fade->setTimingMode(SceneAction::TimingMode::EaseOut);
    return fade;
}

} // namespace

KXDrawBlockCanvasPtr KXDrawBlockCanvas::initWithName(const QString& name) {
    auto canvas = std::make_shared<KXDrawBlockCanvas>();
    canvas->m_sceneBounds = KXDrawUtil::getSceneBounds();
    if (canvas->m_sceneBounds.width() <= 0)
        canvas->m_sceneBounds = QSizeF(375, 667);
    canvas->m_blockIndex = -1;
    canvas->m_bgColor = Qt::white;
    canvas->setName(name);
    canvas->addChildren();
    canvas->m_effect.setModifiedHandler([weak = std::weak_ptr<KXDrawBlockCanvas>(canvas)] {
        if (const auto self = weak.lock())
            self->modified();
    });
    canvas->setUserInteractionEnabled(true);
    return canvas;
}

KXDrawBlockCanvas::~KXDrawBlockCanvas() = default;

std::weak_ptr<KXDrawEntityProtocol> KXDrawBlockCanvas::selfAsEntityDelegate() {
    return std::static_pointer_cast<KXDrawEntityProtocol>(
        std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this()));
}

void KXDrawBlockCanvas::modified() {
    tellDelegate([](KXDrawBlockCanvasProtocol& d) { d.modified(); });
}

// ---- geometry

void KXDrawBlockCanvas::applyGeometry(bool vertical) {
    m_computedBlockWidth = m_sceneBounds.width();
    m_worldRatio = KXPageUnits::unitFactor(m_computedBlockWidth);
    m_computedBlockHeight = KXPageUnits::kHorizontalHeight * m_worldRatio;
    m_computedBlockHeightVertical = KXPageUnits::kVerticalHeight * m_worldRatio;
    m_blockSize =
        QSizeF(m_computedBlockWidth, vertical ? m_computedBlockHeightVertical : m_computedBlockHeight);
    m_layoutType = vertical ? KXPageUnits::kVerticalLayout : KXPageUnits::kHorizontalLayout;
    m_effect.setBlockBounds(QSizeF(m_computedBlockWidth, m_computedBlockHeight));
}

void KXDrawBlockCanvas::setHorizontal() {
    applyGeometry(false);
    hideVerticalIndicators();
}

void KXDrawBlockCanvas::setVertical() {
    applyGeometry(true);
    showVerticalIndicators();
}

int KXDrawBlockCanvas::findLayoutType(const QSizeF& pixels) {
    // By the picture's proportion alone, whatever its pixel size.
    if (!(pixels.height() > 0) || !std::isfinite(pixels.width()) || !std::isfinite(pixels.height()))
        return -1;
    const double r = std::round(10 * pixels.width() / pixels.height());
    if (r == 16)
        return KXPageUnits::kHorizontalLayout;
    if (r == 8)
        return KXPageUnits::kVerticalLayout;
    return -1;
}

void KXDrawBlockCanvas::addChildren() {
    applyGeometry(false);
    const double w = m_computedBlockWidth;
    const double h = m_computedBlockHeight;
    const QPointF centre(w / 2, -h / 2);
    m_placeholder = SceneTexture::textureWithImageNamed(QStringLiteral("C_Nav_BG"));

    m_bgHolder = SceneNode::node();
    m_bgHolder->setUserInteractionEnabled(false);
    m_bgImageSprite = SpriteNode::spriteNodeWithTexture(m_placeholder, QSizeF(w, h));
    m_bgImageSprite->setPosition(centre);
    m_bgImageSprite->setUserInteractionEnabled(false);
    m_bgHolder->addChild(m_bgImageSprite);
    addChild(m_bgHolder);

    m_bg = ShapeNode::shapeNodeWithRectOfSize(QSizeF(w + 8, h + 2));
    m_bg->setPosition(centre);
    m_bg->setFillColor(Qt::transparent);
    m_bg->setStrokeColor(EditorStyle::pageFrameColor());
    m_bg->setLineWidth(1);
    addChild(m_bg);

    auto layer = [this](double z, bool interaction) {
        SceneNodePtr node = SceneNode::node();
        node->setZPosition(z);
        node->setUserInteractionEnabled(interaction);
        addChild(node);
        return node;
    };
    // Layers pass touches through: the canvas takes the page's, bubbles their own.
    m_contentHolder = layer(200, false);
    m_fgHolder = layer(490, false);
    m_dialogHolder = layer(500, false);
    m_specialHolder = layer(600, false);
    m_effect.setLayer(m_specialHolder);

    auto mask = SpriteNode::spriteNodeWithColor(Qt::black, QSizeF(w, h + 2));
    mask->setPosition(centre);
    setMaskNode(mask);

    auto arrow = [this](double y, double rotation) {
        auto sprite = SpriteNode::spriteNodeWithImageNamed(QStringLiteral("uparrow"));
        sprite->setSize(QSizeF(30, 30));
        sprite->setPosition(15 + 4, y);
        sprite->setZRotation(rotation);
        sprite->setHidden(true);
        sprite->setUserInteractionEnabled(false);
        addChild(sprite);
        return sprite;
    };
    m_upIndicator = arrow(-(15 + 4), double(4.712389f));
    m_downIndicator = arrow(-(h - 15 - 4), double(1.5707964f));
}

QPointF KXDrawBlockCanvas::getCenterPosition() const {
    const double o = m_layoutType == KXPageUnits::kVerticalLayout ? m_bgHolder->position().y() : 0;
    return {m_computedBlockWidth / 2, -(m_computedBlockHeight / 2 + o)};
}

double KXDrawBlockCanvas::regionOffset() const {
    return m_bgHolder->position().y();
}

void KXDrawBlockCanvas::moveRegion(double delta) {
    double y = m_bgHolder->position().y() - delta;
    const double m = m_computedBlockHeightVertical - m_computedBlockHeight;
    if (y > m) {
        y = m;
        m_upIndicator->setHidden(false);
        m_downIndicator->setHidden(true);
    } else if (y < 0) {
        y = 0;
        m_upIndicator->setHidden(true);
        m_downIndicator->setHidden(false);
    } else {
        m_upIndicator->setHidden(false);
        m_downIndicator->setHidden(false);
    }
    for (const SceneNodePtr& layer : {m_bgHolder, m_contentHolder, m_fgHolder, m_dialogHolder})
        layer->setPosition(layer->position().x(), y);
}

void KXDrawBlockCanvas::resetRegion() {
    m_touch.setRegionSpeed(0);
    for (const SceneNodePtr& layer :
         {m_bgHolder, m_contentHolder, m_fgHolder, m_dialogHolder, m_specialHolder})
        layer->setPosition(0, 0);
}

void KXDrawBlockCanvas::showVerticalIndicators() {
    if (!m_upIndicator)
        return;
    m_upIndicator->setHidden(true);
    m_downIndicator->setHidden(false);
    m_upIndicator->setAlpha(0.3);
    m_downIndicator->setAlpha(0.3);
    fadeOutVerticalIndicators();
}

void KXDrawBlockCanvas::fadeInVerticalIndicators() {
    std::weak_ptr<KXDrawBlockCanvas> weak = std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
    auto fade = SceneAction::fadeAlphaTo(0.3, 0.7);
    fade->setTimingMode(SceneAction::TimingMode::EaseOut);
    m_upIndicator->runAction(fade, kIndicatorPulseKey, [weak] {
        if (const auto self = weak.lock())
            self->fadeOutVerticalIndicators();
    });
    m_downIndicator->runAction(fade, kIndicatorPulseKey);
}

void KXDrawBlockCanvas::fadeOutVerticalIndicators() {
    std::weak_ptr<KXDrawBlockCanvas> weak = std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
    auto fade = SceneAction::fadeAlphaTo(1.0, 0.7);
    fade->setTimingMode(SceneAction::TimingMode::EaseOut);
    m_upIndicator->runAction(fade, kIndicatorPulseKey, [weak] {
        if (const auto self = weak.lock())
            self->fadeInVerticalIndicators();
    });
    m_downIndicator->runAction(fade, kIndicatorPulseKey);
}

void KXDrawBlockCanvas::hideVerticalIndicators() {
    if (!m_upIndicator)
        return;
    for (const SpriteNodePtr& arrow : {m_upIndicator, m_downIndicator}) {
        arrow->setHidden(true);
        arrow->removeAllActions();
    }
}

void KXDrawBlockCanvas::hideIndicators() {
    m_upIndicatorVisiblity = m_upIndicator->isHidden();
    m_downIndicatorVisiblity = m_downIndicator->isHidden();
    m_upIndicator->setHidden(true);
    m_downIndicator->setHidden(true);
}

void KXDrawBlockCanvas::restoreIndicatorState() {
    m_upIndicator->setHidden(m_upIndicatorVisiblity);
    m_downIndicator->setHidden(m_downIndicatorVisiblity);
}

// ---- per frame and life cycle

QList<EmitterNodePtr> KXDrawBlockCanvas::removalBursts() const {
    QList<EmitterNodePtr> out;
    for (const SceneNodePtr& child : children())
        if (auto burst = std::dynamic_pointer_cast<EmitterNode>(child))
            out.append(burst);
    return out;
}

void KXDrawBlockCanvas::update() {
    if (isHidden())
        return;
    const SceneNodePtr keep = shared_from_this();
    const std::vector<SceneNodePtr> elements = m_contentHolder->children();
    for (const SceneNodePtr& child : elements)
        if (auto* entity = dynamic_cast<KXDrawEntity*>(child.get()))
            entity->update();
    m_effect.update();
    // Spent bursts leave; taken out after the walk over the children.
    std::vector<SceneNodePtr> spent;
    for (const EmitterNodePtr& burst : removalBursts())
        if (burst->isFinished())
            spent.push_back(burst);
    removeChildren(spent);

    if (m_touch.regionStarted()) {
        double v = m_touch.regionSpeed();
        const double s = m_computedBlockHeight * kMaxScrollStepShare;
        if (v > 0)
            v = std::min(v * 1.2, s);
        else if (v < 0)
            v = std::max(v * 1.2, -s);
        m_touch.setRegionSpeed(v);
        moveRegion(v);
    } else if (m_touch.dragStarted() && !m_currentDrawEntity) {
        drawDragLines(m_touch.startTouchPoint(), m_touch.lastTouchPoint());
    }
}

void KXDrawBlockCanvas::drawDragLines(const QPointF& start, const QPointF& last) {
    QPainterPath outline;
    outline.moveTo(start);
    outline.lineTo(last.x(), start.y());
    outline.lineTo(last);
    outline.lineTo(start.x(), last.y());
    outline.lineTo(start);
    if (!m_dragLineShape) {
        m_dragLineShape = ShapeNode::shapeNodeWithPath(outline);
        m_dragLineShape->setLineWidth(EditorStyle::kLassoLineWidth);
        QColor colour = EditorStyle::lassoColor();
        colour.setAlphaF(float(EditorStyle::kLassoAlpha));
        m_dragLineShape->setStrokeColor(colour);
        m_dragLineShape->setLineDash({EditorStyle::kLassoDash, EditorStyle::kLassoDash}, 0);
        m_dragLineShape->setUserInteractionEnabled(false);
        m_dragLineShape->setZPosition(599);
        addChild(m_dragLineShape);
    } else {
        m_dragLineShape->setPath(outline);
    }
    m_dragLineShape->setHidden(false);
}

void KXDrawBlockCanvas::hideDragLines() {
    if (m_dragLineShape && !m_dragLineShape->isHidden()) {
        m_dragLineShape->setHidden(true);
        m_dragLineShape->setPath(QPainterPath());
    }
}

void KXDrawBlockCanvas::reset() {
    ++m_loadGeneration;
    m_pendingPictures = 0;
    m_missingReported = false;
    m_bgColor = Qt::white;
    m_bgImageData = QJsonObject();
    m_bgImage.clear();
    // Only the background sprite stays, showing the empty page again.
    for (const SceneNodePtr& child : std::vector<SceneNodePtr>(m_bgHolder->children()))
        if (child != m_bgImageSprite)
            child->removeFromParent();
    m_bgImageSprite->removeAllActions();
    m_bgImageSprite->setTexture(m_placeholder);
    m_bgImageSprite->setColorBlendFactor(0);
    m_bgImageSprite->setAlpha(1);
    m_fgHolder->removeAllChildren();
    m_fgImageSprite.reset();
    m_dialogHolder->removeAllChildren();
    m_fgImage.clear();
    m_fgImageData = QJsonObject();
    m_blockIndex = -1;
    m_touch.reset();
    m_selectedItems.clear();
    m_currentDrawEntity.reset();
    hideDragLines();
    m_effect.reset();
    m_contentHolder->removeAllChildren();
    for (const EmitterNodePtr& burst : removalBursts())
        burst->removeFromParent();
    resetRegion();
    setHorizontal();
    m_bgImageSprite->setSize(m_blockSize);
    m_bgImageSprite->setPosition(m_blockSize.width() / 2, -m_blockSize.height() / 2);
}

void KXDrawBlockCanvas::setPlaceholdersHidden(bool hidden) {
    for (const SceneNodePtr& layer : {m_contentHolder, m_dialogHolder})
        layer->enumerateChildNodesWithName(
            QStringLiteral("//") + KXDrawEntity::kPlaceholderName,
            [hidden](const SceneNodePtr& node, bool&) { node->setHidden(hidden); });
    // A free-size box keeps its placeholder hidden in the editor too.
    if (!hidden)
        for (const SceneNodePtr& child : m_dialogHolder->children())
            if (auto* dialog = dynamic_cast<KXDrawDialog*>(child.get()); dialog && dialog->isFreeSize())
                if (const SceneNodePtr box =
                        dialog->contentHolder()->childNodeWithName(KXDrawEntity::kPlaceholderName))
                    box->setHidden(true);
}

void KXDrawBlockCanvas::prepareForShot() {
    if (m_fgImageSprite) {
        m_fgAlphaBeforeShot = m_fgImageSprite->alpha();
        m_fgImageSprite->setAlpha(1.0);
    }
    setPlaceholdersHidden(true);
}

void KXDrawBlockCanvas::finishShot() {
    if (m_fgImageSprite && m_fgAlphaBeforeShot >= 0)
        m_fgImageSprite->setAlpha(m_fgAlphaBeforeShot);
    m_fgAlphaBeforeShot = -1;
    setPlaceholdersHidden(false);
}

QImage KXDrawBlockCanvas::renderThumbnail(const QSize& size) {
    unselectAllDrawEntities();
    hideIndicators();
    prepareForShot();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        // The window (x 0…W, y 0…−H) fills the image; the layers' scroll offset applies as shown.
        const double sx = size.width() / m_computedBlockWidth;
        const double sy = size.height() / m_computedBlockHeight;
        const QTransform toDevice(sx, 0, 0, -sy, 0, 0);
        const std::vector<SceneNodePtr> hidden{m_bg, m_dragLineShape};
        std::vector<bool> wasHidden;
        for (const SceneNodePtr& node : hidden) {
            wasHidden.push_back(node && node->isHidden());
            if (node)
                node->setHidden(true);
        }
        SceneRenderer::renderInBands(painter, *this, toDevice, 1.0, QRectF(QPointF(0, 0), QSizeF(size)),
                                     Qt::white);
        for (std::size_t i = 0; i < hidden.size(); ++i)
            if (hidden[i])
                hidden[i]->setHidden(wasHidden[i]);
    }
    finishShot();
    restoreIndicatorState();
    return image;
}

// ---- elements

double KXDrawBlockCanvas::getContentHighestZ() const {
    double z = 201;
    for (const SceneNodePtr& child : m_contentHolder->children())
        if (child->zPosition() > z)
            z = std::trunc(child->zPosition());
    return z;
}

double KXDrawBlockCanvas::getDialogHighestZ() const {
    double z = 501;
    for (const SceneNodePtr& child : m_dialogHolder->children())
        if (child->zPosition() > z)
            z = std::trunc(child->zPosition());
    return z;
}

void KXDrawBlockCanvas::setupDrawEntity(const KXDrawEntityPtr& entity) {
    entity->setDelegate(selfAsEntityDelegate());
    m_contentHolder->addChild(entity);
    entity->setUserInteractionEnabled(false);
    entity->setKnobsTakeTouches(false);
    entity->setZPosition(getContentHighestZ() + 1);
    entity->setAlpha(0);
    entity->runAction(canvasFadeIn());
    modified();
}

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
    if (character->isSPDIY())
        character->configDirectionFromJSON(document, true);
    setupDrawEntity(character);
    character->setPosition(getCenterPosition());
    fetchPictures(character);
    return character;
}

void KXDrawBlockCanvas::addDrawDialog(const KXDrawDialogPtr& dialog, bool keepZ) {
    dialog->setDelegate(selfAsEntityDelegate());
    const double z = dialog->zPosition();
    m_dialogHolder->addChild(dialog);
    dialog->setZPosition(keepZ ? z : getDialogHighestZ() + 1);
    dialog->setAlpha(0);
    dialog->runAction(canvasFadeIn());
    modified();
}

KXDrawDialogPtr KXDrawBlockCanvas::addDrawDialogFromData(const QJsonObject& record) {
    auto dialog = KXDrawDialog::initWithData(record, m_blockSize);
    if (!dialog->isLocked())
        dialog->setPosition(getCenterPosition());
    addDrawDialog(dialog, false);
    fetchPictures(dialog);
    return dialog;
}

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
    for (const SceneNodePtr& layer : {m_contentHolder, m_dialogHolder})
        for (const SceneNodePtr& child : layer->children())
            if (auto entity = std::dynamic_pointer_cast<KXDrawEntity>(child))
                out.append(entity);
    return out;
}

// ---- selection

SceneNodePtr KXDrawBlockCanvas::nodeWithHighestPriority(const std::vector<SceneNodePtr>& nodes) const {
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
    return nodeWithHighestPriority(nodesAtPoint(canvasPoint));
}

QList<KXDrawEntityPtr> KXDrawBlockCanvas::findEntities(const QPointF& from, const QPointF& to) const {
    const QPointF a = m_contentHolder->convertPointFromNode(from, this);
    const QPointF b = m_contentHolder->convertPointFromNode(to, this);
    const QRectF area = QRectF(a, b).normalized();
    QList<KXDrawEntityPtr> found;
    for (const SceneNodePtr& child : m_contentHolder->children())
        if (SceneNode::isExactly<KXDrawEntity>(child) && !child->userData().contains(kRemovingKey) &&
            area.contains(child->position()))
            found.append(std::static_pointer_cast<KXDrawEntity>(child));
    return found;
}

void KXDrawBlockCanvas::selectEntity(const KXDrawEntityPtr& entity) {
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

// ---- touches

void KXDrawBlockCanvas::touchesBegan(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    m_touch.began(touches);
}

void KXDrawBlockCanvas::touchesMoved(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    m_touch.moved(touches);
}

void KXDrawBlockCanvas::touchesEnded(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    m_touch.ended(touches);
}

void KXDrawBlockCanvas::touchesCancelled(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    m_touch.cancelled(touches);
}

// ---- gestures

void KXDrawBlockCanvas::handlePinchGesture(KXGesturePhase phase, double scale) {
    const KXDrawEntityPtr current = m_currentDrawEntity;
    if (!current || dynamic_cast<KXDrawDialog*>(current.get()))
        return;
    switch (phase) {
    case KXGesturePhase::Began:
        m_priorScale = scale;
        current->setScaleKnobDragStarted(true);
        current->highLightControls();
        break;
    case KXGesturePhase::Changed: {
        const double delta = scale - m_priorScale;
        m_priorScale = scale;
        current->handlePinchRatio(delta);
        break;
    }
    case KXGesturePhase::Ended:
        m_priorScale = 0;
        current->setScaleKnobDragStarted(false);
        current->unhighLightControls();
        if (const auto knob = current->scaleKnob())
            knob->setIsSelected(false);
        onScaled();
        break;
    }
}

void KXDrawBlockCanvas::handleRotateGesture(KXGesturePhase phase, double rotation) {
    const KXDrawEntityPtr current = m_currentDrawEntity;
    if (!current || dynamic_cast<KXDrawDialog*>(current.get()))
        return;
    switch (phase) {
    case KXGesturePhase::Began:
        m_priorRads = rotation;
        current->setScaleKnobDragStarted(true);
        current->highLightControls();
        break;
    case KXGesturePhase::Changed: {
        const double delta = m_priorRads - rotation;
        m_priorRads = rotation;
        current->handleRotationRads(delta);
        break;
    }
    case KXGesturePhase::Ended:
        m_priorRads = 0;
        current->setScaleKnobDragStarted(false);
        current->unhighLightControls();
        if (const auto knob = current->scaleKnob())
            knob->setIsSelected(false);
        onRotated();
        break;
    }
}

// ---- background and foreground

SpriteNodePtr KXDrawBlockCanvas::spriteForPicture(const QString& path, const QSizeF& size) const {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A picture that cannot be read shows white: the page stays usable and its record is kept.
    auto sprite = image.isNull()
                      ? SpriteNode::spriteNodeWithColor(Qt::white, size)
                      : SpriteNode::spriteNodeWithTexture(SceneTexture::textureWithImage(image), size);
    sprite->setPosition(size.width() / 2, -size.height() / 2);
    sprite->setUserInteractionEnabled(false);
    return sprite;
}

void KXDrawBlockCanvas::crossFadeBackground(const SpriteNodePtr& sprite) {
    m_bgHolder->addChild(sprite);
    sprite->setAlpha(0);
    std::weak_ptr<KXDrawBlockCanvas> weak = std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
    // Weak: a sprite holding its own action's completion would never be freed if the fade never ends.
    std::weak_ptr<SpriteNode> fading = sprite;
    sprite->runAction(canvasFadeIn(), [weak, fading] {
        const auto self = weak.lock();
        const auto sprite = fading.lock();
        if (!self || !sprite || sprite->parent() != self->m_bgHolder.get())
            return;
        if (self->m_bgImageSprite && self->m_bgImageSprite != sprite)
            self->m_bgImageSprite->removeFromParent();
        self->m_bgImageSprite = sprite;
    });
}

void KXDrawBlockCanvas::setBgImage(const QString& path) {
    m_bgColor = Qt::white;
    m_bgImage = path;
    const QSize pixels = QImageReader(path).size();
    if (pixels.isValid()) {
        const int type = findLayoutType(QSizeF(pixels));
        if (type == KXPageUnits::kVerticalLayout)
            setVertical();
        else if (type == KXPageUnits::kHorizontalLayout)
            setHorizontal();
    }
    auto sprite = spriteForPicture(path, m_blockSize);
    sprite->setZPosition(m_bgHolder->zPosition() + 1);
    crossFadeBackground(sprite);
    modified();
}

void KXDrawBlockCanvas::setBgColor(const QColor& colour) {
    m_bgColor = colour;
    m_bgImageData = QJsonObject();
    m_bgImage.clear();
    auto sprite = SpriteNode::spriteNodeWithColor(colour, m_blockSize);
    sprite->setPosition(m_blockSize.width() / 2, -m_blockSize.height() / 2);
    sprite->setUserInteractionEnabled(false);
    sprite->setZPosition(m_bgImageSprite->zPosition() + 1);
    crossFadeBackground(sprite);
    modified();
}

void KXDrawBlockCanvas::onBGClearTouched() {
    m_bgColor = Qt::white;
    m_bgImageData = QJsonObject();
    m_bgImage.clear();
    auto sprite = SpriteNode::spriteNodeWithTexture(m_placeholder, m_blockSize);
    sprite->setPosition(m_blockSize.width() / 2, -m_blockSize.height() / 2);
    sprite->setUserInteractionEnabled(false);
    sprite->setZPosition(m_bgImageSprite->zPosition() + 1);
    crossFadeBackground(sprite);
    modified();
}

void KXDrawBlockCanvas::setFgImage(const QString& path) {
    m_fgImage = path;
    auto sprite = spriteForPicture(path, m_blockSize);
    sprite->setZPosition(m_fgHolder->zPosition() + 1);
    if (m_fgImageSprite)
        m_fgImageSprite->setAlpha(0);
    m_fgHolder->addChild(sprite);
    sprite->setAlpha(0);
    std::weak_ptr<KXDrawBlockCanvas> weak = std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
    std::weak_ptr<SpriteNode> fading = sprite;
    sprite->runAction(canvasFadeIn(0.8), [weak, fading] {
        const auto self = weak.lock();
        const auto sprite = fading.lock();
        if (!self || !sprite || sprite->parent() != self->m_fgHolder.get())
            return;
        for (const SceneNodePtr& child : std::vector<SceneNodePtr>(self->m_fgHolder->children()))
            if (child != sprite)
                child->removeFromParent();
        self->m_fgImageSprite = sprite;
    });
    // Until the fade ends the new sprite is already the one a thumbnail or a clear acts on.
    m_fgImageSprite = sprite;
    modified();
}

void KXDrawBlockCanvas::clearFg() {
    m_fgImage.clear();
    m_fgImageData = QJsonObject();
    if (m_fgImageSprite) {
        auto fade = SceneAction::fadeOutWithDuration(0.3);
        fade->setTimingMode(SceneAction::TimingMode::EaseOut);
        m_fgImageSprite->runAction(SceneAction::sequence({fade, SceneAction::removeFromParent()}));
        m_fgImageSprite.reset();
    }
    modified();
}

// ---- special effect

void KXDrawBlockCanvas::setParticleImage(const QString& image) {
    m_effect.setParticleImage(image);
}

void KXDrawBlockCanvas::setParticleType(const QString& type) {
    m_effect.setParticleType(type);
}

// ---- operations

void KXDrawBlockCanvas::duplicateCurrentDrawEntity() {
    const KXDrawEntityPtr source = m_currentDrawEntity;
    if (!source)
        return;
    KXDrawEntityPtr copy;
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
    if (!(character && character->isSPDIY()))
        copy->setFlipState(source->flipState());
    modified();
}

void KXDrawBlockCanvas::resetCurrentDrawEntity() {
    if (m_currentDrawEntity) {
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
    const QJsonObject record = entity->data();
    entity->hideControls();
    entity->removeEvents();
    if (!withEffect) {
        entity->remove();
        if (m_currentDrawEntity == entity)
            m_currentDrawEntity.reset();
        return;
    }
    entity->userData().insert(kRemovingKey, true);
    if (m_currentDrawEntity == entity)
        m_currentDrawEntity.reset();
    tellDelegate([&](KXDrawBlockCanvasProtocol& d) { d.onDrawEntityRemoved(record); });
    auto turn = SceneAction::rotateByAngle(4 * Random::unit() - 2, 0.3);
    turn->setTimingMode(SceneAction::TimingMode::EaseOut);
    auto shrink = SceneAction::scaleBy(0.2, 0.3);
    shrink->setTimingMode(SceneAction::TimingMode::EaseOut);
    entity->runAction(turn);
    std::weak_ptr<KXDrawBlockCanvas> weak = std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
    std::weak_ptr<KXDrawEntity> shrinking = entity;
    entity->runAction(shrink, [weak, shrinking] {
        const auto self = weak.lock();
        const auto entity = shrinking.lock();
        if (!self || !entity)
            return;
        auto burst = self->newExplosion();
        if (entity->parent())
            burst->setPosition(self->convertPointFromNode(entity->position(), entity->parent()));
        burst->setZPosition(601);
        self->addChild(burst);
        entity->remove();
        if (self->m_currentDrawEntity == entity)
            self->m_currentDrawEntity.reset();
    });
}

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
    const QList<KXDrawEntityPtr> shown = group->members();
    for (qsizetype i = 0; i < members.size(); ++i) {
        auto entity = KXDrawEntity::fromEntityObject(members[i], m_blockSize);
        if (i < shown.size() && group->parent() == m_contentHolder.get())
            entity->setPosition(m_contentHolder->convertPointFromNode(QPointF(0, 0), shown[i].get()));
        setupDrawEntity(entity);
        fetchPictures(entity);
    }
    removeDrawEntity(group, false);
}

void KXDrawBlockCanvas::onFunctionGroupGroup() {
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
