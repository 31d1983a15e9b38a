#pragma once
// A push button made of a sprite: a normal and a selected picture, a disabled look (grey, half
// transparent), and touch-down, touch-move, touch-up and touch-up-inside reported to targets
// that it does not own. Actions take no arguments; a receiver that needs the touch location
// reads lastTouchPoint() (in the button's parent's coordinates).
#include "scene/LabelNode.h"
#include "scene/SpriteNode.h"

#include <QObject>
#include <QPointer>
#include <concepts>
#include <functional>

class KXDrawSpriteButton;
using KXDrawSpriteButtonPtr = std::shared_ptr<KXDrawSpriteButton>;

class KXDrawSpriteButton : public SpriteNode {
  public:
    static KXDrawSpriteButtonPtr initWithTextureNormal(const SceneTexturePtr& normal,
                                                       const SceneTexturePtr& selected);
    // Empty names mean no picture for that state.
    static KXDrawSpriteButtonPtr initWithImageNamedNormal(const QString& normal, const QString& selected);

    KXDrawSpriteButton() = default; // use the factories

    void setNormalTextureWithImageNamed(const QString& name);
    void setSelectedTextureWithImageNamed(const QString& name);

    // Target and action of each event. A target that is gone or an empty action receives nothing.
    template <typename T> void setTouchUpInsideTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        m_upInside = bind(target, action);
    }
    template <typename T> void setTouchDownTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        m_down = bind(target, action);
    }
    template <typename T> void setTouchMoveTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        m_move = bind(target, action);
    }
    template <typename T> void setTouchUpTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
        m_up = bind(target, action);
    }
    template <std::derived_from<QObject> T> void setTouchUpInsideTarget(T* target, void (T::*action)()) {
        m_upInside = bind(target, action);
    }
    template <std::derived_from<QObject> T> void setTouchDownTarget(T* target, void (T::*action)()) {
        m_down = bind(target, action);
    }
    template <std::derived_from<QObject> T> void setTouchMoveTarget(T* target, void (T::*action)()) {
        m_move = bind(target, action);
    }
    template <std::derived_from<QObject> T> void setTouchUpTarget(T* target, void (T::*action)()) {
        m_up = bind(target, action);
    }

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);

    QString normalImageName() const { return m_normalImageName; }
    QString selectedImageName() const { return m_selectedImageName; }
    SceneTexturePtr normalTexture() const { return m_normalTexture; }
    void setNormalTexture(const SceneTexturePtr& texture) { m_normalTexture = texture; }
    SceneTexturePtr selectedTexture() const { return m_selectedTexture; }
    void setSelectedTexture(const SceneTexturePtr& texture) { m_selectedTexture = texture; }
    LabelNodePtr title() const { return m_title; }
    QPointF lastTouchPoint() const { return m_lastTouchPoint; }
    void setLastTouchPoint(const QPointF& point) { m_lastTouchPoint = point; }

    void touchesBegan(const SceneTouchSet& touches) override;
    void touchesMoved(const SceneTouchSet& touches) override;
    void touchesEnded(const SceneTouchSet& touches) override;

  private:
    // Calls the action when the target is alive and the action set; false otherwise.
    using Binding = std::function<bool()>;

    template <typename T> static Binding bind(const std::shared_ptr<T>& target, void (T::*action)()) {
        if (!target || !action)
            return {};
        std::weak_ptr<T> weak = target;
        return [weak, action]() {
            const std::shared_ptr<T> strong = weak.lock();
            if (!strong)
                return false;
            ((*strong).*action)();
            return true;
        };
    }
    template <std::derived_from<QObject> T> static Binding bind(T* target, void (T::*action)()) {
        if (!target || !action)
            return {};
        QPointer<T> guard(target);
        return [guard, action]() {
            if (!guard)
                return false;
            ((*guard).*action)();
            return true;
        };
    }
    static void send(const Binding& binding) {
        if (binding)
            binding();
    }
    void setup(const SceneTexturePtr& normal, const SceneTexturePtr& selected);
    QPointF locationInParent(const SceneTouchSet& touches) const;

    QString m_normalImageName;
    QString m_selectedImageName;
    bool m_isEnabled = true;
    bool m_isSelected = false;
    Binding m_upInside, m_down, m_move, m_up;
    LabelNodePtr m_title;
    SceneTexturePtr m_normalTexture;
    SceneTexturePtr m_selectedTexture;
    QPointF m_lastTouchPoint;
};
