// The local web server's limits against hostile local clients, over real sockets: a client that sends
// without reading, a head that trickles in, the connection cap, the close after an error answer and
// heads whose lines end with a bare LF.
#include "HttpTestClient.h"

#include "core/AppPaths.h"
#include "web/CommandServer.h"
#include "web/LocalHttpServer.h"

#include "support/TestHome.h"
#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using HttpTestClient::get;

namespace {

using TestSupport::waitUntil;

// A client on a plain socket that reads only when asked: it can keep sending while it never reads.
class UnreadingClient {
  public:
    // receiveBuffer > 0 keeps the kernel's buffer for the answer that small, as a slow reader's is.
    explicit UnreadingClient(quint16 port, int receiveBuffer = 0) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{1, 0}; // a send the server never takes must not block the test
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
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

QByteArray requestHead(quint16 port, const QByteArray& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) + "\r\n\r\n";
}

class LocalHttpLimitsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        docs = AppPaths::documents() + QStringLiteral("/limits-test");
        TestSupport::writeFile(docs + "/mobile/index.html", "<html>reader</html>");
        TestSupport::writeFile(docs + "/app/fonts/huge.otf", QByteArray(kHugeBytes, 'f'));
    }

    // A server of its own with the given limits.
    static std::unique_ptr<LocalHttpServer> startServer(const LocalHttpLimits& limits = {}) {
        auto server = std::make_unique<LocalHttpServer>();
        server->setRoot(docs);
        server->setAllowedFolders(CommandServer::servedFolders());
        server->setLimits(limits);
        EXPECT_EQ(server->start(0), std::nullopt);
        return server;
    }

    static constexpr qsizetype kHugeBytes = 8 * 1024 * 1024;
    static inline QString docs;
};

TEST_F(LocalHttpLimitsTest, AClientThatSendsWithoutReadingIsCutOff) {
    const auto server = startServer();
    const quint16 port = server->port();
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
        cut = waitUntil([&client] { return client.closedByServer(); }, 5000);
    EXPECT_TRUE(cut) << "the server kept reading what the client sent";
    // The server goes on serving others.
    EXPECT_EQ(get(port, "/mobile/index.html").status, 200);
}

TEST_F(LocalHttpLimitsTest, AHeadThatTricklesInIsCutAtItsDeadline) {
    LocalHttpLimits limits;
    limits.headDeadlineMs = 1000;
    const auto server = startServer(limits);
    const quint16 port = server->port();
    UnreadingClient client(port);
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
    EXPECT_EQ(get(port, "/mobile/index.html").status, 200);
}

TEST_F(LocalHttpLimitsTest, AtTheCapTheConnectionIdleLongestMakesRoom) {
    LocalHttpLimits limits;
    limits.maxConnections = 2;
    const auto server = startServer(limits);
    const quint16 port = server->port();
    // The first is answered and then sits idle; the second is given a large answer after it.
    UnreadingClient idle(port);
    UnreadingClient busy(port);
    ASSERT_TRUE(idle.connected() && busy.connected());
    ASSERT_TRUE(idle.send(requestHead(port, "/mobile/index.html")));
    ASSERT_TRUE(waitUntil([&idle] { return idle.readAvailable().contains("200 OK"); }));
    ASSERT_TRUE(busy.send(requestHead(port, "/app/fonts/huge.otf")));
    QByteArray answer;
    ASSERT_TRUE(waitUntil([&busy, &answer] {
        answer += busy.readAvailable();
        return answer.contains("200 OK");
    }));

    // A third is served at once, in the idle one's place.
    EXPECT_EQ(get(port, "/mobile/index.html").status, 200);
    EXPECT_TRUE(waitUntil([&idle] { return idle.closedByServer(); }));
    // The busy one's answer goes on to its end.
    ASSERT_TRUE(waitUntil(
        [&busy, &answer] {
            answer += busy.readAvailable();
            const auto replies = HttpTestClient::parse(answer);
            return !replies.isEmpty() && replies[0].body.size() == kHugeBytes;
        },
        20000));
    EXPECT_EQ(HttpTestClient::parse(answer).value(0).body, QByteArray(kHugeBytes, 'f'));
}

