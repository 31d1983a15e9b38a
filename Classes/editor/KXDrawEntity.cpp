/*
 * The base page element: a picture sprite, possibly an animated sheet, inside a content holder
 * that carries scale, rotation and flip, plus a selection outline and four corner knobs.
 * setupEntity loads the record's picture from the resources directory. When the picture is
 * missing, it uses a transparent texture and a placeholder box, then builds the controls and wires
 * the scale knob. Scales are kept in page units and multiplied by worldRatio into scene units, and
 * setScale and setRotation re-place the knobs on each change. Touches select the element, drag it
 * within the block and report to the delegate. placementForDocument and applyPlacement convert to
 * and from the document form.
 */
#include "editor/KXDrawEntity.h"

#include "document/KXMaterialRecord.h"
#include "document/KXPageUnits.h"
#include "editor/EditorStyle.h"
#include "foundation/Settings.h"

#include <QDir>
#include <QPainterPath>
#include <cmath>

namespace {

// Shown by a sprite whose picture is not on the device: nothing, so a thumbnail leaves it out.
SceneTexturePtr entityEmptyTexture() {
    // The texture is built once and shared by every element whose picture is missing.
    static const SceneTexturePtr texture = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return SceneTexture::textureWithImage(image);
    }();
    return texture;
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

KXDrawEntityPtr KXDrawEntity::initWithData(const QJsonObject& record, const QSizeF& blockBounds) {
    auto entity = std::make_shared<KXDrawEntity>();
    entity->m_data = record;
    entity->m_blockBounds = blockBounds;
    entity->setupEntity();
    return entity;
}

KXDrawEntityPtr KXDrawEntity::fromJSONData(const QJsonObject& object, const QSizeF& blockBounds) {
    // An object that does not parse yields nullptr instead of an element.
    const auto entity = KXEntityObject::fromJson(object);
    return entity ? fromEntityObject(*entity, blockBounds) : nullptr;
}

KXDrawEntityPtr KXDrawEntity::fromEntityObject(const KXEntityObject& object, const QSizeF& blockBounds) {
    auto entity = initWithData(object.record, blockBounds);
    entity->applyPlacement(object.placement);
    // The centre is converted with the same worldRatio that setScale uses.
    entity->setPosition(object.centre(entity->worldRatio()));
    return entity;
}

KXDrawEntity::~KXDrawEntity() = default;

void KXDrawEntity::setupEntity() {
    setShouldEnableEffects(false);
    setShouldRasterize(true);
    const QSizeF natural = KXMaterialRecord::naturalSize(m_data);
    const auto sheet = KXMaterialRecord::sheetOf(m_data);
    // A sheet in the record marks the picture as animated; its width and height give the columns
    // and rows, or one by one without a sheet.
    m_isAnimated = sheet.has_value();
    const int cols = sheet ? sheet->width() : 1;
    const int rows = sheet ? sheet->height() : 1;
    const int frames = int(KXDocumentValues::whole(m_data.value(QLatin1String("frames"))));
    const int fps = int(KXDocumentValues::whole(m_data.value(QLatin1String("fps"))));

    m_contentHolder = EffectNode::effectNode();
    m_contentHolder->setShouldRasterize(true);
    addChild(m_contentHolder);

    const QString filename = KXMaterialRecord::filename(m_data);
    // Only safe relative filenames are loaded, from under the resources directory; any other name
    // counts as a missing picture.
    const QImage image = KXDocumentValues::isSafeRelativePath(filename)
                             ? KXDrawAnimatedSprite::getTextureImageWithPath(
                                   QDir(Settings::getResourcesDirectory()).filePath(filename))
                             : QImage();
    m_pictureMissing = image.isNull();
    m_sprite = KXDrawAnimatedSprite::initWithTexture(
        m_pictureMissing ? entityEmptyTexture() : SceneTexture::textureWithImage(image), natural, cols, rows,
        m_isAnimated && !m_pictureMissing, frames, fps);
    // A missing picture is sized to the natural size, so the outline and knobs match the real
    // picture's size.
    if (m_pictureMissing)
        m_sprite->setSize(natural);
    m_sprite->setUserInteractionEnabled(false);
    m_contentHolder->addChild(m_sprite);
    if (m_isAnimated && !m_pictureMissing)
        m_sprite->start();
    // The base outline size is the unscaled sprite size; createSelectOutline applies the scale on
    // top.
    m_initialOutlineSize = m_sprite->size();
    updatePlaceholder(m_pictureMissing, m_initialOutlineSize);

    // Controls come before events because setupEvents needs the scale knob and shared_from_this,
    // so the element must already be owned by a shared_ptr, as the factories ensure. Enabling must
    // come before setIsSelected, which ignores disabled elements.
    setupControls();
    setupEvents();
    setIsEnabled(true);
    setIsSelected(false);
    setUserInteractionEnabled(true);
}

void KXDrawEntity::setupControls() {
    setScale(1);
    createSelectOutline();
    // Each knob is a square whose side is the knob diameter.
    const double side = 2 * m_knobRadius;
    auto knob = [&](const char* normal, const char* selected) {
        auto button =
            KXDrawSpriteButton::initWithImageNamedNormal(QLatin1String(normal), QLatin1String(selected));
        button->setSize(QSizeF(side, side));
        button->setZPosition(601);
        // Knobs take touches only when m_knobsTakeTouches is set; setKnobsTakeTouches changes this
        // later.
        button->setUserInteractionEnabled(m_knobsTakeTouches);
        return button;
    };
    m_bRScaleKnob = knob("spinner", "spinner-on");
    m_bLDirectionKnob = knob("C_Dir_Knob", "C_Dir_Knob_s");
    m_tLDeleteKnob = knob("C_Del_Knob", "C_Del_Knob_s");
    m_tRDuplicateKnob = knob("C_Dupl_Knob", "C_Dupl_Knob_s");
    m_scaleKnobDragStarted = false;
}

void KXDrawEntity::updatePlaceholder(bool missing, const QSizeF& size) {
    // Removing any old placeholder first guarantees at most one.
    if (const SceneNodePtr old = m_contentHolder->childNodeWithName(kPlaceholderName))
        old->removeFromParent();
    if (!missing)
        return;
    auto box = ShapeNode::shapeNodeWithRectOfSize(size, 4);
    box->setName(kPlaceholderName);
    box->setFillColor(EditorStyle::placeholderFillColor());
    box->setStrokeColor(EditorStyle::placeholderStrokeColor());
    box->setLineWidth(1);
    box->setZPosition(1);
    m_contentHolder->addChild(box);
}

bool KXDrawEntity::isPictureMissing() const {
    return m_pictureMissing;
}

QStringList KXDrawEntity::picturePaths() const {
    const QString filename = KXMaterialRecord::filename(m_data);
    // An empty filename yields no paths.
    return filename.isEmpty() ? QStringList() : QStringList{filename};
}

void KXDrawEntity::reloadPicture() {
    // Only a missing picture is reloaded. Each early return leaves the placeholder in place, so a
    // later call can try again.
    if (!m_pictureMissing || !m_sprite)
        return;
    const QString filename = KXMaterialRecord::filename(m_data);
    if (!KXDocumentValues::isSafeRelativePath(filename))
        return;
    const QImage image = KXDrawAnimatedSprite::getTextureImageWithPath(
        QDir(Settings::getResourcesDirectory()).filePath(filename));
    if (image.isNull())
        return;
    const auto sheet = KXMaterialRecord::sheetOf(m_data);
    const int frames = int(KXDocumentValues::whole(m_data.value(QLatin1String("frames"))));
    const int fps = int(KXDocumentValues::whole(m_data.value(QLatin1String("fps"))));
    // The picture takes the old sprite's place; the element keeps its size and transform.
    auto sprite = KXDrawAnimatedSprite::initWithTexture(
        SceneTexture::textureWithImage(image), KXMaterialRecord::naturalSize(m_data),
        sheet ? sheet->width() : 1, sheet ? sheet->height() : 1, sheet.has_value(), frames, fps);
    sprite->setSize(m_sprite->size());
    sprite->setUserInteractionEnabled(false);
    // A caption's half-transparent picture and a text box's hidden one stay so.
    sprite->setHidden(m_sprite->isHidden());
    sprite->setAlpha(m_sprite->alpha());
    m_sprite->removeFromParent();
    m_sprite = sprite;
    // Index 0 keeps the picture beneath the holder's other children.
    m_contentHolder->insertChild(m_sprite, 0);
    if (sheet)
        m_sprite->start();
    m_pictureMissing = false;
    updatePlaceholder(false, {});
}

double KXDrawEntity::worldRatio() const {
    return KXPageUnits::unitFactor(m_blockBounds.width());
}

// ---- transforms

double KXDrawEntity::getScale() const {
    // The scale is read from yScale because xScale carries the flip sign.
    return m_contentHolder ? m_contentHolder->yScale() : 1;
}

double KXDrawEntity::getActualScale() const {
    // This divides out worldRatio, giving the scale in page units.
    return getScale() / worldRatio();
}

void KXDrawEntity::setScale(double scale) {
    // For example, with a worldRatio of 2 and a scale of 1.5, the holder is scaled by 3, with a
    // negative x scale when flipped.
    const double s = worldRatio() * scale;
    m_contentHolder->setYScale(s);
    m_contentHolder->setXScale(m_flipState < 0 ? -std::abs(s) : std::abs(s));
    createSelectOutline();
    // The outline is attached here only for elements that may scale and are selected;
    // createSelectOutline already re-attaches one that was attached before.
    if (m_isScaleEnabled && m_isSelected && m_selectedOutline && !m_selectedOutline->parent())
        addChild(m_selectedOutline);
    updateTRSPosition();
    updateBRSPosition();
}

double KXDrawEntity::getRotation() const {
    return m_contentHolder ? m_contentHolder->zRotation() : 0;
}

void KXDrawEntity::setRotation(double radians) {
    m_contentHolder->setZRotation(radians);
    if (m_selectedOutline)
        m_selectedOutline->setZRotation(radians);
    updateTRSPosition();
    updateBRSPosition();
}

void KXDrawEntity::handleRotationRads(double delta) {
    setRotation(getRotation() + delta);
}

double KXDrawEntity::baseHalfDiagonal() const {
    const double f = outlineUnit();
    // This is the half diagonal of the unscaled outline, including its 8-point margin. It is the
    // divisor that turns a distance from the centre into a scale.
    return std::hypot((f * m_initialOutlineSize.width() + 8) / 2,
                      (f * m_initialOutlineSize.height() + 8) / 2);
}

void KXDrawEntity::handlePinchRatio(double delta) {
    const double d0 = baseHalfDiagonal();
    // The result is clamped so the scaled half diagonal stays between 25 and 400. For example,
    // with d0 = 50, s ends up within 0.5 to 8.
    double s = getActualScale() + delta * worldRatio();
    if (d0 * s < 25)
        s = 25 / d0;
    else if (d0 * s > 400)
        s = 400 / d0;
    setScale(s);
}

void KXDrawEntity::flip() {
    // This toggles relative to the current state; the outline and knobs are left unchanged.
    m_flipState = m_flipState < 0 ? 1 : -1;
    m_contentHolder->setXScale(-m_contentHolder->xScale());
}

void KXDrawEntity::setFlipState(int state) {
    m_flipState = state < 0 ? -1 : 1;
    // This sets the sign from an absolute value, so repeating it has no further effect, unlike
    // flip.
    const double x = std::abs(m_contentHolder->xScale());
    m_contentHolder->setXScale(m_flipState < 0 ? -x : x);
}

void KXDrawEntity::resetChanges() {
    setScale(1);
    setRotation(0);
}

double KXDrawEntity::dragHalfHeight() const {
    return m_selectedOutline ? m_selectedOutline->frame().height() / 2 : 0;
}

// q is the touch in parent space; subtracting the grab offset keeps the element from jumping under
// the finger. x is kept within the block width. y may pass the top or bottom edge by the half
// outline height minus the margin. For example, with h = 400, hc = 50 and a margin of 20, y stays
// within -430 to 30.
QPointF KXDrawEntity::validatePosition(const QPointF& q) const {
    const double w = m_blockBounds.width();
    const double h = m_blockBounds.height();
    const double x = std::clamp(q.x() - m_touchDelta.x(), 0.0, w);
    double y = q.y() - m_touchDelta.y();
    const double hc = dragHalfHeight();
    const double margin = dragMargin();
    if (y < -h - hc + margin)
        y = -h - hc + margin;
    if (y > hc - margin)
        y = hc - margin;
    return {x, y};
}

QRectF KXDrawEntity::pictureFrame() const {
    if (!m_contentHolder)
        return QRectF(position(), QSizeF());
    const QRectF inHolder = m_sprite ? m_sprite->frame() : m_contentHolder->calculateAccumulatedFrame();
    // The sprite frame is mapped through the holder's transform and shifted by the element
    // position, which gives it in parent space.
    return m_contentHolder->localTransform().mapRect(inHolder).translated(position());
}

bool KXDrawEntity::containsTouchPoint(const QPointF& parentPoint) const {
    // The accumulated frame also includes the outline and knobs while they are attached.
    return calculateAccumulatedFrame().contains(parentPoint);
}

// ---- outline and knobs

void KXDrawEntity::createSelectOutline() {
    // The replacement is re-attached only if the old outline was attached.
    const bool attached = m_selectedOutline && m_selectedOutline->parent();
    if (m_selectedOutline)
        m_selectedOutline->removeFromParent();
    const double s = getScale();
    // The outline size is the base size times the absolute scale, plus the outline margin.
    const QSizeF size(m_initialOutlineSize.width() * std::abs(s) + EditorStyle::kOutlineMargin,
                      m_initialOutlineSize.height() * std::abs(s) + EditorStyle::kOutlineMargin);
    m_selectedOutline = ShapeNode::shapeNodeWithRectOfSize(size, EditorStyle::kOutlineCornerRadius);
    // The outline is shown in the pressed colour while the scale knob is being dragged.
    const QColor colour =
        m_scaleKnobDragStarted ? EditorStyle::outlinePressedColor() : EditorStyle::outlineColor();
    m_selectedOutline->setStrokeColor(withAlpha(colour, EditorStyle::kOutlineStrokeAlpha));
    m_selectedOutline->setFillColor(withAlpha(colour, EditorStyle::kOutlineFillAlpha));
    m_selectedOutline->setLineWidth(EditorStyle::kOutlineLineWidth);
    m_selectedOutline->setZRotation(getRotation());
    if (attached)
        addChild(m_selectedOutline);
}

void KXDrawEntity::placeKnob(const KXDrawSpriteButtonPtr& knob, const QPointF& corner) {
    if (!knob)
        return;
    // The corner offset is rotated by the element's rotation in polar form. For example, a corner
    // at (10, 0) with a rotation of π/2 lands at (0, 10).
    const float theta = float(getRotation());
    const float d = float(std::hypot(corner.x(), corner.y()));
    const float phi = float(std::atan2(corner.y(), corner.x()));
    QPointF p(double(d * std::cos(theta + phi)), double(d * std::sin(theta + phi)));
    // With physics knobs, each knob is kept inside the block, inset by its radius. The min and max
    // calls keep the clamp bounds ordered when the block is smaller than a knob.
    if (m_isPhysicsKnobs) {
        const double r = m_knobRadius;
        const QPointF inParent = p + position();
        const QPointF clamped(std::clamp(inParent.x(), r, std::max(r, m_blockBounds.width() - r)),
                              std::clamp(inParent.y(), std::min(-r, -m_blockBounds.height() + r), -r));
        p = clamped - position();
    }
    knob->setPosition(p);
}

void KXDrawEntity::updateTRSPosition() {
    if (!m_selectedOutline)
        return;
    const double s = std::abs(getScale());
    // These are the half sizes of the scaled outline plus 4 points; each knob is set a point or
    // two inward from its corner.
    const double hw = (m_initialOutlineSize.width() * s + 8) / 2;
    const double hh = (m_initialOutlineSize.height() * s + 8) / 2;
    placeKnob(m_tLDeleteKnob, {-hw + 1, hh - 1});
    placeKnob(m_tRDuplicateKnob, {hw - 1, hh - 2});
    placeKnob(m_bLDirectionKnob, {-hw + 2, -hh + 1});
}

void KXDrawEntity::updateBRSPosition() {
    if (!m_selectedOutline)
        return;
    const double s = std::abs(getScale());
    const double hw = (m_initialOutlineSize.width() * s + 8) / 2;
    const double hh = (m_initialOutlineSize.height() * s + 8) / 2;
    placeKnob(m_bRScaleKnob, {hw - 2, -hh + 2});
}

void KXDrawEntity::setKnobsTakeTouches(bool take) {
    m_knobsTakeTouches = take;
    for (const auto& knob : {m_bRScaleKnob, m_bLDirectionKnob, m_tLDeleteKnob, m_tRDuplicateKnob})
        if (knob)
            knob->setUserInteractionEnabled(take);
}

void KXDrawEntity::setIsSelected(bool selected) {
    // A disabled element ignores selection changes and keeps its m_isSelected value.
    if (!m_isEnabled)
        return;
    m_isSelected = selected;
    // Each knob is paired with the flag that allows it to be shown.
    const std::pair<KXDrawSpriteButtonPtr, bool> knobs[] = {{m_bRScaleKnob, m_isScaleEnabled},
                                                            {m_tLDeleteKnob, m_isDeleteEnable},
                                                            {m_tRDuplicateKnob, m_isDuplicateEnable},
                                                            {m_bLDirectionKnob, m_isDirectionEnable}};
    if (selected) {
        if (m_selectedOutline && !m_selectedOutline->parent())
            addChild(m_selectedOutline);
        for (const auto& [knob, allowed] : knobs) {
            // Knobs that are not allowed, or are already attached, are skipped.
            if (!knob || !allowed || knob->parent())
                continue;
            knob->setIsEnabled(true);
            // The knob is placed just above the element.
            knob->setZPosition(zPosition() + 1);
            addChild(knob);
            if (knob == m_bRScaleKnob)
                m_scaleKnobDragStarted = false;
        }
        updateTRSPosition();
        updateBRSPosition();
    } else {
        hideControls();
    }
    // Knob physics bodies rest while the element is unselected.
    for (const auto& [knob, allowed] : knobs)
        if (knob && knob->physicsBody())
            knob->physicsBodyRef()->resting = !selected;
}

void KXDrawEntity::hideControls() {
    if (m_selectedOutline)
        m_selectedOutline->removeFromParent();
    for (const auto& knob : {m_bRScaleKnob, m_bLDirectionKnob, m_tLDeleteKnob, m_tRDuplicateKnob}) {
        if (!knob)
            continue;
        // The drag flag is cleared only if the scale knob was actually shown.
        if (knob == m_bRScaleKnob && knob->parent())
            m_scaleKnobDragStarted = false;
        knob->removeFromParent();
        knob->setIsEnabled(false);
    }
}

void KXDrawEntity::setSimpleSelected(bool selected) {
    // The outline is shown without any knobs, and m_isSelected is left untouched.
    hideControls();
    if (selected && m_selectedOutline)
        addChild(m_selectedOutline);
}

void KXDrawEntity::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    // Effects are enabled so the filter can apply; a disabled element is drawn through a
    // colour-controls filter.
    setShouldEnableEffects(true);
    setShouldRasterize(true);
    if (enabled)
        setFilter(std::nullopt);
    else
        setFilter(SceneColorControlsFilter{0.3, 0.0, 1.0});
}

