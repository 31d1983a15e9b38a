#pragma once
// Internals of the local web server: the listener and one connection, both on the server thread.
#include "web/LocalHttpServer.h"
#include "web/StaticFileResolver.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>

class HttpConnection;
class QTcpServer;
class QTcpSocket;
class QTimer;

struct HttpServerSettings {
    StaticFileResolver resolver;
    int cacheAge = 1;
    quint16 port = 0; // the bound port, for the Host check
    LocalHttpLimits limits;
};

class HttpListener : public QObject {
    Q_OBJECT
  public:
    HttpListener(StaticFileResolver resolver, int cacheAge, const LocalHttpLimits& limits);
    ~HttpListener() override;

    // Run on the server thread. Returns the bound port, or 0 with *error set.
    Q_INVOKABLE quint16 listen(quint16 port, QString* error);
    Q_INVOKABLE void close();

    // A stamp later than every one given before: connections are ranked by their last activity.
    quint64 nextStamp() { return ++m_stamps; }

  private:
    void accept(QTcpServer* server);

    HttpServerSettings m_settings;
    QList<QTcpServer*> m_servers;
    QList<HttpConnection*> m_open; // open connections (each counts until it is deleted)
    quint64 m_stamps = 0;
};

class HttpConnection : public QObject {
    Q_OBJECT
  public:
    HttpConnection(QTcpSocket* socket, const HttpServerSettings* settings, HttpListener* listener);

    // When a byte of an answer last left, or a request or the connection itself last arrived.
    quint64 lastActivity() const { return m_lastActivity; }
    // Resets the connection and deletes this at once, to make room for another.
    void evict();

  private:
    void onReadyRead();
    void processBuffer();
    void handleRequest(const QByteArray& head);
    void sendStatus(int status, const QByteArray& reason,
                    const QList<QPair<QByteArray, QByteArray>>& extra = {});
    void sendFile(const QString& path);
    void pump();
    void finishResponse();
    void writeHead(int status, const QByteArray& reason, const QList<QPair<QByteArray, QByteArray>>& headers);

    void awaitHead();
    void touch();
    void drain();
    void cutOff();

    QTcpSocket* m_socket;
    const HttpServerSettings* m_settings;
    HttpListener* m_listener;
    QTimer* m_idle;         // an answer that stops moving
    QTimer* m_headDeadline; // a head that does not arrive whole in time, however slowly it trickles
    QTimer* m_drainLimit;   // a closing connection's client that neither stops sending nor closes
    QByteArray m_buffer;
    QFile m_file;
    quint64 m_lastActivity = 0;
    qint64 m_dropped = 0; // input read and dropped since the last answer began closing
    bool m_responding = false;
    bool m_keepAlive = true;
    bool m_closing = false;  // the last answer is given: input is read and dropped
    bool m_draining = false; // the last answer has left: our side is shut, theirs is awaited
};
