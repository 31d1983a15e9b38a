// The reader on the real web engine: a comic of a series loaded, started and drawn, its series
// walked both ways, its comment preview, the picture it exports, links that stay in or leave the
// page, its script dialogs, and the demo series of the running app drawn whole.
#include "ReaderHarness.h"

#include "reader/KXWKWebViewUIDelegate.h"
#include "ui/AlertController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

using namespace ReaderTest;
using TestSupport::waitUntil;

const QString kLocalPicture = QStringLiteral("reader-test/local.png");
const QString kPublicPicture = QStringLiteral("reader-test/public.png");

class ReaderSeriesTest : public ReaderFixture {
  protected:
    void SetUp() override {
        ReaderFixture::SetUp();
        TestSupport::writeFile(Settings::getResourcesDirectory() + "/" + kLocalPicture, png(Qt::green));
        ASSERT_TRUE(server.putPublicFile(kPublicPicture, png(Qt::magenta)));
        const QByteArray document = twoPageDocument(kLocalPicture, kPublicPicture);
        addComic(10, 10, document);
        addComic(11, 10, document);
        addComic(12, 10, document);
        addComic(99, 10, document);
        addSeries(10, {10, 11, 12});
    }

    // Opens a comic and runs its page up to the series state the app sends once the page is drawn.
    H5ViewController* openStarted(qint64 comicId) {
        H5ViewController* reader = open(comicId);
        EXPECT_TRUE(waitForPage(reader));
        recordPageCalls(reader);
        startPage();
        // The series' menu may answer after the page drew: wait until the page shows it, as a reader
        // sees the buttons before tapping them.
        EXPECT_TRUE(waitUntil(
            [&] {
                const KXReaderSeries& series = reader->series();
                const auto flag = [](bool on) {
                    return on ? QStringLiteral("true") : QStringLiteral("false");
                };
                return series.isLoaded() &&
                       lastGroupInfo(reader) ==
                           QJsonArray{"JupdateGroupInfo", flag(series.hasPrevious()), flag(series.hasNext())};
            },
            kWaitMs));
        return reader;
    }

    QJsonArray lastGroupInfo(H5ViewController* reader) {
        const QJsonArray calls = pageCalls(reader, "JupdateGroupInfo");
        return calls.isEmpty() ? QJsonArray() : calls.last().toArray();
    }
};

