// The comment list of comics, news items and cloud comics; the news page; the cloud-comic page. Against
// the test server (and the real web engine for the news page's body).
#include "ReaderHarness.h"

#include "reader/KXCommentsTableViewController.h"
#include "reader/KXNetCloudViewController.h"
#include "reader/KXWebViewController.h"
#include "store/JSComicComment.h"
#include "store/JSUserProfile.h"
#include "ui/ImagePickerController.h"
#include "ui/RefreshControl.h"
#include "ui/UiDriver.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXPlainButton.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

using namespace ReaderTest;
using TestSupport::waitUntil;

// This fixture adds a temporary album folder for saved pictures, two users in the server state
// (the reader with 10 coins and user 1002), a logged-in account with a session token, and an
// active window, so that typing and focus reach its widgets.
class ReaderPagesTest : public ReaderFixture {
  protected:
    void SetUp() override {
        ReaderFixture::SetUp();
        // If the temporary folder could not be made, saved pictures would have nowhere to go, so
        // the test stops here.
        ASSERT_TRUE(album.isValid());
        ImagePickerController::setLibraryFolder(album.path());
        server.state().insert("users",
                              QJsonObject{{"id", kReaderUserId}, {"nickname", "Reader"}, {"coins", 10}});
        server.state().insert("users", QJsonObject{{"id", 1002}, {"nickname", "Momo"}});
        KXLinks::account().isLogin = [] { return true; };
        // The token issued by the server becomes the app's install token, so the app's requests
        // are made as kReaderUserId.
        Settings::setInstallToken(server.signIn(kReaderUserId));
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override {
        // The album folder is unset before the temporary directory is deleted along with the
        // fixture.
        ImagePickerController::setLibraryFolder(QString());
        ReaderFixture::TearDown();
    }
    QTemporaryDir album;
};

// Each entry describes one kind of list: the server tables and id key it uses, its controller and
// actions, and the exact form its add request must send.
struct ListKind {
    const char* name;
    const char* itemTable;
    const char* commentTable;
    const char* idKey;
    const char* controller;
    const char* listAction;
    const char* addAction;
    QList<QPair<QString, QString>> expectedForm;
};

TEST_F(ReaderPagesTest, TheCommentListPagesAndRepliesForEveryKindOfItem) {
    // Only the comic kind sends version=1. The message is the typed text trimmed, with each double
    // quote turned into two single quotes: typed `  a "b"` plus newline and space becomes a ''b''.
    const QList<QPair<QString, QString>> comicForm{
        {"comic_id", "5"}, {"message", "a ''b''"}, {"reply_to", "31"}, {"version", "1"}};
    const ListKind kinds[] = {
        {"comic", "comics", "comments", "comic_id", "Comic", "comment_list", "comment_add", comicForm},
        {"news",
         "news",
         "news_comments",
         "news_id",
         "App",
         "comment_list_news",
         "comment_add_news",
         {{"news_id", "5"}, {"message", "a ''b''"}, {"reply_to", "31"}}},
        {"cloud",
         "cloud_comics",
         "cloud_comments",
         "comic_id",
         "Comic",
         "comment_list_cloud",
         "comment_add_cloud",
         {{"comic_id", "5"}, {"message", "a ''b''"}, {"reply_to", "31"}}},
    };
    // Each kind runs against fresh state. reloadState drops the sessions, so the token is issued
    // again and the users are inserted again.
    for (const ListKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        server.reloadState(); // sessions go with the state
        Settings::setInstallToken(server.signIn(kReaderUserId));
        server.state().insert("users", QJsonObject{{"id", kReaderUserId}, {"nickname", "Reader"}});
        server.state().insert("users", QJsonObject{{"id", 1002}, {"nickname", "Momo"}});
        // Comment 31 plus the 18 added below make 19 rows, fewer than the page size of 20, so the
        // first page is also the last.
        server.state().insert(kind.itemTable, QJsonObject{{"id", 5}, {"title", "Five"}, {"likes", 0}});
        server.state().insert(kind.commentTable, QJsonObject{{"id", 31},
                                                             {kind.idKey, 5},
                                                             {"user_id", 1002},
                                                             {"message", "first"},
                                                             {"reply_to", 0},
                                                             {"created", "2026-03-09 18:22:05"}});
        for (int i = 0; i < 18; ++i)
            server.state().insert(kind.commentTable, QJsonObject{{kind.idKey, 5},
                                                                 {"user_id", 1002},
                                                                 {"message", QStringLiteral("c%1").arg(i)},
                                                                 {"reply_to", 0},
                                                                 {"created", "2026-03-09 18:22:05"}});
        UiRecorder recorder;
        auto* list = new KXCommentsTableViewController();
        // Only one id setter is called, and it decides which of the list actions the controller
        // uses.
        if (QByteArray(kind.name) == "comic")
            list->setComic_id(5);
        else if (QByteArray(kind.name) == "news")
            list->setNews_id(5);
        else
            list->setCloud_id(5);
        navigation->pushViewController(list, false);
        // All 19 comments arrive in one page. The request must be a GET for page 1 with a page
        // size of 20, and isAll is set because 19 < 20.
        ASSERT_TRUE(waitUntil([&] { return list->commentArray().size() == 19; }, kWaitMs));
        const RecordedRequest first =
            server.lastRequest(kind.controller, kind.listAction).value_or(RecordedRequest());
        EXPECT_EQ(first.method, "GET");
        EXPECT_EQ(first.queryValue(kind.idKey), "5");
        EXPECT_EQ(first.queryValue("page"), "1");
        EXPECT_EQ(first.queryValue("pagesize"), "20");
        EXPECT_TRUE(list->isAll());
        // A short page: the end says so once and asks for nothing more.
        list->loadMore();
        list->loadMore();
        EXPECT_EQ(recorder.toasts().count("That's all."), 1);
        // Neither loadMore call sent a request, so only the first load's request is on record.
        EXPECT_EQ(server.requestsFor(kind.controller, kind.listAction).size(), 1);

        // A reply: the text trimmed and its quotes replaced, the fields in their order.
        std::shared_ptr<JSComicComment> target;
        // Comment 31 is looked up among the loaded comments so it can be the reply target.
        for (const auto& c : list->commentArray())
            if (c->comment_id == 31)
                target = c;
        ASSERT_NE(target, nullptr);
        // The override answers only the next add request with an error. The first send therefore
        // fails, and the second reaches the server's real handler.
        server.setOverride(kind.controller, kind.addAction, TestReply::error("error_900", "busy"), 1);
        list->popUpCommentReplyingTo(target);
        // The typed text has leading and trailing spaces and a newline; the form checked below
        // shows them trimmed.
        ASSERT_TRUE(UiDriver::typeText(navigation->view(), "commentInputText", "  a \"b\"\n "));
        ASSERT_TRUE(UiDriver::tap(navigation->view(), "commentSendButton"));
        ASSERT_TRUE(
            waitUntil([&] { return recorder.toasts().contains("Error, please try again later."); }, kWaitMs));
        // A failed send keeps the text and the reply target.
        EXPECT_EQ(list->inputField()->text(), "  a \"b\"\n ");
        EXPECT_EQ(list->commentToReply(), target);

        // The second tap resends the kept text to the same target, this time without the override.
        ASSERT_TRUE(UiDriver::tap(navigation->view(), "commentSendButton"));
        ASSERT_TRUE(waitUntil([&] { return recorder.toasts().contains("Success!"); }, kWaitMs));
        EXPECT_EQ(server.lastRequest(kind.controller, kind.addAction).value_or(RecordedRequest()).form,
                  kind.expectedForm);
        // The new comment makes 20 rows. After a success the input is empty and the reply target
        // is cleared.
        ASSERT_TRUE(waitUntil([&] { return list->commentArray().size() == 20; }, kWaitMs));
        EXPECT_EQ(list->commentCount(), 20);
        EXPECT_FALSE(list->inputField()->hasInput());
        EXPECT_EQ(list->commentToReply(), nullptr);

        // Nothing typed: refused, nothing sent.
        list->submitCommentWithContent(" \n ");
        EXPECT_TRUE(recorder.toasts().contains("Type something please."));
        // There are two add requests, the failed one and the successful one; the blank text sent
        // none.
        EXPECT_EQ(server.requestsFor(kind.controller, kind.addAction).size(), 2);
        // Popping the list and letting events settle lets its work finish before the next kind
        // reloads the state.
        navigation->popViewController(false);
        TestSupport::settle(50);
    }
}

// A refresh that returns no rows must empty the list rather than keep the old row. The single
// table row left is the empty-list prompt, so tapping avatar 0 refers to a comment that no longer
// exists and must leave the list on top.
TEST_F(ReaderPagesTest, ARefreshWithNoCommentsEmptiesTheListAndAStaleAvatarOpensNothing) {
    server.state().insert("comics", QJsonObject{{"id", 5}, {"author_id", 1002}, {"title", "Five"}});
    server.state().insert("comments", QJsonObject{{"comic_id", 5},
                                                  {"user_id", 1002},
                                                  {"message", "x"},
                                                  {"reply_to", 0},
                                                  {"created", "2026-03-09 18:22:05"}});
    auto* list = new KXCommentsTableViewController();
    list->setComic_id(5);
    navigation->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([&] { return list->commentArray().size() == 1; }, kWaitMs));
    // The comments are removed on the server only, so the app still holds its stale row until the
    // refresh.
    server.state().removeWhere("comments",
                               [](const QJsonObject& r) { return r.value("comic_id").toInteger() == 5; });
    list->refresh();
    ASSERT_TRUE(waitUntil([&] { return list->commentCount() == 0; }, kWaitMs));
    EXPECT_TRUE(list->commentArray().isEmpty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1); // "Leave a Comment!"
    list->avatarButtonTapOn(0);
    EXPECT_EQ(navigation->topViewController(), list);
}

