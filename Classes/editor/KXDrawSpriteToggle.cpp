/*
 * Two touch widgets that report presses to targets they hold but do not own. The sprite toggle
 * shows one of two pictures and flips its state on each release. The indicator builds an icon, a
 * title and a highlight line as children, and leaves the active, enabled and idle looks to the
 * shared tab style. On both, touch handlers send down, up-inside and up in that order of events.
 * The factories must be used, because setup fills the textures and the bounds that every later
 * call relies on.
 */
#include "editor/KXDrawSpriteToggle.h"

#include "editor/KXDrawButton.h"
#include "scene/SceneTexture.h"

KXDrawSpriteTogglePtr KXDrawSpriteToggle::initWithTextureNormal(const SceneTexturePtr& normal,
                                                                const SceneTexturePtr& selected) {
    auto toggle = std::make_shared<KXDrawSpriteToggle>();
    toggle->setup(normal, selected);
    return toggle;
}

KXDrawSpriteTogglePtr KXDrawSpriteToggle::initWithImageNamedNormal(const QString& normal,
                                                                   const QString& selected) {
    auto toggle = std::make_shared<KXDrawSpriteToggle>();
    toggle->m_normalImageName = normal;
    toggle->m_selectedImageName = selected;
    // An empty name gives a null texture, so a toggle with no selected picture keeps its normal
    // picture while its state still flips.
    toggle->setup(KXDrawToolStyle::textureNamed(normal), KXDrawToolStyle::textureNamed(selected));
    return toggle;
}

void KXDrawSpriteToggle::setup(const SceneTexturePtr& normal, const SceneTexturePtr& selected) {
    m_normalTexture = normal;
    m_selectedTexture = selected;
    setTexture(normal);
    // With a null normal texture the size is left as it was, and the bounds below copy that size.
    if (normal)
        setSize(normal->size());
    // Read after setSize, so the bounds match the normal picture.
    m_bounds = size();
    setColor(Qt::white);
    setIsEnabled(true);
    m_toggleState = false;
    setUserInteractionEnabled(true);
}

void KXDrawSpriteToggle::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    // Disabled, the colour is mid grey blended at 0.8 and the alpha is 0.5. Enabled restores
    // white, a blend of 1 and full alpha.
    setColor(enabled ? QColor(Qt::white) : QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    setColorBlendFactor(enabled ? 1.0 : double(0.8f));
    setAlpha(enabled ? 1.0 : 0.5);
}

void KXDrawSpriteToggle::setToggle(bool state) {
    // The state is stored even when the picture cannot change, so the next call made while enabled
    // brings the texture back in line.
    m_toggleState = state;
    if (!m_selectedTexture || !m_isEnabled)
        return;
    setTexture(state ? m_selectedTexture : m_normalTexture);
}

// A target may take the toggle out of the tree; keep it alive until the handler ends.
void KXDrawSpriteToggle::touchesBegan(const SceneTouchSet&) {
    const SceneNodePtr keep = shared_from_this();
    if (m_isEnabled)
        m_down.send();
}

void KXDrawSpriteToggle::touchesEnded(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    // Flips before any target hears of the release, so handlers read the new state. While
    // disabled, only the flag flips and the picture stays.
    toggle();
    if (m_isEnabled && !touches.isEmpty()) {
        const SceneTouch& touch = touches.first();
        // The frame is in the parent's space, so the touch is converted there. A toggle with no
        // parent uses the scene location.
        const QPointF point = parent() ? touch.locationInNode(parent()) : touch.sceneLocation();
        if (frame().contains(point))
            m_upInside.send();
    }
    // Touch-up goes out on every release, even when disabled or outside the frame.
    m_up.send();
}

KXDrawIndicatorPtr KXDrawIndicator::initWithTextureNormal(const SceneTexturePtr& normal,
                                                          const SceneTexturePtr& selected,
                                                          const QSizeF& size) {
    auto indicator = std::make_shared<KXDrawIndicator>();
    indicator->setup(normal, selected, size);
    return indicator;
}

KXDrawIndicatorPtr KXDrawIndicator::initWithImageNamedNormal(const QString& normal, const QString& selected,
                                                             const QSizeF& size) {
    auto indicator = std::make_shared<KXDrawIndicator>();
    indicator->m_normalImageName = normal;
    indicator->m_selectedImageName = selected;
    indicator->setup(KXDrawToolStyle::textureNamed(normal), KXDrawToolStyle::textureNamed(selected), size);
    return indicator;
}

void KXDrawIndicator::setup(const SceneTexturePtr& normal, const SceneTexturePtr& selected,
                            const QSizeF& size) {
    // With h = 44 the icon centres at y = -22, the title at -33, and the 2-point line at -43,
    // against the bottom edge.
    const double w = size.width(), h = size.height();
    m_bounds = size;
    m_normalTexture = normal;
    m_selectedTexture = selected;
    m_isEnabled = true;
    m_isSelected = false;

    m_icon = SpriteNode::spriteNodeWithTexture(normal, QSizeF(24, 24));
    m_icon->setColor(Qt::black);
    m_icon->setColorBlendFactor(1);
    m_icon->setPosition(w / 2, -h / 2);
    addChild(m_icon);

    m_title = KXDrawToolStyle::tabTitle(Qt::black);
    m_title->setPosition(w / 2, -(h / 2 + 11));
    addChild(m_title);

    m_highlightLine = ShapeNode::shapeNodeWithRectOfSize(QSizeF(w, 2));
    m_highlightLine->setFillColor(Qt::black);
    m_highlightLine->setStrokeColor(Qt::transparent);
    m_highlightLine->setPosition(w / 2, -(h - 1));
    m_highlightLine->setHidden(true);
    addChild(m_highlightLine);

    // Must come after the three children exist, because look() dereferences them. It also resets
    // the icon's blend to 0 and hides the title and the line.
    setActive(false);
    setUserInteractionEnabled(true);
}

void KXDrawIndicator::setActive(bool active) {
    m_isActive = active;
    KXDrawToolStyle::showActive(look(), active, Qt::black, true);
}

void KXDrawIndicator::setIsSelected(bool selected) {
    m_isSelected = selected;
    if (!m_selectedTexture || !m_isEnabled)
        return;
    // Deselecting while active keeps the selected picture, since the active look shows it.
    if (selected)
        m_icon->setTexture(m_selectedTexture);
    else if (!m_isActive)
        m_icon->setTexture(m_normalTexture);
}

void KXDrawIndicator::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    // Resets the title's alpha to 1 when enabling, which replaces the faint 0.2 that the active
    // look set.
    KXDrawToolStyle::showEnabled(look(), enabled);
}

// A target may take the indicator out of the tree; keep it alive until the handler ends.
void KXDrawIndicator::touchesBegan(const SceneTouchSet&) {
    const SceneNodePtr keep = shared_from_this();
    if (!m_isEnabled)
        return;
    m_down.send();
    setIsSelected(true);
}

void KXDrawIndicator::touchesMoved(const SceneTouchSet& touches) {
    if (m_isEnabled)
        setIsSelected(KXSceneTouch::inside(*this, touches));
}

void KXDrawIndicator::touchesEnded(const SceneTouchSet& touches) {
    const SceneNodePtr keep = shared_from_this();
    // Deselection and touch-up follow on every release, whether enabled or not.
    if (m_isEnabled && KXSceneTouch::inside(*this, touches))
        m_upInside.send();
    setIsSelected(false);
    m_up.send();
}
