// The web view: failed loads, authentication, the engine module and its contents size, and views
// without the engine.
#include "WebViewFixture.h"

namespace {

// The URL comes from a server that was started and then stopped, so nothing answers on its port.
// The view is made directly rather than through open(), and the delegate must see fail, never
// finish, with a description.
TEST_F(WebViewTest, AFailedLoadIsReported) {
    LocalHttpServer closed;
    closed.setRoot(root);
    ASSERT_EQ(closed.start(0), std::nullopt);
    const QUrl url = closed.url("/mobile/bridge.html");
    closed.stop();

    NavigationRecorder navigation;
    view = new WebView(configuration);
    view->setNavigationDelegate(&navigation);
    view->load(url);
    ASSERT_TRUE(waitUntil([&navigation]() { return navigation.events.contains("fail"); }, kWaitMs));
    EXPECT_FALSE(navigation.events.contains("finish"));
    ASSERT_TRUE(navigation.lastError.has_value());
    EXPECT_FALSE(navigation.lastError->localizedDescription.isEmpty());
}

// A page behind HTTP Basic authentication, answered on the test's thread.
class BasicAuthServer {
  public:
    // Each connection's bytes are collected until the head's blank line arrives, and then that
    // head is answered.
    BasicAuthServer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this]() {
            // A single newConnection signal can stand for several sockets, so every pending one is
            // taken.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // One buffer per socket, held by that socket's lambda so it lasts as long as the
                // connection.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    answer(socket, *buffer);
                });
                // deleteLater frees each socket once the client has gone.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://localhost:%1/private.html").arg(server.serverPort()));
    }

    QByteArrayList authorizations; // every Authorization header received

  private:
    // Only the exact Basic value for reader:s3cret is let in, with a 200 whose title is "private".
    // Any other value, or none, gets a 401 carrying the realm. Every answer closes the connection.
    void answer(QTcpSocket* socket, const QByteArray& head) {
        QByteArray authorization;
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("authorization:"))
                authorization = line.mid(14).trimmed();
        }
        if (!authorization.isEmpty())
            authorizations.append(authorization);
        const bool good = authorization == "Basic " + QByteArray("reader:s3cret").toBase64();
        const QByteArray body = good ? "<html><title>private</title>welcome</html>" : "<html>locked</html>";
        QByteArray out =
            good ? "HTTP/1.1 200 OK\r\n"
                 : "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"Tessel test\"\r\n";
        out += "Content-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    QTcpServer server;
};

// Both outcomes run in one test, each with a fresh site, delegate and view; the previous
// iteration's view is deleted first.
TEST_F(WebViewTest, AuthenticationChallengesGoToTheApp) {
    for (bool give : {true, false}) {
        SCOPED_TRACE(give ? "credential given" : "challenge cancelled");
        BasicAuthServer site;
        NavigationRecorder navigation;
        if (give)
            navigation.credential = URLCredential{"reader", "s3cret"};
        delete view;
        view = new WebView(configuration);
        view->setNavigationDelegate(&navigation);
        view->load(site.url());
        ASSERT_TRUE(waitUntil(
            [&navigation]() {
                return navigation.events.contains("finish") || navigation.events.contains("fail");
            },
            kWaitMs));

        ASSERT_FALSE(navigation.challenges.isEmpty());
        // The challenge must carry the page's host and the realm from WWW-Authenticate, and must
        // not be marked as a proxy challenge.
        EXPECT_EQ(navigation.challenges[0].host, "localhost");
        EXPECT_EQ(navigation.challenges[0].realm, "Tessel test");
        EXPECT_FALSE(navigation.challenges[0].isProxy);
        if (give) {
            // Every request after the challenge carries the credential (the engine may ask twice).
            ASSERT_FALSE(site.authorizations.isEmpty());
            for (const QByteArray& authorization : std::as_const(site.authorizations))
                EXPECT_EQ(authorization, "Basic " + QByteArray("reader:s3cret").toBase64());
            EXPECT_EQ(evaluate("document.title").result, QJsonValue("private"));
        } else {
            // After a cancel, no request carried an Authorization header, and the page shown is
            // not the private one.
            EXPECT_TRUE(site.authorizations.isEmpty());
            EXPECT_NE(evaluate("document.title").result, QJsonValue("private"));
        }
    }
}

