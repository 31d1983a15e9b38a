/*
 * Serves HTTP/1.0 and 1.1 on a localhost TCP port for the test server. Each accepted socket gets a
 * Connection entry with a byte buffer. onReadyRead hands the buffer to parseOne one request at a
 * time, and answer() routes each request through the shared object, records it, and then sends the
 * reply at once, after a delay, when releaseHeld() runs, or never. A connection answers one
 * request at a time: its busy flag stops further pipelined requests from being parsed until
 * sendNow clears it. A state change starts the single-shot save timer, and malformed or oversized
 * input is answered with 400 or 413 and the connection closes.
 */
#include "testserver/TestServerWorker.h"

#include <QTimer>
#include <utility>

namespace {

// Limit on the bytes before the blank line that ends the head, request line included.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
// Applies to a Content-Length value and to the running total of a chunked body.
constexpr qsizetype kMaxBodyBytes = 64 * 1024 * 1024;

// Any status without a case here gets the generic phrase "Status". The number on the status line
// is still the real one.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// '+' becomes a space before percent decoding, so an encoded plus survives: "a+b%2Bc" decodes to
// "a b+c".
QString decodeComponent(QByteArray text) {
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// Splits at '&' and then at the first '=' only. For example "a=1&&b&x=1=2" gives (a,"1"), (b,""),
// (x,"1=2"), and the empty part is skipped.
QList<QPair<QString, QString>> decodeItems(const QByteArray& text) {
    QList<QPair<QString, QString>> items;
    if (text.isEmpty())
        return items;
    for (const QByteArray& part : text.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            items.append({decodeComponent(part), QString()});
        else
            items.append({decodeComponent(part.left(eq)), decodeComponent(part.mid(eq + 1))});
    }
    return items;
}

// Used for the method and header names. It rejects control bytes, space, bytes of 127 and above,
// and the listed separators.
bool isToken(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u >= 127 || c == ':' || c == '(' || c == ')' || c == ',' || c == ';' || c == '"')
            return false;
    }
    return true;
}

// Decodes a complete chunked body; false while it is incomplete, *bad when it is malformed.
bool dechunk(const QByteArray& data, qsizetype start, QByteArray* body, qsizetype* end, bool* bad) {
    // For example "5\r\nhello\r\n0\r\n\r\n" from start gives body "hello" and *end just past the
    // final CRLF. Anything after the size's ';' (chunk extensions) is ignored.
    qsizetype pos = start;
    body->clear();
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return false;
        QByteArray sizeText = data.mid(pos, lineEnd - pos);
        const qsizetype semi = sizeText.indexOf(';');
        if (semi >= 0)
            sizeText.truncate(semi);
        bool ok = false;
        const qlonglong size = sizeText.trimmed().toLongLong(&ok, 16);
        // Each chunk size and the running body total are capped at kMaxBodyBytes, so a huge hex
        // size is refused before anything is appended.
        if (!ok || size < 0 || size > kMaxBodyBytes || body->size() + size > kMaxBodyBytes) {
            *bad = true;
            return false;
        }
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailers end with an empty line.
            const qsizetype trailerEnd = data.indexOf("\r\n", pos);
            if (trailerEnd < 0)
                return false;
            // No trailers: the zero-size line is followed at once by the empty line.
            if (trailerEnd == pos) {
                *end = pos + 2;
                return true;
            }
            // With trailers, the body ends at the first blank line after them.
            const qsizetype blank = data.indexOf("\r\n\r\n", pos);
            if (blank < 0)
                return false;
            *end = blank + 4;
            return true;
        }
        // Waits until the chunk's data and its closing CRLF have both arrived.
        if (data.size() < pos + size + 2)
            return false;
        body->append(data.constData() + pos, size);
        if (data.mid(pos + size, 2) != "\r\n") {
            *bad = true;
            return false;
        }
        pos += size + 2;
    }
}

} // namespace

// The save timer is a child of the worker, so it is deleted along with the worker.
TestServerWorker::TestServerWorker(std::shared_ptr<TestServer::Shared> shared, TestServer* server)
    : m_shared(std::move(shared)), m_server(server), m_saveTimer(new QTimer(this)) {
    // Soon after the first change rather than after the last: a client that keeps asking must not
    // hold the write back.
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(250);
    connect(m_saveTimer, &QTimer::timeout, this, [this] { m_shared->saveState(); });
}

// Closes the listener and aborts every open connection, so no socket outlives the worker.
TestServerWorker::~TestServerWorker() {
    shutdown();
}

// Binds to localhost only. On failure the listener is deleted, so port() reports 0. error must not
// be null, since it is written on failure.
bool TestServerWorker::listen(quint16 port, QString* error) {
    m_listener = new QTcpServer(this);
    if (!m_listener->listen(QHostAddress::LocalHost, port)) {
        *error = m_listener->errorString();
        delete m_listener;
        m_listener = nullptr;
        return false;
    }
    connect(m_listener, &QTcpServer::newConnection, this, [this] { onNewConnection(); });
    return true;
}

