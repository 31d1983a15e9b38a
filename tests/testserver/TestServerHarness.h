/*
 * Builds exact HTTP/1.1 request bytes and sends them to a test server over a plain TCP socket, so
 * nothing between the test and the server can alter the request. get and post produce the bytes,
 * auth builds the MAuthorization value that both take, and exchange sends one request and parses
 * the single reply into a RawReply. Every call blocks, waiting up to a timeout instead of
 * returning early. DataDir gives each test a temporary folder whose path becomes the TestServer's
 * data folder, so fixtures written into it vanish with the test.
 */
#pragma once
// Helpers for the test server's tests: exact bytes over a raw socket (so nothing rewrites the
// request), a fixture folder written per test, and the "MAuthorization" value.
#include "foundation/KXConstants.h"
#include "testserver/TestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Harness {

// An App/install body and its signature with the development keys.
inline const QByteArray kInstallBody =
    "device_brand=apple&device_token=dev-1&device_type=1&device_model=Desk&language=en";
inline const QByteArray kInstallSignature = "vl1cfhMlU5zdKt3NLt6H9v2V+d0=";

// answered is false, and status 0, when no header end ever came; json() gives an empty object for
// a body that is not a JSON object.
struct RawReply {
    bool answered = false;
    int status = 0;
    QByteArray head;
    QByteArray body;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Sends the bytes and reads one reply (Content-Length framed); answered is false when none came.
inline RawReply exchange(quint16 port, const QByteArray& bytes, int waitMs = 5000) {
    RawReply reply;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(waitMs))
        return reply;
    socket.write(bytes);
    socket.waitForBytesWritten(waitMs);
    QByteArray data;
    qsizetype needed = -1;
    qsizetype headerEnd = -1;
    while (needed < 0 || data.size() < needed) {
        // On a timeout or a close, bytes still buffered from a closed peer are kept, so a reply
        // cut short comes back with a shorter body instead of nothing.
        if (!socket.waitForReadyRead(waitMs)) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                data += socket.readAll();
            break;
        }
        data += socket.readAll();
        // The header end is searched for only until it is found; the assignment inside the
        // condition keeps it fixed from then on.
        if (headerEnd < 0 && (headerEnd = data.indexOf("\r\n\r\n")) >= 0) {
            qsizetype length = 0;
            for (const QByteArray& line : data.left(headerEnd).split('\n')) {
                // The name is matched case-insensitively and the value taken after its 15
                // characters; when the header repeats, the last one wins.
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            needed = headerEnd + 4 + length;
        }
    }
    if (headerEnd < 0)
        return reply;
    reply.answered = true;
    reply.head = data.left(headerEnd);
    // The status is the second space-separated word of the status line, so "HTTP/1.1 206 Partial
    // Content" gives 206.
    reply.status = reply.head.split(' ').value(1).toInt();
    reply.body = data.mid(headerEnd + 4);
    return reply;
}

// Joins the parts with colons; with the default empty token this gives "appKey::signature".
inline QByteArray auth(const QByteArray& signature, const QByteArray& token = {},
                       const QByteArray& appKey = KXConstants::kDevAppKey) {
    return appKey + ':' + token + ':' + signature;
}

// Only a null authorization leaves the header out; an empty but non-null one would send it with an
// empty value.
inline QByteArray get(const QByteArray& target, const QByteArray& authorization) {
    QByteArray out = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!authorization.isNull())
        out += "MAuthorization: " + authorization + "\r\n";
    return out + "Connection: close\r\n\r\n";
}

// Content-Length always comes from the body's size; pass another contentType to send JSON or
// multipart bodies.
inline QByteArray post(const QByteArray& target, const QByteArray& body, const QByteArray& authorization,
                       const QByteArray& contentType = "application/x-www-form-urlencoded; charset=utf-8") {
    QByteArray out = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!authorization.isNull())
        out += "MAuthorization: " + authorization + "\r\n";
    out += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n";
    return out + body;
}

// A fixture folder of its own for one test.
class DataDir {
  public:
    // Parent folders are created first; a failed ASSERT here returns only from write, not from the
    // test.
    void write(const QString& relative, const QByteArray& bytes) {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString path() const { return m_dir.path(); }

  private:
    // QTemporaryDir removes the folder with everything in it when DataDir is destroyed.
    QTemporaryDir m_dir;
};

} // namespace Harness
