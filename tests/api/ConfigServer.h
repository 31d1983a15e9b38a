/*
 * The constructor listens on a loopback port picked by the system and wires each accepted socket's
 * readyRead to onRead; onRead joins reads in a per-socket buffer until the blank line ending the
 * headers, records the request target, then either writes the fixed JSON reply and closes or, when
 * silent, leaves the socket open unanswered. baseURL() gives tests the chosen port, and targets()
 * lists targets in arrival order. Sockets are parented to the server object, so they are deleted
 * with it.
 */
#pragma once
// A loopback HTTP server for the configuration tests: every request gets one fixed reply (or, when
// silent, none at all), and the request targets are recorded.
#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class ConfigServer : public QObject {
  public:
    explicit ConfigServer(QByteArray body, bool silent = false) : m_body(std::move(body)), m_silent(silent) {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
            }
        });
    }
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    const QList<QByteArray>& targets() const { return m_targets; }

  private:
    void onRead(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        // Only the header block is awaited; any body bytes already read are dropped by the clear
        // below, and the reply does not depend on them.
        if (!buffer.contains("\r\n\r\n"))
            return;
        // In "GET /path HTTP/1.1" the second field is the target; value(1) yields an empty array
        // for a malformed line.
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        m_targets.append(requestLine.value(1));
        buffer.clear();
        if (m_silent)
            return;
        QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                           QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_body;
    bool m_silent;
    QList<QByteArray> m_targets;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
