// Malformed requests get 400 (or 413) and never stop the server; the standalone executable.
#include "TestServerHarness.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

using namespace Harness;

namespace {

// Each malformed request must get exactly the status in its row, and a good sync request must
// still work right after it.
TEST(TestServerMalformed, BadRequestsGetAnErrorStatusAndTheServerGoesOn) {
    DataDir data;
    // The follow-up sync request sends version=1, which this fixture lists in its keys.
    data.write("App/sync.json",
               R"({"keys": ["version"], "reply": {"status": "ok", "message": "synced", "data": {}}})");
    TestServer server(TestServer::Options{data.path(), {}, 0});
    ASSERT_TRUE(server.start());
    // The same signature serves every sync call in this test, with no install token.
    const QByteArray syncAuth = auth("UGUDWgCldvVsAYJMAf8sfWYQn6c=");
    struct Row {
        const char* name;
        QByteArray bytes;
        int status;
    };
    // 413 is kept for the oversized length and 405 for PUT; every other row expects 400. The PUT
    // row is written by hand since the helpers make only GET and POST.
    const QList<Row> rows = {
        {"not HTTP", "GARBAGE\r\n\r\n", 400},
        {"target without a slash", "GET secure HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"unknown protocol", "GET / HTTP/2.5\r\nHost: x\r\n\r\n", 400},
        {"header without a colon", "GET /config/ios.json HTTP/1.1\r\nHost x\r\n\r\n", 400},
        {"length that is not a number", "POST /upload HTTP/1.1\r\nContent-Length: abc\r\n\r\n", 400},
        {"negative length", "POST /upload HTTP/1.1\r\nContent-Length: -5\r\n\r\n", 400},
        {"two different lengths", "POST /upload HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         400},
        {"huge length", "POST /upload HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", 413},
        {"broken chunk", "POST /upload HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n",
         400},
        {"unknown transfer coding", "POST /upload HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 400},
        {"NUL in the path", "GET /files/a%00b HTTP/1.1\r\n\r\n", 400},
        {"API call without an action", get("/secure/?m=Api&c=App", syncAuth), 400},
        {"API call with a path in the controller", get("/secure/?m=Api&c=..%2FApp&a=sync", syncAuth), 400},
        {"API call of another module", get("/secure/?m=Web&c=App&a=sync", syncAuth), 400},
        {"API call with PUT",
         "PUT /secure/?m=Api&c=App&a=sync HTTP/1.1\r\nMAuthorization: " + syncAuth +
             "\r\nContent-Length: 0\r\n\r\n",
         405},
        {"API POST with a JSON body", post("/secure/?m=Api&c=App&a=sync", "{}", syncAuth, "application/json"),
         400},
        {"upload that is not multipart", post("/upload", "token=a&key=b", QByteArray()), 400},
        {"multipart without its boundary", post("/upload", "--x\r\n", QByteArray(), "multipart/form-data"),
         400},
        {"multipart cut short",
         post("/upload", "--b\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nabc", QByteArray(),
              "multipart/form-data; boundary=b"),
         400},
        {"multipart without a file",
         post("/upload", "--b\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nt\r\n--b--\r\n",
              QByteArray(), "multipart/form-data; boundary=b"),
         400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // exchange opens a new connection each time, so every row, and every check after it,
        // starts clean.
        const RawReply reply = exchange(server.port(), row.bytes);
        ASSERT_TRUE(reply.answered);
        EXPECT_EQ(reply.status, row.status);
        // The server still answers a good request afterwards.
        EXPECT_EQ(exchange(server.port(), get("/secure/?m=Api&c=App&a=sync&version=1", syncAuth))
                      .json()
                      .value("message"),
                  "synced");
    }
    // A request cut off mid-header, then the connection closed: nothing to answer, nothing broken.
    {
        // The socket is scoped to this block; abort drops the connection at once, leaving the
        // server with half a header line.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write("GET /config/ios.json HTTP/1.1\r\nHo");
        socket.waitForBytesWritten(5000);
        socket.abort();
    }
    EXPECT_EQ(exchange(server.port(), get("/config/ios.json", QByteArray())).status, 200);
}

// Two requests written at once on one connection: the server must decode the chunked body,
// ignoring the ";ext=1" extension (3 bytes "abc" plus 2 bytes "de" give "abcde"), and then read
// the second request.
TEST(TestServerMalformed, ChunkedBodiesAndKeepAliveRequestsAreRead) {
    DataDir data;
    TestServer server(TestServer::Options{data.path(), {}, 0});
    ASSERT_TRUE(server.start());
    // Two requests on one connection, the first with a chunked body.
    const QByteArray first =
        "POST /upload HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Type: text/plain\r\n\r\n"
        "3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\n\r\n";
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(first + "GET /config/ios.json HTTP/1.1\r\nConnection: close\r\n\r\n");
    QByteArray received;
    // Reads until five seconds pass without data or the server closes after the second reply;
    // exchange would stop after the first reply.
    while (socket.waitForReadyRead(5000))
        received += socket.readAll();
    received += socket.readAll();
    // The upload fails because a text/plain body is not multipart, yet it is still recorded with
    // its decoded body.
    EXPECT_TRUE(received.startsWith("HTTP/1.1 400")); // a text body is no upload
    EXPECT_TRUE(received.contains("HTTP/1.1 200 OK"));
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).body, "abcde");
    EXPECT_EQ(requests.at(1).path, "/config/ios.json");
}

// Starts the real executable under a temporary HOME with TESSEL_HOME removed, reads the base URL
// from its first output line, makes one call, stops it with SIGTERM and expects a clean exit and
// an empty HOME.
TEST(TestServerStandalone, RunsOnItsOwnAndStopsOnSigtermLeavingTheUsersFoldersAlone) {
    DataDir data;
    data.write("App/sync.json",
               R"({"keys": ["version"], "reply": {"status": "ok", "message": "standalone", "data": {}}})");
    // The desktop user's folders, as `scripts/run` starts the server from a shell without TESSEL_HOME.
    QTemporaryDir user;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TESSEL_HOME"));
    environment.insert(QStringLiteral("HOME"), user.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), user.filePath(QStringLiteral(".local/share")));
    // Pointing both XDG folders inside the temporary HOME means anything the server writes there
    // shows up in the final emptiness check.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral(".config")));
    QProcess process;
    process.setProcessEnvironment(environment);
    // With --port 0 the executable chooses the port and prints its base URL.
    process.start(QStringLiteral(TESSEL_TESTSERVER_EXE), {"--port", "0", "--data", data.path()});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(process.waitForReadyRead(10000));
    const QByteArray line = process.readLine().trimmed();
    const QUrl base(QString::fromLatin1(line));
    ASSERT_EQ(base.scheme(), "http") << line.toStdString();
    ASSERT_EQ(base.host(), "127.0.0.1");
    ASSERT_GT(base.port(), 0);
    const RawReply reply =
        exchange(static_cast<quint16>(base.port()),
                 get("/secure/?m=Api&c=App&a=sync&version=1", auth("UGUDWgCldvVsAYJMAf8sfWYQn6c=")));
    EXPECT_EQ(reply.json().value("message").toString(), "standalone");
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // On failure the message lists whatever entries were left behind.
    EXPECT_TRUE(QDir(user.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(user.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(' ')
               .toStdString();
}

// A second server asked for the port the first already holds must fail to start, report an error
// and not be running.
TEST(TestServerStandalone, RefusesATakenPort) {
    TestServer first;
    ASSERT_TRUE(first.start());
    TestServer second(TestServer::Options{{}, {}, first.port()});
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.errorString().isEmpty());
    EXPECT_FALSE(second.isRunning());
}

} // namespace
