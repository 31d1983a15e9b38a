// The reader screen around its page: the editor's preview, what the page is told (hostile names
// included), names of places outside the users' files, a comic the server refuses, an unreadable
// template, back and the exit delegate, the series page, script dialogs and authentication.
#include "ReaderHarness.h"

#include "reader/KXWKWebViewUIDelegate.h"
#include "ui/AlertController.h"
#include "ui/Storyboard.h"
#include "ui/UiDriver.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace ReaderTest;
using TestSupport::waitUntil;

// Every test in this group starts from the same server data: comic 11 with a two-page document,
// and series 10 listing comics 10, 11 and 12. The series is why the series page and the series
// calls have something to show.
class ReaderScreenTest : public ReaderFixture {
  protected:
    void SetUp() override {
        ReaderFixture::SetUp();
        addComic(11, 10, twoPageDocument("reader-test/a.png", "reader-test/b.png"));
        addSeries(10, {10, 11, 12});
    }

    // Opens the comic, waits for its page, starts it and waits until the page marks itself
    // complete. These are expectations rather than assertions, so a failed wait is reported and
    // the reader is still returned to the test.
    H5ViewController* openStarted(qint64 comicId) {
        H5ViewController* reader = open(comicId);
        EXPECT_TRUE(waitForPage(reader));
        startPage();
        EXPECT_TRUE(waitForValue(reader, "document.documentElement.dataset.complete === 'true'", true));
        return reader;
    }
};

// A draft is previewed from the device: its document is read from the local jsons directory, not
// fetched. Each photo comes from wherever it actually exists, with no comic_info or series request
// made.
TEST_F(ReaderScreenTest, TheEditorsPreviewReadsItsDocumentAndPhotosFromTheDevice) {
    // This photo exists only in the user's background directory on the device.
    const QString local = QStringLiteral("bg_00000000000000000000000000000001.jpg");
    // This photo exists only among the user's files on the server.
    const QString cloud = QStringLiteral("bg_00000000000000000000000000000002.jpg");
    TestSupport::writeFile(Settings::getUserBGDirectory() + "/" + local, jpeg(Qt::yellow, QSize(640, 400)));
    ASSERT_TRUE(server.putUserFile("app/comics/bgs/" + cloud, jpeg(Qt::cyan, QSize(640, 400))));
    const auto photoPage = [](const QString& name) {
        // The stored address names another host: only the name counts.
        return QJsonObject{{"type", "strip"},
                           {"block_height", 400},
                           {"bg", QJsonObject{{"type", "bg"},
                                              {"is_camera", true},
                                              {"fullpath", "http://elsewhere.test/app/comics/bgs/" + name}}},
                           {"entities", QJsonArray()}};
    };
    // The draft's document is written into the local jsons directory; the data_json path set below
    // names it by its app-relative path.
    TestSupport::writeFile(
        Settings::getComicJsonsDirectory() + "/draft.json",
        QJsonDocument(QJsonObject{{"blocks", QJsonArray{photoPage(local), photoPage(cloud)}}}).toJson());

    auto comic = std::make_shared<JSComic>();
    comic->title = QStringLiteral("Preview");
    comic->data_json = QStringLiteral("app/comics/jsons/draft.json");
    comic->group_id = 10; // a draft shows no series even when it belongs to one
    auto* reader = new H5ViewController();
    // Set before the model arrives; the check further down shows the reader keeps the flag rather
    // than clearing it.
    reader->setNeedUpdateModel(true);
    reader->onJSComicModelUpdated(comic);
    reader->onJSComicModeUpdated(H5ViewController::kModeDraft);
    navigation->pushViewController(reader, false);
    ASSERT_TRUE(waitForPage(reader));
    // The reader holds the very shared object it was given, not a copy.
    EXPECT_EQ(reader->data(), comic);
    EXPECT_TRUE(reader->needUpdateModel());
    startPage();
    // A draft's page still reports complete, so the same wait used for published comics applies
    // here.
    ASSERT_TRUE(waitForValue(reader, "document.documentElement.dataset.complete === 'true'", true));
    // The page is complete once its first page is painted; the second photo may still be on its way.
    ASSERT_TRUE(waitForValue(reader, R"((function () {
        var images = document.querySelectorAll('.page.strip img');
        return images.length === 2 && [].every.call(images, function (i) { return !!i.dataset.state; });
    })())",
                             true));

    const QJsonObject page = evaluate(reader, R"(({
        photos: [].map.call(document.querySelectorAll('.page.strip img'), function (i) { return i.currentSrc; }),
        loaded: [].map.call(document.querySelectorAll('.page.strip img'), function (i) { return i.dataset.state; }),
        comments: document.querySelectorAll('.comments').length,
        series: document.querySelectorAll('.series').length,
        follow: document.querySelectorAll('.follow').length
    }))")
                                 .result.toObject();
    // Order follows the blocks. The device photo resolves against the page's own origin under
    // /app/comics/bgs/, while the server photo comes from the user files base. The stored host is
    // ignored in both cases.
    EXPECT_EQ(page.value("photos").toArray(),
              (QJsonArray{reader->pageURL().resolved(QUrl("/app/comics/bgs/" + local)).toString(),
                          server.userFilesBase() + "app/comics/bgs/" + cloud}));
    EXPECT_EQ(page.value("loaded").toArray(), (QJsonArray{"loaded", "loaded"}));
    EXPECT_EQ(page.value("comments"), QJsonValue(0));
    EXPECT_EQ(page.value("series"), QJsonValue(0));
    EXPECT_EQ(page.value("follow"), QJsonValue(0));
    // Gives any late request time to reach the server, so the two empty checks below cannot pass
    // only because a request had not arrived yet.
    TestSupport::settle(300);
    EXPECT_TRUE(server.requestsFor("Comic", "comic_info").isEmpty());
    EXPECT_TRUE(server.requestsFor("Comic", "group_sort_list").isEmpty());
}

