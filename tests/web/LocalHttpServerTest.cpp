// The local web server over real sockets: allowed folders, MIME types, cache age, refusals,
// the Host check, Range, methods, keep-alive, and a taken port.
#include "HttpTestClient.h"

#include "core/AppPaths.h"
#include "core/KXLog.h"
#include "web/CommandServer.h"
#include "web/LocalHttpServer.h"

#include "support/TestHome.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using HttpTestClient::get;

namespace {

using TestSupport::writeFile;

class LocalHttpServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        docs = AppPaths::documents() + QStringLiteral("/server-test");
        const QString d = docs;
        writeFile(d + "/mobile/index.html", "<html>reader</html>");
        writeFile(d + "/mobile/js/app.js", "var x = 1;");
        writeFile(d + "/mobile/style.css", "body{}");
        writeFile(d + "/mobile/data.bin", "\x01\x02");
        writeFile(d + "/mobile/UPPER.PNG", "upper");
        writeFile(d + "/mobile/my page.html", "spaced");
        writeFile(d + "/mobile/icon.svg", "<svg/>");
        writeFile(d + "/app/fonts/house.ttf", "font-bytes");
        writeFile(d + "/app/fonts/house.woff", "woff-bytes");
        writeFile(d + "/app/resources/bg/forest.png", "png-bytes");
        writeFile(d + "/app/resources/bg/sky.jpg", "jpg-bytes");
        writeFile(d + "/app/comics/jsons/c1.json", "{\"blocks\":[]}");
        writeFile(d + "/app/comics/titles/t1.png", "not served");
        writeFile(d + "/app/comics/bgs/" + kPhoto, "photo-bytes");
        writeFile(d + "/app/comics/bgs/notes.txt", "not a photo");
        writeFile(d + "/app/comics/bgs/bg_0123456789ABCDEF0123456789ABCDEF.jpg", "upper-case name");
        writeFile(d + "/app/comics/bgs/sub/" + kPhoto, "below a folder");
        writeFile(d + "/app/comics/bgs/" + kPhoto + ".png", "longer name");
        writeFile(d + "/KXModel.sqlite", "store");
        writeFile(d + "/user/appConfig", "config");
        writeFile(d + "/user/purchasedList", "per-user");
        QFile::link(d + "/user/appConfig", d + "/mobile/link-out.txt");
        QFile::link(d + "/user", d + "/mobile/linkdir");
        QFile::link(d + "/mobile/index.html", d + "/mobile/link-in.html");

        server = new LocalHttpServer();
        server->setRoot(docs);
        CommandServer::configure(*server);
        ASSERT_EQ(server->start(0), std::nullopt);
        port = server->port();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    static inline const QString kPhoto = QStringLiteral("bg_0123456789abcdef0123456789abcdef.jpg");
    static inline QString docs;
    static inline LocalHttpServer* server = nullptr;
    static inline quint16 port = 0;
};

