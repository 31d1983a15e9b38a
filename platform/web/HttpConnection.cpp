#include "web/HttpConnection.h"

#include "core/KXLog.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <sys/socket.h>

namespace {

constexpr qsizetype kMaxHeadBytes = 32 * 1024;
constexpr qint64 kChunkBytes = 64 * 1024;
constexpr qint64 kMaxPendingBytes = 256 * 1024;

QByteArray reasonFor(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}

// Where the head in the buffer ends: at its first empty line, whether its lines end with CR LF or a
// bare LF. Returns the head's length and sets *next to where the input after it begins; -1 when the
// head has not ended yet.
qsizetype headLength(const QByteArray& buffer, qsizetype* next) {
    for (qsizetype lf = buffer.indexOf('\n'); lf >= 0; lf = buffer.indexOf('\n', lf + 1)) {
        if (lf + 1 < buffer.size() && buffer[lf + 1] == '\n') {
            *next = lf + 2;
            return lf;
        }
        if (lf + 2 < buffer.size() && buffer[lf + 1] == '\r' && buffer[lf + 2] == '\n') {
            *next = lf + 3;
            return lf;
        }
    }
    return -1;
}

} // namespace

HttpListener::HttpListener(StaticFileResolver resolver, int cacheAge, const LocalHttpLimits& limits) {
    m_settings.resolver = std::move(resolver);
    m_settings.cacheAge = cacheAge;
    m_settings.limits = limits;
}

HttpListener::~HttpListener() {
    close();
}

quint16 HttpListener::listen(quint16 port, QString* error) {
    close();
    auto* v4 = new QTcpServer(this);
    if (!v4->listen(QHostAddress::LocalHost, port)) {
        *error = QStringLiteral("127.0.0.1:%1: %2").arg(port).arg(v4->errorString());
        delete v4;
        return 0;
    }
    const quint16 bound = v4->serverPort();
    m_servers.append(v4);

    auto* v6 = new QTcpServer(this);
    if (v6->listen(QHostAddress::LocalHostIPv6, bound)) {
        m_servers.append(v6);
    } else if (v6->serverError() == QAbstractSocket::AddressInUseError) {
        // Someone else answers on [::1] at this port: a page loaded from "localhost" could reach them.
        *error = QStringLiteral("[::1]:%1: %2").arg(bound).arg(v6->errorString());
        delete v6;
        close();
        return 0;
    } else {
        delete v6; // no IPv6 loopback on this host
    }

    m_settings.port = bound;
    for (QTcpServer* server : std::as_const(m_servers))
        connect(server, &QTcpServer::newConnection, this, [this, server]() { accept(server); });
    return bound;
}

void HttpListener::close() {
    for (QTcpServer* server : std::as_const(m_servers)) {
        server->close();
        delete server;
    }
    m_servers.clear();
    const auto connections = findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(connections);
    m_settings.port = 0;
}

void HttpListener::accept(QTcpServer* server) {
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (m_settings.limits.maxConnections <= 0) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_open.size() >= m_settings.limits.maxConnections) {
            // Refusing the newcomer would let stalled clients shut everyone out; the one that has
            // done nothing for longest gives up its place instead.
            HttpConnection* idlest = *std::min_element(m_open.cbegin(), m_open.cend(),
                                                       [](const HttpConnection* a, const HttpConnection* b) {
                                                           return a->lastActivity() < b->lastActivity();
                                                       });
            KXLog("Local web server: %d connections open, the one idle longest closed for a new one",
                  int(m_open.size()));
            idlest->evict(); // leaves m_open through its destroyed signal
        }
        auto* connection = new HttpConnection(socket, &m_settings, this);
        m_open.append(connection);
        connect(connection, &QObject::destroyed, this,
                [this, connection]() { m_open.removeOne(connection); });
    }
}

