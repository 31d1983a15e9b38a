/*
 * Each accepted socket gets a Connection record that buffers its bytes until one whole request is
 * in (headers, then as many body bytes as Content-Length says), records it and asks the handler
 * for a TestResponse. The answer is either parked in m_held until releaseFirst or releaseAll, or
 * written at once: the head first, then the body through sendNextChunk, which the connection's
 * single-shot timer re-enters between chunks until the body is out or the cut point is reached.
 * Every answer closes its connection, so a connection carries one request only. m_active counts
 * connections with a recorded request until their socket disconnects, and m_maxActive keeps its
 * peak. Every step that touches a socket first checks the QPointer, and Connection records are
 * deleted only by the destructor.
 */
#include "support/TestHttpServer.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

// requestDone stops parsing after the one request; counted says whether this connection is in
// m_active, so the disconnect handler takes it off exactly once; response, pendingBody and
// sentBody carry the body's progress across timer-driven calls.
struct TestHttpServer::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool requestDone = false;
    bool counted = false;
    QByteArray pendingBody;
    TestResponse response;
    qint64 sentBody = 0;
    QTimer* timer = nullptr;
};

// The target splits at its first '?': "/a?b=1" gives path "/a" and query "b=1"; without a '?' the
// path is the whole target and the query empty.
QByteArray TestRequest::path() const {
    const int q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray TestRequest::query() const {
    const int q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

// The first header whose name matches ignoring case wins; none gives an empty array,
// indistinguishable from an empty value.
QByteArray TestRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestHttpServer::TestHttpServer(Handler handler) : m_handler(std::move(handler)) {
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    // Port 0 lets the system pick a free loopback port, read back through port(); a failed listen
    // is not reported here.
    m_server.listen(QHostAddress::LocalHost, 0);
}

TestHttpServer::~TestHttpServer() {
    for (Connection* connection : std::as_const(m_connections)) {
        if (connection->socket) {
            // Signals to this are cut before the abort, so the disconnected lambda cannot run
            // against a record that is being deleted.
            connection->socket->disconnect(this);
            connection->socket->abort();
        }
        delete connection;
    }
}

QUrl TestHttpServer::url(const QString& pathAndQuery) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

void TestHttpServer::onNewConnection() {
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* connection = new Connection;
        connection->socket = socket;
        // Parented to the socket, the timer goes with it; its timeout resumes the body where
        // sendNextChunk left off.
        connection->timer = new QTimer(socket);
        connection->timer->setSingleShot(true);
        connect(connection->timer, &QTimer::timeout, this,
                [this, connection]() { sendNextChunk(connection); });
        m_connections.append(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection]() { onReadyRead(connection); });
        // Only a connection that completed a request was counted; a held answer's connection stays
        // counted until it is released and closed.
        connect(socket, &QTcpSocket::disconnected, this, [this, connection]() {
            if (connection->counted) {
                connection->counted = false;
                --m_active;
            }
        });
    }
}