// Server data that could break out of a string or markup, if the app pasted it into script, must
// reach the page as plain text.
TEST_F(ReaderScreenTest, HostileNamesArriveAsTextAndRunNothing) {
    // The nickname carries a quote, a statement terminator, a comment marker and a newline.
    server.state().insert("users", QJsonObject{{"id", 2001}, {"nickname", "a\";alert(1);//\nx"}, {"sex", 1}});
    // The tags repeat one category and include a locale tag.
    server.state().update(
        "comics", 11, {{"author_id", 2001}, {"tags", "category:joke,locale:en,category:joke"}, {"likes", 7}});
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    const QJsonObject shown = evaluate(reader, R"(({
        name: document.querySelector('.nickname').textContent,
        author: TesselConfig.author,
        tags: [].map.call(document.querySelectorAll('.tag'), function (t) { return t.textContent; }),
        avatar: document.querySelectorAll('.author .avatar img').length,
        goBack: TesselConfig.goBack
    }))")
                                  .result.toObject();
    // The newline is dropped and the rest is kept verbatim, so the quote and the call stay inert
    // text in both the markup and TesselConfig.
    EXPECT_EQ(shown.value("name"), QJsonValue("a\";alert(1);//x"));
    EXPECT_EQ(shown.value("author"), QJsonValue("a\";alert(1);//x"));
    // The repeated category shows once, under its display name, and the locale tag is not shown as
    // a tag.
    EXPECT_EQ(shown.value("tags").toArray(), QJsonArray{"Jokes"});
    EXPECT_EQ(shown.value("avatar"), QJsonValue(0));         // this author has no picture
    EXPECT_EQ(shown.value("goBack"), QJsonValue("$GOBACK")); // not known when the page was made
    TestSupport::settle(300);
    // No alert means the alert(1) inside the nickname never ran.
    EXPECT_TRUE(recorder.alerts().isEmpty());

    // The like and follow calls change what the page shows.
    evaluate(reader, "JonLike(); JonFollow('false'); true");
    EXPECT_EQ(evaluate(reader, "document.querySelector('.likes').textContent.indexOf('8') >= 0").result,
              QJsonValue(true));
    EXPECT_EQ(evaluate(reader, "document.querySelector('.follow').classList.contains('on')").result,
              QJsonValue(true));
}

