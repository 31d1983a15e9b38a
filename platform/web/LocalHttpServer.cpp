/*
 * Starts and stops the static-file server by building an HttpListener from the stored settings and
 * running it on a thread of its own. start() waits until the listener reports its bound port, and
 * stop() waits until the listener has closed and the thread has ended. m_port also serves as the
 * running flag: it is set only after a successful bind and cleared last in stop(). origins() and
 * url() build addresses from that port.
 */
#include "web/LocalHttpServer.h"

#include "core/KXLog.h"
#include "web/HttpConnection.h"

#include <QThread>

LocalHttpServer::LocalHttpServer() = default;

LocalHttpServer::~LocalHttpServer() {
    stop();
}

// m_thread stays null when a start fails, because stop() clears it, so a later start() can try
// again.
std::optional<KXError> LocalHttpServer::start(quint16 port) {
    if (isRunning())
        return KXError(kErrorDomain, AlreadyRunning,
                       QStringLiteral("The local web server is already running."));

    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("LocalHttpServer"));
    // The resolver is built here from the setters' values, so changing a setting after start()
    // cannot reach the running listener.
    StaticFileResolver resolver(m_root, m_folders);
    for (const auto& [folder, pattern] : m_namePatterns)
        resolver.setNamePattern(folder, pattern);
    m_listener = new HttpListener(resolver, m_cacheAge, m_limits);
    // The listener is moved before the thread starts, so the sockets it makes in listen() belong
    // to the server thread; deleting it on finished also happens on that thread.
    m_listener->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_listener, &QObject::deleteLater);
    m_thread->start();

    QString error;
    quint16 bound = 0;
    // BlockingQueuedConnection runs listen() on the server thread and waits, which is what makes
    // capturing error by reference sound; the return value lands in bound, and the caller must not
    // itself be the server thread.
    QMetaObject::invokeMethod(
        m_listener, [this, port, &error]() { return m_listener->listen(port, &error); },
        Qt::BlockingQueuedConnection, &bound);
    if (bound == 0) {
        stop();
        KXLog("Local web server failed to start on port %@: %@", port, error);
        return KXError(
            kErrorDomain, PortUnavailable,
            QStringLiteral("The local web server could not listen on port %1: %2").arg(port).arg(error));
    }
    m_port = bound;
    return std::nullopt;
}

void LocalHttpServer::stop() {
    if (!m_thread)
        return;
    // close() runs on the server thread and is waited for, so the servers and connections are shut
    // there before the event loop quits.
    QMetaObject::invokeMethod(
        m_listener, [listener = m_listener]() { listener->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread; // the listener was deleted on its thread when the thread finished
    m_thread = nullptr;
    m_listener = nullptr;
    m_port = 0;
}

QList<QUrl> LocalHttpServer::origins() const {
    if (!isRunning())
        return {};
    const QString port = QString::number(m_port);
    return {QUrl(QStringLiteral("http://localhost:") + port),
            QUrl(QStringLiteral("http://127.0.0.1:") + port), QUrl(QStringLiteral("http://[::1]:") + port)};
}

QUrl LocalHttpServer::url(const QString& path) const {
    QString p = path;
    if (!p.startsWith(QLatin1Char('/')))
        p.prepend(QLatin1Char('/'));
    return QUrl(QStringLiteral("http://localhost:%1%2").arg(m_port).arg(p));
}