TEST_F(ReaderSeriesTest, AComicOfASeriesIsFetchedDrawnAndPlacedInItsSeries) {
    H5ViewController* reader = open(11);
    ASSERT_TRUE(waitForPage(reader));
    EXPECT_EQ(reader->webView()->url(), reader->pageURL());
    EXPECT_EQ(reader->pageURL().toString(), QStringLiteral("http://localhost:%1/mobile/index.html#/home")
                                                .arg(CommandServer::sharedInstance()->port()));
    EXPECT_EQ(reader->title(), "Comic 11");
    ASSERT_EQ(comicInfoRequests(11), 1);

    // Nothing is asked of the page, and no series menu, until 0.1 s after the load.
    recordPageCalls(reader);
    EXPECT_EQ(evaluate(reader, "document.querySelectorAll('.page.strip').length").result, QJsonValue(0));
    EXPECT_TRUE(server.requestsFor("Comic", "group_sort_list").isEmpty());
    startPage();

    // The page fetches its document and draws both pages at the view's width.
    ASSERT_TRUE(waitForValue(reader, "document.documentElement.dataset.complete === 'true'", true));
    // Complete waits for the first page only; the second page's picture settles on its own.
    ASSERT_TRUE(
        waitForValue(reader, "document.querySelectorAll('.page.strip img[data-state]').length === 2", true));
    const QJsonObject pages = evaluate(reader, R"(
        (function () {
          var pages = document.querySelectorAll('.page.strip');
          var images = [].slice.call(document.querySelectorAll('.page.strip img'));
          return {
            count: pages.length,
            width: document.documentElement.clientWidth,
            heights: [].map.call(pages, function (p) { return p.getBoundingClientRect().height; }),
            sources: images.map(function (i) { return i.currentSrc; }),
            loaded: images.map(function (i) { return i.dataset.state; }),
            text: document.querySelector('.bubble-text').textContent
          };
        })())")
                                  .result.toObject();
    EXPECT_EQ(pages.value("count"), QJsonValue(2));
    const double width = pages.value("width").toDouble();
    ASSERT_GT(width, 0);
    EXPECT_NEAR(pages.value("heights").toArray().at(0).toDouble(), width * 400 / 640, 1.0);
    EXPECT_NEAR(pages.value("heights").toArray().at(1).toDouble(), width * 800 / 640, 1.0);
    const QJsonArray sources = pages.value("sources").toArray();
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources.at(0).toString(),
              reader->pageURL().resolved(QUrl("/app/resources/" + kLocalPicture)).toString());
    EXPECT_EQ(sources.at(1).toString(), server.publicFilesBase() + kPublicPicture);
    EXPECT_EQ(pages.value("loaded").toArray(), (QJsonArray{"loaded", "loaded"}));
    EXPECT_EQ(pages.value("text").toString(), "Hello there");
    EXPECT_TRUE(server.lastRequest());
    bool documentFetched = false;
    for (const RecordedRequest& r : server.requests())
        documentFetched = documentFetched || r.path == "/files/app/comics/jsons/c11.json";
    EXPECT_TRUE(documentFetched);

    // The series menu arrived: the comic has one before and one after.
    ASSERT_TRUE(waitUntil([&] { return !lastGroupInfo(reader).isEmpty(); }, kWaitMs));
    EXPECT_EQ(lastGroupInfo(reader), (QJsonArray{"JupdateGroupInfo", "true", "true"}));
    EXPECT_EQ(server.lastRequest("Comic", "group_sort_list")->queryValue("group_id"), "10");
    EXPECT_EQ(reader->series().currentIndex(), 1);
    EXPECT_TRUE(reader->validateState());
}

