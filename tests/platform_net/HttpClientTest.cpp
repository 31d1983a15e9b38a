// The HTTP client against a real loopback server: URL and body bytes, headers, time-out, cancel,
// error replies, main-thread completion exactly once, owners that go away.
#include "support/TestHome.h"
#include "support/TestHttpServer.h"

#include "core/Dispatch.h"
#include "net/HttpClient.h"
#include "net/NetError.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

using TestSupport::settle;
// Records each completion call so a test can check the count, the thread and the last reply. The
// lambda from completion() holds a raw pointer to this Outcome, so it must outlive any call the
// request can still make.
struct Outcome {
    int calls = 0;
    // Starts true and is only ever ANDed, so a single call off the main thread leaves it false for
    // good.
    bool allOnMainThread = true;
    HttpResponse response;
    std::optional<KXError> error;

    HttpCompletion completion() {
        // Each call overwrites response and error, so after a repeat only the last values survive;
        // calls is what exposes duplicates.
        return [this](const HttpResponse& r, std::optional<KXError> e) {
            ++calls;
            allOnMainThread =
                allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            response = r;
            error = e;
        };
    }
};

// Lets queued events run for a while; used to show that nothing more arrives.

class HttpClientTest : public ::testing::Test {
  protected:
    // Default handler for every test in the fixture: a 200 reply with a JSON body and
    // Content-Type. Tests that need other replies swap it with setHandler.
    TestHttpServer server{[](const TestRequest&) {
        TestResponse r;
        r.addHeader("Content-Type", "application/json");
        r.body = R"({"status":"ok"})";
        return r;
    }};
};

// GET puts the parameters after the given query in ascending key order (a, b, flag, version),
// percent-encoding each value as UTF-8: "é/&=" gives %C3%A9%2F%26%3D, "x y" gives x%20y and true
// gives 1. Default headers go out with every request.
TEST_F(HttpClientTest, GetPutsParametersInAscendingKeyOrderAfterTheQueryAndSendsDefaultHeaders) {
    HttpClient client(server.url("/secure/"));
    client.setDefaultHeader("MAuthorization", "appkey::c2lnbg==");
    client.setDefaultHeader("Locale", "zh-cn");
    client.setDefaultHeader("device", "ios");
    Outcome outcome;
    const QVariantMap parameters{
        {"version", 1}, {"b", "x y"}, {"a", QString::fromUtf8("é/&=")}, {"flag", true}};
    client.get("?m=Api&c=App&a=sync", parameters, outcome.completion());

    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    // Lets further events run after the first call, so a second completion would show up in calls.
    settle();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.allOnMainThread);
    EXPECT_FALSE(outcome.error.has_value());
    EXPECT_EQ(outcome.response.statusCode, 200);
    EXPECT_EQ(outcome.response.body, QByteArray(R"({"status":"ok"})"));
    // The lookup uses a lower-case name against the server's "Content-Type", so response header
    // lookup does not depend on case.
    EXPECT_EQ(outcome.response.header("content-type"), QByteArray("application/json"));

    ASSERT_EQ(server.requestCount(), 1);
    const TestRequest& request = server.requests().first();
    EXPECT_EQ(request.method, QByteArray("GET"));
    EXPECT_EQ(request.target,
              QByteArray("/secure/?m=Api&c=App&a=sync&a=%C3%A9%2F%26%3D&b=x%20y&flag=1&version=1"));
    EXPECT_EQ(request.header("MAuthorization"), QByteArray("appkey::c2lnbg=="));
    EXPECT_EQ(request.header("Locale"), QByteArray("zh-cn"));
    EXPECT_EQ(request.header("device"), QByteArray("ios"));
}

