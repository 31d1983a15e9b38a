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
#include <gtest/gtest.h>

using HttpTestClient::get;

namespace {

using TestSupport::writeFile;

// Every test in this suite shares one server, started once on port 0, and reads its port from the
// server afterwards. Files are written once, in SetUpTestSuite. Tests that write more files
// (big.otf, draft.json) add them to the same tree while the server keeps running.
class LocalHttpServerTest : public ::testing::Test {
  protected:
    // The tree holds served files under mobile and app, and decoys the server must refuse: the
    // store and user files outside the allowed folders, and names under comics/bgs that each
    // differ from kPhoto in one way (case, depth, suffix or pattern).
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
        // Three links: link-out.txt leads to a file outside the allowed folders and linkdir to a
        // whole folder outside them, and both must give 404. link-in.html leads to a served page
        // and is answered with 200.
        QFile::link(d + "/user/appConfig", d + "/mobile/link-out.txt");
        QFile::link(d + "/user", d + "/mobile/linkdir");
        QFile::link(d + "/mobile/index.html", d + "/mobile/link-in.html");

        server = new LocalHttpServer();
        server->setRoot(docs);
        // Unlike the limits test, which sets the allowed folders itself, this suite takes its
        // configuration from CommandServer::configure.
        CommandServer::configure(*server);
        // An ASSERT in a static function returns only from SetUpTestSuite, so on failure port is
        // never set and stays 0.
        ASSERT_EQ(server->start(0), std::nullopt);
        port = server->port();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // The one name form served from comics/bgs: bg_, then 32 lower-case hex digits, then .jpg.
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
        // SCOPED_TRACE tags each failure with the target that caused it.
        SCOPED_TRACE(c.target.toStdString());
        const auto reply = get(port, c.target);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.headers.value("content-type"), c.type);
        EXPECT_EQ(reply.headers.value("cache-control"), "max-age=1");
        EXPECT_EQ(reply.body, c.body);
    }
}

// Every refusal here gets 404, never 403, and an empty body. This covers files outside the list,
// plain and percent-encoded dot segments, encoded slashes and backslashes, an embedded NUL, links
// that lead out, directories, a missing file, and targets not in origin form (no leading slash, or
// an absolute URL).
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
        // Without a body: the reader page's picture turns to its next address at once.
        EXPECT_EQ(reply.headers.value("content-length"), "0");
        EXPECT_EQ(reply.body, "");
    }
}

TEST_F(LocalHttpServerTest, AcceptsOnlyLoopbackHostsWithItsPort) {
    const QByteArray p = QByteArray::number(port);
    for (const QByteArray& host : {"localhost:" + p, "LOCALHOST:" + p, "127.0.0.1:" + p, "[::1]:" + p}) {
        SCOPED_TRACE(host.toStdString());
        EXPECT_EQ(get(port, "/mobile/index.html", host).status, 200);
    }
    // A port that is sure to differ from the server's: port + 1, or 1 when port is 65535, so the
    // value never overflows quint16. For example, 5000 gives 5001 and 65535 gives 1.
    const QByteArray otherPort = QByteArray::number(port == 65535 ? 1 : port + 1);
    for (const QByteArray& host :
         {QByteArray("evil.example:") + p, QByteArray("evil.example"), QByteArray("localhost"),
          "localhost:" + otherPort, "127.0.0.1.evil.example:" + p, QByteArray("")}) {
        SCOPED_TRACE(host.toStdString());
        const auto reply = get(port, "/mobile/index.html", host);
        EXPECT_EQ(reply.status, 403);
        // Only the body's absence of the page is checked, not the exact text of the 403.
        EXPECT_NE(reply.body, "<html>reader</html>");
    }
}

// Range is ignored: the answer is a full 200 with no Content-Range, even though only bytes 0 to 3
// were asked for.
TEST_F(LocalHttpServerTest, AnswersARangeRequestWithTheWholeFile) {
    const auto reply = get(port, "/mobile/index.html", {}, "Range: bytes=0-3\r\n");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "<html>reader</html>");
    EXPECT_FALSE(reply.headers.contains("content-range"));
}

