/*
 * Registers script message handlers on the user content controller, wrapping plain functions in a
 * handler object that skips an empty function. Also gives each new configuration the shared
 * CommandServer's origins as its trusted list.
 */
#include "web/WebViewConfiguration.h"

#include "web/CommandServer.h"

namespace {

class FunctionMessageHandler : public ScriptMessageHandler {
  public:
    explicit FunctionMessageHandler(std::function<void(const ScriptMessage&)> function)
        : m_function(std::move(function)) {}
    void didReceiveScriptMessage(const ScriptMessage& message) override {
        if (m_function)
            m_function(message);
    }

  private:
    std::function<void(const ScriptMessage&)> m_function;
};

} // namespace

void UserContentController::addScriptMessageHandler(std::shared_ptr<ScriptMessageHandler> handler,
                                                    const QString& name) {
    // A null handler or an empty name is ignored, and a name already present has its handler
    // replaced.
    if (handler && !name.isEmpty())
        m_handlers.insert(name, std::move(handler));
}

void UserContentController::addScriptMessageHandler(std::function<void(const ScriptMessage&)> handler,
                                                    const QString& name) {
    addScriptMessageHandler(std::make_shared<FunctionMessageHandler>(std::move(handler)), name);
}

WebViewConfiguration::WebViewConfiguration() : trustedOrigins(CommandServer::sharedInstance()->origins()) {}
