// The web view under the offscreen platform, with pages from a real local web server: the
// message-handler bridge both ways, user scripts, evaluation, dialogs and navigation.
#include "support/TestHome.h"

#include "core/AppPaths.h"
#include "web/CommandServer.h"
#include "web/LocalHttpServer.h"
#include "web/WebEngineSetup.h"
#include "web/WebView.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

constexpr int kWaitMs = 60000; // the engine's first start can be slow on a loaded machine

const QStringList kHandlerNames = {"early", "text", "number", "missing", "nulldata",
                                   "plain", "list", "scalar", "nothing", "done"};

class Recorder : public ScriptMessageHandler {
  public:
    void didReceiveScriptMessage(const ScriptMessage& message) override { messages.append(message); }
    bool has(const QString& name) const { return find(name) != nullptr; }
    const ScriptMessage* find(const QString& name) const {
        for (const ScriptMessage& m : messages)
            if (m.name == name)
                return &m;
        return nullptr;
    }
    QList<ScriptMessage> messages;
};

struct Evaluation {
    bool done = false;
    QJsonValue result;
    std::optional<KXError> error;
};

class WebViewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root = AppPaths::documents() + QStringLiteral("/web-test");
        QDir().mkpath(root + "/mobile");
        const QDir pages(QStringLiteral(TESSEL_WEB_TEST_PAGES));
        for (const QString& name : pages.entryList(QDir::Files))
            QFile::copy(pages.filePath(name), root + "/mobile/" + name);
        for (LocalHttpServer** s : {&server, &foreignServer}) {
            *s = new LocalHttpServer();
            (*s)->setRoot(root);
            (*s)->setAllowedFolders(CommandServer::servedFolders());
            ASSERT_EQ((*s)->start(0), std::nullopt);
        }
    }
    static void TearDownTestSuite() {
        delete server;
        delete foreignServer;
        server = foreignServer = nullptr;
    }

    void SetUp() override {
        recorder = std::make_shared<Recorder>();
        configuration.trustedOrigins = server->origins();
        for (const QString& name : kHandlerNames)
            configuration.userContentController->addScriptMessageHandler(recorder, name);
    }
    void TearDown() override {
        delete view;
        view = nullptr;
    }

    virtual WebView* makeView() { return new WebView(configuration); }

    // Makes the view from the configuration and loads the page; true once it has loaded.
    bool open(const QUrl& url) {
        view = makeView();
        view->resize(375, 667);
        view->show();
        bool finished = false;
        bool ok = false;
        QObject::connect(view, &WebView::loadFinished, view, [&finished, &ok](bool success) {
            finished = true;
            ok = success;
        });
        view->load(url);
        const bool loaded = waitUntil([&finished]() { return finished; }, kWaitMs);
        QObject::disconnect(view, &WebView::loadFinished, nullptr, nullptr);
        return loaded && ok;
    }

    Evaluation evaluate(const QString& script) {
        auto evaluation = std::make_shared<Evaluation>();
        view->evaluateJavaScript(script,
                                 [evaluation](const QJsonValue& result, std::optional<KXError> error) {
                                     evaluation->done = true;
                                     evaluation->result = result;
                                     evaluation->error = error;
                                 });
        waitUntil([evaluation]() { return evaluation->done; }, kWaitMs);
        return *evaluation;
    }

    static inline QString root;
    static inline LocalHttpServer* server = nullptr;
    static inline LocalHttpServer* foreignServer = nullptr;
    WebViewConfiguration configuration;
    std::shared_ptr<Recorder> recorder;
    WebView* view = nullptr;
};

// How a view's page began: made with the view, or the spare page made ahead, its renderer up or
// still starting when the view takes it. Whichever, the view behaves the same.
enum class PageStart { Fresh, SpareReady, SpareStarting };