TEST_F(ReaderSeriesTest, StepsPastEitherEndOfTheSeriesAreRefusedWithANotice) {
    struct Case {
        qint64 comic;
        QJsonArray groupInfo;
        QStringList toasts; // after a tap on previous, then on next
    };
    const QList<Case> cases{
        {10, {"JupdateGroupInfo", "false", "true"}, {"Already the first one."}},
        {12, {"JupdateGroupInfo", "true", "false"}, {"Already the last one."}},
        {99, {"JupdateGroupInfo", "false", "false"}, {"Already the first one.", "Already the last one."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comic);
        UiRecorder recorder;
        H5ViewController* reader = openStarted(c.comic);
        EXPECT_EQ(lastGroupInfo(reader), c.groupInfo);
        const qsizetype requests = server.requestsFor("Comic", "comic_info").size();
        WebView* page = reader->webView();
        if (c.groupInfo.at(1) == QJsonValue("false"))
            evaluate(reader, "document.querySelector('.series-previous').click()");
        if (c.groupInfo.at(2) == QJsonValue("false"))
            evaluate(reader, "document.querySelector('.series-next').click()");
        ASSERT_TRUE(waitUntil([&] { return recorder.toasts().size() >= c.toasts.size(); }, kWaitMs));
        TestSupport::settle();
        EXPECT_EQ(recorder.toasts(), c.toasts);
        EXPECT_EQ(reader->webView(), page); // still on the same comic
        EXPECT_EQ(server.requestsFor("Comic", "comic_info").size(), requests);
        navigation->popToRootViewController(false);
    }
}

TEST_F(ReaderSeriesTest, NextIsFetchedAndPreviousShowsTheComicAgainWithoutARequest) {
    H5ViewController* reader = openStarted(11);
    WebView* first = reader->webView();
    evaluate(reader, "document.querySelector('.series-next').click()");
    ASSERT_TRUE(waitForPage(reader, first));
    EXPECT_EQ(comicInfoRequests(12), 1);
    EXPECT_EQ(reader->comicID(), 12);
    EXPECT_EQ(reader->title(), "Comic 12");
    EXPECT_EQ(reader->series().currentIndex(), 2);
    EXPECT_TRUE(exits.left.isEmpty()); // fetched: nothing shown before is left
    // The new page knows its place in the series at once.
    EXPECT_EQ(evaluate(reader, "TesselConfig.goBack + TesselConfig.goNext").result, QJsonValue("10"));

    // The comic left behind kept its own values.
    ASSERT_EQ(reader->comicList().size(), 2);
    EXPECT_EQ(reader->comicList().at(0)->comicId(), 11);
    EXPECT_EQ(reader->comicList().at(0)->title.value_or(QString()), "Comic 11");

    recordPageCalls(reader);
    startPage();
    ASSERT_TRUE(waitUntil([&] { return !lastGroupInfo(reader).isEmpty(); }, kWaitMs));
    EXPECT_EQ(lastGroupInfo(reader), (QJsonArray{"JupdateGroupInfo", "true", "false"}));

    WebView* second = reader->webView();
    evaluate(reader, "document.querySelector('.series-previous').click()");
    ASSERT_TRUE(waitForPage(reader, second));
    EXPECT_EQ(reader->comicID(), 11);
    EXPECT_EQ(comicInfoRequests(11), 1); // shown again without a request
    EXPECT_EQ(exits.left, (QList<qint64>{12}));
    EXPECT_EQ(JSUserProfile::getGroupBookmarkByGroupId("10", QString::number(kReaderUserId)),
              (QStringList{"11", "12"}));
}

TEST_F(ReaderSeriesTest, ANextThatCannotBeFetchedLeavesThePlaceOnTheComicShown) {
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    WebView* page = reader->webView();
    server.setOverride("Comic", "comic_info", TestReply::error("error_404", "comic gone"), 1);
    evaluate(reader, "document.querySelector('.series-next').click()");
    ASSERT_TRUE(waitUntil([&] { return recorder.toasts().contains("comic gone"); }, kWaitMs));
    EXPECT_EQ(reader->webView(), page);
    EXPECT_EQ(reader->comicID(), 11);
    EXPECT_EQ(reader->series().currentIndex(), 1);

    // Previous is the comic before the one shown: fetched, not the one shown again.
    evaluate(reader, "document.querySelector('.series-previous').click()");
    ASSERT_TRUE(waitForPage(reader, page));
    EXPECT_EQ(reader->comicID(), 10);
    EXPECT_EQ(comicInfoRequests(10), 1);
    EXPECT_TRUE(exits.left.isEmpty());
}

TEST_F(ReaderSeriesTest, TheCommentPreviewIsSentOnceWithTheTotalCount) {
    server.state().update("comics", 11, {{"comments", 12}});
    const QStringList messages{"fifth", "fourth", "third", "second", "say \"hi\"  // ok"};
    for (const QString& message : messages) // the server lists the newest first
        server.state().insert("comments", QJsonObject{{"comic_id", 11},
                                                      {"user_id", 1002},
                                                      {"message", message},
                                                      {"reply_to", 0},
                                                      {"created", "2026-12-10 08:00:00"}});
    H5ViewController* reader = openStarted(11);
    ASSERT_TRUE(waitForValue(reader, "document.querySelectorAll('.comment').length", 2));
    const QJsonArray calls = pageCalls(reader, "JupdateComments");
    ASSERT_EQ(calls.size(), 1);
    const QJsonArray call = calls.at(0).toArray();
    EXPECT_EQ(call.at(1), QJsonValue("12"));
    const QJsonArray comments = call.at(2).toArray();
    ASSERT_EQ(comments.size(), 2);
    EXPECT_EQ(comments.at(0).toObject().value("message"), QJsonValue("say \"hi\"  // ok"));
    EXPECT_EQ(comments.at(0).toObject().value("reply_to"), QJsonValue("0"));
    EXPECT_EQ(comments.at(1).toObject().value("message"), QJsonValue("second"));
    EXPECT_EQ(evaluate(reader, "document.querySelector('.comment-text').textContent").result,
              QJsonValue("say \"hi\"  // ok"));

    // A second request opens the list instead of sending the preview again.
    evaluate(reader, "document.querySelector('.more-comments').click()");
    TestSupport::settle(300);
    EXPECT_EQ(pageCalls(reader, "JupdateComments").size(), 1);
}

TEST_F(ReaderSeriesTest, TheExportedPictureJoinsThePiecesOfItsOwnComicOnly) {
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    QSignalSpy exported(reader, &H5ViewController::pictureExported);
    ASSERT_TRUE(waitForValue(reader, "document.documentElement.dataset.complete === 'true'", true));

    // A complete message alone does nothing.
    evaluate(reader, "window.webkit.messageHandlers.JIExportPNGPartComplete.postMessage({}); true");
    TestSupport::settle(300);
    EXPECT_EQ(exported.count(), 0);

    // A piece left over when the reader moves on is never part of the next comic's picture.
    evaluate(reader, "window.webkit.messageHandlers.JIExportPNGPart.postMessage({data: "
                     "'data:image/jpeg;base64,AAAA'}); true");
    TestSupport::settle(300);
    WebView* first = reader->webView();
    evaluate(reader, "document.querySelector('.series-next').click()");
    ASSERT_TRUE(waitForPage(reader, first));
    startPage();
    ASSERT_TRUE(waitForValue(reader, "document.documentElement.dataset.complete === 'true'", true));

    evaluate(reader, "TesselReader.exportPicture(); true");
    ASSERT_TRUE(waitUntil([&] { return exported.count() > 0; }, kWaitMs));
    ASSERT_EQ(exported.count(), 1);
    const QImage picture = exported.at(0).at(0).value<QImage>();
    EXPECT_EQ(picture.size(), QSize(640, 1200)); // both pages, one under the other
    // The first page's colour background and the second's, as drawn.
    const QColor top = picture.pixelColor(5, 5);
    const QColor bottom = picture.pixelColor(5, 1195);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 60);
    // The album keeps it (a background write): its toast is this test's, not the next one's.
    EXPECT_TRUE(waitUntil([&] { return recorder.toasts().contains("Saved to your Photo Album!"); }, kWaitMs));
}

