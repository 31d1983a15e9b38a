/*
 * Builds the editor's scene buttons and touchable text labels, and turns raw touches into
 * touch-down, touch-up-inside and touch-up events. A factory sets the colours, an optional
 * rounded-rectangle background and a centred title. After that, setIsEnabled and setIsSelected
 * recolour those children, so the look is always derived from the two flags. Every touch handler
 * that sends to a target first holds a shared pointer to the node. Whether a touch is "inside" is
 * decided by KXSceneTouch::inside, from the set's first touch only.
 */
#include "editor/KXDrawButton.h"

#include "core/Localization.h"
#include "editor/KXNodeSpace.h"
#include "scene/SceneTexture.h"

bool KXSceneTouch::inside(const SceneNode& node, const SceneTouchSet& touches) {
    if (touches.isEmpty())
        return false;
    const SceneTouch& touch = touches.first();
    // The node's frame is expressed in its parent's space, so the touch is converted there; a node
    // with no parent is tested against the scene location.
    const QPointF point = node.parent() ? touch.locationInNode(node.parent()) : touch.sceneLocation();
    return node.containsPoint(point);
}

KXDrawButtonPtr KXDrawButton::initWithColorNormal(const std::optional<QColor>& normal,
                                                  const std::optional<QColor>& selected, const QColor& fill,
                                                  const QColor& stroke, const QSizeF& size,
                                                  const QString& title, bool showShape) {
    auto button = std::make_shared<KXDrawButton>();
    button->m_fillColor = fill;
    button->m_strokeColor = stroke;
    // The background and the stored colours exist only when both colours are given. Otherwise m_bg
    // stays null, and setIsSelected returns early because m_selectedColor is empty.
    if (normal && selected) {
        button->m_selectedColor = *selected;
        button->m_normalColor = *normal;
        QColor light = *selected;
        // The pressed fill is the selected colour at 90% opacity.
        light.setAlphaF(0.9f);
        button->m_lightSelectedColor = light;
        button->m_bg = ShapeNode::shapeNodeWithRectOfSize(size, 5);
        button->m_bg->setFillColor(fill);
        button->m_bg->setStrokeColor(stroke);
        button->m_bg->setLineWidth(1);
        // The shape is built even when it is not added to the tree, so both setters still recolour
        // it. initWithString relies on this: it passes both colours but showShape false.
        if (showShape)
            button->addChild(button->m_bg);
    }
    button->m_title = LabelNode::labelNodeWithFontNamed(QStringLiteral("HelveticaNeue-Medium"));
    button->m_title->setVerticalAlignmentMode(LabelNode::VerticalAlignment::Center);
    button->m_title->setHorizontalAlignmentMode(LabelNode::HorizontalAlignment::Center);
    button->m_title->setFontSize(16);
    // An empty title falls back to the localised "BUTTON".
    button->m_title->setText(title.isEmpty() ? KXLocalizedString("BUTTON") : title);
    // Enabled is set first because setIsSelected does nothing visible on a disabled button;
    // together the two calls apply the normal look.
    button->setIsEnabled(true);
    button->setIsSelected(false);
    button->addChild(button->m_title);
    button->setUserInteractionEnabled(true);
    return button;
}

KXDrawButtonPtr KXDrawButton::initWithColorNormal(const QColor& normal, const QColor& selected,
                                                  const QSizeF& size) {
    return initWithColorNormal(normal, selected, Qt::white, normal, size, QString(), true);
}

KXDrawButtonPtr KXDrawButton::initWithString(const QString& title, const QSizeF& size) {
    // With white as the normal colour and light grey as the fill, the text is white at rest and
    // turns light grey (m_fillColor) while pressed.
    return initWithColorNormal(QColor(Qt::white), lightGrayColor(), lightGrayColor(), Qt::transparent, size,
                               title, false);
}

void KXDrawButton::setLabel(const QString& text) {
    m_title->setText(text);
}

void KXDrawButton::hideBorder() {
    if (m_bg)
        m_bg->setHidden(true);
}