// Unlike get, post writes the fields into the body in the list order given, not sorted, and the
// body is compared byte for byte.
TEST_F(HttpClientTest, PostBodyKeepsTheCallersKeyOrderByteForByte) {
    struct Case {
        const char* name;
        QList<QPair<QString, QVariant>> fields;
        HttpClient::ValueEncoder encoder;
        QByteArray body;
    };
    // An encoder like the app's: letters of any script stay raw UTF-8, spaces become "+".
    const HttpClient::ValueEncoder appEncoder = [](const QString& text) {
        QByteArray out;
        // Works one QChar at a time: a space becomes "+", letters, digits and the listed marks are
        // kept as raw UTF-8, and anything else is percent-encoded.
        for (const QChar c : text) {
            if (c == QLatin1Char(' '))
                out += '+';
            else if (c.isLetterOrNumber() || QStringLiteral("_.-~!()*'").contains(c))
                out += QString(c).toUtf8();
            else
                out += QUrl::toPercentEncoding(QString(c));
        }
        return out;
    };
    // The standard case turns "/" into %2F, a space into %20, a newline into %0A and false into 0.
    // The caller's encoder keeps the CJK letters as raw UTF-8 and writes the space as "+". An
    // empty field list gives an empty body but still sends the form Content-Type.
    const QList<Case> cases{
        {"standard encoding",
         {{"zeta", "1"}, {"alpha", "a/b c\n"}, {"n", 5}, {"flag", false}},
         {},
         "zeta=1&alpha=a%2Fb%20c%0A&n=5&flag=0"},
        {"caller's encoder",
         {{"title", QString::fromUtf8("漫画 one/two")}, {"id", 42}},
         appEncoder,
         "title=" + QString::fromUtf8("漫画").toUtf8() + "+one%2Ftwo&id=42"},
        {"no fields", {}, {}, ""},
    };
    HttpClient client(server.url("/secure/"));
    // One client serves all cases, so requests pile up on the server; before and last() pick out
    // this case's request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = server.requestCount();
        Outcome outcome;
        // nullptr means no owner; an empty encoder (the {} in the cases) selects the standard
        // encoding.
        client.post("?m=Api&c=User&a=edit", c.fields, outcome.completion(), nullptr, c.encoder);
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        ASSERT_EQ(server.requestCount(), before + 1);
        const TestRequest& request = server.requests().last();
        EXPECT_EQ(request.method, QByteArray("POST"));
        // Only the fields go into the body; the query stays in the target unchanged.
        EXPECT_EQ(request.target, QByteArray("/secure/?m=Api&c=User&a=edit"));
        EXPECT_EQ(request.header("Content-Type"),
                  QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(outcome.calls, 1);
    }
}

// Replies that are not a success still hand over their status, body and headers. Here 500 and 404
// also set a NetError BadServerResponse whose status NetError::statusCode gives back. A 200
// carrying HTML and a 204 with no body are not errors, since the body is not checked against the
// Content-Type.
TEST_F(HttpClientTest, RepliesOtherThanSuccessArePassedThroughWithTheirStatus) {
    struct Case {
        int status;
        QByteArray contentType;
        QByteArray body;
        bool isError;
    };
    const QList<Case> cases{
        {500, "text/html", "<html><body>Internal error</body></html>", true},
        {404, "application/json", R"({"error":"none"})", true},
        {200, "text/html", "<html>not json</html>", false},
        {204, "text/plain", "", false},
    };
    HttpClient client(server.url("/"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Captures the case by value because the handler stays inside the server after this
        // iteration ends.
        server.setHandler([c](const TestRequest&) {
            TestResponse r;
            r.status = c.status;
            r.addHeader("Content-Type", c.contentType);
            r.body = c.body;
            return r;
        });
        Outcome outcome;
        client.get("page", {}, outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.response.statusCode, c.status);
        EXPECT_EQ(outcome.response.body, c.body);
        EXPECT_EQ(outcome.response.header("Content-Type"), c.contentType);
        ASSERT_EQ(outcome.error.has_value(), c.isError);
        if (c.isError) {
            EXPECT_EQ(outcome.error->domain, NetError::kDomain);
            EXPECT_EQ(outcome.error->code, NetError::BadServerResponse);
            EXPECT_EQ(NetError::statusCode(*outcome.error), c.status);
        }
    }
}

// The reply is held and never answered, with a 200 ms time-out. settle(400) lets twice that time
// pass to show that no second completion follows. Status 0 means no reply arrived.
TEST_F(HttpClientTest, TimeOutCompletesOnceWithTheTimeOutError) {
    server.setHandler([](const TestRequest&) {
        TestResponse r;
        r.hold = true; // never answered
        return r;
    });
    HttpClient client(server.url("/"));
    client.setTimeout(200);
    Outcome outcome;
    // QPointer turns null once the HttpRequest is destroyed, so the test can watch it delete
    // itself without holding a dangling pointer.
    QPointer<HttpRequest> request = client.get("slow", {}, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    settle(400);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.allOnMainThread);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, NetError::TimedOut);
    EXPECT_EQ(outcome.response.statusCode, 0);
    EXPECT_TRUE(waitUntil([&] { return request.isNull(); })); // the request object went away
}