// Pictures, avatars and documents whose names escape the user files are neither shown nor
// requested. This holds whether the escape uses plain dots, percent-encoded dots or slashes in
// either case, or backslashes.
TEST_F(ReaderScreenTest, NothingOutsideTheUsersFilesIsFetchedWhateverTheComicNames) {
    // What lies outside would be drawn, were it ever fetched.
    TestReply outsideDocument =
        TestReply::raw(200, twoPageDocument("reader-test/a.png", "reader-test/b.png"), "application/json");
    // The open CORS header would let the page use the outside document if it were ever requested,
    // so the only thing keeping it out is the reader refusing the name.
    outsideDocument.headers.append(qMakePair(QByteArray("Access-Control-Allow-Origin"), QByteArray("*")));
    server.setPathOverride("/elsewhere/doc.json", outsideDocument);
    ASSERT_TRUE(server.putPublicFile("reader-test/good.png", png(Qt::green)));
    // An encoded parent step that would climb out of the avatar directory.
    const QString outsidePicture = "%2e%2e/elsewhere/face.png";
    server.state().insert("users",
                          QJsonObject{{"id", 2001}, {"nickname", "Face"}, {"avatar", outsidePicture}});
    server.state().insert("comments", QJsonObject{{"comic_id", 11},
                                                  {"user_id", 2001},
                                                  {"message", "hello"},
                                                  {"reply_to", 0},
                                                  {"created", "2026-03-09 18:22:05"}});
    // Makes the commenting user the author too, so the avatar name is tried both in the author
    // block and in the comment.
    server.state().update("comics", 11, {{"author_id", 2001}});
    // A document of the users' files whose pictures name places outside.
    const QJsonObject page{
        {"type", "strip"},
        {"block_height", 400},
        {"entities", QJsonArray{sticker("reader-test/good.png", 10, 10),
                                sticker("%2e%2e/%2e%2e/elsewhere/p1.png", 10, 10),
                                sticker("reader-test/%2E%2e/%2e%2E/elsewhere/p2.png", 10, 10),
                                sticker("reader-test%2f..%2f..%2felsewhere%2fp3.png", 10, 10),
                                sticker("reader-test\\..\\..\\elsewhere\\p4.png", 10, 10)}},
    };
    // The document itself lives inside the user files; only the sticker names inside it point
    // outside.
    ASSERT_TRUE(server.putUserFile("app/comics/jsons/c11.json",
                                   QJsonDocument(QJsonObject{{"blocks", QJsonArray{page}}}).toJson()));

    H5ViewController* reader = openStarted(11);
    // Waiting for the comment ensures the comment avatar had its chance to load before the avatar
    // count is taken.
    ASSERT_TRUE(waitForValue(reader, "document.querySelectorAll('.comment-message').length", 1));
    ASSERT_TRUE(waitForValue(reader, R"([].every.call(document.querySelectorAll('.page.strip img'),
        function (i) { return !!i.dataset.state; }))",
                             true));
    const QJsonObject shown = evaluate(reader, R"(({
        pictures: [].map.call(document.querySelectorAll('.page.strip img'), function (i) { return i.currentSrc; }),
        avatars: document.querySelectorAll('.avatar img').length
    }))")
                                  .result.toObject();
    // Of the five stickers only the plain one is drawn; all four escaping names are dropped rather
    // than drawn as broken images.
    EXPECT_EQ(shown.value("pictures").toArray(),
              QJsonArray{server.publicFilesBase() + "reader-test/good.png"});
    EXPECT_EQ(shown.value("avatars"), QJsonValue(0));

    // The document itself named outside, every way of writing it.
    const QString documents[] = {"%2e%2e/elsewhere/doc.json", "app/%2E%2e/%2e%2E/elsewhere/doc.json",
                                 "app/..%2f..%2felsewhere/doc.json", "app%2f..%2f..%2felsewhere%2fdoc.json",
                                 "app\\..\\..\\elsewhere\\doc.json"};
    // Each spelling is stored as the comic's document path, and the reader is reopened so it
    // fetches comic_info afresh.
    for (const QString& document : documents) {
        SCOPED_TRACE(document.toStdString());
        server.state().update("comics", 11, {{"data_json", document}});
        navigation->popViewController(false);
        H5ViewController* shownReader = openStarted(11);
        // A refused document path shows the status message and draws no page.
        EXPECT_EQ(evaluate(shownReader, "document.querySelector('.status').textContent").result,
                  QJsonValue("This comic cannot be shown."));
        EXPECT_EQ(evaluate(shownReader, "document.querySelectorAll('.page.strip').length").result,
                  QJsonValue(0));
    }
    TestSupport::settle(300);
    // Across every request made during the test, none names the outside directory. Each one is a
    // user file, a resource or an API call.
    for (const RecordedRequest& r : server.requests()) {
        SCOPED_TRACE(r.target.toStdString());
        EXPECT_FALSE(r.path.contains("elsewhere"));
        EXPECT_TRUE(r.path.startsWith("/files/") || r.path.startsWith("/resources/") || r.isApi());
    }
}

