/*
 * Keeps one local HTTP server per process behind a mutex: initialize creates, configures and
 * starts it, and the accessors read it under the same lock. Until a start has succeeded they
 * report not running, port 0 and no origins. The folder allow-list and the photo background name
 * rule are applied by configure, which servers built elsewhere can share.
 */
#include "web/CommandServer.h"

#include "core/KXLog.h"

#include <QMutexLocker>

CommandServer* CommandServer::sharedInstance() {
    static CommandServer* instance = new CommandServer(); // lives as long as the process
    return instance;
}

QStringList CommandServer::servedFolders() {
    return {QStringLiteral("mobile"), QStringLiteral("app/fonts"), QStringLiteral("app/resources"),
            QStringLiteral("app/comics/jsons"), photoBackgroundFolder()};
}

QRegularExpression CommandServer::photoBackgroundName() {
    return QRegularExpression(QStringLiteral("bg_[0-9a-f]{32}\\.jpg"));
}

void CommandServer::configure(LocalHttpServer& server) {
    server.setAllowedFolders(servedFolders());
    server.setNamePattern(photoBackgroundFolder(), photoBackgroundName());
}

std::optional<KXError> CommandServer::initialize(const QString& folder, quint16 port) {
    QMutexLocker lock(&m_mutex);
    if (m_initialised)
        return std::nullopt;
    // Built in a local and stored only after start succeeds, so a failed start leaves m_webServer
    // null and m_initialised false.
    auto server = std::make_unique<LocalHttpServer>();
    server->setRoot(folder);
    configure(*server);
    server->setCacheAge(1);
    if (auto error = server->start(port)) {
        KXLog("CommandServer start failure error: %@", error);
        return error;
    }
    m_webServer = std::move(server);
    m_initialised = true;
    return std::nullopt;
}

bool CommandServer::isRunning() const {
    QMutexLocker lock(&m_mutex);
    return m_webServer && m_webServer->isRunning();
}

quint16 CommandServer::port() const {
    QMutexLocker lock(&m_mutex);
    return m_webServer ? m_webServer->port() : 0;
}

QList<QUrl> CommandServer::origins() const {
    QMutexLocker lock(&m_mutex);
    return m_webServer ? m_webServer->origins() : QList<QUrl>();
}

QString CommandServer::localURL() const {
    return QStringLiteral("http://localhost:%1/").arg(port());
}
