// The web view under the offscreen platform, with pages from a real local web server: the
// message-handler bridge both ways, user scripts, evaluation, dialogs and navigation.
#include "WebViewFixture.h"

namespace {

// How a view's page began: made with the view, or the spare page made ahead, its renderer up or
// still starting when the view takes it. Whichever, the view behaves the same.
enum class PageStart { Fresh, SpareReady, SpareStarting };

// Runs each TEST_P once per PageStart value by overriding the fixture's makeView, so the same
// checks cover a fresh page and a spare page in each of its two states.
class WebViewPageStartTest : public WebViewTest, public ::testing::WithParamInterface<PageStart> {
  protected:
    // Prepares the spare as the parameter asks and checks its state, then builds the view from the
    // fixture's configuration and checks that the view took the spare; the caller owns the
    // returned view.
    WebView* makeView() override {
        if (GetParam() == PageStart::SpareReady) {
            WebView::prepareSparePage();
            // For SpareReady the spare's renderer gets up to kWaitMs to come up before the view is
            // made; a timeout fails the test but the view is still built.
            EXPECT_TRUE(waitUntil([]() { return WebView::isSparePageReady(); }, kWaitMs));
        } else if (GetParam() == PageStart::SpareStarting) {
            WebView::prepareSparePage(); // taken at once
            // The view is made straight after this, with no turn of the event loop, so the spare
            // is still starting when it is taken.
            EXPECT_FALSE(WebView::isSparePageReady());
        }
        // Fresh means no spare exists at all, while both spare cases must have one waiting here.
        EXPECT_EQ(WebView::hasSparePage(), GetParam() != PageStart::Fresh);
        auto* made = new WebView(configuration);
        // Whichever start was used, no spare is left after construction, so the next
        // prepareSparePage starts from nothing.
        EXPECT_FALSE(WebView::hasSparePage()); // taken
        return made;
    }
};

// The name generator labels each run Fresh, SpareReady or SpareStarting instead of a numeric
// index.
INSTANTIATE_TEST_SUITE_P(PageStarts, WebViewPageStartTest,
                         ::testing::Values(PageStart::Fresh, PageStart::SpareReady, PageStart::SpareStarting),
                         [](const ::testing::TestParamInfo<PageStart>& info) {
                             return std::string(info.param == PageStart::Fresh        ? "Fresh"
                                                : info.param == PageStart::SpareReady ? "SpareReady"
                                                                                      : "SpareStarting");
                         });

// The page posts "early" before its channel exists and the rest from sendBodies(); the recorder
// must hold them all, in post order, with each body's shape kept.
TEST_P(WebViewPageStartTest, MessagesOfEveryBodyKindReachTheirHandlers) {
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    // The early post must be held by the page and delivered once the channel comes up, not lost.
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("early"); }, kWaitMs));
    EXPECT_EQ(recorder->find("early")->body.toObject().value("data").toString(),
              "posted before the channel was ready");
    // pageURL carries the URL of the page that posted, here the one that was opened.
    EXPECT_EQ(recorder->find("early")->pageURL, server->url("/mobile/bridge.html"));

    const Evaluation sent = evaluate("sendBodies()");
    // done false would mean the evaluation never answered within the fixture's wait.
    ASSERT_TRUE(sent.done);
    EXPECT_EQ(sent.error, std::nullopt);
    EXPECT_EQ(sent.result.toString(), "sent");
    // "done" is the last name posted, so once it has arrived every earlier post has been
    // delivered.
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("done"); }, kWaitMs));

    QStringList order;
    for (const ScriptMessage& m : recorder->messages)
        order.append(m.name);
    // The order is compared as a whole list, so a dropped, duplicated or reordered message fails
    // here.
    EXPECT_EQ(order, (QStringList{"early", "text", "number", "missing", "nulldata", "plain", "list", "scalar",
                                  "nothing", "done"}));

    const QJsonObject text = recorder->find("text")->body.toObject();
    // The string mixes non-ASCII letters, quotes, a newline and a closing script tag, all of which
    // must come through unaltered.
    EXPECT_EQ(text.value("data").toString(),
              QString::fromUtf8("h\u00e9llo \"quoted\" \u6f2b\u753b\n</script>"));
    EXPECT_EQ(recorder->find("number")->body.toObject().value("data").toDouble(), 42.5);
    // "missing" and "nulldata" must stay distinct: an object without the data key, against one
    // whose data is JSON null.
    const QJsonObject missing = recorder->find("missing")->body.toObject();
    EXPECT_TRUE(recorder->find("missing")->body.isObject());
    EXPECT_FALSE(missing.contains("data"));
    const QJsonObject nulldata = recorder->find("nulldata")->body.toObject();
    EXPECT_TRUE(nulldata.contains("data"));
    EXPECT_TRUE(nulldata.value("data").isNull());
    // Bodies that are not objects (a string, an array, a number, nothing) arrive as themselves,
    // not wrapped in an object.
    EXPECT_EQ(recorder->find("plain")->body, QJsonValue("just text"));
    EXPECT_EQ(recorder->find("list")->body, QJsonValue(QJsonArray{1, "two", QJsonObject{{"three", 3}}}));
    EXPECT_EQ(recorder->find("scalar")->body, QJsonValue(7));
    EXPECT_TRUE(recorder->find("nothing")->body.isNull());
}