// The server's error is toasted with its own message text, and the reader never creates a web view
// for the comic.
TEST_F(ReaderScreenTest, AComicTheServerRefusesShowsItsErrorAndNoPage) {
    server.setOverride("Comic", "comic_info",
                       TestReply::error("error_888", QStringLiteral("这部漫画已删除")));
    UiRecorder recorder;
    H5ViewController* reader = open(11);
    ASSERT_TRUE(waitUntil([&] { return !recorder.toasts().isEmpty(); }, kWaitMs));
    EXPECT_EQ(recorder.toasts(), QStringList{QStringLiteral("这部漫画已删除")});
    EXPECT_EQ(reader->webView(), nullptr);
}

TEST_F(ReaderScreenTest, AnUnreadableTemplateLeavesThePageUnconfiguredButStanding) {
    QTemporaryDir empty;
    // An empty resources directory leaves the template with nothing to read.
    Bundle::setResourcesPath(empty.path());
    H5ViewController* reader = open(11);
    const bool loaded = waitForPage(reader);
    // Restored before the assertion, so a failed load cannot leave the empty path in place for the
    // tests that follow.
    Bundle::setResourcesPath(QString());
    ASSERT_TRUE(loaded);
    startPage();
    TestSupport::settle(300);
    // The page still loads but is never configured: TesselConfig is missing and the page flags
    // itself as failed.
    EXPECT_EQ(evaluate(reader, "typeof TesselConfig === 'undefined' && failed === true").result,
              QJsonValue(true));
    EXPECT_EQ(evaluate(reader, "document.querySelector('.status').textContent").result,
              QJsonValue("This comic cannot be shown."));
    // With no configuration, not one user file is requested.
    for (const RecordedRequest& r : server.requests())
        EXPECT_FALSE(r.path.startsWith("/files/")) << r.path.toStdString();
}

