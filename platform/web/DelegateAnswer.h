#pragma once
// Waits for an answer that the app gives through a completion, for the web engine's calls that
// must return one (dialogs, navigation decisions, authentication). The completion may be called
// at once or later (a local event loop runs meanwhile); dropping it without a call answers the
// fallback, so the page never hangs.
#include <QEventLoop>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace DelegateAnswer {

template <typename T> struct State {
    std::optional<T> value;
    QPointer<QEventLoop> loop;
};

template <typename T> class Responder {
  public:
    Responder(std::shared_ptr<State<T>> state, T fallback)
        : m_state(std::move(state)), m_fallback(std::move(fallback)) {}
    ~Responder() { answer(m_fallback); }
    void answer(const T& value) {
        if (m_state->value)
            return;
        m_state->value = value;
        if (m_state->loop)
            m_state->loop->quit();
    }

  private:
    std::shared_ptr<State<T>> m_state;
    T m_fallback;
};

// ask(completion): hands the completion to the app. Returns the answer.
template <typename T> T wait(const T& fallback, const std::function<void(std::function<void(T)>)>& ask) {
    auto state = std::make_shared<State<T>>();
    {
        auto responder = std::make_shared<Responder<T>>(state, fallback);
        ask([responder](T value) { responder->answer(value); });
    }
    if (!state->value) {
        QEventLoop loop;
        state->loop = &loop;
        loop.exec(QEventLoop::AllEvents);
    }
    return state->value.value_or(fallback);
}

} // namespace DelegateAnswer