// A handler deletes the view that delivered its message; this must not crash, and a later view on
// a new controller must still get messages.
TEST_F(WebViewTest, AHandlerMayCloseItsWebView) {
    bool closed = false;
    configuration.userContentController->addScriptMessageHandler(
        [this, &closed](const ScriptMessage&) {
            delete view; // as a screen does when it moves to another page
            view = nullptr;
            closed = true;
        },
        "early");
    // Built directly rather than through open(), so the handler above is the only one registered
    // for "early".
    view = new WebView(configuration);
    view->load(server->url("/mobile/bridge.html"));
    // Waits only for the handler to have run; by then the view is gone.
    ASSERT_TRUE(waitUntil([&closed]() { return closed; }, kWaitMs));

    // A new view still works afterwards.
    configuration.userContentController = std::make_shared<UserContentController>();
    // The recorder takes the "early" name on the new controller, so the next view's messages reach
    // it instead of the closing handler.
    configuration.userContentController->addScriptMessageHandler(recorder, "early");
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    EXPECT_TRUE(waitUntil([this]() { return recorder->has("early"); }, kWaitMs));
}

// The spare's start script still pending when its view closes: the engine answers it from the dying
// page, and the next spare still comes up for the next view.
TEST_F(WebViewTest, AViewClosedWhileItsSparePageStartsLeavesTheNextSpareToStart) {
    // The spare starts asynchronously, so it cannot be ready before the event loop runs, which the
    // assert relies on.
    WebView::prepareSparePage();
    ASSERT_FALSE(WebView::isSparePageReady());
    // The view is made and destroyed without the loop running, so the spare's start script is
    // still pending when its page dies.
    delete new WebView(configuration);
    EXPECT_FALSE(WebView::hasSparePage());

    // A second spare must still come up after the first one's dying page has answered.
    WebView::prepareSparePage();
    EXPECT_TRUE(waitUntil([]() { return WebView::isSparePageReady(); }, kWaitMs));
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    // open() took the ready spare, leaving none behind.
    EXPECT_FALSE(WebView::hasSparePage());
    EXPECT_TRUE(waitUntil([this]() { return recorder->has("early"); }, kWaitMs));
}

// One user script records the path at document start, one posts from the top frame only, one is
// limited to the main frame and one runs at document end; pageInfo() reports what each frame saw.
TEST_P(WebViewPageStartTest, UserScriptsRunAtDocumentStartInTheirFrames) {
    configuration.userContentController->addUserScript({"window.injectedAtStart = location.pathname;"});
    // A user script may post at once: the handlers exist before it runs.
    configuration.userContentController->addUserScript(
        {"if (window === window.top) window.webkit.messageHandlers.plain.postMessage('from a user "
         "script');"});
    // The third field set to true keeps this script out of subframes, which frameMainOnly being
    // false checks below.
    configuration.userContentController->addUserScript(
        {"window.mainOnly = true;", UserScript::InjectionTime::AtDocumentStart, true});
    configuration.userContentController->addUserScript(
        {"window.injectedAtEnd = document.readyState !== 'loading';",
         UserScript::InjectionTime::AtDocumentEnd});
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    // The frame fields of pageInfo() mean something only once the subframe has loaded, so the test
    // polls until then.
    ASSERT_TRUE(waitUntil([this]() { return evaluate("pageInfo().frameLoaded").result.toBool(); }, kWaitMs));

    const QJsonObject info = evaluate("pageInfo()").result.toObject();
    EXPECT_EQ(info.value("sawInjectedAtStart").toString(), "/mobile/bridge.html"); // before the page's script
    EXPECT_TRUE(info.value("mainOnly").toBool());
    EXPECT_TRUE(info.value("atEnd").toBool());
    EXPECT_EQ(info.value("frameSawInjected").toString(), "/mobile/frame.html");
    EXPECT_FALSE(info.value("frameMainOnly").toBool());
    // The page reports the handler names it can see; the expected list is kHandlerNames sorted, so
    // the page's list must come in sorted order.
    QStringList names = kHandlerNames;
    names.sort();
    EXPECT_EQ(info.value("handlers").toArray(), QJsonArray::fromStringList(names));
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("plain"); }, kWaitMs));
    EXPECT_EQ(recorder->find("plain")->body, QJsonValue("from a user script"));
}