TEST_F(LocalHttpServerTest, ServesAllowedFoldersWithTypeAndCacheAge) {
    struct Case {
        QByteArray target;
        QByteArray type;
        QByteArray body;
    };
    const Case cases[] = {
        {"/mobile/index.html", "text/html; charset=UTF-8", "<html>reader</html>"},
        {"/mobile/index.html?v=3#/home", "text/html; charset=UTF-8", "<html>reader</html>"},
        {"/mobile/js/app.js", "text/javascript", "var x = 1;"},
        {"/mobile/style.css", "text/css", "body{}"},
        {"/mobile/icon.svg", "image/svg+xml", "<svg/>"},
        {"/mobile/data.bin", "application/octet-stream", "\x01\x02"},
        {"/mobile/UPPER.PNG", "application/octet-stream", "upper"}, // extensions compare exactly
        {"/mobile/my%20page.html", "text/html; charset=UTF-8", "spaced"},
        {"/mobile/link-in.html", "text/html; charset=UTF-8", "<html>reader</html>"},
        {"/app/fonts/house.ttf", "application/x-font-ttf", "font-bytes"},
        {"/app/fonts/house.woff", "application/x-font-woff", "woff-bytes"},
        {"/app/resources/bg/forest.png", "image/png", "png-bytes"},
        {"/app/resources/bg/sky.jpg", "image/jpeg", "jpg-bytes"},
        {"/app/comics/jsons/c1.json", "application/json", "{\"blocks\":[]}"},
        {"/app/comics/bgs/" + kPhoto.toLatin1(), "image/jpeg", "photo-bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const auto reply = get(port, c.target);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.headers.value("content-type"), c.type);
        EXPECT_EQ(reply.headers.value("cache-control"), "max-age=1");
        EXPECT_EQ(reply.body, c.body);
    }
}

TEST_F(LocalHttpServerTest, RefusesEverythingOutsideTheAllowList) {
    const QByteArray targets[] = {
        "/KXModel.sqlite",
        "/user/appConfig",
        "/user/purchasedList",
        "/app/comics/titles/t1.png",
        // Photo backgrounds only under their own names.
        "/app/comics/bgs/notes.txt",
        "/app/comics/bgs/bg_0123456789ABCDEF0123456789ABCDEF.jpg",
        "/app/comics/bgs/sub/bg_0123456789abcdef0123456789abcdef.jpg",
        "/app/comics/bgs/bg_0123456789abcdef0123456789abcdef.jpg.png",
        "/app/comics/bgs/",
        "/mobile/../KXModel.sqlite",
        "/mobile/%2e%2e/KXModel.sqlite",
        "/mobile/%2E%2E/user/appConfig",
        "/mobile/..%2fKXModel.sqlite",
        "/mobile/%2e%2e%2fuser%2fappConfig",
        "/mobile/./index.html",
        "/mobile%5c..%5cKXModel.sqlite",
        "/mobile/index.html%00.png",
        "/mobile/link-out.txt",
        "/mobile/linkdir/appConfig",
        "/mobile/",
        "/mobile/js",
        "/app/fonts",
        "/",
        "/mobile/missing.html",
        "mobile/index.html",
        "http://localhost/mobile/index.html",
    };
    for (const QByteArray& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const auto reply = get(port, target);
        EXPECT_EQ(reply.status, 404);
        EXPECT_FALSE(reply.body.contains("store"));
        EXPECT_FALSE(reply.body.contains("config"));
    }
}

TEST_F(LocalHttpServerTest, AcceptsOnlyLoopbackHostsWithItsPort) {
    const QByteArray p = QByteArray::number(port);
    for (const QByteArray& host : {"localhost:" + p, "LOCALHOST:" + p, "127.0.0.1:" + p, "[::1]:" + p}) {
        SCOPED_TRACE(host.toStdString());
        EXPECT_EQ(get(port, "/mobile/index.html", host).status, 200);
    }
    const QByteArray otherPort = QByteArray::number(port == 65535 ? 1 : port + 1);
    for (const QByteArray& host :
         {QByteArray("evil.example:") + p, QByteArray("evil.example"), QByteArray("localhost"),
          "localhost:" + otherPort, "127.0.0.1.evil.example:" + p, QByteArray("")}) {
        SCOPED_TRACE(host.toStdString());
        const auto reply = get(port, "/mobile/index.html", host);
        EXPECT_EQ(reply.status, 403);
        EXPECT_NE(reply.body, "<html>reader</html>");
    }
}

TEST_F(LocalHttpServerTest, AnswersARangeRequestWithTheWholeFile) {
    const auto reply = get(port, "/mobile/index.html", {}, "Range: bytes=0-3\r\n");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "<html>reader</html>");
    EXPECT_FALSE(reply.headers.contains("content-range"));
}

TEST_F(LocalHttpServerTest, AnswersGetOnly) {
    for (const QByteArray& method : QByteArrayList{"POST", "PUT", "DELETE", "HEAD", "OPTIONS"}) {
        SCOPED_TRACE(method.toStdString());
        const auto reply = get(port, "/mobile/index.html", {}, {}, method);
        EXPECT_EQ(reply.status, 405);
        EXPECT_EQ(reply.headers.value("allow"), "GET");
    }
}

TEST_F(LocalHttpServerTest, RefusesMalformedRequests) {
    const QByteArray garbage[] = {"NONSENSE\r\n\r\n", "GET /mobile/index.html\r\n\r\n",
                                  "GET /mobile/index.html HTTP/1.1\r\nno colon here\r\n\r\n"};
    for (const QByteArray& raw : garbage) {
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(HttpTestClient::parse(HttpTestClient::exchange(port, raw)).value(0).status, 400);
    }
    // A head that never ends is cut off instead of being buffered without limit.
    const QByteArray huge = "GET /mobile/index.html HTTP/1.1\r\nX-Fill: " + QByteArray(64 * 1024, 'a');
    EXPECT_EQ(HttpTestClient::parse(HttpTestClient::exchange(port, huge)).value(0).status, 431);
}