TEST_F(LocalHttpLimitsTest, StalledClientsDoNotShutOutAGoodOne) {
    const auto server = startServer(); // the app's cap of 32
    const quint16 port = server->port();
    ASSERT_EQ(LocalHttpLimits().maxConnections, 32);
    std::vector<std::unique_ptr<UnreadingClient>> stalled;
    for (int i = 0; i < 32; ++i) {
        stalled.push_back(std::make_unique<UnreadingClient>(port, 4096));
        UnreadingClient& client = *stalled.back();
        ASSERT_TRUE(client.connected());
        ASSERT_TRUE(client.send(requestHead(port, "/app/fonts/huge.otf")));
        // It reads the start of its answer, then nothing more.
        ASSERT_TRUE(waitUntil([&client] { return client.readAvailable().contains("200 OK"); })) << i;
    }

    const auto reply = get(port, "/mobile/index.html");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "<html>reader</html>");
    // One stalled client gave up its place; the others are still being answered.
    int closed = 0;
    for (const auto& client : stalled)
        closed += client->closedByServer() ? 1 : 0;
    EXPECT_EQ(closed, 1);
}

TEST_F(LocalHttpLimitsTest, AnErrorAnswerReachesAClientStillSendingItsRequest) {
    const auto server = startServer();
    const quint16 port = server->port();
    // A head far over the limit, sent whole before the client reads: the server answers 431 long
    // before the last bytes arrive, and must not reset the connection under the answer.
    const QByteArray huge = "GET /mobile/index.html HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) +
                            "\r\nX-Fill: " + QByteArray(768 * 1024, 'a') + "\r\n\r\n";
    const auto replies = HttpTestClient::parse(HttpTestClient::exchange(port, huge));
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0].status, 431);
    EXPECT_EQ(replies[0].headers.value("connection"), "close");
    EXPECT_EQ(replies[0].body, "431 Request Header Fields Too Large\n");

    // A client that goes on sending past the bound is cut off instead of being read for ever.
    UnreadingClient flood(port);
    ASSERT_TRUE(flood.connected());
    ASSERT_TRUE(flood.send("NONSENSE\r\n\r\n"));
    const QByteArray filler(256 * 1024, 'z');
    bool cut = false;
    for (int i = 0; i < 64 && !cut; ++i) // 16 MiB at most
        cut = !flood.send(filler) || flood.closedByServer();
    if (!cut)
        cut = waitUntil([&flood] { return flood.closedByServer(); }, 5000);
    EXPECT_TRUE(cut) << "the server kept reading after its last answer";
}

TEST_F(LocalHttpLimitsTest, HeadsWithBareLineFeedsAreAnsweredAtOnce) {
    const auto server = startServer(); // the head deadline is 10 s
    const quint16 port = server->port();
    const QByteArray host = "Host: localhost:" + QByteArray::number(port);
    const QByteArray heads[] = {
        "GET /mobile/index.html HTTP/1.1\n" + host + "\nConnection: close\n\n",
        "GET /mobile/index.html HTTP/1.1\r\n" + host + "\r\nConnection: close\r\n\n",
        "GET /mobile/index.html HTTP/1.1\n" + host + "\nConnection: close\r\n\r\n",
    };
    for (const QByteArray& head : heads) {
        SCOPED_TRACE(head.toStdString());
        // Waited for 3 s at most: an answer after the deadline would come too late.
        const auto reply =
            HttpTestClient::parse(HttpTestClient::exchange(port, head, QHostAddress::LocalHost, 3000))
                .value(0);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "<html>reader</html>");
    }
    // Pipelined on one connection, the next head after a bare-LF one is read too.
    const QByteArray two = "GET /mobile/index.html HTTP/1.1\n" + host + "\n\nGET /missing HTTP/1.1\n" + host +
                           "\nConnection: close\n\n";
    const auto replies =
        HttpTestClient::parse(HttpTestClient::exchange(port, two, QHostAddress::LocalHost, 3000));
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(replies[0].status, 200);
    EXPECT_EQ(replies[1].status, 404);
}

} // namespace