TEST_F(LocalHttpServerTest, AnswersGetOnly) {
    for (const QByteArray& method : QByteArrayList{"POST", "PUT", "DELETE", "HEAD", "OPTIONS"}) {
        SCOPED_TRACE(method.toStdString());
        // The fifth argument replaces the method. HEAD is refused like the others, and each
        // refusal names GET in Allow.
        const auto reply = get(port, "/mobile/index.html", {}, {}, method);
        EXPECT_EQ(reply.status, 405);
        EXPECT_EQ(reply.headers.value("allow"), "GET");
    }
}

// The three heads break, in turn, the request line (one word), the version (missing) and a header
// line (no colon). Each must get 400.
TEST_F(LocalHttpServerTest, RefusesMalformedRequests) {
    const QByteArray garbage[] = {"NONSENSE\r\n\r\n", "GET /mobile/index.html\r\n\r\n",
                                  "GET /mobile/index.html HTTP/1.1\r\nno colon here\r\n\r\n"};
    for (const QByteArray& raw : garbage) {
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(HttpTestClient::parse(HttpTestClient::exchange(port, raw)).value(0).status, 400);
    }
    // A head that never ends is cut off instead of being buffered without limit.
    const QByteArray huge = "GET /mobile/index.html HTTP/1.1\r\nX-Fill: " + QByteArray(64 * 1024, 'a');
    // The 64 KiB header has no closing blank line, so only a bound on the head's size can end the
    // exchange; the answer is 431.
    EXPECT_EQ(HttpTestClient::parse(HttpTestClient::exchange(port, huge)).value(0).status, 431);
}

// Three heads arrive in one write. The answers must come in the order asked, and the 404 in the
// middle must not end the connection. Only the third carries Connection: close.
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
    // 3 MiB + 17 bytes of random data, so a short, padded or reordered body fails the
    // byte-for-byte comparison.
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (char& c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    writeFile(docs + "/app/fonts/big.otf", data);
    const auto reply = get(port, "/app/fonts/big.otf");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.headers.value("content-type"), "application/x-font-otf");
    EXPECT_EQ(reply.body.size(), data.size());
    // EXPECT_TRUE on == stops gtest from printing both multi-megabyte arrays when they differ.
    EXPECT_TRUE(reply.body == data);
}

TEST_F(LocalHttpServerTest, ServesOverIPv6Loopback) {
    // The probe only checks that ::1 can be bound at all. Without IPv6 loopback the test is
    // skipped instead of failing.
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

// The server keeps no cached copy: the second get sees the file as rewritten after the first
// answer.
TEST_F(LocalHttpServerTest, ReadsTheFileAgainForEveryRequest) {
    writeFile(docs + "/app/comics/jsons/draft.json", "{\"v\":1}");
    EXPECT_EQ(get(port, "/app/comics/jsons/draft.json").body, "{\"v\":1}");
    writeFile(docs + "/app/comics/jsons/draft.json", "{\"v\":2,\"saved\":true}");
    EXPECT_EQ(get(port, "/app/comics/jsons/draft.json").body, "{\"v\":2,\"saved\":true}");
}

TEST(LocalHttpServerPort, ReportsATakenPort) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    QStringList lines;
    // The sink collects the log lines written during start, and the test looks for the port number
    // among them.
    const int sink = KXLogging::addSink([&lines](const QString& line) { lines.append(line); });

    LocalHttpServer server;
    server.setRoot(AppPaths::documents());
    server.setAllowedFolders(CommandServer::servedFolders());
    const auto error = server.start(squatter.serverPort());
    // The sink is removed before any ASSERT, so it never outlives the lines list it captures by
    // reference.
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
    // A second start while running is refused with AlreadyRunning, and the first listener keeps
    // going.
    EXPECT_EQ(server.start(0)->code, LocalHttpServer::AlreadyRunning);
    server.stop();
    EXPECT_FALSE(server.isRunning());
    // After stop, a get to the old port gets no HTTP answer, and its status is 0.
    EXPECT_EQ(get(port, "/mobile/index.html").status, 0);
}

} // namespace
