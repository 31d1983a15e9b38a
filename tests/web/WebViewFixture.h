// The web view tests' fixture: a view under the offscreen platform with pages from two real local
// web servers (one of another origin), and the recorders of its messages and evaluations.
#pragma once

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

constexpr int kWaitMs = 60000; // the engine's first start can be slow on a loaded machine

// Each of these names is registered in SetUp on the one recorder, so a page message posted under
// any of them ends up in recorder.messages.
const QStringList kHandlerNames = {"early", "text", "number", "missing", "nulldata",
                                   "plain", "list", "scalar", "nothing", "done"};

// Keeps every script message in arrival order. find returns the first message with the name, as a
// pointer into messages that stays valid only until messages changes.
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

// Filled by the evaluation's callback. If evaluate's wait ran out, the copy it returns still has
// done false.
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
        // Each file from the test pages folder is copied into mobile. QFile::copy does not
        // overwrite, so a file already at the target is kept as it is.
        const QDir pages(QStringLiteral(TESSEL_WEB_TEST_PAGES));
        for (const QString& name : pages.entryList(QDir::Files))
            QFile::copy(pages.filePath(name), root + "/mobile/" + name);
        // Both servers serve the same root and folders on different free ports, and so from
        // different origins. Only server's origins are trusted in SetUp, which makes foreignServer
        // the untrusted origin with the same pages.
        for (LocalHttpServer** s : {&server, &foreignServer}) {
            *s = new LocalHttpServer();
            (*s)->setRoot(root);
            (*s)->setAllowedFolders(CommandServer::servedFolders());
            // A failed start returns from SetUpTestSuite at once, which can leave foreignServer
            // null.
            ASSERT_EQ((*s)->start(0), std::nullopt);
        }
    }
    static void TearDownTestSuite() {
        delete server;
        delete foreignServer;
        server = foreignServer = nullptr;
    }

    // configuration is a member, so each test starts from a default configuration with a fresh
    // recorder on every handler name.
    void SetUp() override {
        recorder = std::make_shared<Recorder>();
        configuration.trustedOrigins = server->origins();
        for (const QString& name : kHandlerNames)
            configuration.userContentController->addScriptMessageHandler(recorder, name);
    }
    void TearDown() override {
        // Tests that build their own view assign it to view, so this delete also cleans up after
        // them.
        delete view;
        view = nullptr;
    }

    // Virtual, so a derived fixture can give open() another kind of view.
    virtual WebView* makeView() { return new WebView(configuration); }

    // Makes the view from the configuration and loads the page; true once it has loaded.
    bool open(const QUrl& url) {
        view = makeView();
        view->resize(375, 667);
        view->show();
        bool finished = false;
        bool ok = false;
        // The lambda captures the locals by reference. The disconnect below must run before open
        // returns, or a later loadFinished would write into dead stack variables.
        QObject::connect(view, &WebView::loadFinished, view, [&finished, &ok](bool success) {
            finished = true;
            ok = success;
        });
        view->load(url);
        const bool loaded = waitUntil([&finished]() { return finished; }, kWaitMs);
        QObject::disconnect(view, &WebView::loadFinished, nullptr, nullptr);
        // False both when the wait times out and when the load finishes unsuccessfully.
        return loaded && ok;
    }

    Evaluation evaluate(const QString& script) {
        // Shared with the callback, so a result that arrives after evaluate has given up waiting
        // writes into a live object rather than a dead one.
        auto evaluation = std::make_shared<Evaluation>();
        view->evaluateJavaScript(script,
                                 [evaluation](const QJsonValue& result, std::optional<KXError> error) {
                                     evaluation->done = true;
                                     evaluation->result = result;
                                     evaluation->error = error;
                                 });
        // The wait's result is ignored; callers check done when a timeout matters.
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

// Records navigation events in order. It cancels any navigation whose path ends with refusedPath
// and allows the rest. It answers an authentication challenge with credential when one is set, and
// cancels the challenge otherwise.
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
        // When cancelling, value_or passes an empty URLCredential along with the disposition.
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