void KXDrawEntity::setScaleKnobDragStarted(bool started) {
    m_scaleKnobDragStarted = started;
}

void KXDrawEntity::highLightControls() {
    const QColor c = EditorStyle::outlinePressedColor();
    if (m_selectedOutline) {
        m_selectedOutline->setStrokeColor(withAlpha(c, EditorStyle::kOutlineStrokeAlpha));
        m_selectedOutline->setFillColor(withAlpha(c, EditorStyle::kOutlineFillAlpha));
    }
    for (const auto& knob : {m_bRScaleKnob, m_bLDirectionKnob, m_tLDeleteKnob, m_tRDuplicateKnob})
        if (knob)
            knob->setIsSelected(true);
}

void KXDrawEntity::unhighLightControls() {
    const QColor c = EditorStyle::outlineColor();
    if (m_selectedOutline) {
        m_selectedOutline->setStrokeColor(withAlpha(c, EditorStyle::kOutlineStrokeAlpha));
        m_selectedOutline->setFillColor(withAlpha(c, EditorStyle::kOutlineFillAlpha));
    }
    for (const auto& knob : {m_bRScaleKnob, m_bLDirectionKnob, m_tLDeleteKnob, m_tRDuplicateKnob})
        if (knob)
            knob->setIsSelected(false);
}