TEST_F(ReaderPagesTest, TheNewsPageShowsItsBodyCommentsAndLikesOnce) {
    // The body is stored entity-encoded, with an encoded ampersand inside. One decoding turns
    // &amp;amp; into &amp;, which the page then renders as a plain &, giving the paragraph text
    // Hello & bye.
    const QString body = "&lt;p id=&quot;t&quot;&gt;Hello &amp;amp; bye&lt;/p&gt;"
                         "&lt;a id=&quot;out&quot; href=&quot;http://example.com/x&quot;&gt;out&lt;/a&gt;";
    server.state().insert("news",
                          QJsonObject{{"id", 5}, {"title", "News five"}, {"body", body}, {"likes", 3}});
    for (int i = 0; i < 5; ++i)
        server.state().insert("news_comments", QJsonObject{{"news_id", 5},
                                                           {"user_id", 1002},
                                                           {"message", QStringLiteral("n%1").arg(i)},
                                                           {"reply_to", 0},
                                                           {"created", "2026-03-09 18:22:05"}});
    // The recorder collects the http URLs that the app asks the system to open, so an outgoing
    // link can be checked without a browser.
    UrlRecorder browser({"http"});
    auto* page = new KXWebViewController();
    page->setNews_id(5);
    navigation->pushViewController(page, false);
    // Five comments exist, but the page previews two of them; the button under the preview counts
    // all five.
    ASSERT_TRUE(waitUntil([&] { return page->newsInfo() && page->commentArray().size() == 2; }, kWaitMs));
    EXPECT_EQ(page->title(), "News five");
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 2);
    // The footer under the preview (made when the table shows it).
    std::unique_ptr<QWidget> footer(page->viewForFooterInSection(page->tableView(), 1));
    ASSERT_NE(footer, nullptr);
    ASSERT_NE(page->moreCommentBtn(), nullptr);
    EXPECT_EQ(page->moreCommentBtn()->text(), "Morecomments (5)");
    ASSERT_NE(page->barView(), nullptr);
    // The news page's bar has no gift button.
    EXPECT_EQ(page->barView()->giftButton(), nullptr);
    // The footer goes (as when the table releases it) while the page, which watches its button, stays.
    footer.reset();
    // Once the footer is destroyed, the page's button accessor returns nullptr.
    EXPECT_EQ(page->moreCommentBtn(), nullptr);

    // The rendered page is polled until the paragraph's text appears. Each poll waits for its own
    // script callback, and the script gives an empty string while the element is missing.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto e = std::make_shared<Evaluation>();
            page->webView()->evaluateJavaScript(
                "document.getElementById('t') ? document.getElementById('t').textContent : ''",
                [e](const QJsonValue& v, std::optional<KXError>) {
                    e->done = true;
                    e->result = v;
                });
            waitUntil([e] { return e->done; }, kWaitMs);
            return e->result == QJsonValue("Hello & bye");
        },
        kWaitMs));

    // An http link goes to the browser; https loads in place.
    page->webView()->evaluateJavaScript("document.getElementById('out').click(); true");
    // The click's navigation is sent out, and the recorded URL must be exactly the link's target.
    ASSERT_TRUE(waitUntil([&] { return !browser.urls.isEmpty(); }, kWaitMs));
    EXPECT_EQ(browser.urls.first(), QUrl("http://example.com/x"));
    // The decision is called directly for an https action of the default type and must allow
    // loading in place.
    std::optional<NavigationActionPolicy> decision;
    page->decidePolicyForNavigationAction(page->webView(), NavigationAction{QUrl("https://example.com/y")},
                                          [&decision](NavigationActionPolicy p) { decision = p; });
    EXPECT_EQ(decision, NavigationActionPolicy::Allow);

    // Two quick taps make a single like request, raising the count from 3 to 4. A third tap after
    // the like completes sends nothing more, as the request count and the stored likes confirm.
    page->handleButtonLikeClicked();
    page->handleButtonLikeClicked();
    ASSERT_TRUE(waitUntil([&] { return page->barView()->likeButton()->currentTitle() == "4"; }, kWaitMs));
    page->handleButtonLikeClicked();
    TestSupport::settle(100);
    EXPECT_EQ(server.requestsFor("App", "like_news").size(), 1);
    EXPECT_EQ(server.state().row("news", 5)->value("likes").toInteger(), 4);
}