TEST_F(LocalHttpServerTest, AnswersPipelinedRequestsOnOneConnectionInOrder) {
    const QByteArray host = "Host: localhost:" + QByteArray::number(port) + "\r\n";
    const QByteArray raw = "GET /mobile/index.html HTTP/1.1\r\n" + host + "\r\n" +
                           "GET /missing HTTP/1.1\r\n" + host + "\r\n" +
                           "GET /app/comics/jsons/c1.json HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n";
    const auto replies = HttpTestClient::parse(HttpTestClient::exchange(port, raw));
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(replies[0].body, "<html>reader</html>");
    EXPECT_EQ(replies[1].status, 404);
    EXPECT_EQ(replies[2].body, "{\"blocks\":[]}");
}

TEST_F(LocalHttpServerTest, SendsLargeFilesWhole) {
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (char& c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    writeFile(docs + "/app/fonts/big.otf", data);
    const auto reply = get(port, "/app/fonts/big.otf");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.headers.value("content-type"), "application/x-font-otf");
    EXPECT_EQ(reply.body.size(), data.size());
    EXPECT_TRUE(reply.body == data);
}

TEST_F(LocalHttpServerTest, ServesOverIPv6Loopback) {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHostIPv6, 0))
        GTEST_SKIP() << "no IPv6 loopback here";
    const QByteArray raw = "GET /mobile/index.html HTTP/1.1\r\nHost: [::1]:" + QByteArray::number(port) +
                           "\r\nConnection: close\r\n\r\n";
    const auto reply =
        HttpTestClient::parse(HttpTestClient::exchange(port, raw, QHostAddress::LocalHostIPv6)).value(0);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "<html>reader</html>");
}

TEST_F(LocalHttpServerTest, ReadsTheFileAgainForEveryRequest) {
    writeFile(docs + "/app/comics/jsons/draft.json", "{\"v\":1}");
    EXPECT_EQ(get(port, "/app/comics/jsons/draft.json").body, "{\"v\":1}");
    writeFile(docs + "/app/comics/jsons/draft.json", "{\"v\":2,\"saved\":true}");
    EXPECT_EQ(get(port, "/app/comics/jsons/draft.json").body, "{\"v\":2,\"saved\":true}");
}

