/*
 * Builds sprite buttons from textures or image names and turns touches into selection looks and
 * target calls. setIsEnabled() and setIsSelected() both set the sprite's colour and blend factor,
 * so the last one called decides the look. Each touch handler records the touch point in parent
 * coordinates before sending its event.
 */
#include "editor/KXDrawSpriteButton.h"

KXDrawSpriteButtonPtr KXDrawSpriteButton::initWithTextureNormal(const SceneTexturePtr& normal,
                                                                const SceneTexturePtr& selected) {
    auto button = std::make_shared<KXDrawSpriteButton>();
    button->setup(normal, selected);
    return button;
}

KXDrawSpriteButtonPtr KXDrawSpriteButton::initWithImageNamedNormal(const QString& normal,
                                                                   const QString& selected) {
    auto button = std::make_shared<KXDrawSpriteButton>();
    SceneTexturePtr n, s;
    // An empty name leaves both the texture and the stored name empty, which keeps the one-picture
    // tint test in setIsSelected() off.
    if (!normal.isEmpty()) {
        button->m_normalImageName = normal;
        n = SceneTexture::textureWithImageNamed(normal);
    }
    if (!selected.isEmpty()) {
        button->m_selectedImageName = selected;
        s = SceneTexture::textureWithImageNamed(selected);
    }
    button->setup(n, s);
    return button;
}

void KXDrawSpriteButton::setup(const SceneTexturePtr& normal, const SceneTexturePtr& selected) {
    setTexture(normal);
    setColor(Qt::white);
    // A texture that failed to load still gets a 32 × 32 size. With no normal texture the size is
    // left as it is.
    if (normal)
        setSize(normal->isMissing() ? QSizeF(32, 32) : normal->size());
    m_normalTexture = normal;
    m_selectedTexture = selected;
    // Enabling first gives the white, fully opaque look that the selection call then builds on.
    setIsEnabled(true);
    setIsSelected(false);
    m_title = LabelNode::labelNodeWithFontNamed(QStringLiteral("HelveticaNeue-Light"));
    m_title->setVerticalAlignmentMode(LabelNode::VerticalAlignment::Center);
    m_title->setHorizontalAlignmentMode(LabelNode::HorizontalAlignment::Center);
    addChild(m_title);
    setUserInteractionEnabled(true);
}

void KXDrawSpriteButton::setNormalTextureWithImageNamed(const QString& name) {
    m_normalImageName = name;
    m_normalTexture = SceneTexture::textureWithImageNamed(name);
    // Re-applying the selection shows the new picture at once, but only when a selected texture
    // exists and the button is enabled.
    setIsSelected(m_isSelected);
}

void KXDrawSpriteButton::setSelectedTextureWithImageNamed(const QString& name) {
    m_selectedImageName = name;
    // The new picture does not show until the next selection change.
    m_selectedTexture = SceneTexture::textureWithImageNamed(name);
}

void KXDrawSpriteButton::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    setColor(enabled ? QColor(Qt::white) : QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    setColorBlendFactor(enabled ? 1.0 : double(0.8f));
    setAlpha(enabled ? 1.0 : 0.5);
}

void KXDrawSpriteButton::setIsSelected(bool selected) {
    m_isSelected = selected;
    // The state is stored even when the look is left alone. Without a selected texture, or while
    // disabled, the picture and colour do not change.
    if (!m_selectedTexture || !m_isEnabled)
        return;
    // One picture for both states: the pressed state is shown by darkening it. A button made
    // from textures has no names, so it never tints.
    const bool oneImage = !m_normalImageName.isEmpty() && m_normalImageName == m_selectedImageName;
    if (selected) {
        setTexture(m_selectedTexture);
        if (oneImage) {
            setColor(Qt::black);
            setColorBlendFactor(double(0.15f));
        }
    } else {
        setTexture(m_normalTexture);
        if (oneImage) {
            setColor(Qt::white);
            setColorBlendFactor(1.0);
        }
    }
}

QPointF KXDrawSpriteButton::locationInParent(const SceneTouchSet& touches) const {
    // With no touch the last point is kept, so lastTouchPoint() repeats the previous location.
    if (touches.isEmpty())
        return m_lastTouchPoint;
    const SceneTouch& touch = touches.first();
    return parent() ? touch.locationInNode(parent()) : touch.sceneLocation();
}

// A target may remove the button (an element deleting itself); keep it alive until the handler ends.
void KXDrawSpriteButton::touchesBegan(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    if (!m_isEnabled)
        return;
    m_lastTouchPoint = locationInParent(touches);
    // Down is sent before the pressed look is applied, so its target still sees the previous
    // selection state.
    send(m_down);
    setIsSelected(true);
}

void KXDrawSpriteButton::touchesMoved(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    if (!m_isEnabled)
        return;
    m_lastTouchPoint = locationInParent(touches);
    send(m_move);
}

void KXDrawSpriteButton::touchesEnded(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    m_lastTouchPoint = locationInParent(touches);
    // This handler runs even when the button is disabled, so a press always ends unselected and
    // sends up. Up-inside is sent, before up, only by an enabled button whose frame contains the
    // release; frame and point are both in parent coordinates.
    if (m_isEnabled && frame().contains(m_lastTouchPoint))
        send(m_upInside);
    setIsSelected(false);
    send(m_up);
}
