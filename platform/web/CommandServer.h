#pragma once
// The app's local web server: one per process, serving the reader application and what its page
// loads (fonts, material images, comic documents, photo backgrounds) from the Documents folder on
// port 1777.
#include "core/KXError.h"
#include "web/LocalHttpServer.h"

#include <QMutex>
#include <QRegularExpression>
#include <QString>
#include <memory>
#include <optional>

class CommandServer {
  public:
    static constexpr quint16 kDefaultPort = 1777;

    static CommandServer* sharedInstance();

    // The folders of Documents the server answers for; nothing else is ever served.
    static QStringList servedFolders();
    // The folder of the user's photo backgrounds, served only under their names "bg_<32 hex>.jpg"
    // (the editor's preview shows a photo before it is uploaded).
    static QString photoBackgroundFolder() { return QStringLiteral("app/comics/bgs"); }
    static QRegularExpression photoBackgroundName();
    // Gives a server the folders and name rules above (the shared server has them; tests use it).
    static void configure(LocalHttpServer& server);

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