HttpConnection::HttpConnection(QTcpSocket* socket, const HttpServerSettings* settings, HttpListener* listener)
    : QObject(listener), m_socket(socket), m_settings(settings), m_listener(listener),
      m_idle(new QTimer(this)), m_headDeadline(new QTimer(this)), m_drainLimit(new QTimer(this)) {
    touch();
    m_socket->setParent(this);
    // Qt's own buffer of the socket holds no more than the connection may; the kernel holds the rest.
    m_socket->setReadBufferSize(m_settings->limits.maxBufferedBytes);
    m_idle->setSingleShot(true);
    m_idle->setInterval(m_settings->limits.responseIdleMs);
    connect(m_idle, &QTimer::timeout, this, [this]() { m_socket->abort(); });
    m_headDeadline->setSingleShot(true);
    m_headDeadline->setInterval(m_settings->limits.headDeadlineMs);
    connect(m_headDeadline, &QTimer::timeout, this, [this]() { m_socket->abort(); });
    m_drainLimit->setSingleShot(true);
    m_drainLimit->setInterval(m_settings->limits.drainMs);
    connect(m_drainLimit, &QTimer::timeout, this, [this]() { cutOff(); });
    connect(m_socket, &QTcpSocket::readyRead, this, [this]() { onReadyRead(); });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this]() { pump(); });
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    awaitHead();
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void HttpConnection::awaitHead() {
    // Started once per request and never restarted by the bytes that arrive: a client sending one
    // byte a second must not hold the connection for ever.
    m_headDeadline->start();
}

void HttpConnection::touch() {
    m_lastActivity = m_listener->nextStamp();
}

void HttpConnection::onReadyRead() {
    const QByteArray incoming = m_socket->readAll();
    if (m_closing) { // nothing more will be answered
        m_dropped += incoming.size();
        if (m_dropped > m_settings->limits.maxDrainBytes)
            cutOff();
        return;
    }
    m_buffer.append(incoming);
    processBuffer();
    // Input waits here only while an answer is on its way; a client that keeps sending meanwhile
    // without reading would grow it without end.
    if (!m_closing && m_buffer.size() > m_settings->limits.maxBufferedBytes) {
        KXLog("Local web server: a connection sent %d bytes while its answer waited; closed",
              int(m_buffer.size()));
        m_buffer.clear();
        m_socket->abort();
    }
}

void HttpConnection::processBuffer() {
    while (!m_responding && !m_closing && m_socket->state() == QAbstractSocket::ConnectedState) {
        qsizetype next = 0;
        const qsizetype end = headLength(m_buffer, &next);
        if (end < 0) {
            if (m_buffer.size() > kMaxHeadBytes) {
                m_keepAlive = false;
                sendStatus(431, reasonFor(431));
            }
            return;
        }
        if (end > kMaxHeadBytes) {
            m_keepAlive = false;
            sendStatus(431, reasonFor(431));
            return;
        }
        const QByteArray head = m_buffer.left(end);
        m_buffer.remove(0, next);
        m_headDeadline->stop();
        touch();
        handleRequest(head);
    }
}

void HttpConnection::handleRequest(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        m_keepAlive = false;
        sendStatus(requestLine.size() == 3 && requestLine[2].startsWith("HTTP/") ? 505 : 400,
                   reasonFor(requestLine.size() == 3 && requestLine[2].startsWith("HTTP/") ? 505 : 400));
        return;
    }
    const QByteArray& method = requestLine[0];
    const QByteArray& target = requestLine[1];
    const bool http10 = requestLine[2] == "HTTP/1.0";

    QByteArray host;
    int hostCount = 0;
    QByteArray connection;
    bool hasBody = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            m_keepAlive = false;
            sendStatus(400, reasonFor(400));
            return;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "host") {
            host = value.toLower();
            ++hostCount;
        } else if (name == "connection") {
            connection = value.toLower();
        } else if (name == "transfer-encoding" || (name == "content-length" && value != "0")) {
            hasBody = true;
        }
    }
    m_keepAlive = http10 ? connection.contains("keep-alive") : !connection.contains("close");
    // A body is never read: answer, then close rather than parse it as the next request.
    if (hasBody)
        m_keepAlive = false;

    const QByteArray port = QByteArray::number(m_settings->port);
    const bool hostAllowed = hostCount == 1 && (host == "localhost:" + port || host == "127.0.0.1:" + port ||
                                                host == "[::1]:" + port);
    if (!hostAllowed) {
        sendStatus(403, reasonFor(403));
        return;
    }
    if (method != "GET") {
        sendStatus(405, reasonFor(405), {{"Allow", "GET"}});
        return;
    }
    const QString path = m_settings->resolver.resolve(target);
    if (path.isEmpty()) {
        sendStatus(404, reasonFor(404));
        return;
    }
    sendFile(path);
}

