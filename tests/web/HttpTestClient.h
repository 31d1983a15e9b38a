#pragma once
// A raw HTTP/1.1 client over a real socket, for testing the local web server byte by byte.
#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpSocket>

namespace HttpTestClient {

struct Reply {
    int status = 0;                       // 0: no answer
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Parses every response in the bytes (keep-alive or pipelined responses one after another).
inline QList<Reply> parse(QByteArray data) {
    QList<Reply> replies;
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0)
            break;
        Reply reply;
        const QList<QByteArray> lines = data.left(end).split('\n');
        reply.status = lines.value(0).split(' ').value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                reply.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                     lines[i].mid(colon + 1).trimmed());
        }
        data.remove(0, end + 4);
        const qsizetype length = reply.headers.value("content-length", "0").toLongLong();
        reply.body = data.left(length);
        data.remove(0, length);
        replies.append(reply);
    }
    return replies;
}

// Sends the raw request bytes and reads until the server closes (or waitMs passes without a byte).
inline QByteArray exchange(quint16 port, const QByteArray& raw,
                           const QHostAddress& address = QHostAddress::LocalHost, int waitMs = 10000) {
    QTcpSocket socket;
    socket.connectToHost(address, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(raw);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
    }
    QByteArray data;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(waitMs))
        data += socket.readAll();
    data += socket.readAll();
    return data;
}

inline Reply get(quint16 port, const QByteArray& target, const QByteArray& host = {},
                 const QByteArray& extraHeaders = {}, const QByteArray& method = "GET") {
    const QByteArray hostHeader = host.isNull() ? "localhost:" + QByteArray::number(port) : host;
    QByteArray raw = method + ' ' + target + " HTTP/1.1\r\n";
    if (!hostHeader.isEmpty())
        raw += "Host: " + hostHeader + "\r\n";
    raw += extraHeaders + "Connection: close\r\n\r\n";
    return parse(exchange(port, raw)).value(0);
}

} // namespace HttpTestClient