// The publish button appears only in draft mode and only when an exit delegate is set.
TEST_F(ReaderScreenTest, ADraftsPreviewOffersPublishingOnlyToTheScreenThatOpenedIt) {
    TestSupport::writeFile(Settings::getComicJsonsDirectory() + "/draft.json", "{\"blocks\": []}");
    struct Case {
        const char* name;
        QString mode;
        bool withOpener;
        bool publishButton;
    };
    const Case cases[] = {
        {"a draft from its opener", H5ViewController::kModeDraft, true, true},
        {"a draft alone", H5ViewController::kModeDraft, false, false},
        {"a published comic", H5ViewController::kModePublished, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The delegate is shared across cases, so its record is cleared first; otherwise one
        // case's tap would be counted in the next.
        exits.publishRequests.clear();
        auto comic = std::make_shared<JSComic>();
        comic->comic_id = 11;
        comic->data_json = QStringLiteral("app/comics/jsons/draft.json");
        auto* reader = new H5ViewController();
        if (c.withOpener)
            reader->setExitDelegate(&exits);
        reader->onJSComicModelUpdated(comic);
        reader->onJSComicModeUpdated(c.mode);
        navigation->pushViewController(reader, false);
        // Finishes the push animation so the button exists, or can be confirmed absent, before the
        // lookup.
        AnimationClock::finishAll();
        EXPECT_EQ(UiDriver::findButton(window.get(), QStringLiteral("readerPublish")) != nullptr,
                  c.publishButton);
        if (c.publishButton) {
            ASSERT_TRUE(UiDriver::tap(window.get(), QStringLiteral("readerPublish")));
            EXPECT_EQ(exits.publishRequests, QStringList{"draft"});
            // Tapping publish only reports the request; the reader stays on top and leaves the
            // next step to the delegate.
            EXPECT_EQ(navigation->topViewController(), reader); // the opener decides what follows
        }
        // Returns to the root between cases, so each case's reader is the only one pushed.
        navigation->popToRootViewController(false);
        AnimationClock::finishAll();
    }
}

// With closesReader set, back only asks the delegate to close, passing the "published" mode, and
// the reader stays. Without it, the reader reports comic 11 as left and pops itself.
TEST_F(ReaderScreenTest, BackLeavesTheComicOrLetsTheOpenerCloseTheReader) {
    H5ViewController* reader = openStarted(11);
    exits.closesReader = true;
    reader->handleClosePreviewButtonClicked();
    EXPECT_EQ(exits.exitRequests, QStringList{"published"});
    EXPECT_TRUE(exits.left.isEmpty());
    EXPECT_EQ(navigation->topViewController(), reader);

    exits.closesReader = false;
    reader->handleClosePreviewButtonClicked();
    EXPECT_EQ(exits.left, QList<qint64>{11});
    EXPECT_EQ(navigation->topViewController(), root);

    // A reader presented alone in its navigation controller is dismissed.
    auto* presented = new H5ViewController();
    presented->onJSComicIDUpdated(11);
    presented->onJSComicModeUpdated(H5ViewController::kModePublished);
    root->presentViewController(new NavigationController(presented), false);
    ASSERT_TRUE(waitForPage(presented));
    presented->handleClosePreviewButtonClicked();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// Registered under the series screen id; it only records the group id it is started with.
class SeriesScreen : public ViewController, public KXComicGroupReceiver {
  public:
    void initWithGroupId(qint64 id) override { groupId = id; }
    qint64 groupId = 0;
};

// The series-more link builds the series screen through the storyboard and hands it the comic's
// group, 10.
TEST_F(ReaderScreenTest, AllEpisodesOpensTheSeriesOfTheComic) {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kComicGroupViewController,
                                       [] { return new SeriesScreen(); });
    H5ViewController* reader = openStarted(11);
    evaluate(reader, "document.querySelector('.series-more').click(); true");
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != reader; }, kWaitMs));
    auto* series = dynamic_cast<SeriesScreen*>(navigation->topViewController());
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->groupId, 10);
}

