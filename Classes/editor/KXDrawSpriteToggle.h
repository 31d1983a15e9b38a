#pragma once
// Two small scene widgets beside the sprite button. KXDrawSpriteToggle is a sprite that flips
// between a normal and a selected picture on every release. KXDrawIndicator is a tab indicator:
// an icon over a title with a highlight line, pressed while the finger is on it. Both report
// touch-down, touch-up-inside and touch-up to targets they do not own.
#include "editor/KXDrawToolBar.h"
#include "editor/KXNodeTargetAction.h"
#include "scene/LabelNode.h"
#include "scene/ShapeNode.h"
#include "scene/SpriteNode.h"

class KXDrawSpriteToggle;
using KXDrawSpriteTogglePtr = std::shared_ptr<KXDrawSpriteToggle>;
class KXDrawIndicator;
using KXDrawIndicatorPtr = std::shared_ptr<KXDrawIndicator>;

class KXDrawSpriteToggle : public SpriteNode {
  public:
    static KXDrawSpriteTogglePtr initWithTextureNormal(const SceneTexturePtr& normal,
                                                       const SceneTexturePtr& selected);
    // Empty names mean no picture for that state.
    static KXDrawSpriteTogglePtr initWithImageNamedNormal(const QString& normal, const QString& selected);
    KXDrawSpriteToggle() = default; // use the factories

    void setTouchUpInsideTarget(KXNodeTargetAction pair) { m_upInside = std::move(pair); }
    void setTouchDownTarget(KXNodeTargetAction pair) { m_down = std::move(pair); }
    void setTouchUpTarget(KXNodeTargetAction pair) { m_up = std::move(pair); }

    bool isEnabled() const { return m_isEnabled; }
    // Disabling greys and half-fades the toggle; enabling again restores the tint and the opacity.
    void setIsEnabled(bool enabled);
    bool toggleState() const { return m_toggleState; }
    void setToggle(bool state);
    void toggle() { setToggle(!m_toggleState); }

    QSizeF bounds() const { return m_bounds; }
    QString normalImageName() const { return m_normalImageName; }
    QString selectedImageName() const { return m_selectedImageName; }
    SceneTexturePtr normalTexture() const { return m_normalTexture; }
    SceneTexturePtr selectedTexture() const { return m_selectedTexture; }
    LabelNodePtr title() const { return m_title; } // never created

    void touchesBegan(const SceneTouchSet& touches) override;
    void touchesMoved(const SceneTouchSet&) override {}
    void touchesEnded(const SceneTouchSet& touches) override;

  private:
    void setup(const SceneTexturePtr& normal, const SceneTexturePtr& selected);

    QSizeF m_bounds;
    QString m_normalImageName, m_selectedImageName;
    bool m_isEnabled = true;
    bool m_toggleState = false;
    KXNodeTargetAction m_upInside, m_down, m_up;
    LabelNodePtr m_title;
    SceneTexturePtr m_normalTexture, m_selectedTexture;
};

class KXDrawIndicator : public SceneNode {
  public:
    static KXDrawIndicatorPtr initWithTextureNormal(const SceneTexturePtr& normal,
                                                    const SceneTexturePtr& selected, const QSizeF& size);
    // Empty names mean no picture for that state.
    static KXDrawIndicatorPtr initWithImageNamedNormal(const QString& normal, const QString& selected,
                                                       const QSizeF& size);
    KXDrawIndicator() = default; // use the factories

    void setTouchUpInsideTarget(KXNodeTargetAction pair) { m_upInside = std::move(pair); }
    void setTouchDownTarget(KXNodeTargetAction pair) { m_down = std::move(pair); }
    void setTouchUpTarget(KXNodeTargetAction pair) { m_up = std::move(pair); }

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    bool isActive() const { return m_isActive; }
    void setActive(bool active);

    QSizeF bounds() const { return m_bounds; }
    QString normalImageName() const { return m_normalImageName; }
    QString selectedImageName() const { return m_selectedImageName; }
    LabelNodePtr title() const { return m_title; }
    SpriteNodePtr icon() const { return m_icon; }
    ShapeNodePtr highlightLine() const { return m_highlightLine; }
    SceneTexturePtr normalTexture() const { return m_normalTexture; }
    SceneTexturePtr selectedTexture() const { return m_selectedTexture; }

    void touchesBegan(const SceneTouchSet& touches) override;
    void touchesMoved(const SceneTouchSet& touches) override;
    void touchesEnded(const SceneTouchSet& touches) override;

  private:
    void setup(const SceneTexturePtr& normal, const SceneTexturePtr& selected, const QSizeF& size);
    KXDrawToolStyle::TabLook look() const {
        return {*m_icon, *m_title, *m_highlightLine, m_normalTexture, m_selectedTexture, m_bounds};
    }

    QSizeF m_bounds;
    QString m_normalImageName, m_selectedImageName;
    bool m_isEnabled = true;
    bool m_isSelected = false;
    bool m_isActive = false;
    KXNodeTargetAction m_upInside, m_down, m_up;
    LabelNodePtr m_title;
    SpriteNodePtr m_icon;
    ShapeNodePtr m_highlightLine;
    SceneTexturePtr m_normalTexture, m_selectedTexture;
};
