#pragma once
// The test server's network side: a listening socket and its connections, all on the server thread.
// Parses HTTP/1.1 requests (Content-Length or chunked bodies, keep-alive), hands each one to the
// router and writes the reply, late or never when the reply asks for it. Malformed requests get 400.
#include "testserver/TestServerShared.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class TestServerWorker : public QObject {
  public:
    TestServerWorker(std::shared_ptr<TestServer::Shared> shared, TestServer* server);
    ~TestServerWorker() override;

    // Both run on the worker's thread.
    bool listen(quint16 port, QString* error);
    void shutdown();
    quint16 port() const;
    void releaseHeld();

  private:
    struct Connection {
        QByteArray buffer;
        bool busy = false; // a request is being answered (late or never)
        bool closing = false;
        quint64 waiting = 0; // serial of the request whose late or silent answer is not written yet
    };
    enum class Parse { NeedMore, Done, Bad, TooLarge };
    struct Held {
        QPointer<QTcpSocket> socket;
        TestReply reply;
        bool keepAlive = false;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    Parse parseOne(QByteArray& buffer, RecordedRequest* request, bool* keepAlive);
    void answer(QTcpSocket* socket, RecordedRequest request, bool keepAlive);
    void sendNow(QTcpSocket* socket, const TestReply& reply, bool keepAlive);
    void sendError(QTcpSocket* socket, int status, const QByteArray& message);

    std::shared_ptr<TestServer::Shared> m_shared;
    TestServer* m_server;
    QTcpServer* m_listener = nullptr;
    QTimer* m_saveTimer; // writes the state file a moment after a request changed the state
    QHash<QTcpSocket*, Connection> m_connections;
    QList<Held> m_held; // replies kept back until the test lets them go, in arrival order
};