class WebViewPageStartTest : public WebViewTest, public ::testing::WithParamInterface<PageStart> {
  protected:
    WebView* makeView() override {
        if (GetParam() == PageStart::SpareReady) {
            WebView::prepareSparePage();
            EXPECT_TRUE(waitUntil([]() { return WebView::isSparePageReady(); }, kWaitMs));
        } else if (GetParam() == PageStart::SpareStarting) {
            WebView::prepareSparePage(); // taken at once
            EXPECT_FALSE(WebView::isSparePageReady());
        }
        EXPECT_EQ(WebView::hasSparePage(), GetParam() != PageStart::Fresh);
        auto* made = new WebView(configuration);
        EXPECT_FALSE(WebView::hasSparePage()); // taken
        return made;
    }
};

INSTANTIATE_TEST_SUITE_P(PageStarts, WebViewPageStartTest,
                         ::testing::Values(PageStart::Fresh, PageStart::SpareReady, PageStart::SpareStarting),
                         [](const ::testing::TestParamInfo<PageStart>& info) {
                             return std::string(info.param == PageStart::Fresh        ? "Fresh"
                                                : info.param == PageStart::SpareReady ? "SpareReady"
                                                                                      : "SpareStarting");
                         });

TEST_P(WebViewPageStartTest, MessagesOfEveryBodyKindReachTheirHandlers) {
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("early"); }, kWaitMs));
    EXPECT_EQ(recorder->find("early")->body.toObject().value("data").toString(),
              "posted before the channel was ready");
    EXPECT_EQ(recorder->find("early")->pageURL, server->url("/mobile/bridge.html"));

    const Evaluation sent = evaluate("sendBodies()");
    ASSERT_TRUE(sent.done);
    EXPECT_EQ(sent.error, std::nullopt);
    EXPECT_EQ(sent.result.toString(), "sent");
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("done"); }, kWaitMs));

    QStringList order;
    for (const ScriptMessage& m : recorder->messages)
        order.append(m.name);
    EXPECT_EQ(order, (QStringList{"early", "text", "number", "missing", "nulldata", "plain", "list", "scalar",
                                  "nothing", "done"}));

    const QJsonObject text = recorder->find("text")->body.toObject();
    EXPECT_EQ(text.value("data").toString(),
              QString::fromUtf8("h\u00e9llo \"quoted\" \u6f2b\u753b\n</script>"));
    EXPECT_EQ(recorder->find("number")->body.toObject().value("data").toDouble(), 42.5);
    const QJsonObject missing = recorder->find("missing")->body.toObject();
    EXPECT_TRUE(recorder->find("missing")->body.isObject());
    EXPECT_FALSE(missing.contains("data"));
    const QJsonObject nulldata = recorder->find("nulldata")->body.toObject();
    EXPECT_TRUE(nulldata.contains("data"));
    EXPECT_TRUE(nulldata.value("data").isNull());
    EXPECT_EQ(recorder->find("plain")->body, QJsonValue("just text"));
    EXPECT_EQ(recorder->find("list")->body, QJsonValue(QJsonArray{1, "two", QJsonObject{{"three", 3}}}));
    EXPECT_EQ(recorder->find("scalar")->body, QJsonValue(7));
    EXPECT_TRUE(recorder->find("nothing")->body.isNull());
}

TEST_F(WebViewTest, AHandlerMayCloseItsWebView) {
    bool closed = false;
    configuration.userContentController->addScriptMessageHandler(
        [this, &closed](const ScriptMessage&) {
            delete view; // as a screen does when it moves to another page
            view = nullptr;
            closed = true;
        },
        "early");
    view = new WebView(configuration);
    view->load(server->url("/mobile/bridge.html"));
    ASSERT_TRUE(waitUntil([&closed]() { return closed; }, kWaitMs));

    // A new view still works afterwards.
    configuration.userContentController = std::make_shared<UserContentController>();
    configuration.userContentController->addScriptMessageHandler(recorder, "early");
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    EXPECT_TRUE(waitUntil([this]() { return recorder->has("early"); }, kWaitMs));
}