void TestHttpServer::onReadyRead(Connection* connection) {
    if (!connection->socket || connection->requestDone)
        return;
    connection->buffer += connection->socket->readAll();
    const int headerEnd = connection->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    // Lines split on '\n' and are trimmed, which also drops the '\r' of each CRLF.
    const QList<QByteArray> lines = connection->buffer.left(headerEnd).split('\n');
    TestRequest request;
    // "GET /x?y HTTP/1.1" split on spaces gives method "GET" and target "/x?y"; missing parts come
    // out empty.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    qint64 length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        // A later Content-Length overrides an earlier one; with none the length stays 0 and the
        // body is empty.
        if (line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // Example: headers end at 40, the buffer holds 50 bytes and length is 20: 50 - 44 = 6 < 20, so
    // wait; the next readyRead parses the whole buffer again.
    if (connection->buffer.size() - (headerEnd + 4) < length)
        return; // body still on its way
    request.body = connection->buffer.mid(headerEnd + 4, int(length));
    connection->requestDone = true;
    // Counted before the handler runs, so a held answer is already active; m_maxActive records how
    // many were open at once.
    connection->counted = true;
    ++m_active;
    m_maxActive = std::max(m_maxActive, m_active);
    m_requests.append(request);
    TestResponse response = m_handler ? m_handler(request) : TestResponse{404, {}, "no handler"};
    if (response.hold) {
        // No byte is written for a held answer; its connection waits open in m_held.
        m_held.append({connection, response});
        return;
    }
    respond(connection, response);
}

void TestHttpServer::releaseFirst() {
    if (m_held.isEmpty())
        return;
    // Held answers go out in arrival order; a connection whose socket is gone by then gets
    // nothing.
    auto [connection, response] = m_held.takeFirst();
    respond(connection, response);
}

void TestHttpServer::releaseAll() {
    while (!m_held.isEmpty())
        releaseFirst();
}

void TestHttpServer::respond(Connection* connection, const TestResponse& response) {
    if (!connection->socket)
        return;
    // The reason phrase is always "Status"; only the code carries meaning.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    bool hasLength = false;
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
        hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    // A handler's own Content-Length is sent as given even when it differs from the body's size.
    if (!hasLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    connection->socket->write(head);
    // Kept on the connection because the timer calls sendNextChunk later without the response.
    connection->response = response;
    connection->pendingBody = response.body;
    connection->sentBody = 0;
    sendNextChunk(connection);
}

void TestHttpServer::sendNextChunk(Connection* connection) {
    if (!connection->socket)
        return;
    const TestResponse& response = connection->response;
    qint64 size = response.chunkSize > 0 ? response.chunkSize : connection->pendingBody.size();
    // Example: a 10-byte body, chunkSize 4, cutAfterBytes 6: the first call sends 4; the second
    // sends min(4, 6 - 4) = 2, reaches the cut with 4 bytes still pending and aborts.
    if (response.cutAfterBytes >= 0)
        size = std::min<qint64>(size, response.cutAfterBytes - connection->sentBody);
    size = std::min<qint64>(size, connection->pendingBody.size());
    if (size > 0) {
        connection->socket->write(connection->pendingBody.left(int(size)));
        connection->pendingBody.remove(0, int(size));
        connection->sentBody += size;
    }
    // Reaching the cut exactly at the body's end counts as a normal finish: abort only when bytes
    // are left unsent.
    const bool cut = response.cutAfterBytes >= 0 && connection->sentBody >= response.cutAfterBytes;
    if (connection->pendingBody.isEmpty() || cut) {
        finishConnection(connection, cut && !connection->pendingBody.isEmpty());
        return;
    }
    // Even a zero delay returns to the event loop between chunks.
    connection->timer->start(response.chunkDelayMs);
}

void TestHttpServer::finishConnection(Connection* connection, bool abort) {
    if (!connection->socket)
        return;
    // Flushed first, since abort drops whatever is still unwritten.
    connection->socket->flush();
    if (abort)
        connection->socket->abort();
    else
        connection->socket->disconnectFromHost();
}

QList<MultipartPart> TestHttpServer::parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    QList<MultipartPart> parts;
    const int at = contentType.indexOf("boundary=");
    if (at < 0)
        return parts;
    // The 9 skips "boundary="; a quoted boundary loses its first and last characters.
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    int pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // "--" right after a delimiter marks the closing one.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const int headerEnd = body.indexOf("\r\n\r\n", pos);
        // The CRLF before the next delimiter belongs to the delimiter, not to the part's data.
        const int next = body.indexOf("\r\n" + delimiter, headerEnd);
        if (headerEnd < 0 || next < 0)
            break;
        MultipartPart part;
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-type:"))
                part.contentType = trimmed.mid(13).trimmed();
            if (trimmed.toLower().startsWith("content-disposition:")) {
                // The "[; ]" before name= keeps filename= from being taken as the name; an absent
                // attribute leaves an empty field.
                static const QRegularExpression nameRe(QStringLiteral("[; ]name=\"([^\"]*)\""));
                static const QRegularExpression fileRe(QStringLiteral("filename=\"([^\"]*)\""));
                const QString text = QString::fromUtf8(trimmed);
                part.name = nameRe.match(text).captured(1).toUtf8();
                part.fileName = fileRe.match(text).captured(1).toUtf8();
            }
        }
        part.data = body.mid(headerEnd + 4, next - (headerEnd + 4));
        parts.append(part);
        // pos lands on the next delimiter, which the loop then steps past.
        pos = next + 2;
    }
    return parts;
}

TestResponse fileResponse(const TestRequest& request, const QByteArray& file, bool honorRange) {
    TestResponse response;
    const QByteArray range = request.header("Range");
    // Only the open-ended "bytes=N-" form is honoured; "bytes=0-99" and the like get the whole
    // file with 200.
    if (honorRange && range.startsWith("bytes=") && range.endsWith('-')) {
        // "bytes=100-" has size 10, so mid(6, 3) gives "100".
        const qint64 start = range.mid(6, range.size() - 7).toLongLong();
        if (start >= file.size()) {
            response.status = 416;
            response.headers.append({"Content-Range", "bytes */" + QByteArray::number(file.size())});
            return response;
        }
        response.status = 206;
        // A 1000-byte file from 100 gives "bytes 100-999/1000" and a 900-byte body.
        response.headers.append({"Content-Range", "bytes " + QByteArray::number(start) + "-" +
                                                      QByteArray::number(file.size() - 1) + "/" +
                                                      QByteArray::number(file.size())});
        response.body = file.mid(int(start));
        return response;
    }
    response.body = file;
    return response;
}
