#pragma once
// Internals of the local web server: the listener and one connection, both on the server thread.
#include "web/LocalHttpServer.h"
#include "web/StaticFileResolver.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>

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

  private:
    void accept(QTcpServer* server);

    HttpServerSettings m_settings;
    QList<QTcpServer*> m_servers;
    int m_connections = 0; // open connections (each counts until it is deleted)
};

class HttpConnection : public QObject {
    Q_OBJECT
  public:
    HttpConnection(QTcpSocket* socket, const HttpServerSettings* settings, QObject* parent);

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

    QTcpSocket* m_socket;
    const HttpServerSettings* m_settings;
    QTimer* m_idle;         // an answer that stops moving
    QTimer* m_headDeadline; // a head that does not arrive whole in time, however slowly it trickles
    QByteArray m_buffer;
    QFile m_file;
    bool m_responding = false;
    bool m_keepAlive = true;
    bool m_closing = false; // the last answer is given: input is dropped unread
};