TEST_F(ReaderPagesTest, ANewsBodyOverTwoMegabytesStillShows) {
    QString filler;
    // The 2,500,000 filler characters push the body over two megabytes. The marker paragraph comes
    // before the filler.
    filler.fill(QLatin1Char('x'), 2'500'000);
    const QString body = "&lt;p id=&quot;end&quot;&gt;end&lt;/p&gt;&lt;p&gt;" + filler + "&lt;/p&gt;";
    server.state().insert("news", QJsonObject{{"id", 6}, {"title", "Long"}, {"body", body}, {"likes", 0}});
    auto* page = new KXWebViewController();
    page->setNews_id(6);
    navigation->pushViewController(page, false);
    ASSERT_TRUE(waitUntil([&] { return page->webViewHeight() != 1000; }, kWaitMs));
    // Reading the marker paragraph's text shows that the decoded body reached the page.
    auto e = std::make_shared<Evaluation>();
    page->webView()->evaluateJavaScript("document.getElementById('end').textContent",
                                        [e](const QJsonValue& v, std::optional<KXError>) {
                                            e->done = true;
                                            e->result = v;
                                        });
    ASSERT_TRUE(waitUntil([e] { return e->done; }, kWaitMs));
    EXPECT_EQ(e->result, QJsonValue("end"));
}