// The engine is a module of its own: the first web view loads it, and its view fills the web view.
TEST_F(WebViewTest, TheEngineModuleGivesEachWebViewAViewThatFillsIt) {
    view = new WebView(configuration);
    // Building the first WebView is what loads the engine module.
    EXPECT_TRUE(WebEngineSetup::isLoaded());
    ASSERT_NE(view->engineView(), nullptr);
    EXPECT_TRUE(view->engineView()->inherits("QWebEngineView"));
    view->show();
    view->resize(320, 480);
    // The engine view must cover the web view exactly once it has been shown and resized.
    EXPECT_EQ(view->engineView()->geometry(), view->rect());
}

// The laid-out document's size comes from the engine, so it is known (and reported) with the page's scripts
// off; a script of such a page never runs.
TEST_F(WebViewTest, TheContentsSizeIsKnownWithScriptsOff) {
    configuration.javaScriptEnabled = false;
    view = new WebView(configuration);
    // Only 1 pixel high, so the reported height can only come from the laid-out document, not from
    // the view.
    view->resize(320, 1);
    view->show();
    QList<QSizeF> reported;
    QObject::connect(view, &WebView::contentsSizeChanged, view,
                     [&reported](const QSizeF& size) { reported << size; });
    bool finished = false;
    QObject::connect(view, &WebView::loadFinished, view, [&finished](bool) { finished = true; });
    view->setHtml(
        QStringLiteral("<body style=\"margin:0\"><div style=\"height:240px\">a</div>"
                       "<script>document.body.innerHTML='<div style=\\'height:2000px\\'></div>'</script>"
                       "</body>"));
    ASSERT_TRUE(waitUntil([&]() { return finished && view->contentsSize().height() >= 240; }, kWaitMs));
    EXPECT_EQ(view->contentsSize().height(), 240); // the script did not replace the body
    // Besides the value read back, the last contentsSizeChanged signal must also carry the 240
    // height.
    EXPECT_TRUE(waitUntil([&]() { return !reported.isEmpty() && reported.last().height() == 240; }, kWaitMs));
}

// Set only in the child process, where it lets WebViewWithoutEngineChild run instead of skipping.
const char* const kMissingEngineMark = "TESSEL_WEB_TEST_MISSING_ENGINE";

// In a process of its own, since a process loads the engine once.
TEST(WebViewWithoutEngine, LoadsAndEvaluationsFailWhenTheModuleIsMissing) {
    // Runs this same test binary again, filtered to the child test, with the marker set and
    // TESSEL_WEB_ENGINE pointing at no-engine.so under tmp. The child passes only if it exits with
    // 0, reports one passed test, and prints the engine's load failure into the merged output.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kMissingEngineMark), QStringLiteral("1"));
    environment.insert(QStringLiteral("TESSEL_WEB_ENGINE"),
                       AppPaths::tmp() + QStringLiteral("/no-engine.so"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WebViewWithoutEngineChild.*"});
    ASSERT_TRUE(child.waitForFinished(kWaitMs));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_TRUE(output.contains("the web engine could not be loaded")) << output.toStdString();
}

// Skipped in a normal run. In the child it checks that, without the engine, there is no engine
// view, and that a load ends with loadFinished(false) and a fail carrying EngineUnavailable. An
// evaluation must also fail with EngineUnavailable, and the URL must stay empty.
TEST(WebViewWithoutEngineChild, FailsEveryLoadAndEvaluation) {
    if (qEnvironmentVariableIsEmpty(kMissingEngineMark))
        GTEST_SKIP() << "runs as a child process only";
    WebView view;
    EXPECT_EQ(view.engineView(), nullptr);
    EXPECT_FALSE(WebEngineSetup::isLoaded());
    NavigationRecorder navigation;
    view.setNavigationDelegate(&navigation);
    std::optional<bool> finished;
    QObject::connect(&view, &WebView::loadFinished, &view, [&finished](bool ok) { finished = ok; });
    view.load(QUrl(QStringLiteral("http://localhost:1/page.html")));
    ASSERT_TRUE(waitUntil([&]() { return finished.has_value() && navigation.events.contains("fail"); }));
    EXPECT_FALSE(*finished);
    EXPECT_EQ(navigation.lastError->code, WebView::EngineUnavailable);

    std::optional<KXError> failure;
    view.evaluateJavaScript("1 + 1", [&failure](const QJsonValue&, std::optional<KXError> error) {
        failure = error.value_or(KXError(QStringLiteral("none"), 0, QString()));
    });
    ASSERT_TRUE(waitUntil([&failure]() { return failure.has_value(); }));
    EXPECT_EQ(failure->code, WebView::EngineUnavailable);
    EXPECT_EQ(view.url(), QUrl());
}

} // namespace