// The subframe gets no transport, and a post to a name that was never registered throws inside the
// page; neither may reach the recorder, even after a full sendBodies run.
TEST_F(WebViewTest, DropsMessagesOfUnregisteredNamesAndOfSubframes) {
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    ASSERT_TRUE(waitUntil([this]() { return evaluate("pageInfo().frameLoaded").result.toBool(); }, kWaitMs));
    EXPECT_FALSE(evaluate("pageInfo().frameHasTransport").result.toBool());
    EXPECT_EQ(evaluate("tryUnregistered()").result.toString(), "threw");
    EXPECT_EQ(evaluate("sendBodies()").result.toString(), "sent");
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("done"); }, kWaitMs));
    // Checked after "done", so any stray post from the frame or of the unregistered name would
    // already have been delivered.
    for (const ScriptMessage& m : recorder->messages) {
        EXPECT_NE(m.name, "JIfileExist");
        EXPECT_NE(m.body.toObject().value("data"), QJsonValue("from the frame"));
    }
}

// A page from the foreign server's origin gets no webChannelTransport; the same view then loads
// the trusted page.
TEST_F(WebViewTest, PagesOfOtherOriginsGetNoChannel) {
    ASSERT_TRUE(open(foreignServer->url("/mobile/bridge.html")));
    EXPECT_TRUE(evaluate("typeof qt === 'undefined' || !qt.webChannelTransport").result.toBool());
    // sendBodies still returns "sent" here; what counts is that none of its posts reach the
    // recorder, checked below.
    EXPECT_EQ(evaluate("sendBodies()").result.toString(), "sent");

    // The same view on a trusted page: its first message arrives, and nothing came before it.
    bool finished = false;
    QObject::connect(view, &WebView::loadFinished, view, [&finished](bool) { finished = true; });
    view->load(server->url("/mobile/bridge.html"));
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("early"); }, kWaitMs));
    ASSERT_FALSE(recorder->messages.isEmpty());
    // The first recorded message is the trusted page's "early", so nothing the foreign page posted
    // was queued and delivered later.
    EXPECT_EQ(recorder->messages.first().name, "early");
    for (const ScriptMessage& m : recorder->messages)
        EXPECT_EQ(m.pageURL, server->url("/mobile/bridge.html"));
}

// Each case evaluates a script and compares its JSON result exactly; three error cases then check
// the code and the description.
TEST_F(WebViewTest, EvaluatedCallsReturnTheirResults) {
    ASSERT_TRUE(open(server->url("/mobile/bridge.html")));
    struct Case {
        QString script;
        QJsonValue result;
    };
    // Cases cover numbers, strings with escapes and a closing script tag, an object with null and
    // non-ASCII text, undefined as JSON null, and a var kept from one evaluation to the next.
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
        // Names the failing script in the output, since every case shares the same assertion
        // lines.
        SCOPED_TRACE(c.script.toStdString());
        const Evaluation e = evaluate(c.script);
        ASSERT_TRUE(e.done);
        EXPECT_EQ(e.error, std::nullopt);
        EXPECT_EQ(e.result, c.result);
    }

    // A reference to an undefined name is reported as JavaScriptException, with that name in the
    // description.
    const Evaluation missing = evaluate("notDefinedFunction()");
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_EQ(missing.error->code, WebView::JavaScriptException);
    EXPECT_TRUE(missing.error->localizedDescription.contains("notDefinedFunction"));
    const Evaluation thrown = evaluate("throw 'plain text'");
    ASSERT_TRUE(thrown.error.has_value());
    // A thrown non-Error value becomes the description as it stands.
    EXPECT_EQ(thrown.error->localizedDescription, "plain text");
    // A cyclic object has no JSON form, so it is reported as JavaScriptResultUnsupported rather
    // than as an exception.
    const Evaluation cyclic = evaluate("(function () { var o = {}; o.self = o; return o; })()");
    ASSERT_TRUE(cyclic.error.has_value());
    EXPECT_EQ(cyclic.error->code, WebView::JavaScriptResultUnsupported);
}