// For the page's own address, its fragment, a reload, and a redirect to the same host and port,
// the page stays. Another port or host, a link to another path, and any http navigation when there
// are no known addresses go out. In every case shown, https and data URLs stay.
TEST(NewsPageLinks, ThePagesOwnAddressAndRedirectsWithinItsHostStayOtherHttpGoesOut) {
    using Type = NavigationAction::Type;
    const QList<QUrl> page{QUrl("http://127.0.0.1:4000/site/mfaqs_en_us.html")};
    const struct {
        const char* url;
        Type type;
        QList<QUrl> addresses;
        bool inPage;
    } cases[] = {
        {"http://127.0.0.1:4000/site/mfaqs_en_us.html", Type::Other, page, true},
        {"http://127.0.0.1:4000/site/mfaqs_en_us.html#coins", Type::LinkActivated, page, true},
        {"http://127.0.0.1:4000/site/mfaqs_en_us.html", Type::Reload, page, true},
        {"http://127.0.0.1:4000/site/mfaqs.html", Type::Redirect, page, true},
        {"http://127.0.0.1:4001/site/mfaqs.html", Type::Redirect, page, false}, // another port
        {"http://example.com/site/mfaqs.html", Type::Redirect, page, false},
        {"http://127.0.0.1:4000/site/mterms.html", Type::LinkActivated, page, false},
        {"http://example.com/x", Type::LinkActivated, page, false},
        {"http://example.com/x", Type::Redirect, {}, false}, // a news body has no address of its own
        {"https://example.com/y", Type::LinkActivated, page, true},
        {"https://example.com/y", Type::LinkActivated, {}, true},
        {"data:text/html,hi", Type::Other, {}, true},
    };
    // The failure message prints the URL and the type's number, so a failing row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(KXWebViewController::loadsInPage(NavigationAction{QUrl(c.url), c.type}, c.addresses),
                  c.inPage)
            << c.url << " " << int(c.type);
}

