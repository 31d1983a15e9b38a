// The page canvas's frame: its layers and arrows, the window's geometry and the scroll of a
// vertical page, the per-frame update, reset, thumbnails and the entry of touches. Elements and
// their operations are in KXDrawBlockCanvasElements.cpp, background, foreground and effect in
// KXDrawBlockCanvasBackdrop.cpp, reading and writing the page in KXDrawBlockCanvasPage.cpp.
#include "editor/KXDrawBlockCanvas.h"

#include "document/KXPageUnits.h"
#include "editor/EditorStyle.h"
#include "editor/KXDrawBlockCanvasGeometry.h"
#include "editor/KXDrawUtil.h"
#include "scene/SceneAction.h"
#include "scene/SceneRenderer.h"
#include "scene/SceneTexture.h"

#include <QPainter>

namespace {

// Action key under which both indicator arrows run their alpha pulse.
const QString kIndicatorPulseKey = QStringLiteral("KXDrawBlockCanvasPulse");

} // namespace

KXDrawBlockCanvasPtr KXDrawBlockCanvas::initWithName(const QString& name) {
    auto canvas = std::make_shared<KXDrawBlockCanvas>();
    // When KXDrawUtil reports no width, fixed bounds are used so the geometry still has a size.
    canvas->m_sceneBounds = KXDrawUtil::getSceneBounds();
    if (canvas->m_sceneBounds.width() <= 0)
        canvas->m_sceneBounds = QSizeF(375, 667);
    // -1 means no block is loaded; reset puts it back.
    canvas->m_blockIndex = -1;
    canvas->m_bgColor = Qt::white;
    canvas->setName(name);
    canvas->addChildren();
    // The weak capture keeps the effect's handler from holding the canvas alive; each effect
    // change is reported as a canvas modification.
    canvas->m_effect.setModifiedHandler([weak = std::weak_ptr<KXDrawBlockCanvas>(canvas)] {
        if (const auto self = weak.lock())
            self->modified();
    });
    canvas->setUserInteractionEnabled(true);
    return canvas;
}

KXDrawBlockCanvas::~KXDrawBlockCanvas() = default;

SceneActionPtr KXDrawBlockCanvas::fadeIn(double alpha) {
    // A 0.3-second ease-out fade to the given alpha, returned unstarted for the caller to run.
    auto fade = SceneAction::fadeAlphaTo(alpha, 0.3);
    fade->setTimingMode(SceneAction::TimingMode::EaseOut);
    return fade;
}

std::weak_ptr<KXDrawBlockCanvas> KXDrawBlockCanvas::weakSelf() {
    return std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this());
}

std::weak_ptr<KXDrawEntityProtocol> KXDrawBlockCanvas::selfAsEntityDelegate() {
    return std::static_pointer_cast<KXDrawEntityProtocol>(
        std::static_pointer_cast<KXDrawBlockCanvas>(shared_from_this()));
}

void KXDrawBlockCanvas::modified() {
    tellDelegate([](KXDrawBlockCanvasProtocol& d) { d.modified(); });
}

// ---- geometry

void KXDrawBlockCanvas::applyGeometry(bool vertical) {
    // Every size follows from the scene width alone. vertical only picks which page size
    // m_blockSize takes, and the effect's bounds always use the window's width and height.
    const auto block = KXCanvasGeometry::Block::forWidth(m_sceneBounds.width());
    m_computedBlockWidth = block.width;
    m_worldRatio = block.ratio;
    m_computedBlockHeight = block.height;
    m_computedBlockHeightVertical = block.heightVertical;
    m_blockSize = block.pageSize(vertical);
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
    return KXCanvasGeometry::layoutOfPicture(pixels);
}

void KXDrawBlockCanvas::addChildren() {
    // Horizontal geometry is applied first so every layer and sprite below is sized to the window.
    applyGeometry(false);
    const double w = m_computedBlockWidth;
    const double h = m_computedBlockHeight;
    // Scene y grows upward and the page hangs below the canvas origin, so the window's centre is
    // (W ÷ 2, −H ÷ 2).
    const QPointF centre(w / 2, -h / 2);
    m_placeholder = SceneTexture::textureWithImageNamed(QStringLiteral("C_Nav_BG"));

    m_bgHolder = SceneNode::node();
    m_bgHolder->setUserInteractionEnabled(false);
    m_bgImageSprite = SpriteNode::spriteNodeWithTexture(m_placeholder, QSizeF(w, h));
    m_bgImageSprite->setPosition(centre);
    m_bgImageSprite->setUserInteractionEnabled(false);
    m_bgHolder->addChild(m_bgImageSprite);
    addChild(m_bgHolder);

    // A transparent rectangle drawn only as a stroke, 8 wider and 2 taller than the page.
    m_bg = ShapeNode::shapeNodeWithRectOfSize(QSizeF(w + 8, h + 2));
    m_bg->setPosition(centre);
    m_bg->setFillColor(Qt::transparent);
    m_bg->setStrokeColor(EditorStyle::pageFrameColor());
    m_bg->setLineWidth(1);
    addChild(m_bg);

    // Each layer is a plain node added at its z. The stacking is content 200, foreground 490,
    // dialogs 500 and special 600, with the lasso at 599 just below the special layer.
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

    // The mask clips every child to the window, 2 taller like the frame.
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
    // Both arrows sit 19 (15 + 4) in from the left edge, one near the top and one near the bottom,
    // hidden until a vertical page shows them.
    m_upIndicator = arrow(-(15 + 4), double(4.712389f));
    m_downIndicator = arrow(-(h - 15 - 4), double(1.5707964f));
}