// The spare's start script still pending when its view closes: the engine answers it from the dying
// page, and the next spare still comes up for the next view.
TEST_F(WebViewTest, AViewClosedWhileItsSparePageStartsLeavesTheNextSpareToStart) {
    WebView::prepareSparePage();
    ASSERT_FALSE(WebView::isSparePageReady());
    delete new WebView(configuration);
    EXPECT_FALSE(WebView::hasSparePage());

    WebView::prepareSparePage();
    EXPECT_TRUE(waitUntil([]() { return WebView::isSparePageReady(); }, kWaitMs));
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    EXPECT_FALSE(WebView::hasSparePage());
    EXPECT_TRUE(waitUntil([this]() { return recorder->has("early"); }, kWaitMs));
}

TEST_P(WebViewPageStartTest, UserScriptsRunAtDocumentStartInTheirFrames) {
    configuration.userContentController->addUserScript({"window.injectedAtStart = location.pathname;"});
    // A user script may post at once: the handlers exist before it runs.
    configuration.userContentController->addUserScript(
        {"if (window === window.top) window.webkit.messageHandlers.plain.postMessage('from a user "
         "script');"});
    configuration.userContentController->addUserScript(
        {"window.mainOnly = true;", UserScript::InjectionTime::AtDocumentStart, true});
    configuration.userContentController->addUserScript(
        {"window.injectedAtEnd = document.readyState !== 'loading';",
         UserScript::InjectionTime::AtDocumentEnd});
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    ASSERT_TRUE(waitUntil([this]() { return evaluate("pageInfo().frameLoaded").result.toBool(); }, kWaitMs));

    const QJsonObject info = evaluate("pageInfo()").result.toObject();
    EXPECT_EQ(info.value("sawInjectedAtStart").toString(), "/mobile/bridge.html"); // before the page's script
    EXPECT_TRUE(info.value("mainOnly").toBool());
    EXPECT_TRUE(info.value("atEnd").toBool());
    EXPECT_EQ(info.value("frameSawInjected").toString(), "/mobile/frame.html");
    EXPECT_FALSE(info.value("frameMainOnly").toBool());
    QStringList names = kHandlerNames;
    names.sort();
    EXPECT_EQ(info.value("handlers").toArray(), QJsonArray::fromStringList(names));
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("plain"); }, kWaitMs));
    EXPECT_EQ(recorder->find("plain")->body, QJsonValue("from a user script"));
}

TEST_F(WebViewTest, DropsMessagesOfUnregisteredNamesAndOfSubframes) {
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    ASSERT_TRUE(waitUntil([this]() { return evaluate("pageInfo().frameLoaded").result.toBool(); }, kWaitMs));
    EXPECT_FALSE(evaluate("pageInfo().frameHasTransport").result.toBool());
    EXPECT_EQ(evaluate("tryUnregistered()").result.toString(), "threw");
    EXPECT_EQ(evaluate("sendBodies()").result.toString(), "sent");
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("done"); }, kWaitMs));
    for (const ScriptMessage& m : recorder->messages) {
        EXPECT_NE(m.name, "JIfileExist");
        EXPECT_NE(m.body.toObject().value("data"), QJsonValue("from the frame"));
    }
}

TEST_F(WebViewTest, PagesOfOtherOriginsGetNoChannel) {
    ASSERT_TRUE(open(foreignServer->url("/mobile/bridge.html")));
    EXPECT_TRUE(evaluate("typeof qt === 'undefined' || !qt.webChannelTransport").result.toBool());
    EXPECT_EQ(evaluate("sendBodies()").result.toString(), "sent");

    // The same view on a trusted page: its first message arrives, and nothing came before it.
    bool finished = false;
    QObject::connect(view, &WebView::loadFinished, view, [&finished](bool) { finished = true; });
    view->load(server->url("/mobile/bridge.html"));
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("early"); }, kWaitMs));
    ASSERT_FALSE(recorder->messages.isEmpty());
    EXPECT_EQ(recorder->messages.first().name, "early");
    for (const ScriptMessage& m : recorder->messages)
        EXPECT_EQ(m.pageURL, server->url("/mobile/bridge.html"));
}

