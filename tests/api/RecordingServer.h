/*
 * Each accepted socket feeds onRead, which buffers bytes per socket until the headers and a body
 * of Content-Length bytes have arrived, then records the call and writes the reply. m_replies is a
 * queue with one reply taken per request. m_last keeps the last reply taken, and starts as a 404,
 * so requests beyond the queue get it again. Tests queue replies, point clients at baseURL and
 * then inspect calls.
 */
#pragma once
// A loopback HTTP server for the road tests: records each request whole (method, target, headers,
// body) and answers with the next queued reply, or the last one again; a silent reply never answers.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QTcpSocket>

struct RecordedCall {
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Lookup ignores case and returns the first match; an absent header gives an empty array, so
    // hasHeader is needed to tell absent from empty.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [n, v] : headers)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
    bool hasHeader(const QByteArray& name) const {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

struct CannedReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // When set, onRead records the call but writes nothing, so the client has to time out.
    bool silent = false;
};

class RecordingServer : public QObject {
  public:
    RecordingServer() {
        // Port 0 lets the system pick a free port, which baseURL reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // Parenting ties the socket's lifetime to the server object.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
            }
        });
    }
    QString baseURL() const {
        return QStringLiteral("http://127.0.0.1:%1/secure/").arg(m_server.serverPort());
    }
    void reply(CannedReply r) { m_replies.append(std::move(r)); }
    void replyJson(const QByteArray& body, int status = 200) {
        reply(CannedReply{status, "application/json", body});
    }
    const QList<RecordedCall>& calls() const { return m_calls; }

  private:
    void onRead(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        // readyRead may deliver a request in pieces, so nothing is parsed until the blank line
        // that ends the headers has arrived.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        RecordedCall call;
        // Lines are split on LF only; trimmed then removes each trailing CR.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        call.method = requestLine.value(0);
        call.target = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            // Lines with no name before a colon are skipped.
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            call.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // end + 4 skips the CRLF CRLF; for example, headers ending at 100 with Content-Length 10
        // need 114 bytes before the call is recorded.
        if (buffer.size() < end + 4 + length)
            return; // the body is still on its way
        call.body = buffer.mid(end + 4, length);
        // The whole buffer is cleared, which takes one request per connection, as the Connection:
        // close reply implies.
        buffer.clear();
        m_calls.append(call);

        // Take the next queued reply if there is one; otherwise reuse m_last.
        if (!m_replies.isEmpty())
            m_last = m_replies.takeFirst();
        const CannedReply r = m_last;
        if (r.silent)
            return;
        const QByteArray reason = r.status == 200 ? "OK" : "Error";
        socket->write("HTTP/1.1 " + QByteArray::number(r.status) + " " + reason + "\r\nContent-Type: " +
                      r.contentType + "\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + r.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<CannedReply> m_replies;
    CannedReply m_last{404, "text/plain", "no reply queued", false};
    QList<RecordedCall> m_calls;
    // Partial request bytes, keyed by socket.
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