QPointF KXDrawBlockCanvas::getCenterPosition() const {
    // On a vertical page the background holder's scroll offset is added so the centre follows the
    // visible window; a horizontal page ignores it.
    const double o = m_layoutType == KXPageUnits::kVerticalLayout ? m_bgHolder->position().y() : 0;
    return {m_computedBlockWidth / 2, -(m_computedBlockHeight / 2 + o)};
}

double KXDrawBlockCanvas::regionOffset() const {
    return m_bgHolder->position().y();
}

void KXDrawBlockCanvas::moveRegion(double delta) {
    // The new offset is the current one minus delta, checked against the scroll range of vertical
    // page height minus window height. The returned stop gives the offset used and which arrows
    // show.
    const KXCanvasGeometry::RegionStop stop = KXCanvasGeometry::stopRegion(
        m_bgHolder->position().y() - delta, m_computedBlockHeightVertical - m_computedBlockHeight);
    m_upIndicator->setHidden(stop.upHidden);
    m_downIndicator->setHidden(stop.downHidden);
    // The special layer is left out, so effects stay fixed to the window while the page scrolls;
    // resetRegion still zeroes it.
    for (const SceneNodePtr& layer : {m_bgHolder, m_contentHolder, m_fgHolder, m_dialogHolder})
        layer->setPosition(layer->position().x(), stop.offset);
}

void KXDrawBlockCanvas::resetRegion() {
    // With the speed at 0, update stops moving the region.
    m_touch.setRegionSpeed(0);
    for (const SceneNodePtr& layer :
         {m_bgHolder, m_contentHolder, m_fgHolder, m_dialogHolder, m_specialHolder})
        layer->setPosition(0, 0);
}

void KXDrawBlockCanvas::showVerticalIndicators() {
    if (!m_upIndicator)
        return;
    // A page starts at its top, so only the down arrow shows; both start at alpha 0.3 and begin
    // pulsing.
    m_upIndicator->setHidden(true);
    m_downIndicator->setHidden(false);
    m_upIndicator->setAlpha(0.3);
    m_downIndicator->setAlpha(0.3);
    fadeOutVerticalIndicators();
}

void KXDrawBlockCanvas::fadeInVerticalIndicators() {
    // This and fadeOutVerticalIndicators start each other when the up arrow's fade ends, pulsing
    // between 0.3 and 1.0 every 0.7 seconds. The weak capture ends the chain once the canvas is
    // gone.
    std::weak_ptr<KXDrawBlockCanvas> weak = weakSelf();
    auto fade = SceneAction::fadeAlphaTo(0.3, 0.7);
    fade->setTimingMode(SceneAction::TimingMode::EaseOut);
    m_upIndicator->runAction(fade, kIndicatorPulseKey, [weak] {
        if (const auto self = weak.lock())
            self->fadeOutVerticalIndicators();
    });
    // Only the up arrow's completion starts the next step, so both arrows stay in step.
    m_downIndicator->runAction(fade, kIndicatorPulseKey);
}

void KXDrawBlockCanvas::fadeOutVerticalIndicators() {
    std::weak_ptr<KXDrawBlockCanvas> weak = weakSelf();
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
    // Removing the actions also ends the pulse, since each next step is started from a completion.
    for (const SpriteNodePtr& arrow : {m_upIndicator, m_downIndicator}) {
        arrow->setHidden(true);
        arrow->removeAllActions();
    }
}