// Decoding is a single pass, so &amp;amp; becomes &amp; and not &. The decimal and hex numeric
// forms give A and B, while an unknown name, the zero code and a bare ampersand stay as written.
TEST(NewsBody, EntitiesAreDecodedOnceAndUnknownOnesStay) {
    EXPECT_EQ(KXWebViewController::decodeEntities("&lt;b&gt;&amp;amp;&#65;&#x42;&quot;&unknown;&#0;&"),
              "<b>&amp;AB\"&unknown;&#0;&");
}

// pictureRowHeight scales a picture to the view width but never above its own height. For 1080 by
// 1920 at width 375 it gives 1920 * 375 / 1080 ≈ 666.67; 300 by 400 is narrower than the view and
// keeps 400; a zero width or height gives 0.
TEST(CloudPictures, RowsFitTheWidthWithoutEnlarging) {
    struct Case {
        double w, h, view, expected;
    };
    const Case cases[] = {{1080, 1920, 375, 666.6666666666666},
                          {300, 400, 375, 400},
                          {375, 500, 375, 500},
                          {0, 100, 375, 0},
                          {100, 0, 375, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(KXNetCloudViewController::pictureRowHeight(c.w, c.h, c.view), c.expected, 1e-9);
    // joinPictures stacks the pictures top to bottom. For 100 by 50 over 200 by 30 the heights add
    // to 80, the width stays 100, and the point (50, 70) falls in the lower, blue picture.
    QImage a(100, 50, QImage::Format_RGB32), b(200, 30, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    const QImage joined = KXNetCloudViewController::joinPictures({a, b});
    EXPECT_EQ(joined.size(), QSize(100, 80));
    EXPECT_EQ(joined.pixelColor(50, 70), QColor(Qt::blue));
}

// Three pictures are listed, but only p1 and p3 are uploaded, so the first save must fail without
// writing any file. Once p2 exists, the saved picture is 320 wide and 100 + 200 + 300 = 600 tall,
// with p2's 160 by 200 picture counting 200.
TEST_F(ReaderPagesTest, ACloudComicIsSavedWholeOrNotAtAll) {
    QJsonArray pictures;
    for (int i = 1; i <= 3; ++i)
        pictures.append(QJsonObject{
            {"image", QStringLiteral("app/cloud/5/p%1.jpg").arg(i)}, {"width", 320}, {"height", 100 * i}});
    server.state().insert("cloud_comics", QJsonObject{{"id", 5},
                                                      {"title", "Cloud five"},
                                                      {"tags", "t"},
                                                      {"likes", 1},
                                                      {"views", 2},
                                                      {"content", pictures}});
    ASSERT_TRUE(server.putUserFile("app/cloud/5/p1.jpg", jpeg(Qt::red, QSize(320, 100))));
    ASSERT_TRUE(server.putUserFile("app/cloud/5/p3.jpg", jpeg(Qt::blue, QSize(320, 300))));
    UiRecorder recorder;
    auto* page = new KXNetCloudViewController();
    page->setComic_id(5);
    navigation->pushViewController(page, false);
    ASSERT_TRUE(waitUntil([&] { return page->cloundComic() != nullptr; }, kWaitMs));
    EXPECT_EQ(page->title(), "Cloud five");
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 3);

    QList<QString> saved;
    // The signal carries the saved path, or an empty string on failure; each onSaveImage call here
    // leads to exactly one emission.
    QObject::connect(page, &KXNetCloudViewController::imageSaved, page,
                     [&saved](const QString& p) { saved << p; });
    page->onSaveImage();
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 1; }, kWaitMs));
    EXPECT_EQ(saved.first(), QString());
    EXPECT_TRUE(recorder.toasts().contains("Failed to save image"));
    EXPECT_TRUE(QDir(album.path()).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(server.putUserFile("app/cloud/5/p2.jpg", jpeg(Qt::green, QSize(160, 200))));
    page->onSaveImage();
    ASSERT_TRUE(waitUntil([&] { return saved.size() == 2; }, kWaitMs));
    ASSERT_FALSE(saved.last().isEmpty());
    EXPECT_EQ(QImage(saved.last()).size(), QSize(320, 600));

    // A liked comic is liked once.
    page->handleButtonLikeClicked();
    page->handleButtonLikeClicked();
    ASSERT_TRUE(waitUntil([&] { return page->likeButton()->text() == "Liked"; }, kWaitMs));
    page->handleButtonLikeClicked();
    TestSupport::settle(100);
    EXPECT_EQ(server.requestsFor("Comic", "like_cloud").size(), 1);

    // A favourite and its removal move the favourites count of the signed-in profile.
    const std::shared_ptr<JSUserProfile> profile = Settings::getUserProfile();
    ASSERT_NE(profile, nullptr);
    // This finds the favourite rows for item 5 in the server state, to check that the mark is
    // added and then removed.
    const auto marks = [this] {
        return server.state().find("cloud_favorites",
                                   [](const QJsonObject& r) { return r.value("item_id") == 5; });
    };
    // Setting the count to 4 gives a known base. onFavorite toggles: the first call adds the mark
    // and raises the count to 5, and the second removes it and brings the count back to 4.
    profile->favorite_count = 4;
    page->onFavorite();
    ASSERT_TRUE(waitUntil([&] { return profile->favorite_count == 5; }, kWaitMs));
    EXPECT_EQ(marks().size(), 1);
    page->onFavorite();
    ASSERT_TRUE(waitUntil([&] { return profile->favorite_count == 4; }, kWaitMs));
    EXPECT_TRUE(marks().isEmpty());
}

} // namespace