TEST_F(WebViewTest, EvaluatedCallsReturnTheirResults) {
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    struct Case {
        QString script;
        QJsonValue result;
    };
    const Case cases[] = {
        {"add(2, 3)", 5},
        {"add('a', \"b\")", "ab"},
        {"'it\\'s \"quoted\"\\n</script>'", "it's \"quoted\"\n</script>"},
        {"pageInfo().title", "Bridge test page"},
        {"({ list: [1, null, true], name: '\u6f2b\u753b' })",
         QJsonObject{{"list", QJsonArray{1, QJsonValue(), true}},
                     {"name", QString::fromUtf8("\u6f2b\u753b")}}},
        {"undefined", QJsonValue()},
        {"var answer = 41; answer", 41},
        {"answer + 1", 42}, // declarations of an evaluated script are global, as in the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        const Evaluation e = evaluate(c.script);
        ASSERT_TRUE(e.done);
        EXPECT_EQ(e.error, std::nullopt);
        EXPECT_EQ(e.result, c.result);
    }

    const Evaluation missing = evaluate("notDefinedFunction()");
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_EQ(missing.error->code, WebView::JavaScriptException);
    EXPECT_TRUE(missing.error->localizedDescription.contains("notDefinedFunction"));
    const Evaluation thrown = evaluate("throw 'plain text'");
    ASSERT_TRUE(thrown.error.has_value());
    EXPECT_EQ(thrown.error->localizedDescription, "plain text");
    const Evaluation cyclic = evaluate("(function () { var o = {}; o.self = o; return o; })()");
    ASSERT_TRUE(cyclic.error.has_value());
    EXPECT_EQ(cyclic.error->code, WebView::JavaScriptResultUnsupported);
}

class DialogRecorder : public WebUIDelegate {
  public:
    void runJavaScriptAlertPanel(WebView*, const QString& message, const QUrl&,
                                 std::function<void()> completion) override {
        calls.append("alert:" + message);
        if (!dropCompletion)
            answer([completion]() { completion(); });
    }
    void runJavaScriptConfirmPanel(WebView*, const QString& message, const QUrl&,
                                   std::function<void(bool)> completion) override {
        calls.append("confirm:" + message);
        if (!dropCompletion)
            answer([completion, this]() { completion(confirmAnswer); });
    }
    void runJavaScriptTextInputPanel(WebView*, const QString& prompt, const QString& defaultText, const QUrl&,
                                     std::function<void(std::optional<QString>)> completion) override {
        calls.append("prompt:" + prompt + "|" + defaultText);
        if (!dropCompletion)
            answer([completion, this]() { completion(promptAnswer); });
    }

    QStringList calls;
    bool confirmAnswer = true;
    std::optional<QString> promptAnswer;
    bool answerLater = false;
    bool dropCompletion = false;

  private:
    void answer(const std::function<void()>& reply) {
        if (answerLater)
            QTimer::singleShot(50, reply); // as a user would: after the dialog was shown
        else
            reply();
    }
};