void KXDrawBlockCanvas::hideIndicators() {
    // The fields record whether each arrow was hidden, and restoreIndicatorState gives that back,
    // so the two calls must come in pairs.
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
    // The strong reference keeps the canvas alive for the whole update. The children are copied
    // first, so an element adding or removing nodes during its update does not disturb the walk.
    const SceneNodePtr keep = shared_from_this();
    const std::vector<SceneNodePtr> elements = m_contentHolder->children();
    for (const SceneNodePtr& child : elements)
        if (auto* entity = dynamic_cast<KXDrawEntity*>(child.get()))
            entity->update();
    m_effect.update();
    // Spent bursts leave; taken out after the walk over the children. Most frames have none, so
    // nothing is gathered until one is found.
    std::vector<SceneNodePtr> spent;
    for (const SceneNodePtr& child : children())
        if (auto* burst = dynamic_cast<EmitterNode*>(child.get()); burst && burst->isFinished())
            spent.push_back(child);
    if (!spent.empty())
        removeChildren(spent);

    // Scroll momentum takes precedence over the lasso. Each step's speed comes from
    // nextRegionSpeed, bounded by window height × kMaxScrollStepShare.
    if (m_touch.regionStarted()) {
        const double v = KXCanvasGeometry::nextRegionSpeed(m_touch.regionSpeed(),
                                                           m_computedBlockHeight * kMaxScrollStepShare);
        m_touch.setRegionSpeed(v);
        moveRegion(v);
    } else if (m_touch.dragStarted() && !m_currentDrawEntity) {
        drawDragLines(m_touch.startTouchPoint(), m_touch.lastTouchPoint());
    }
}

void KXDrawBlockCanvas::drawDragLines(const QPointF& start, const QPointF& last) {
    // Asked every frame of a lasso drag; the outline is only built again when a corner moved.
    if (m_dragLineShape && !m_dragLineShape->isHidden() && m_dragLineCorners == std::pair(start, last))
        return;
    m_dragLineCorners = {start, last};
    const QPainterPath outline = KXCanvasGeometry::lassoOutline(start, last);
    // The shape is built once and reused afterwards; later calls only swap its path.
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
    // The path is emptied too, so the hidden shape keeps no outline.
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
    // The background sprite's actions are stopped and its tint and alpha restored, so no fade or
    // tint from the last page carries over.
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
    // Scroll offsets and speed are cleared before the geometry returns to horizontal. The
    // background sprite is then resized and centred to the horizontal page.
    resetRegion();
    setHorizontal();
    m_bgImageSprite->setSize(m_blockSize);
    m_bgImageSprite->setPosition(m_blockSize.width() / 2, -m_blockSize.height() / 2);
}

void KXDrawBlockCanvas::setPlaceholdersHidden(bool hidden) {
    // Named placeholders in both the content and dialog layers take the new hidden state. When
    // they are shown again, free-size dialogs hide theirs once more.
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

// Shots nest (the scene prepares the page, then renderThumbnail prepares it again): only the outermost
// pair saves and puts back the editor's look, so the foreground's 0.8 survives.
void KXDrawBlockCanvas::prepareForShot() {
    // The scene prepares first (depth 0 → 1, state saved), then renderThumbnail prepares again (1
    // → 2, nothing done). Its finish goes 2 → 1 and does nothing; the scene's finish goes 1 → 0
    // and restores.
    if (m_shotDepth++ > 0)
        return;
    if (m_fgImageSprite) {
        m_fgAlphaBeforeShot = m_fgImageSprite->alpha();
        m_fgImageSprite->setAlpha(1.0);
    }
    setPlaceholdersHidden(true);
}

void KXDrawBlockCanvas::finishShot() {
    // A finish without a matching prepare leaves the depth at 0 and does nothing.
    if (m_shotDepth == 0 || --m_shotDepth > 0)
        return;
    // -1 means no alpha was saved, so the foreground is left as it is.
    if (m_fgImageSprite && m_fgAlphaBeforeShot >= 0)
        m_fgImageSprite->setAlpha(m_fgAlphaBeforeShot);
    m_fgAlphaBeforeShot = -1;
    setPlaceholdersHidden(false);
}

QImage KXDrawBlockCanvas::renderThumbnail(const QSize& size) {
    // Selection is cleared and the arrows hidden so neither appears in the picture. Only the
    // arrows are restored afterwards; the selection stays cleared.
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
        // The transform scales window units to pixels and flips y, since scene y grows upward. A
        // 375 × 667 window drawn into a 750 × 1334 image gives sx = sy = 2, and the corner (375,
        // −667) maps to pixel (750, 1334).
        const QTransform toDevice(sx, 0, 0, -sy, 0, 0);
        // The page frame and the lasso are hidden for the shot and then returned to their earlier
        // hidden state.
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

// ---- touches

void KXDrawBlockCanvas::touchesBegan(const SceneTouchSet& touches) {
    // Each touch handler holds the canvas alive while m_touch handles the event.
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