TEST_F(ReaderSeriesTest, ExternalAddressesLeaveOnlyAsWebLinksTheUserAgreedTo) {
    UrlRecorder opened({"http", "https", "file", "tessel"});
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    const QUrl page = reader->webView()->url();

    // A link to another host is not followed; the page stays and keeps its bridge.
    evaluate(reader, R"(
        var a = document.createElement('a');
        a.href = 'http://example.invalid/elsewhere';
        document.body.appendChild(a);
        a.click();
        true)");
    TestSupport::settle(800);
    EXPECT_EQ(reader->webView()->url(), page);
    EXPECT_EQ(evaluate(reader, "location.pathname").result, QJsonValue("/mobile/index.html"));
    EXPECT_TRUE(reader->validateState());

    // Only http and https leave, and only after the confirm.
    for (const char* address :
         {"file://h/x", "javascript:alert(1)", "tessel://comic/1", "no address", "http://"})
        evaluate(reader,
                 QStringLiteral("window.webkit.messageHandlers.JIopenURL.postMessage({data: '%1'}); true")
                     .arg(QString::fromLatin1(address)));
    TestSupport::settle(500);
    EXPECT_TRUE(recorder.alerts().isEmpty());

    for (int answer : {0, 1}) { // CANCEL, then OK
        evaluate(
            reader,
            "window.webkit.messageHandlers.JIopenURL.postMessage({data: 'https://example.com/a b'}); true");
        ASSERT_TRUE(waitUntil([&] { return recorder.alerts().size() == answer + 1; }, kWaitMs));
        const UiRecorder::Alert alert = recorder.alerts().last();
        EXPECT_EQ(alert.title, "Warning");
        EXPECT_EQ(alert.message,
                  "You are about to open an external link in Safari, please confirm that that is ok.");
        EXPECT_EQ(alert.actions, (QStringList{"CANCEL", "OK"}));
        ASSERT_TRUE(alert.controller);
        alert.controller->tapAction(answer);
        TestSupport::settle(100);
        EXPECT_EQ(opened.urls.size(), answer);
    }
    EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl("https://example.com/a%20b")}));
}