// The cancellation signal answers false each time it is asked, so it never cancels. The request
// must still end through its 300 ms time-out rather than being kept open by the polling, and asked
// > 0 shows the signal was in fact consulted.
TEST_F(HttpClientTest, ACancellationSignalThatIsAskedDoesNotKeepAStalledRequestAlive) {
    server.setHandler([](const TestRequest&) {
        TestResponse r;
        r.hold = true;
        return r;
    });
    HttpRequestInfo info;
    info.url = server.url("/stalled");
    info.timeoutMs = 300;
    int asked = 0;
    info.cancellationSignal = [&asked] {
        ++asked;
        return false;
    };
    Outcome outcome;
    HttpRequest::start(info, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }, 3000));
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, NetError::TimedOut);
    EXPECT_GT(asked, 0);
}

// The completion for cancel() is queued: calls is still 0 right after cancel returns. The second
// cancel is guarded by the QPointer because the request may already be gone.
TEST_F(HttpClientTest, CancelCompletesOnceWithTheCancelErrorAndNeverInsideCancel) {
    server.setHandler([](const TestRequest&) {
        TestResponse r;
        r.hold = true;
        r.body = "late";
        return r;
    });
    HttpClient client(server.url("/"));
    Outcome outcome;
    QPointer<HttpRequest> request = client.get("held", {}, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    ASSERT_TRUE(request);
    request->cancel();
    EXPECT_EQ(outcome.calls, 0); // delivered from the event loop, not from within cancel()
    if (request)
        request->cancel(); // a second cancel changes nothing
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    // Answers the held reply after the cancel; settle then shows that its "late" body does not
    // produce a second completion.
    server.releaseAll();
    settle();
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, NetError::Cancelled);
}

// Deleting the owner drops the callback and aborts the transfer, which the server sees as its
// response closing. Afterwards the request no longer counts among live requests.
TEST_F(HttpClientTest, OwnerDestroyedBeforeTheReplyMeansNoCallback) {
    server.setHandler([](const TestRequest&) {
        TestResponse r;
        r.hold = true;
        r.body = "for a closed screen";
        return r;
    });
    HttpClient client(server.url("/"));
    auto* owner = new QObject;
    Outcome outcome;
    QPointer<HttpRequest> request = client.get("held", {}, outcome.completion(), owner);
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    delete owner;
    // The transfer itself stops: the server sees the connection go.
    EXPECT_TRUE(waitUntil([&] { return server.activeResponses() == 0; }));
    server.releaseAll();
    settle();
    EXPECT_EQ(outcome.calls, 0);
    // Nothing is left to wait for: waits on the app's live requests do not count it.
    EXPECT_EQ(HttpRequest::liveCount([](const QUrl& url) { return url.path().endsWith("held"); }), 0);

    // A live owner still gets its reply.
    server.setHandler([](const TestRequest&) { return TestResponse{200, {}, "hello"}; });
    QObject liveOwner;
    Outcome second;
    client.get("again", {}, second.completion(), &liveOwner);
    ASSERT_TRUE(waitUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(second.response.body, QByteArray("hello"));
}

// Dispatch::global runs the call away from the main thread, yet the completion must still come on
// the main thread. The lambda captures locals by reference, and the test does not return before
// started is set.
TEST_F(HttpClientTest, RequestStartedOnAWorkerThreadCompletesOnTheMainThread) {
    HttpClient client(server.url("/"));
    Outcome outcome;
    std::atomic<bool> started{false};
    Dispatch::global([&client, &outcome, &started]() {
        client.get("from-worker", {{"k", "v"}}, outcome.completion());
        started = true;
    });
    // The reply may land before the worker gets to mark its call as returned: wait for both.
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0 && started; }));
    EXPECT_TRUE(outcome.allOnMainThread);
    EXPECT_EQ(outcome.calls, 1);
    // The parameter is encoded into the query just as in a GET made on the main thread.
    EXPECT_EQ(server.requests().last().target, QByteArray("/from-worker?k=v"));
}