void KXDrawEntity::setupEvents() {
    if (!m_bRScaleKnob)
        return;
    // The knob's targets hold this element, which requires it to be owned by a shared_ptr.
    const auto self = std::static_pointer_cast<KXDrawEntity>(shared_from_this());
    m_bRScaleKnob->setTouchDownTarget(self, &KXDrawEntity::onBRScaleDown);
    m_bRScaleKnob->setTouchMoveTarget(self, &KXDrawEntity::onBRScaleMove);
    m_bRScaleKnob->setTouchUpTarget(self, &KXDrawEntity::onBRScaleUp);
}

void KXDrawEntity::removeEvents() {
    if (!m_bRScaleKnob)
        return;
    // Clearing the targets stops the knob from calling into an element that is being reset.
    m_bRScaleKnob->setTouchDownTarget<KXDrawEntity>(nullptr, nullptr);
    m_bRScaleKnob->setTouchMoveTarget<KXDrawEntity>(nullptr, nullptr);
    m_bRScaleKnob->setTouchUpTarget<KXDrawEntity>(nullptr, nullptr);
}

void KXDrawEntity::onBRScaleDown() {
    m_scaleKnobDragStarted = true;
    highLightControls();
}

void KXDrawEntity::onBRScaleMove() {
    const QPointF p = m_bRScaleKnob->lastTouchPoint();
    // This is the touch's distance from the element centre, passed through a float. For example,
    // with d0 = 50 and e = 100, the scale becomes 2; any distance under 25 gives 25 / d0.
    const double e = double(float(std::hypot(p.x(), p.y())));
    const double d0 = baseHalfDiagonal();
    setScale(e < 25 ? 25 / d0 : e / d0);
    // The rotation is the touch angle minus the unrotated bottom-right corner's angle, so that
    // corner follows the finger.
    if (spinnerTurns())
        setRotation(std::atan2(p.y(), p.x()) -
                    std::atan2(-m_initialOutlineSize.height() / 2, m_initialOutlineSize.width() / 2));
}

