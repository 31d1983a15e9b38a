#pragma once
// A tiny HTTP/1.1 server on a free loopback port for tests that need a plain web server: it records every
// request and answers from a handler. Answers can be held back until the test releases them, streamed in
// chunks with pauses, cut off after some bytes, or never sent (for time-outs).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

struct TestRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray path() const;
    QByteArray query() const;
    QByteArray header(const QByteArray& name) const;
};

struct TestResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool hold = false;      // kept until release...() (never sent when not released)
    int chunkSize = 0;      // > 0: the body goes in chunks of this size...
    int chunkDelayMs = 0;   // ...with this pause between them
    int cutAfterBytes = -1; // >= 0: the connection is closed after this many body bytes

    void addHeader(const QByteArray& name, const QByteArray& value) {
        headers.append(qMakePair(name, value));
    }
};

struct MultipartPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray contentType;
    QByteArray data;
};

class TestHttpServer : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<TestResponse(const TestRequest&)>;

    explicit TestHttpServer(Handler handler = {});
    ~TestHttpServer() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& pathAndQuery) const;

    const QList<TestRequest>& requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    int heldCount() const { return int(m_held.size()); }
    int activeResponses() const { return m_active; } // requests received and not yet fully answered
    int maxActiveResponses() const { return m_maxActive; }
    void releaseFirst();
    void releaseAll();

    static QList<MultipartPart> parseMultipart(const QByteArray& contentType, const QByteArray& body);

  private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(Connection* connection);
    void respond(Connection* connection, const TestResponse& response);
    void sendNextChunk(Connection* connection);
    void finishConnection(Connection* connection, bool abort);

    Handler m_handler;
    QTcpServer m_server;
    QList<TestRequest> m_requests;
    QList<Connection*> m_connections;
    QList<QPair<Connection*, TestResponse>> m_held;
    int m_active = 0;
    int m_maxActive = 0;
};

// A whole file answered with byte-range support: a "Range: bytes=N-" request gets 206 with the rest,
// unless honorRange is false (then 200 with everything); N at or past the end gets 416.
TestResponse fileResponse(const TestRequest& request, const QByteArray& file, bool honorRange = true);
