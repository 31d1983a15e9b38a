#pragma once
// The app's local web server: one per process, serving the reader application and what its page
// loads (fonts, material images, comic documents) from the Documents folder on port 1777.
#include "core/KXError.h"
#include "web/LocalHttpServer.h"

#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

class CommandServer {
  public:
    static constexpr quint16 kDefaultPort = 1777;

    static CommandServer* sharedInstance();

    // The folders of Documents the server answers for; nothing else is ever served.
    static QStringList servedFolders();

    // Starts the server on the folder, on the first successful call of the process only; later
    // calls do nothing and return no error, so the first folder stays served. A start that fails
    // (the port taken) is logged and returned, and the next call tries again.
    std::optional<KXError> initialize(const QString& folder, quint16 port = kDefaultPort);

    bool startServer() { return true; }
    void stopServer() {}

    bool isRunning() const;
    quint16 port() const;
    // The origins of the server's pages, for the web views that trust them; empty when not running.
    QList<QUrl> origins() const;
    // "http://localhost:<port>/"
    QString localURL() const;
    LocalHttpServer* webServer() const { return m_webServer.get(); }

  private:
    CommandServer() = default;

    mutable QMutex m_mutex;
    bool m_initialised = false;
    std::unique_ptr<LocalHttpServer> m_webServer;
};