void KXDrawEntity::onBRScaleUp() {
    onBRScaleMove();
    // The delegate hears only the final scale, when the finger lifts.
    if (const auto d = delegate())
        d->onScaled();
    m_scaleKnobDragStarted = false;
    unhighLightControls();
}

// ---- touches

void KXDrawEntity::notifySelected() {
    if (const auto d = delegate())
        d->onDrawEntitySelected(std::static_pointer_cast<KXDrawEntity>(shared_from_this()));
}

void KXDrawEntity::touchesBegan(const SceneTouchSet& touches) {
    if (!m_isEnabled || touches.isEmpty())
        return;
    const SceneNodePtr keep = shared_from_this();
    // Recording where the element was grabbed lets validatePosition keep that offset.
    m_touchDelta = touches.first().locationInNode(this);
    if (!m_isSelected)
        setIsSelected(true);
    // The delegate is told on every touch, even if the element was already selected.
    notifySelected();
}

void KXDrawEntity::touchesMoved(const SceneTouchSet& touches) {
    // Dragging needs a parent, because the touch is converted into the parent's space.
    if (!m_isEnabled || !m_isMoveEnabled || touches.isEmpty() || !parent())
        return;
    const SceneNodePtr keep = shared_from_this();
    setPosition(validatePosition(touches.first().locationInNode(parent())));
    updateTRSPosition();
    updateBRSPosition();
    if (const auto d = delegate())
        d->onDrawEntityMoved();
}

