#pragma once
// Internals of the local web server: the listener and one connection, both on the server thread.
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
};

class HttpListener : public QObject {
    Q_OBJECT
  public:
    explicit HttpListener(StaticFileResolver resolver, int cacheAge);
    ~HttpListener() override;

    // Run on the server thread. Returns the bound port, or 0 with *error set.
    Q_INVOKABLE quint16 listen(quint16 port, QString* error);
    Q_INVOKABLE void close();

  private:
    void accept(QTcpServer* server);

    HttpServerSettings m_settings;
    QList<QTcpServer*> m_servers;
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

    QTcpSocket* m_socket;
    const HttpServerSettings* m_settings;
    QTimer* m_idle;
    QByteArray m_buffer;
    QFile m_file;
    bool m_responding = false;
    bool m_keepAlive = true;
};