// A WebUIDelegate that records each dialog as "kind:text" and replies with confirmAnswer or
// promptAnswer, at once or 50 ms later; with dropCompletion set it never replies.
class DialogRecorder : public WebUIDelegate {
  public:
    void runJavaScriptAlertPanel(WebView*, const QString& message, const QUrl&,
                                 std::function<void()> completion) override {
        calls.append("alert:" + message);
        // With dropCompletion set, the completion is destroyed unanswered, which the
        // negative-answer test relies on.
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
    // nullopt is a cancelled prompt and an empty QString an accepted empty one; the page sees null
    // and "" respectively.
    std::optional<QString> promptAnswer;
    bool answerLater = false;
    bool dropCompletion = false;

  private:
    // With answerLater, the reply runs from the event loop after the delegate method has returned,
    // so the page must wait for a completion that comes after the call.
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

    // Every dialog check runs twice: answered inside the delegate call, then answered later from a
    // timer.
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "answered later" : "answered at once");
        // Cleared each round, so the list compared below holds only that round's calls.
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
    // askConfirm passes the confirm answer on in a posted "done" message, whose data must be true.
    evaluate("askConfirm('Sure?')");
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("done"); }, kWaitMs));
    EXPECT_EQ(recorder->find("done")->body.toObject().value("data"), QJsonValue(true));
}

// With no answer at all, alert returns normally, confirm gives false and prompt gives null,
// whether there is no delegate or one that drops the completion.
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
    // Both dialogs reached the dropping delegate even though neither got an answer.
    EXPECT_EQ(dialogs->calls.size(), 2);

    // A delegate that is gone is not called.
    dialogs.reset();
    // The result is false, the same as with no delegate at all.
    EXPECT_EQ(evaluate("confirm('x')").result, QJsonValue(false));
}

// The navigation delegate refuses refusedPath; the test checks the events and actions of the first
// load, then a refused and an allowed move to other.html.
TEST_P(WebViewPageStartTest, NavigationIsReportedAndDecidedByTheApp) {
    NavigationRecorder navigation;
    navigation.refusedPath = QStringLiteral("/mobile/other.html");
    view = makeView();
    // The delegate is set before load, so the first navigation is reported to it.
    view->setNavigationDelegate(&navigation);
    view->load(server->url("/mobile/bridge.html"));
    ASSERT_TRUE(waitUntil([&navigation]() { return navigation.events.contains("finish"); }, kWaitMs));
    // Only the view's own page: nothing of a spare's start, and nothing to go back to.
    EXPECT_EQ(navigation.events, (QStringList{"start", "finish"}));
    ASSERT_FALSE(navigation.actions.isEmpty());
    EXPECT_EQ(navigation.actions.first().url, server->url("/mobile/bridge.html"));
    // A history length of 1 shows no entry left by a spare's start page.
    EXPECT_EQ(evaluate("history.length").result, QJsonValue(1));
    // load() is reported as a Typed navigation of the main frame.
    EXPECT_EQ(navigation.actions.first().type, NavigationAction::Type::Typed);
    EXPECT_TRUE(navigation.actions.first().isMainFrame);
    // The subframe's navigation is also put to the delegate, marked as not the main frame.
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
    // A predicate that never holds makes this a plain 500 ms wait, giving a navigation that was
    // wrongly let through time to load other.html.
    waitUntil([]() { return false; }, 500);
    EXPECT_EQ(evaluate("location.pathname").result, QJsonValue("/mobile/bridge.html"));
    // other.html posts "done" when it loads, as the allowed case below shows, so no "done" means
    // it never ran.
    EXPECT_FALSE(recorder->find("done"));
    // A refusal adds no start or finish event.
    EXPECT_EQ(navigation.events, before);

    // An allowed one goes ahead, and the new page reaches the handlers again.
    navigation.refusedPath = QStringLiteral("/nowhere");
    evaluate("location.href = 'other.html'; 1");
    ASSERT_TRUE(waitUntil([this]() { return recorder->has("done"); }, kWaitMs));
    EXPECT_EQ(recorder->find("done")->body.toObject().value("data"), QJsonValue("other page"));
    // pageURL now names other.html, so each message is tagged with the page that posted it.
    EXPECT_EQ(recorder->find("done")->pageURL, server->url("/mobile/other.html"));
}

} // namespace