void KXDrawEntity::touchesEnded(const SceneTouchSet& touches) {
    (void)touches;
    // Ending a touch only clears the drag flag, and a cancel behaves the same way.
    m_scaleKnobDragStarted = false;
}

void KXDrawEntity::touchesCancelled(const SceneTouchSet& touches) {
    touchesEnded(touches);
}

// ---- life cycle

void KXDrawEntity::update() {
    // The shown, enabled scale knob spins by 0.1 radian on each update.
    if (m_isSelected && m_bRScaleKnob && m_bRScaleKnob->parent() && m_bRScaleKnob->isEnabled())
        m_bRScaleKnob->setZRotation(m_bRScaleKnob->zRotation() + 0.1);
    if (m_isAnimated && m_sprite)
        m_sprite->update();
}

void KXDrawEntity::reset() {
    // Events are cleared first so the knob stops calling back, then the delegate, data, tint,
    // children and node pointers are dropped.
    removeEvents();
    m_delegate.reset();
    m_data = QJsonObject();
    m_colorize.reset();
    removeAllActions();
    removeAllChildren();
    m_selectedOutline.reset();
    m_bRScaleKnob.reset();
    m_bLDirectionKnob.reset();
    m_tLDeleteKnob.reset();
    m_tRDuplicateKnob.reset();
    m_sprite.reset();
}