quint16 TestServerWorker::port() const {
    return m_listener ? m_listener->serverPort() : 0;
}

void TestServerWorker::shutdown() {
    if (m_listener) {
        m_listener->close();
        delete m_listener;
        m_listener = nullptr;
    }
    // The map is cleared and each socket's signals to this worker are disconnected before abort(),
    // so the disconnected handler does not run for these sockets.
    const QList<QTcpSocket*> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

void TestServerWorker::releaseHeld() {
    // The list is taken out before sending, so replies held while this loop runs stay in m_held
    // for a later release.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held& h : held) {
        TestReply reply = h.reply;
        reply.held = false;
        // A client that closed in the meantime is skipped; its QPointer is null or its entry is
        // gone.
        if (h.socket && m_connections.contains(h.socket.data()))
            sendNow(h.socket.data(), reply, h.keepAlive);
    }
}

void TestServerWorker::onNewConnection() {
    // Drains every pending connection in one signal, since several may be queued.
    while (QTcpSocket* socket = m_listener->nextPendingConnection()) {
        socket->setParent(this);
        m_connections.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            const auto it = m_connections.constFind(socket);
            if (it == m_connections.cend())
                return;
            // waiting holds the serial of a recorded request whose answer was late, so it is
            // reported as closed unanswered.
            if (it->waiting != 0)
                m_shared->markClosedUnanswered(it->waiting);
            m_connections.erase(it);
            socket->deleteLater();
        });
    }
}

void TestServerWorker::onReadyRead(QTcpSocket* socket) {
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    // While an answer is pending nothing is parsed, so this bound on the buffer is the only limit
    // on what the client can pile up.
    if (it->busy && it->buffer.size() > kMaxHeaderBytes + kMaxBodyBytes) {
        // A client that keeps sending while its request waits for a late answer.
        m_connections.erase(it);
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Handles pipelined requests one after another. It stops when a reply is pending (busy) or the
    // connection is to close.
    while (!it->busy && !it->closing && !it->buffer.isEmpty()) {
        RecordedRequest request;
        bool keepAlive = true;
        const Parse result = parseOne(it->buffer, &request, &keepAlive);
        if (result == Parse::NeedMore)
            return;
        // The buffer is cleared and closing is set so nothing more is parsed. sendError then
        // closes the connection.
        if (result == Parse::Bad || result == Parse::TooLarge) {
            it->closing = true;
            it->buffer.clear();
            sendError(socket, result == Parse::Bad ? 400 : 413,
                      result == Parse::Bad ? "malformed request" : "request too large");
            return;
        }
        it->busy = true;
        if (!keepAlive)
            it->closing = true;
        answer(socket, std::move(request), keepAlive);
        it = m_connections.find(socket); // answering may have closed the socket
        if (it == m_connections.end())
            return;
    }
}

// On Done, exactly one request's bytes are removed from the front of buffer. On NeedMore, TooLarge
// or Bad, the buffer is left as it was and request may be partly filled.
TestServerWorker::Parse TestServerWorker::parseOne(QByteArray& buffer, RecordedRequest* request,
                                                   bool* keepAlive) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return buffer.size() > kMaxHeaderBytes ? Parse::TooLarge : Parse::NeedMore;
    if (headerEnd > kMaxHeaderBytes)
        return Parse::TooLarge;
    // Lines are split on '\n' and a trailing '\r' is chopped from each, so bare LF line ends are
    // accepted in the head.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QByteArray requestLine = lines.value(0).trimmed();
    const QList<QByteArray> parts = requestLine.split(' ');
    // The request line must be exactly three single-space-separated parts, with a target that
    // starts with '/'.
    if (parts.size() != 3 || !isToken(parts.at(0)) || !parts.at(1).startsWith('/') ||
        !(parts.at(2) == "HTTP/1.1" || parts.at(2) == "HTTP/1.0"))
        return Parse::Bad;
    // Keep-alive defaults from the version (on for 1.1, off for 1.0) and a Connection header can
    // override it below.
    request->method = parts.at(0);
    request->target = parts.at(1);
    *keepAlive = parts.at(2) == "HTTP/1.1";

    qsizetype contentLength = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        // Rejects a line with no colon, an empty name, or a name with spaces or separators.
        if (colon <= 0 || !isToken(line.left(colon)))
            return Parse::Bad;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        request->headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qlonglong length = value.toLongLong(&ok);
            // A repeated Content-Length is allowed only when it carries the same number.
            if (!ok || length < 0 || (contentLength >= 0 && contentLength != length))
                return Parse::Bad;
            if (length > kMaxBodyBytes)
                return Parse::TooLarge;
            contentLength = length;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            if (value.toLower() != "chunked")
                return Parse::Bad;
            chunked = true;
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            const QByteArray v = value.toLower();
            // "close" is checked first, so it wins when a header lists both values.
            if (v.contains("close"))
                *keepAlive = false;
            else if (v.contains("keep-alive"))
                *keepAlive = true;
        }
    }
    // A request framed both ways is refused rather than guessing which framing applies.
    if (chunked && contentLength >= 0)
        return Parse::Bad;

    const qsizetype bodyStart = headerEnd + 4;
    qsizetype end = bodyStart;
    if (chunked) {
        bool bad = false;
        // An unfinished chunked body counts as too large once the buffered body bytes exceed the
        // limit by more than 4096 bytes of chunk framing.
        if (!dechunk(buffer, bodyStart, &request->body, &end, &bad))
            return bad ? Parse::Bad
                       : (buffer.size() - bodyStart > kMaxBodyBytes + 4096 ? Parse::TooLarge
                                                                           : Parse::NeedMore);
    } else if (contentLength > 0) {
        if (buffer.size() < bodyStart + contentLength)
            return Parse::NeedMore;
        request->body = buffer.mid(bodyStart, contentLength);
        end = bodyStart + contentLength;
    }
    // Only this request's bytes are removed, and whatever follows is the next pipelined request.
    buffer.remove(0, end);

    // Path and query.
    const qsizetype mark = request->target.indexOf('?');
    const QByteArray rawPath = mark < 0 ? request->target : request->target.left(mark);
    const QByteArray rawQuery = mark < 0 ? QByteArray() : request->target.mid(mark + 1);
    // The path is percent-decoded without turning '+' into a space, and a decoded NUL makes the
    // request Bad.
    const QByteArray path = QByteArray::fromPercentEncoding(rawPath);
    if (path.contains('\0'))
        return Parse::Bad;
    request->path = QString::fromUtf8(path);
    request->query = decodeItems(rawQuery);
    // Matched as a case-insensitive prefix, so a content type with a "; charset=..." parameter
    // still gets its form decoded.
    if (request->header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        request->form = decodeItems(request->body);
    return Parse::Done;
}

