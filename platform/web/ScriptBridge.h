#pragma once
// The page's way to the app's message handlers: an object published on the page's web channel, and
// the script that defines window.webkit.messageHandlers over it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ScriptBridge : public QObject {
    Q_OBJECT
  public:
    using Receiver = std::function<void(const QString& name, const QJsonValue& body)>;
    explicit ScriptBridge(Receiver receiver, QObject* parent = nullptr);

    // The name the bridge object is published under on the channel.
    static QString channelObjectName() { return QStringLiteral("tesselBridge"); }

    // The user script installed at document creation, in the main world and every frame: it defines
    // window.webkit.messageHandlers.<name>.postMessage(body) for the given names, queues messages
    // until the channel is ready, and sends each body as JSON text. Frames other than the top one
    // get the handlers but their messages are dropped.
    static QString shimSource(const QStringList& names);

    // Called by the page over the channel: json is the text of a one-element array holding the body.
    Q_INVOKABLE void post(const QString& name, const QString& json);

  private:
    Receiver m_receiver;
};