// The demo series the running app offers (scripts/run): the documents and pictures the build draws,
// served by the test server as it is seeded.
class DemoSeriesTest : public ReaderFixture {
  protected:
    // Waits until every picture of the page has loaded or failed; answers how many did each.
    QJsonObject settledPictures(H5ViewController* reader) {
        const QString script = R"(
            (function () {
              var images = [].slice.call(document.querySelectorAll('.page.strip img'));
              var count = function (state) {
                return images.filter(function (i) { return i.dataset.state === state; }).length;
              };
              return {pages: document.querySelectorAll('.page.strip').length, total: images.length,
                      loaded: count('loaded'), failed: count('failed')};
            })())";
        QJsonObject state;
        TestSupport::waitUntil(
            [&] {
                state = evaluate(reader, script).result.toObject();
                return state.value("total").toInt() > 0 &&
                       state.value("loaded").toInt() + state.value("failed").toInt() ==
                           state.value("total").toInt();
            },
            kWaitMs);
        return state;
    }
};

TEST_F(DemoSeriesTest, TheMiddleComicIsDrawnWholeAndItsSeriesWalks) {
    H5ViewController* reader = open(5010);
    ASSERT_TRUE(waitForPage(reader));
    recordPageCalls(reader);
    startPage();
    ASSERT_TRUE(waitForValue(reader, "document.documentElement.dataset.complete === 'true'", true));
    QJsonObject pictures = settledPictures(reader);
    EXPECT_EQ(pictures.value("pages").toInt(), 4);
    EXPECT_GT(pictures.value("total").toInt(), 0);
    EXPECT_EQ(pictures.value("failed").toInt(), 0);
    ASSERT_TRUE(waitUntil([&] { return !pageCalls(reader, "JupdateGroupInfo").isEmpty(); }, kWaitMs));
    EXPECT_EQ(pageCalls(reader, "JupdateGroupInfo").last().toArray(),
              (QJsonArray{"JupdateGroupInfo", "true", "true"}));

    // Next: the last comic of the series, drawn as whole.
    WebView* middle = reader->webView();
    evaluate(reader, "document.querySelector('.series-next').click()");
    ASSERT_TRUE(waitForPage(reader, middle));
    EXPECT_EQ(reader->comicID(), 5011);
    recordPageCalls(reader);
    startPage();
    ASSERT_TRUE(waitForValue(reader, "document.documentElement.dataset.complete === 'true'", true));
    pictures = settledPictures(reader);
    EXPECT_GT(pictures.value("total").toInt(), 0);
    EXPECT_EQ(pictures.value("failed").toInt(), 0);
    ASSERT_TRUE(waitUntil([&] { return !pageCalls(reader, "JupdateGroupInfo").isEmpty(); }, kWaitMs));
    EXPECT_EQ(pageCalls(reader, "JupdateGroupInfo").last().toArray(),
              (QJsonArray{"JupdateGroupInfo", "true", "false"}));
}

} // namespace