TEST_F(HttpClientTest, PlainHttpOnlyToLoopbackUnlessDevelopmentHostsAreAllowed) {
    struct Case {
        const char* url;
        bool allowedByDefault;
    };
    const QList<Case> cases{
        {"https://api.example.com/secure/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://localhost/x", true},
        {"http://[::1]:99/", true},
        {"http://api.example.com/secure/", false},
        {"http://10.0.0.2/", false},
        {"ftp://127.0.0.1/file", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpClient::setAllowsDevelopmentHostsOverride(false);
        EXPECT_EQ(HttpClient::isAllowedURL(QUrl(QString::fromLatin1(c.url))), c.allowedByDefault);
        HttpClient::setAllowsDevelopmentHostsOverride(true);
        const bool isHttpish = QUrl(QString::fromLatin1(c.url)).scheme().startsWith(QLatin1String("http"));
        EXPECT_EQ(HttpClient::isAllowedURL(QUrl(QString::fromLatin1(c.url))), isHttpish);
    }
    // The override is static and outlives the test, so it is set back explicitly. nullopt at the
    // end returns it to the default for later tests.
    HttpClient::setAllowsDevelopmentHostsOverride(false);

    // Refused before anything is sent.
    HttpClient remote(QUrl("http://api.example.com/secure/"));
    Outcome outcome;
    // A refused URL still reports through the completion, and only later from the event loop, so
    // the test has to wait for it.
    remote.get("?m=Api&c=App&a=sync", {}, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, NetError::InsecureConnectionRefused);
    HttpClient::setAllowsDevelopmentHostsOverride(std::nullopt);
}

// A 302 to the loopback server is followed, while a 302 to remote plain http is refused with
// InsecureConnectionRefused and reported once.
TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToAllowedURLs) {
    const QUrl local = server.url("/target");
    server.setHandler([local](const TestRequest& request) {
        TestResponse r;
        if (request.path() == "/to-local") {
            r.status = 302;
            // An absolute URL on the same loopback server, so the redirect target passes the URL
            // check.
            r.addHeader("Location", local.toEncoded());
        } else if (request.path() == "/to-remote") {
            r.status = 302;
            r.addHeader("Location", "http://api.example.com/x");
        } else {
            r.body = "arrived";
        }
        return r;
    });
    HttpClient::setAllowsDevelopmentHostsOverride(false);
    HttpClient client(server.url("/"));
    Outcome followed;
    client.get("to-local", {}, followed.completion());
    ASSERT_TRUE(waitUntil([&] { return followed.calls > 0; }));
    EXPECT_FALSE(followed.error.has_value());
    EXPECT_EQ(followed.response.body, QByteArray("arrived"));

    Outcome refused;
    client.get("to-remote", {}, refused.completion());
    ASSERT_TRUE(waitUntil([&] { return refused.calls > 0; }));
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->code, NetError::InsecureConnectionRefused);
    settle();
    EXPECT_EQ(refused.calls, 1);
    HttpClient::setAllowsDevelopmentHostsOverride(std::nullopt);
}

TEST_F(HttpClientTest, RefusedConnectionIsAnErrorReportedOnce) {
    // Listening on port 0 picks a free port; the probe closes at the end of the scope, so the
    // connection is refused and must give exactly one CannotConnectToHost.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    HttpClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    Outcome outcome;
    client.post("x", {{"a", "1"}}, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
    settle();
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, NetError::CannotConnectToHost);
}

} // namespace
