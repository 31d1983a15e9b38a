#pragma once
// Scene buttons of the editor's top bar and popups. KXDrawButton is a rounded rectangle with a
// text (or a bare text), coloured by its enabled and pressed state; KXTouchLabelNode is a text
// label. Both report touch-down, touch-up-inside and touch-up to targets they do not own. The
// button draws nothing itself: its shape and text are children, so its own frame is empty and
// "inside" means inside its accumulated frame.
#include "editor/KXNodeTargetAction.h"
#include "scene/LabelNode.h"
#include "scene/ShapeNode.h"
#include "scene/SpriteNode.h"

#include <QColor>
#include <optional>

class KXDrawButton;
using KXDrawButtonPtr = std::shared_ptr<KXDrawButton>;
class KXTouchLabelNode;
using KXTouchLabelNodePtr = std::shared_ptr<KXTouchLabelNode>;

class KXDrawButton : public SceneNode {
  public:
    // n, s: normal and selected colours (both needed for a shape); f, k: fill and stroke.
    static KXDrawButtonPtr initWithColorNormal(const std::optional<QColor>& normal,
                                               const std::optional<QColor>& selected, const QColor& fill,
                                               const QColor& stroke, const QSizeF& size, const QString& title,
                                               bool showShape);
    // White fill, stroke in the normal colour, no title, shape shown.
    static KXDrawButtonPtr initWithColorNormal(const QColor& normal, const QColor& selected,
                                               const QSizeF& size);
    // A bare text button: white text, light grey while pressed or disabled, no shape.
    static KXDrawButtonPtr initWithString(const QString& title, const QSizeF& size);
    KXDrawButton() = default; // use the factories

    void setLabel(const QString& text);
    void hideBorder();
    void setIconName(const QString& name);

    void setTouchUpInsideTarget(KXNodeTargetAction pair) { m_upInside = std::move(pair); }
    void setTouchDownTarget(KXNodeTargetAction pair) { m_down = std::move(pair); }
    void setTouchUpTarget(KXNodeTargetAction pair) { m_up = std::move(pair); }
    bool hasTouchUpInsideTarget() const { return m_upInside.isSet(); }

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    std::optional<QColor> normalColor() const { return m_normalColor; }
    void setNormalColor(const QColor& c) { m_normalColor = c; }
    std::optional<QColor> selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor& c) { m_selectedColor = c; }
    QColor fillColor() const { return m_fillColor; }
    QColor strokeColor() const { return m_strokeColor; }
    static QColor lightGrayColor() { return QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3); }

    ShapeNodePtr bg() const { return m_bg; }
    LabelNodePtr title() const { return m_title; }
    SpriteNodePtr iconSprite() const { return m_iconSprite; }
    QString iconName() const { return m_iconName; }

    void touchesBegan(const SceneTouchSet& touches) override;
    void touchesMoved(const SceneTouchSet& touches) override;
    void touchesEnded(const SceneTouchSet& touches) override;
    void touchesCancelled(const SceneTouchSet& touches) override;

  private:
    bool touchInside(const SceneTouchSet& touches) const;

    QColor m_fillColor, m_strokeColor;
    std::optional<QColor> m_lightSelectedColor, m_normalColor, m_selectedColor;
    bool m_isEnabled = true;
    bool m_isSelected = false;
    KXNodeTargetAction m_upInside, m_down, m_up;
    ShapeNodePtr m_bg;
    LabelNodePtr m_title;
    SpriteNodePtr m_iconSprite;
    QString m_iconName;
};

class KXTouchLabelNode : public LabelNode {
  public:
    static KXTouchLabelNodePtr labelNodeWithFontNamed(const QString& fontName, bool enabled);
    explicit KXTouchLabelNode(const QString& fontName) : LabelNode(fontName) {}

    void setTouchUpInsideTarget(KXNodeTargetAction pair) { m_upInside = std::move(pair); }
    void setTouchDownTarget(KXNodeTargetAction pair) { m_down = std::move(pair); }
    void setTouchUpTarget(KXNodeTargetAction pair) { m_up = std::move(pair); }
    bool hasTouchUpTarget() const { return m_up.isSet(); }
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled) { m_isEnabled = enabled; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }

    void touchesBegan(const SceneTouchSet& touches) override;
    void touchesMoved(const SceneTouchSet& touches) override;
    void touchesEnded(const SceneTouchSet& touches) override;
    void touchesCancelled(const SceneTouchSet& touches) override;

  private:
    bool m_isEnabled = true;
    bool m_isSelected = false;
    KXNodeTargetAction m_upInside, m_down, m_up;
};

namespace KXSceneTouch {
// Whether the set's first touch lies inside the node's accumulated frame (in its parent's space).
bool inside(const SceneNode& node, const SceneTouchSet& touches);
} // namespace KXSceneTouch