void KXDrawButton::setIconName(const QString& name) {
    m_iconName = name;
    // Removing the old sprite first means repeated calls leave exactly one icon.
    if (m_iconSprite)
        m_iconSprite->removeFromParent();
    m_iconSprite = SpriteNode::spriteNodeWithImageNamed(name);
    m_iconSprite->setPosition(0, 10);
    addChild(m_iconSprite);
    // The title keeps its x and moves to y = 10 minus the icon's heightCenter, so it sits below
    // the icon placed at y = 10.
    m_title->setPosition(m_title->position().x(), 10 - KXNodeSpace::heightCenter(*m_iconSprite));
}

void KXDrawButton::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    // A disabled button is always grey; an enabled one uses the normal colour, or grey when it has
    // none.
    const QColor look = enabled ? m_normalColor.value_or(lightGrayColor()) : lightGrayColor();
    if (m_bg) {
        // Resetting the fill also drops any pressed fill that was showing.
        m_bg->setFillColor(m_fillColor);
        m_bg->setStrokeColor(look);
    }
    if (m_title)
        m_title->setFontColor(look);
}

void KXDrawButton::setIsSelected(bool selected) {
    m_isSelected = selected;
    // The flag is still recorded, so isSelected() is accurate even when the look stays unchanged.
    if (!m_selectedColor || !m_isEnabled)
        return;
    if (m_bg) {
        // Pressed inverts the look: a light selected fill, a selected stroke, and text in the fill
        // colour.
        m_bg->setFillColor(selected ? *m_lightSelectedColor : m_fillColor);
        m_bg->setStrokeColor(selected ? *m_selectedColor : *m_normalColor);
    }
    if (m_title)
        m_title->setFontColor(selected ? m_fillColor : *m_normalColor);
}

// A target may take the button out of the tree; keep it alive until the handler ends.
void KXDrawButton::touchesBegan(const SceneTouchSet&) {
    const SceneNodePtr keep = shared_from_this();
    if (!m_isEnabled)
        return;
    m_down.send();
    setIsSelected(true);
}

void KXDrawButton::touchesMoved(const SceneTouchSet& touches) {
    // Dragging off the button clears the pressed look, and dragging back on restores it.
    if (m_isEnabled)
        setIsSelected(touchInside(touches));
}

void KXDrawButton::touchesEnded(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    // Touch-up-inside needs an enabled button and an end point inside it. Touch-up follows in
    // every case, even when the button is disabled.
    if (m_isEnabled && touchInside(touches))
        m_upInside.send();
    setIsSelected(false);
    m_up.send();
}

// A cancelled touch only drops the pressed look.
void KXDrawButton::touchesCancelled(const SceneTouchSet&) {
    setIsSelected(false);
}

bool KXDrawButton::touchInside(const SceneTouchSet& touches) const {
    return KXSceneTouch::inside(*this, touches);
}

// The label starts unpressed, with the given enabled flag.
KXTouchLabelNodePtr KXTouchLabelNode::labelNodeWithFontNamed(const QString& fontName, bool enabled) {
    auto label = std::make_shared<KXTouchLabelNode>(fontName);
    label->m_isEnabled = enabled;
    label->m_isSelected = false;
    label->setUserInteractionEnabled(true);
    return label;
}

void KXTouchLabelNode::touchesBegan(const SceneTouchSet&) {
    const SceneNodePtr keep = shared_from_this();
    if (!m_isEnabled)
        return;
    m_down.send();
    m_isSelected = true;
}

void KXTouchLabelNode::touchesMoved(const SceneTouchSet& touches) {
    if (m_isEnabled)
        m_isSelected = KXSceneTouch::inside(*this, touches);
}

void KXTouchLabelNode::touchesEnded(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    if (m_isEnabled && KXSceneTouch::inside(*this, touches))
        m_upInside.send();
    m_isSelected = false;
    m_up.send();
}

void KXTouchLabelNode::touchesCancelled(const SceneTouchSet&) {
    m_isSelected = false;
}