TEST_F(WebViewTest, ScriptDialogsReachTheAppAndItsAnswersReachThePage) {
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    DialogRecorder dialogs;
    view->setUIDelegate(&dialogs);

    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "answered later" : "answered at once");
        dialogs.calls.clear();
        dialogs.answerLater = later;

        EXPECT_EQ(evaluate("alert('Hello'); 'after alert'").result, QJsonValue("after alert"));
        dialogs.confirmAnswer = true;
        EXPECT_EQ(evaluate("confirm('Delete?')").result, QJsonValue(true));
        dialogs.confirmAnswer = false;
        EXPECT_EQ(evaluate("confirm('Delete?')").result, QJsonValue(false));
        dialogs.promptAnswer = QStringLiteral("Ann \"the\" reader");
        EXPECT_EQ(evaluate("prompt('Name?', 'Bob')").result, QJsonValue("Ann \"the\" reader"));
        dialogs.promptAnswer = QString();
        EXPECT_EQ(evaluate("prompt('Name?', 'Bob')").result, QJsonValue(""));
        dialogs.promptAnswer = std::nullopt;
        EXPECT_EQ(evaluate("prompt('Name?', 'Bob')").result, QJsonValue()); // cancel: null
        EXPECT_EQ(dialogs.calls, (QStringList{"alert:Hello", "confirm:Delete?", "confirm:Delete?",
                                              "prompt:Name?|Bob", "prompt:Name?|Bob", "prompt:Name?|Bob"}));
    }

    // The answer travels on inside the page.
    dialogs.answerLater = false;
    dialogs.confirmAnswer = true;
    evaluate("askConfirm('Sure?')");
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("done"); }, kWaitMs));
    EXPECT_EQ(recorder->find("done")->body.toObject().value("data"), QJsonValue(true));
}

TEST_F(WebViewTest, DialogsWithoutAnAnswerGiveTheNegativeOne) {
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    // No delegate at all.
    EXPECT_EQ(evaluate("alert('x'); 1").result, QJsonValue(1));
    EXPECT_EQ(evaluate("confirm('x')").result, QJsonValue(false));
    EXPECT_EQ(evaluate("prompt('x', 'y')").result, QJsonValue());

    // A delegate that drops the completion without answering.
    auto dialogs = std::make_unique<DialogRecorder>();
    dialogs->dropCompletion = true;
    view->setUIDelegate(dialogs.get());
    EXPECT_EQ(evaluate("confirm('x')").result, QJsonValue(false));
    EXPECT_EQ(evaluate("prompt('x', 'y')").result, QJsonValue());
    EXPECT_EQ(dialogs->calls.size(), 2);

    // A delegate that is gone is not called.
    dialogs.reset();
    EXPECT_EQ(evaluate("confirm('x')").result, QJsonValue(false));
}

class NavigationRecorder : public WebNavigationDelegate {
  public:
    void didStartProvisionalNavigation(WebView*) override { events.append("start"); }
    void didFinishNavigation(WebView*) override { events.append("finish"); }
    void didFailNavigation(WebView*, const KXError& error) override {
        events.append("fail");
        lastError = error;
    }
    void
    decidePolicyForNavigationAction(WebView*, const NavigationAction& action,
                                    std::function<void(NavigationActionPolicy)> decisionHandler) override {
        actions.append(action);
        decisionHandler(action.url.path().endsWith(refusedPath) ? NavigationActionPolicy::Cancel
                                                                : NavigationActionPolicy::Allow);
    }
    void didReceiveAuthenticationChallenge(
        WebView*, const AuthenticationChallenge& challenge,
        std::function<void(AuthChallengeDisposition, const URLCredential&)> completionHandler) override {
        challenges.append(challenge);
        completionHandler(credential ? AuthChallengeDisposition::UseCredential
                                     : AuthChallengeDisposition::CancelAuthenticationChallenge,
                          credential.value_or(URLCredential{}));
    }
    bool hasAction(const QString& path) const {
        for (const NavigationAction& a : actions)
            if (a.url.path() == path)
                return true;
        return false;
    }

    QStringList events;
    QList<NavigationAction> actions;
    QList<AuthenticationChallenge> challenges;
    std::optional<KXError> lastError;
    QString refusedPath = QStringLiteral("/nowhere");
    std::optional<URLCredential> credential;
};

