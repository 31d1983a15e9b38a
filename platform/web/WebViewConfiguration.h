#pragma once
// What a web view is made with: user scripts, named script message handlers, and the origins
// whose pages may reach those handlers. Read once, when the web view is made.
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

struct UserScript {
    enum class InjectionTime { AtDocumentStart, AtDocumentEnd };
    QString source;
    InjectionTime injectionTime = InjectionTime::AtDocumentStart;
    bool forMainFrameOnly = false;
};

// A message a page posted with window.webkit.messageHandlers.<name>.postMessage(body).
struct ScriptMessage {
    QString name;
    QJsonValue body; // the posted value; null when nothing or undefined was posted
    QUrl pageURL;    // the page that posted it (always of a trusted origin)
};

class ScriptMessageHandler {
  public:
    virtual ~ScriptMessageHandler() = default;
    virtual void didReceiveScriptMessage(const ScriptMessage& message) = 0;
};

class UserContentController {
  public:
    void addUserScript(const UserScript& script) { m_scripts.append(script); }
    const QList<UserScript>& userScripts() const { return m_scripts; }

    // Held strongly, as the page holds its handlers; a handler that must not keep its owner
    // alive forwards through a weak reference.
    void addScriptMessageHandler(std::shared_ptr<ScriptMessageHandler> handler, const QString& name);
    void addScriptMessageHandler(std::function<void(const ScriptMessage&)> handler, const QString& name);
    void removeScriptMessageHandler(const QString& name) { m_handlers.remove(name); }
    std::shared_ptr<ScriptMessageHandler> handler(const QString& name) const {
        return m_handlers.value(name);
    }
    QStringList handlerNames() const { return m_handlers.keys(); }

  private:
    QList<UserScript> m_scripts;
    QMap<QString, std::shared_ptr<ScriptMessageHandler>> m_handlers;
};

struct WebViewConfiguration {
    // Defaults to the origins of the app's local web server when it runs.
    WebViewConfiguration();

    std::shared_ptr<UserContentController> userContentController = std::make_shared<UserContentController>();
    // Pages of these origins (scheme, host, port) reach the message handlers; others are dropped.
    QList<QUrl> trustedOrigins;
    bool javaScriptEnabled = true;
};