// Taps an alert's button as soon as it shows (from the event loop, as a user would).
class AlertAnswerer : public QObject {
  public:
    AlertAnswerer() {
        connect(UiEvents::instance(), &UiEvents::alertShown, this, [this](AlertController* alert) {
            shown.append({alert->alertTitle(), alert->message()});
            // The guard lets the deferred answer skip an alert that was deleted before the timer
            // fired.
            QPointer<AlertController> guard(alert);
            QTimer::singleShot(0, this, [this, guard]() {
                if (!guard)
                    return;
                // Records the text the prompt field opened with, then replaces it only when a
                // typed value is set. An empty QString still replaces it and so clears the field.
                if (!guard->textFields().isEmpty()) {
                    fieldTexts.append(guard->textFields().first()->text());
                    if (typed)
                        guard->textFields().first()->setText(*typed);
                }
                titles.append(QStringList());
                for (const AlertAction& action : guard->actions())
                    titles.last().append(action.title);
                // Taps the configured button index, after the button titles have been captured.
                guard->tapAction(tap);
            });
        });
    }
    // Index of the button to tap, in the order the alert lists them.
    int tap = 0;
    // Unset keeps the field's default text; set, even to an empty string, replaces it.
    std::optional<QString> typed;
    QList<QPair<QString, QString>> shown;
    QList<QStringList> titles;
    QStringList fieldTexts;
};