void KXDrawEntity::remove() {
    // The element is kept alive while it resets and leaves its parent.
    const SceneNodePtr keep = shared_from_this();
    reset();
    removeFromParent();
}

// ---- document form

KXElementPlacement KXDrawEntity::placementForDocument() const {
    KXElementPlacement p;
    p.z = KXDocumentValues::truncated(zPosition());
    p.setRotationRadians(getRotation());
    // The stored scale is in page units and the z position is truncated.
    p.scale = static_cast<float>(getActualScale());
    p.flipped = m_flipState;
    p.tint = m_colorize;
    return p;
}

void KXDrawEntity::applyPlacement(const KXElementPlacement& placement) {
    // The flip is applied first so setScale gives the x scale the right sign.
    setFlipState(int(placement.flipped));
    // A document's scale is taken within what a page can show; nothing else reaches the renderer.
    const double scale = std::isfinite(placement.scale) && placement.scale > 0 ? placement.scale : 1.0;
    setScale(std::clamp(scale, kMinDocumentScale, kMaxDocumentScale));
    setRotation(placement.rotationRadians());
    setZPosition(double(placement.z));
    m_colorize = placement.tint;
}

KXElementObject KXDrawEntity::elementObject() const {
    KXEntityObject object;
    object.record = m_data;
    object.placement = placementForDocument();
    object.setCentre(position(), worldRatio());
    return object;
}
