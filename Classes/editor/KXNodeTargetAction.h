#pragma once
// One target-action pair of a scene widget: the target is held weakly (a node as shared_ptr, a
// QObject through a guard), the action takes no arguments, and a target that is gone or an empty
// pair receives nothing.
#include <QObject>
#include <QPointer>
#include <concepts>
#include <functional>
#include <memory>

class KXNodeTargetAction {
  public:
    KXNodeTargetAction() = default;
    template <typename T> KXNodeTargetAction(const std::shared_ptr<T>& target, void (T::*action)()) {
        if (!target || !action)
            return;
        std::weak_ptr<T> weak = target;
        m_send = [weak, action] {
            if (const std::shared_ptr<T> strong = weak.lock())
                ((*strong).*action)();
        };
    }
    template <std::derived_from<QObject> T> KXNodeTargetAction(T* target, void (T::*action)()) {
        if (!target || !action)
            return;
        QPointer<T> guard(target);
        m_send = [guard, action] {
            if (guard)
                ((*guard).*action)();
        };
    }
    bool isSet() const { return bool(m_send); }
    void send() const {
        if (m_send)
            m_send();
    }

  private:
    std::function<void()> m_send;
};