// Each page dialog becomes an app alert titled with the comic. The script receives the choice
// made: alert returns nothing and lets the script go on, confirm returns true or false, and prompt
// returns the text, or null on cancel.
TEST_F(ReaderScreenTest, ScriptDialogsAnswerThePageWithTheUsersChoice) {
    H5ViewController* reader = openStarted(11);
    AlertAnswerer answerer;
    struct Case {
        QString script;
        int tap;
        std::optional<QString> typed;
        QJsonValue result;
        QStringList buttons;
    };
    const QList<Case> cases{
        {"alert('Hi'); 'after'", 0, std::nullopt, "after", {"OK"}},
        {"confirm('Sure?')", 0, std::nullopt, true, {"OK", "Cancel"}},
        {"confirm('Sure?')", 1, std::nullopt, false, {"OK", "Cancel"}},
        {"prompt('Name?', 'Bob')", 0, std::nullopt, "Bob", {"OK", "Cancel"}},
        {"prompt('Name?', 'Bob')", 0, QString(), "", {"OK", "Cancel"}},
        {"prompt('Name?', 'Bob')", 1, std::nullopt, QJsonValue(), {"OK", "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.script + " " + QString::number(c.tap)).toStdString());
        answerer.tap = c.tap;
        answerer.typed = c.typed;
        // Compared after the evaluation, so each script must raise exactly one alert.
        const qsizetype before = answerer.shown.size();
        const Evaluation e = evaluate(reader, c.script);
        EXPECT_EQ(e.error, std::nullopt);
        EXPECT_EQ(e.result, c.result);
        ASSERT_EQ(answerer.shown.size(), before + 1);
        EXPECT_EQ(answerer.shown.last().first, "Comic 11"); // titled with the comic
        EXPECT_EQ(answerer.titles.last(), c.buttons);
    }
    // One entry per prompt case, each showing the prompt's default text in the field before any
    // typing.
    EXPECT_EQ(answerer.fieldTexts, (QStringList{"Bob", "Bob", "Bob"})); // the default text shows
}

// When an alert cannot be presented, the page gets the declining answer straight away and no alert
// is recorded: false for confirm, null for prompt, and alert simply returns.
TEST_F(ReaderScreenTest, ADialogThatCannotBeShownAnswersAtOnce) {
    H5ViewController* reader = openStarted(11);
    // Something else is already up: the page gets the negative answer at once.
    auto* blocking = new AlertController(QStringLiteral("Busy"), QString());
    blocking->addAction({QStringLiteral("OK")});
    navigation->presentViewController(blocking, false);
    ASSERT_NE(blocking->presentingViewController(), nullptr);
    UiRecorder recorder;
    EXPECT_EQ(evaluate(reader, "confirm('x')").result, QJsonValue(false));
    EXPECT_EQ(evaluate(reader, "prompt('x', 'y')").result, QJsonValue());
    EXPECT_EQ(evaluate(reader, "alert('x'); 1").result, QJsonValue(1));
    EXPECT_TRUE(recorder.alerts().isEmpty());
    // Dismisses the blocking alert so it does not stay up over the reader after the test.
    blocking->tapAction(0);

    // A delegate without anything to present on, and the defaults it takes.
    KXWKWebViewUIDelegate defaults;
    // With no arguments the delegate takes the application's display name as its title and the
    // window's root as the screen to present on.
    EXPECT_EQ(defaults.title(), QGuiApplication::applicationDisplayName());
    EXPECT_EQ(defaults.viewController(), window->rootViewController());
    KXWKWebViewUIDelegate named(QString(), nullptr);
    // An empty title falls back to the application's display name as well.
    EXPECT_EQ(named.title(), QGuiApplication::applicationDisplayName());
    std::optional<std::optional<QString>> answer;
    {
        auto* gone = new ViewController();
        KXWKWebViewUIDelegate orphan(QStringLiteral("T"), gone);
        delete gone;
        orphan.runJavaScriptTextInputPanel(nullptr, "x", "y", QUrl(),
                                           [&answer](std::optional<QString> text) { answer = text; });
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}

// Over plain http the challenge is cancelled at once, with no alert. Over https the user is asked
// for a name and password, and the answer waits until a button is tapped.
TEST_F(ReaderScreenTest, PasswordsAreAskedForOnlyOverHttps) {
    H5ViewController* reader = openStarted(11);
    UiRecorder recorder;
    struct Answer {
        bool done = false;
        AuthChallengeDisposition disposition = AuthChallengeDisposition::PerformDefaultHandling;
        URLCredential credential;
    };
    // The completion writes into the Answer passed by reference, so each Answer must outlive the
    // challenge it is given to.
    const auto ask = [reader](const QString& url, Answer& answer) {
        AuthenticationChallenge challenge;
        challenge.url = QUrl(url);
        challenge.host = challenge.url.host();
        reader->didReceiveAuthenticationChallenge(
            reader->webView(), challenge,
            [&answer](AuthChallengeDisposition disposition, const URLCredential& credential) {
                answer = {true, disposition, credential};
            });
    };

    Answer plain;
    ask("http://example.com/private", plain);
    ASSERT_TRUE(plain.done);
    EXPECT_EQ(plain.disposition, AuthChallengeDisposition::CancelAuthenticationChallenge);
    EXPECT_TRUE(recorder.alerts().isEmpty());

    // Tap 0 accepts the typed credentials and tap 1 cancels. The recorder keeps every alert, so
    // the count grows by one each round.
    for (int tap : {0, 1}) {
        Answer secure;
        ask("https://example.com/private", secure);
        ASSERT_FALSE(secure.done);
        ASSERT_EQ(recorder.alerts().size(), tap + 1);
        const UiRecorder::Alert alert = recorder.alerts().last();
        EXPECT_EQ(alert.title, "Authentication Challenge");
        EXPECT_EQ(alert.message, "example.com requires user name and password");
        ASSERT_TRUE(alert.controller);
        const QList<QLineEdit*> fields = alert.controller->textFields();
        ASSERT_EQ(fields.size(), 2);
        // Only the second field hides its text.
        EXPECT_EQ(fields.at(1)->echoMode(), QLineEdit::Password);
        fields.at(0)->setText("ann");
        fields.at(1)->setText("secret");
        alert.controller->tapAction(tap);
        ASSERT_TRUE(secure.done);
        if (tap == 0) {
            EXPECT_EQ(secure.disposition, AuthChallengeDisposition::UseCredential);
            EXPECT_EQ(secure.credential.user, "ann");
            EXPECT_EQ(secure.credential.password, "secret");
        } else {
            EXPECT_EQ(secure.disposition, AuthChallengeDisposition::CancelAuthenticationChallenge);
        }
    }
}

} // namespace