// A client on a plain socket that reads only when asked: it can keep sending while it never reads.
class UnreadingClient {
  public:
    explicit UnreadingClient(quint16 port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{1, 0}; // a send the server never takes must not block the test
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~UnreadingClient() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UnreadingClient(const UnreadingClient&) = delete;
    UnreadingClient& operator=(const UnreadingClient&) = delete;

    bool connected() const { return m_connected; }
    // False once the server has closed the connection (a reset or a refused write).
    bool send(const QByteArray& bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK ? true : false; // full, not closed
            sent += n;
        }
        return true;
    }
    // Whether the server has closed its side: the connection reads as ended or reset.
    bool closedByServer() {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            return false;
        if (p.revents & (POLLHUP | POLLERR))
            return true;
        char byte;
        const ssize_t n = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
    // Reads what has arrived, without waiting.
    QByteArray readAvailable() {
        QByteArray data;
        char chunk[4096];
        ssize_t n;
        while ((n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0)
            data.append(chunk, n);
        return data;
    }

  private:
    int m_fd = -1;
    bool m_connected = false;
};

// A server of its own with the given limits over the suite's folder.
std::unique_ptr<LocalHttpServer> limitedServer(const QString& root, const LocalHttpLimits& limits) {
    auto server = std::make_unique<LocalHttpServer>();
    server->setRoot(root);
    server->setAllowedFolders(CommandServer::servedFolders());
    server->setLimits(limits);
    EXPECT_EQ(server->start(0), std::nullopt);
    return server;
}

QByteArray requestHead(quint16 port, const QByteArray& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) + "\r\n\r\n";
}

TEST_F(LocalHttpServerTest, AClientThatSendsWithoutReadingIsCutOff) {
    writeFile(docs + "/app/fonts/huge.otf", QByteArray(8 * 1024 * 1024, 'f'));
    UnreadingClient client(port);
    ASSERT_TRUE(client.connected());
    // A large answer the client never reads, and megabytes sent after its request meanwhile.
    ASSERT_TRUE(client.send(requestHead(port, "/app/fonts/huge.otf")));
    const QByteArray filler(256 * 1024, 'z');
    bool cut = false;
    for (int i = 0; i < 64 && !cut; ++i) { // 16 MiB at most
        cut = !client.send(filler) || client.closedByServer();
        if (!cut)
            QThread::msleep(5);
    }
    if (!cut)
        cut = TestSupport::waitUntil([&client] { return client.closedByServer(); }, 5000);
    EXPECT_TRUE(cut) << "the server kept reading what the client sent";
    // The server goes on serving others.
    EXPECT_EQ(get(port, "/mobile/index.html").status, 200);
}

TEST_F(LocalHttpServerTest, AHeadThatTricklesInIsCutAtItsDeadline) {
    LocalHttpLimits limits;
    limits.headDeadlineMs = 1000;
    const auto slowServer = limitedServer(docs, limits);
    const quint16 slowPort = slowServer->port();
    UnreadingClient client(slowPort);
    ASSERT_TRUE(client.connected());
    // One byte every 100 ms, for up to ten times the deadline: the head never ends.
    const QByteArray head = "GET /mobile/index.html HTTP/1.1\r\nX-Slow: " + QByteArray(200, 'a');
    bool cut = false;
    for (qsizetype i = 0; i < 100 && !cut; ++i) {
        cut = !client.send(head.mid(i % head.size(), 1)) || client.closedByServer();
        QThread::msleep(100);
    }
    EXPECT_TRUE(cut) << "a trickling head held the connection";
    EXPECT_FALSE(client.readAvailable().contains("200 OK"));

    // A head sent at once on a new connection is answered as ever.
    EXPECT_EQ(get(slowPort, "/mobile/index.html").status, 200);
}

TEST_F(LocalHttpServerTest, ConnectionsBeyondTheCapAreClosed) {
    LocalHttpLimits limits;
    limits.maxConnections = 2;
    const auto cappedServer = limitedServer(docs, limits);
    const quint16 cappedPort = cappedServer->port();
    auto first = std::make_unique<UnreadingClient>(cappedPort);
    UnreadingClient second(cappedPort);
    ASSERT_TRUE(first->connected() && second.connected());
    // The two are taken before the third arrives.
    ASSERT_TRUE(first->send(requestHead(cappedPort, "/mobile/index.html")));
    ASSERT_TRUE(TestSupport::waitUntil([&first] { return first->readAvailable().contains("200 OK"); }));

    UnreadingClient third(cappedPort);
    ASSERT_TRUE(third.connected()); // the kernel accepts it; the server closes it
    EXPECT_TRUE(TestSupport::waitUntil([&third] { return third.closedByServer(); }));
    EXPECT_FALSE(second.closedByServer());

    // Once one of the two leaves, a new connection is served again.
    first.reset();
    EXPECT_TRUE(TestSupport::waitUntil(
        [cappedPort] { return get(cappedPort, "/mobile/index.html").status == 200; }, 10000));
}

TEST(LocalHttpServerPort, ReportsATakenPort) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    QStringList lines;
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines.append(line); });

    LocalHttpServer server;
    server.setRoot(AppPaths::documents());
    server.setAllowedFolders(CommandServer::servedFolders());
    const auto error = server.start(squatter.serverPort());
    KXLogging::removeSink(sink);

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, LocalHttpServer::kErrorDomain);
    EXPECT_EQ(error->code, LocalHttpServer::PortUnavailable);
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.port(), 0);
    EXPECT_TRUE(lines.join('\n').contains(QString::number(squatter.serverPort())));
}

TEST(LocalHttpServerPort, ReportsAPortTakenOnIPv6Loopback) {
    QTcpServer squatter;
    if (!squatter.listen(QHostAddress::LocalHostIPv6, 0))
        GTEST_SKIP() << "no IPv6 loopback here";
    QTcpServer v4probe;
    if (!v4probe.listen(QHostAddress::LocalHost, squatter.serverPort()))
        GTEST_SKIP() << "the port is taken on 127.0.0.1 too";
    v4probe.close();

    LocalHttpServer server;
    server.setRoot(AppPaths::documents());
    const auto error = server.start(squatter.serverPort());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, LocalHttpServer::PortUnavailable);
    EXPECT_FALSE(server.isRunning());
    // Nothing of ours is left listening on 127.0.0.1 either.
    QTcpServer again;
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, squatter.serverPort()));
}

TEST(LocalHttpServerPort, StopsListeningWhenStopped) {
    LocalHttpServer server;
    server.setRoot(AppPaths::documents());
    ASSERT_EQ(server.start(0), std::nullopt);
    const quint16 port = server.port();
    EXPECT_EQ(server.start(0)->code, LocalHttpServer::AlreadyRunning);
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(get(port, "/mobile/index.html").status, 0);
}

} // namespace