void TestServerWorker::answer(QTcpSocket* socket, RecordedRequest request, bool keepAlive) {
    TestReply reply;
    // An exception from any handler becomes a 500 reply instead of leaving the client waiting.
    try {
        reply = m_shared->route(request, *m_server);
    } catch (...) {
        reply = TestReply::raw(500, "handler failed");
    }
    // A reply marked never is recorded with status 0 and an empty body.
    request.replyStatus = reply.never ? 0 : reply.status;
    request.replyBody = reply.never ? QByteArray() : reply.body;
    const quint64 serial = m_shared->record(request);
    // Started only when idle, so the save comes 250 ms after the first change of a burst.
    if (!m_saveTimer->isActive() && m_shared->stateChanged())
        m_saveTimer->start();
    // Remembering the serial lets the disconnected handler report a request whose answer never
    // went out.
    if (reply.never || reply.held || reply.delayMs > 0) {
        const auto it = m_connections.find(socket);
        if (it != m_connections.end())
            it->waiting = serial;
    }
    if (reply.never)
        return; // the connection stays open and silent until the client gives up
    if (reply.held) {
        // The connection stays busy, and nothing more is parsed on it, until releaseHeld() sends
        // this reply.
        m_held.append({socket, reply, keepAlive});
        return;
    }
    if (reply.delayMs > 0) {
        // The socket may be deleted before the timer fires; the guard together with the map check
        // skips it then.
        const QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply, keepAlive] {
            if (guard && m_connections.contains(guard.data()))
                sendNow(guard.data(), reply, keepAlive);
        });
        return;
    }
    sendNow(socket, reply, keepAlive);
}

void TestServerWorker::sendNow(QTcpSocket* socket, const TestReply& reply, bool keepAlive) {
    // The status line is always HTTP/1.1, and Content-Length is taken from the body actually held.
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // For example a 1000-byte body with cutAfter 100 sends a head that promises 1000 bytes, then
    // 100 bytes, then closes.
    if (reply.cutAfter >= 0) {
        // A transfer cut short: the head promises the whole body, the connection ends early.
        socket->write(head + "Connection: close\r\n\r\n" + reply.body.left(reply.cutAfter));
        auto cut = m_connections.find(socket);
        if (cut != m_connections.end()) {
            cut->busy = false;
            cut->waiting = 0;
            cut->closing = true;
        }
        socket->disconnectFromHost();
        return;
    }
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket->write(head + reply.body);
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->busy = false;
    it->waiting = 0;
    // closing was set for HTTP/1.0 without keep-alive, for Connection: close, or after an error.
    if (!keepAlive || it->closing) {
        socket->disconnectFromHost();
        return;
    }
    // After a late answer no new readyRead may arrive for bytes already buffered, so parsing
    // resumes from a queued call.
    if (!it->buffer.isEmpty()) {
        // A request that arrived while this one was answered late.
        const QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(0, this, [this, guard] {
            if (guard)
                onReadyRead(guard.data());
        });
    }
}

// Recorded with no method or path, only the refusal text and status. The connection always closes,
// because keepAlive is false.
void TestServerWorker::sendError(QTcpSocket* socket, int status, const QByteArray& message) {
    RecordedRequest request;
    request.refusal = QString::fromLatin1(message);
    request.replyStatus = status;
    request.replyBody = message;
    m_shared->record(request);
    sendNow(socket, TestReply::raw(status, message), false);
}