TEST_P(WebViewPageStartTest, NavigationIsReportedAndDecidedByTheApp) {
    NavigationRecorder navigation;
    navigation.refusedPath = QStringLiteral("/mobile/other.html");
    view = makeView();
    view->setNavigationDelegate(&navigation);
    view->load(server->url("/mobile/bridge.html"));
    ASSERT_TRUE(waitUntil([&navigation]() { return navigation.events.contains("finish"); }, kWaitMs));
    // Only the view's own page: nothing of a spare's start, and nothing to go back to.
    EXPECT_EQ(navigation.events, (QStringList{"start", "finish"}));
    ASSERT_FALSE(navigation.actions.isEmpty());
    EXPECT_EQ(navigation.actions.first().url, server->url("/mobile/bridge.html"));
    EXPECT_EQ(evaluate("history.length").result, QJsonValue(1));
    EXPECT_EQ(navigation.actions.first().type, NavigationAction::Type::Typed);
    EXPECT_TRUE(navigation.actions.first().isMainFrame);
    ASSERT_TRUE(waitUntil([&navigation]() { return navigation.hasAction("/mobile/frame.html"); }, kWaitMs));
    for (const NavigationAction& a : navigation.actions) {
        if (a.url.path() == "/mobile/frame.html") {
            EXPECT_FALSE(a.isMainFrame);
        }
    }

    // A refused navigation leaves the page where it is, and is no failure of the page.
    const QStringList before = navigation.events;
    evaluate("location.href = 'other.html'; 1");
    ASSERT_TRUE(waitUntil([&navigation]() { return navigation.hasAction("/mobile/other.html"); }, kWaitMs));
    waitUntil([]() { return false; }, 500);
    EXPECT_EQ(evaluate("location.pathname").result, QJsonValue("/mobile/bridge.html"));
    EXPECT_FALSE(recorder->find("done"));
    EXPECT_EQ(navigation.events, before);

    // An allowed one goes ahead, and the new page reaches the handlers again.
    navigation.refusedPath = QStringLiteral("/nowhere");
    evaluate("location.href = 'other.html'; 1");
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("done"); }, kWaitMs));
    EXPECT_EQ(recorder->find("done")->body.toObject().value("data"), QJsonValue("other page"));
    EXPECT_EQ(recorder->find("done")->pageURL, server->url("/mobile/other.html"));
}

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
    BasicAuthServer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this]() {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    answer(socket, *buffer);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://localhost:%1/private.html").arg(server.serverPort()));
    }

    QByteArrayList authorizations; // every Authorization header received

  private:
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
            EXPECT_TRUE(site.authorizations.isEmpty());
            EXPECT_NE(evaluate("document.title").result, QJsonValue("private"));
        }
    }
}

// The engine is a module of its own: the first web view loads it, and its view fills the web view.
TEST_F(WebViewTest, TheEngineModuleGivesEachWebViewAViewThatFillsIt) {
    view = new WebView(configuration);
    EXPECT_TRUE(WebEngineSetup::isLoaded());
    ASSERT_NE(view->engineView(), nullptr);
    EXPECT_TRUE(view->engineView()->inherits("QWebEngineView"));
    view->show();
    view->resize(320, 480);
    EXPECT_EQ(view->engineView()->geometry(), view->rect());
}

// The laid-out document's size comes from the engine, so it is known (and reported) with the page's scripts
// off; a script of such a page never runs.
TEST_F(WebViewTest, TheContentsSizeIsKnownWithScriptsOff) {
    configuration.javaScriptEnabled = false;
    view = new WebView(configuration);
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
    EXPECT_TRUE(waitUntil([&]() { return !reported.isEmpty() && reported.last().height() == 240; }, kWaitMs));
}

const char* const kMissingEngineMark = "TESSEL_WEB_TEST_MISSING_ENGINE";

// In a process of its own, since a process loads the engine once.
TEST(WebViewWithoutEngine, LoadsAndEvaluationsFailWhenTheModuleIsMissing) {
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