void HttpConnection::writeHead(int status, const QByteArray& reason,
                               const QList<QPair<QByteArray, QByteArray>>& headers) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    out += m_keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    m_socket->write(out);
}

void HttpConnection::sendStatus(int status, const QByteArray& reason,
                                const QList<QPair<QByteArray, QByteArray>>& extra) {
    // A missing file gets no text: the engine hands an error's body to a picture's decoder, which
    // holds the page's turn to the picture's next address back by tens of milliseconds.
    const QByteArray body = status == 404 ? QByteArray() : QByteArray::number(status) + ' ' + reason + '\n';
    QList<QPair<QByteArray, QByteArray>> headers = {
        {"Content-Type", "text/plain"},
        {"Content-Length", QByteArray::number(body.size())},
        {"Cache-Control", "no-store"},
    };
    headers += extra;
    m_responding = true;
    writeHead(status, reason, headers);
    m_socket->write(body);
    finishResponse();
}

void HttpConnection::sendFile(const QString& path) {
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        sendStatus(404, reasonFor(404));
        return;
    }
    m_responding = true;
    writeHead(200, reasonFor(200),
              {
                  {"Content-Type", StaticFileResolver::mimeType(path)},
                  {"Content-Length", QByteArray::number(m_file.size())},
                  {"Cache-Control", "max-age=" + QByteArray::number(m_settings->cacheAge)},
                  {"Accept-Ranges", "none"},
              });
    pump();
}

void HttpConnection::pump() {
    // Only bytes that leave restart this timer: bytes that arrive while the client never reads
    // must not keep an answer alive.
    m_idle->start();
    touch();
    if (m_closing) {
        if (m_socket->bytesToWrite() == 0)
            drain();
        return;
    }
    if (!m_file.isOpen())
        return;
    while (m_socket->bytesToWrite() < kMaxPendingBytes) {
        const QByteArray chunk = m_file.read(kChunkBytes);
        if (chunk.isEmpty()) {
            const bool complete = m_file.atEnd();
            m_file.close();
            if (!complete) { // the file shrank or failed: the promised length cannot be kept
                m_socket->abort();
                return;
            }
            finishResponse();
            return;
        }
        m_socket->write(chunk);
    }
}

void HttpConnection::finishResponse() {
    m_responding = false;
    if (!m_keepAlive) {
        m_closing = true;
        m_dropped = m_buffer.size();
        m_buffer.clear();
        m_headDeadline->stop();
        if (m_socket->bytesToWrite() == 0)
            drain();
        return; // else once the answer has left (pump)
    }
    awaitHead();
    // Pipelined requests already received are answered in order.
    QTimer::singleShot(0, this, [this]() { processBuffer(); });
}

void HttpConnection::drain() {
    if (m_draining)
        return;
    m_draining = true;
    m_idle->stop();
    // Closing with request bytes unread would answer the client with a reset, which can destroy our
    // answer before it is read. So only our side is shut (the answer ends), and what still arrives
    // is read and dropped until the client closes, within bounds.
    if (::shutdown(int(m_socket->socketDescriptor()), SHUT_WR) != 0) {
        m_socket->disconnectFromHost();
        return;
    }
    m_drainLimit->start();
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void HttpConnection::evict() {
    // A reset, not a close: what is still queued for a stalled client would otherwise hold the
    // kernel's memory, and the client would not learn of the close until it read it all.
    const linger reset{1, 0};
    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    delete this;
}

void HttpConnection::cutOff() {
    m_drainLimit->stop();
    m_socket->abort();
    deleteLater();
}
