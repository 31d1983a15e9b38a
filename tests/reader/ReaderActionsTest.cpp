// What a reader does on the reader screen besides reading, against the real page and the test
// server: following from the page, liking, the menu of one's own comic, gifts, shares and pictures
// saved to the photo album, and the comment list handing its comments back to the page. Answers that
// come after the screen that asked has gone still reach the app's models.
#include "ReaderHarness.h"

#include "account/KXAccountManager.h"
#include "account/KXUserInfo.h"
#include "core/NotificationCenter.h"
#include "reader/KXGiftView.h"
#include "services/AppServices.h"
#include "support/FakeShareClient.h"
#include "support/ServerReplies.h"
#include "ui/ImagePickerController.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/UiDriver.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupLoadingView.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using namespace ReaderTest;
using TestSupport::waitUntil;

constexpr qint64 kAuthorId = 7;

// Builds on the reader fixture. Each test gets a temporary photo album, two seeded users and comic
// 11 by kAuthorId, with two pages. Tests that hold server answers use `held` to keep a reply back
// until the screen that asked has been closed.
class ReaderActionsTest : public ReaderFixture {
  protected:
    void SetUp() override {
        ReaderFixture::SetUp();
        // The album folder must exist before it becomes the picker's library folder; otherwise the
        // albumFiles counts below would have nothing to read.
        ASSERT_TRUE(album.isValid());
        // Pictures the reader saves to the photo album are written into this temporary folder, so
        // albumFiles() lists exactly what the tests saved.
        ImagePickerController::setLibraryFolder(album.path());
        // The author starts with 0 coins and the reader with 500. The gift tests can then check
        // plain sums, e.g. a gift of 110 leaves the author with 0 + 110 = 110 and the reader with
        // 500 - 110 = 390.
        server.state().insert("users", QJsonObject{{"id", kAuthorId}, {"nickname", "Seven"}, {"coins", 0}});
        server.state().insert("users",
                              QJsonObject{{"id", kReaderUserId}, {"nickname", "Reader"}, {"coins", 500}});
        // The follow and gift requests below expect this author id (following_id=7, to_user=7).
        addComic(11, 0, twoPageDocument("reader-test/a.png", "reader-test/b.png"),
                 {{"author_id", kAuthorId}});
        // Both calls make the test window the application's active window before any test taps or
        // types into it.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override {
        // Undoes the global album folder and any share client a test installed, before the base
        // fixture tears down, so neither carries into the next test.
        ImagePickerController::setLibraryFolder(QString());
        AppServices::setShareClient(nullptr);
        ReaderFixture::TearDown();
    }

    // Replaces the account's isLogin hook with one that reports the flag. Only signing in asks the
    // server for a token and stores it. Signing out changes what isLogin reports and leaves the
    // stored token as it was.
    void signIn(bool signedIn = true) {
        KXLinks::account().isLogin = [signedIn] { return signedIn; };
        if (signedIn)
            Settings::setInstallToken(server.signIn(kReaderUserId));
    }

    // Opens the comic and starts its page, with the page's calls of these names recorded.
    H5ViewController* openStarted(qint64 comicId) {
        // The wrapping is done before startPage, so calls the page makes while starting, such as
        // the first JupdateComments, are already recorded.
        H5ViewController* reader = open(comicId);
        EXPECT_TRUE(waitForPage(reader));
        // Each wrapped function pushes an array of its name followed by its arguments onto
        // window.__calls, then calls the page's own function with the same this and arguments. The
        // page therefore behaves as before.
        const Evaluation e = evaluate(reader, R"(
            window.__calls = [];
            ['JonFollow', 'JonLike', 'JupdateComments'].forEach(function (name) {
              var original = window[name];
              window[name] = function () {
                window.__calls.push([name].concat([].slice.call(arguments)));
                return original.apply(this, arguments);
              };
            });
            true)");
        EXPECT_EQ(e.result, QJsonValue(true));
        startPage();
        // The page marks its root element with data-complete="true" once it has drawn. Only after
        // that are its calls and controls ready to check.
        EXPECT_TRUE(waitForValue(reader, "document.documentElement.dataset.complete === 'true'", true));
        return reader;
    }

    QStringList albumFiles() const { return QDir(album.path()).entryList(QDir::Files); }

    // Taps a control (a button by its text or name, another widget by its name) at its on-screen
    // point through the window.
    bool tapThroughWindow(QWidget* root, const QString& name) {
        // Buttons are looked up by text or name first; any other widget is looked up by object
        // name only.
        QWidget* control = UiDriver::findButton(root, name);
        if (!control)
            control = UiDriver::findWidget(root, name);
        // A missing or disabled control is not tapped and reports false, so callers can assert
        // that the control was usable.
        if (!control || !control->isEnabled())
            return false;
        // The control's centre is mapped to global and then to window coordinates. The tap then
        // goes through the window's own hit-testing at that point, as a touch would, rather than
        // being delivered straight to the control.
        UiDriver::tapAt(window.get(), window->mapFromGlobal(control->mapToGlobal(control->rect().center())));
        return true;
    }

    // Records the posts of these notifications, in order.
    void recordPosts(const QStringList& names) {
        // Observers are registered under &exits, so one removeObserver(&exits) at the end of a
        // test drops all of them at once.
        for (const QString& name : names)
            NotificationCenter::defaultCenter().addObserver(&exits, name,
                                                            [this, name](const Notification& n) {
                                                                posted.append({name, n.object});
                                                            });
    }
    // Counts the recorded posts with this notification name, whatever object they carried.
    qsizetype postsOf(const QString& name) const {
        return std::count_if(posted.begin(), posted.end(),
                             [&name](const auto& p) { return p.first == name; });
    }

    QTemporaryDir album;
    // Each entry pairs a notification name with the object it was posted with, in posting order.
    QList<QPair<QString, QVariant>> posted;
    // Answers kept back until the test has closed the screen.
    TestSupport::HeldAnswers held{server};
};

TEST_F(ReaderActionsTest, FollowingFromThePageTellsThePageAndTheApp) {
    signIn();
    // This local list shadows the fixture's posted member; the lambdas below fill only this one.
    QList<QPair<QString, QVariant>> posted;
    for (const QString name :
         {"FollowUserNotification", "UnfollowUserNotification", "UserProfileChangedNotificaiton"})
        NotificationCenter::defaultCenter().addObserver(&exits, name, [&posted, name](const Notification& n) {
            posted.append({name, n.object});
        });
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);

    // Clicking the page's follow control goes through the wrapped JonFollow. The first click
    // follows, the second unfollows.
    evaluate(reader, "document.querySelector('.follow').click(); true");
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JonFollow").size() == 1; }, kWaitMs));
    const RecordedRequest follow = server.lastRequest("User", "follow").value_or(RecordedRequest());
    EXPECT_EQ(follow.method, "POST");
    // Both follow and follow_remove are sent with the same body: the author's id and version=1.
    EXPECT_EQ(follow.body, "following_id=7&version=1");
    // After a successful follow the page receives the string "false"; after the unfollow it
    // receives "true".
    EXPECT_EQ(pageCalls(reader, "JonFollow").at(0), (QJsonArray{"JonFollow", "false"}));
    EXPECT_TRUE(posted.contains(qMakePair(QStringLiteral("FollowUserNotification"), QVariant(kAuthorId))));
    EXPECT_TRUE(posted.contains(qMakePair(QStringLiteral("UserProfileChangedNotificaiton"), QVariant())));
    EXPECT_TRUE(recorder.toasts().contains("Follow success"));

    evaluate(reader, "document.querySelector('.follow').click(); true");
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JonFollow").size() == 2; }, kWaitMs));
    EXPECT_EQ(server.lastRequest("User", "follow_remove").value_or(RecordedRequest()).body,
              "following_id=7&version=1");
    EXPECT_EQ(pageCalls(reader, "JonFollow").at(1), (QJsonArray{"JonFollow", "true"}));
    EXPECT_TRUE(posted.contains(qMakePair(QStringLiteral("UnfollowUserNotification"), QVariant(kAuthorId))));
    // The observers are dropped before signing out, so the signed-out click is checked only
    // through the page call, the request count and the pushed screen.
    NotificationCenter::defaultCenter().removeObserver(&exits);

    // Signed out: the page is told to show the author as not followed, and sign-in is pushed.
    signIn(false);
    evaluate(reader, "document.querySelector('.follow').click(); true");
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JonFollow").size() == 3; }, kWaitMs));
    EXPECT_EQ(pageCalls(reader, "JonFollow").at(2), (QJsonArray{"JonFollow", "true"}));
    // Still one follow request: the signed-out click never reaches the server.
    EXPECT_EQ(server.requestsFor("User", "follow").size(), 1);
    EXPECT_TRUE(recorder.pushedClasses().contains("KXLoginViewController"));
}

TEST_F(ReaderActionsTest, ALikeCountsOnceAndIsSentAgainWhenAskedAgain) {
    signIn();
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    ASSERT_NE(reader->toolBar(), nullptr);
    // Comic 11 opens with 5 likes, so a successful like shows 5 + 1 = 6.
    EXPECT_EQ(reader->toolBar()->likeButton()->currentTitle(), "5");
    ASSERT_TRUE(UiDriver::tap(reader->view(), "toolBarLike"));
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JonLike").size() == 1; }, kWaitMs));
    EXPECT_EQ(server.lastRequest("Comic", "like").value_or(RecordedRequest()).body, "comic_id=11&version=1");
    EXPECT_EQ(reader->data()->likes, 6);
    EXPECT_EQ(reader->toolBar()->likeButton()->currentTitle(), "6");
    // The like button is disabled after a like, so it cannot be tapped twice.
    EXPECT_FALSE(reader->toolBar()->likeButton()->isEnabled());

    // Calling the handler directly goes round the disabled button. A second like request is sent,
    // the user is told it was liked already, and neither the count nor the page changes.
    reader->didTappedLikeButton();
    ASSERT_TRUE(waitUntil([&] { return server.requestsFor("Comic", "like").size() == 2; }, kWaitMs));
    ASSERT_TRUE(waitUntil([&] { return recorder.toasts().contains(QStringLiteral("You liked it already")); },
                          kWaitMs));
    EXPECT_EQ(reader->data()->likes, 6);
    EXPECT_EQ(pageCalls(reader, "JonLike").size(), 1);
}

TEST_F(ReaderActionsTest, OnesOwnComicOffersNoFavouriteFollowOrGift) {
    signIn();
    // The comic's author is set to the signed-in reader before it is opened, so the reader sees it
    // as their own.
    server.state().update("comics", 11, {{"author_id", kReaderUserId}});
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    reader->onRightBarButton();
    QStringList names;
    for (Button* button : reader->functionButtons())
        names << button->objectName();
    // Only these three menu items, in this order: no favourite, follow or gift item for one's own
    // comic.
    EXPECT_EQ(names, (QStringList{"menuCopyLink", "menuSaveImage", "menuReport"}));
    EXPECT_EQ(reader->followBtn(), nullptr);

    // Calling the gift handler directly shows no panel; only a toast explains why.
    reader->didTappedGiftButton();
    EXPECT_EQ(reader->giftView(), nullptr);
    EXPECT_TRUE(recorder.toasts().contains("Can't give a gift to yourself"));
}

TEST_F(ReaderActionsTest, AGiftIsAWholeNumberAboveZeroAndMovesTheCoins) {
    signIn();
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    ASSERT_TRUE(UiDriver::tap(reader->view(), "toolBarGift"));
    KXGiftView* panel = reader->giftView();
    ASSERT_NE(panel, nullptr);
    // The panel's fade-in is run to its end, so it is fully shown before it is tapped.
    AnimationClock::advance(KXGiftView::kFadeMs);

    const QString refusal = "Please enter a whole number of coins above 0.";
    // The amount field starts at 0, which counts as one refusal.
    EXPECT_TRUE(UiDriver::tap(panel, "giftSend")); // 0 as it stands
    // Each typed value gets two taps on send, and each pair yields one refusal. The expected total
    // is 1 for the untouched 0 plus 1 for each of the three values, which makes 4.
    for (const QString typed : {"-5", "abc", "2.5"}) {
        SCOPED_TRACE(typed.toStdString());
        ASSERT_TRUE(UiDriver::typeText(panel, "giftAmount", typed));
        EXPECT_TRUE(UiDriver::tap(panel, "giftSend")); // ends the editing
        EXPECT_TRUE(UiDriver::tap(panel, "giftSend"));
    }
    EXPECT_EQ(recorder.toasts().count(refusal), 4);
    // None of the refused amounts reaches the server.
    EXPECT_TRUE(server.requestsFor("User", "gift_points").isEmpty());

    // Too few coins: the server's text, and the panel can send again.
    server.state().update("users", kReaderUserId, {{"coins", 50}});
    ASSERT_TRUE(UiDriver::tap(panel, "giftCoin100"));
    ASSERT_TRUE(UiDriver::tap(panel, "giftSend"));
    // The send button stays disabled while the request is out, and it is enabled again once the
    // refusal comes back.
    EXPECT_FALSE(panel->giftButton()->isEnabled());
    ASSERT_TRUE(
        waitUntil([&] { return recorder.toasts().contains(QStringLiteral("Not enough coins")); }, kWaitMs));
    EXPECT_TRUE(panel->giftButton()->isEnabled());

    server.state().update("users", kReaderUserId, {{"coins", 500}});
    // The amount is reset first because the coin buttons add to it: 0 + 10 + 100 gives "110".
    panel->setAmount(0);
    ASSERT_TRUE(UiDriver::tap(panel, "giftCoin10"));
    ASSERT_TRUE(UiDriver::tap(panel, "giftCoin100"));
    EXPECT_EQ(panel->amountTextField()->text(), "110");
    ASSERT_TRUE(UiDriver::tap(panel, "giftSend"));
    ASSERT_TRUE(waitUntil([&] { return UiDriver::findWidget(panel, "giftThanksLine") != nullptr; }, kWaitMs));
    const RecordedRequest gift = server.lastRequest("User", "gift_points").value_or(RecordedRequest());
    EXPECT_EQ(gift.body, "coins=110&to_user=7");
    // Both sides of the transfer are checked: the author's row goes from 0 to 110, and the
    // signed-in profile goes from 500 to 390.
    EXPECT_EQ(server.state().row("users", kAuthorId)->value("coins").toInteger(), 110);
    EXPECT_EQ(KXAccountManager::sharedManager().currentUserInfo()->detailProfile()->coins, 390);

    // A guarded pointer is used because the panel may be deleted once it has faded out.
    QPointer<KXGiftView> guard(panel);
    AnimationClock::advance(KXGiftView::kThanksMs);
    AnimationClock::advance(KXGiftView::kThanksStayMs);
    // Thanks, stay and most of the fade have run. Because 100 ms of fade is still left, the panel
    // must still be visible.
    AnimationClock::advance(KXGiftView::kFadeMs - 100);
    EXPECT_TRUE(guard && guard->isVisible()); // still fading out
    AnimationClock::advance(100);
    // The last 100 ms completes the fade. The settle lets the close finish, after which the panel
    // is either deleted or hidden.
    TestSupport::settle(50);
    EXPECT_TRUE(!guard || !guard->isVisible());
}

TEST_F(ReaderActionsTest, OnlyACompletedShareIsReportedCountedAndThanked) {
    signIn();
    auto client = std::make_shared<FakeShareClient>();
    // Only one platform is reported as installed.
    client->installed = {SharePlatform::WechatSession};
    AppServices::setShareClient(client);
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);

    struct Case {
        const char* name;
        std::optional<KXError> error;
        int reports;
        const char* toast;
    };
    // The request count is cumulative over the loop. Because the cases run in this order, the
    // expected total after each case equals that case's reports, so the cancelled and failed
    // shares must each have sent nothing.
    const Case cases[] = {
        {"cancelled", KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, "cancelled"), 0, nullptr},
        {"failed", KXError(ShareClient::kErrorDomain, 7, "no network"), 0, "Share failed."},
        {"shared", std::nullopt, 1, "Share success!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        // The fake client ends the next share with this error, or completes it when the error is
        // empty.
        client->shareError = c.error;
        const qsizetype shares = client->shares.size();
        ASSERT_TRUE(UiDriver::tap(reader->view(), "toolBarShare"));
        ASSERT_TRUE(UiDriver::tap(window.get(), "share_22"));
        // Waits until the fake client has recorded one more share than before this case.
        ASSERT_TRUE(waitUntil([&] { return client->shares.size() == shares + 1; }, kWaitMs));
        // Events and animations are run forward so any report or toast the share causes has had
        // time to happen before the counts are read.
        TestSupport::settle(200);
        AnimationClock::advance(500);
        if (c.reports)
            ASSERT_TRUE(waitUntil([&] { return recorder.toasts().contains(c.toast); }, kWaitMs));
        EXPECT_EQ(server.requestsFor("Comic", "comic_share").size(), c.reports);
        // The success toast appears in the completed case only.
        EXPECT_EQ(recorder.toasts().contains("Share success!"), c.reports == 1);
        if (c.toast)
            EXPECT_TRUE(recorder.toasts().contains(c.toast));
    }
    const ShareContent& shared = client->shares.last().content;
    EXPECT_EQ(shared.title, "Comic 11");
    EXPECT_TRUE(shared.text.endsWith("Comic 11"));
    // Only the completed share raised the comic's share count, from 0 to 1.
    EXPECT_EQ(reader->data()->share, 1);
}

// Builds a data URL holding a dark green JPEG of the given size, base64-encoded.
QString jpegDataUrl(const QSize& size) {
    return QStringLiteral("data:image/jpeg;base64,") +
           QString::fromLatin1(jpeg(Qt::darkGreen, size).toBase64());
}

// The page sends its payload under the "data" key; messages without a payload carry an empty
// value.
ScriptMessage pageMessage(const QString& name, const QJsonValue& data = {}) {
    return ScriptMessage{name, QJsonObject{{"data", data}}, {}};
}

TEST_F(ReaderActionsTest, APictureFromThePageLandsInThePhotoAlbum) {
    signIn();
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    const QString picture = jpegDataUrl(QSize(320, 200));
    // The picture is split into three parts, and the last part runs to the end, so no remainder is
    // lost. For example, a length of 100 gives parts of 33, 33 and 34.
    const qsizetype third = picture.size() / 3;
    reader->didReceiveScriptMessage(pageMessage("JIExportPNGPart", picture.left(third)));
    reader->didReceiveScriptMessage(pageMessage("JIExportPNGPart", picture.mid(third, third)));
    reader->didReceiveScriptMessage(pageMessage("JIExportPNGPart", picture.mid(2 * third)));
    // Only the completion message makes the reader join the parts, decode the picture and save it.
    reader->didReceiveScriptMessage(pageMessage("JIExportPNGPartComplete"));
    ASSERT_TRUE(waitUntil([&] { return recorder.toasts().contains("Saved to your Photo Album!"); }, kWaitMs));
    ASSERT_EQ(albumFiles().size(), 1);
    // The saved file keeps the picture's 320 by 200 size.
    EXPECT_EQ(QImage(album.filePath(albumFiles().first())).size(), QSize(320, 200));

    // A single-piece export whose data gives no picture opens the export popup with a message, and
    // nothing more is saved.
    reader->didReceiveScriptMessage(pageMessage("JIExportPNG", "data:image/jpeg;base64,@@@"));
    ASSERT_NE(reader->exportPopup(), nullptr);
    EXPECT_EQ(reader->exportPopup()->resultLabel()->text(), "This manga can not be saved as an image!");
    TestSupport::settle(100);
    EXPECT_EQ(albumFiles().size(), 1);
}

TEST_F(ReaderActionsTest, TheMenuSavesThePictureOfTheExportService) {
    signIn();
    const QString document = "app/comics/jsons/json_7_123_ab.json";
    server.state().update("comics", 11, {{"data_json", document}});
    // The test server serves the document as a user file at this path, which the export service
    // reads.
    ASSERT_TRUE(server.putUserFile(document, twoPageDocument("reader-test/a.png", "reader-test/b.png")));
    // Export requests go to the test server under /export/.
    AppConfig::setOverride("api/export_base", server.baseUrl() + "export/");
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    // The export request joins this base with data_json and sends it as one percent-encoded path
    // segment. For example, ':' becomes %3A and each '/' becomes %2F.
    KXLinks::server().qiniuServer = [] { return QStringLiteral("http://cdn.test/"); };
    reader->onRightBarButton();
    ASSERT_TRUE(UiDriver::tap(window.get(), "menuSaveImage"));
    ASSERT_TRUE(waitUntil([&] { return recorder.toasts().contains("Saved to your Photo Album!"); }, kWaitMs));
    QList<QByteArray> exports;
    for (const RecordedRequest& r : server.requests())
        if (r.path.startsWith("/export/"))
            exports << r.target;
    EXPECT_EQ(exports,
              QList<QByteArray>{"/export/http%3A%2F%2Fcdn.test%2Fapp%2Fcomics%2Fjsons%2Fjson_7_123_ab.json"});
    EXPECT_EQ(albumFiles().size(), 1);

    // A document the service does not know: nothing is saved.
    server.state().update("comics", 11, {{"data_json", "app/comics/jsons/none.json"}});
    // The reader's loaded model is changed along with the server row, since the reader is already
    // open.
    reader->data()->data_json = QStringLiteral("app/comics/jsons/none.json");
    reader->onSaveImage();
    // A document the service does not know ends in the failure toast, and the album still holds
    // only the first file.
    ASSERT_TRUE(waitUntil([&] { return recorder.toasts().contains(QStringLiteral("保存失败")); }, kWaitMs));
    EXPECT_EQ(albumFiles().size(), 1);

    // A document outside the users' files is never handed to the service.
    reader->data()->data_json = QStringLiteral("%2e%2e/elsewhere/doc.json");
    server.clearRequests();
    reader->onSaveImage();
    ASSERT_TRUE(waitUntil([&] { return recorder.toasts().count(QStringLiteral("保存失败")) == 2; }, kWaitMs));
    TestSupport::settle(100);
    for (const RecordedRequest& r : server.requests())
        EXPECT_FALSE(r.path.startsWith("/export/")) << r.target.toStdString();
    EXPECT_EQ(albumFiles().size(), 1);
}

TEST_F(ReaderActionsTest, TheCommentListHandsItsCommentsBackToThePage) {
    signIn();
    H5ViewController* reader = openStarted(11);
    // The page's first JupdateComments comes while it starts; the list's call will be the second.
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JupdateComments").size() == 1; }, kWaitMs));
    reader->didTappedAddCommentButton();
    auto* list = dynamic_cast<KXCommentsTableViewController*>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    // The list's first page has been requested before the comment is submitted.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("Comic", "comment_list").isEmpty(); }, kWaitMs));
    list->submitCommentWithContent("first!");
    ASSERT_TRUE(waitUntil([&] { return list->commentArray().size() == 1; }, kWaitMs));
    // Popping the list, without animation, makes the reader call JupdateComments again. The second
    // element of that call is the new count as a string.
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JupdateComments").size() == 2; }, kWaitMs));
    const QJsonArray call = pageCalls(reader, "JupdateComments").at(1).toArray();
    EXPECT_EQ(call.at(1), QJsonValue("1"));
    EXPECT_EQ(reader->data()->comments, 1);
}

TEST_F(ReaderActionsTest, ThePagesCommentRequestsOpenTheListOrTheSignIn) {
    // Comment 77 is on comic 11 before the page opens, so it is part of the preview the page
    // holds.
    server.state().insert("comments", QJsonObject{{"id", 77},
                                                  {"comic_id", 11},
                                                  {"user_id", kAuthorId},
                                                  {"message", "hi"},
                                                  {"reply_to", 0},
                                                  {"created", "2026-03-09 18:22:05"}});
    signIn();
    UiRecorder recorder;
    H5ViewController* reader = openStarted(11);
    // The page's first request was the preview; a later one opens the list to read.
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JupdateComments").size() == 1; }, kWaitMs));
    // A later JIgetComments pushes the list for reading, with no comment to reply to.
    reader->didReceiveScriptMessage(pageMessage("JIgetComments"));
    auto* list = dynamic_cast<KXCommentsTableViewController*>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->commentToReply(), nullptr);
    navigation->popViewController(false);

    // A reply to a comment of the preview; an id the preview does not hold opens nothing.
    reader->didReceiveScriptMessage(pageMessage("JIreplyComment", "999"));
    EXPECT_EQ(navigation->topViewController(), reader);
    // A preview id opens the list with that comment set as the one to reply to.
    reader->didReceiveScriptMessage(pageMessage("JIreplyComment", "77"));
    list = dynamic_cast<KXCommentsTableViewController*>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->commentToReply(), nullptr);
    EXPECT_EQ(list->commentToReply()->comment_id, 77);
    navigation->popViewController(false);
    TestSupport::settle(50);

    // Signed out, the request presents a navigation controller instead of pushing the list.
    signIn(false);
    reader->didReceiveScriptMessage(pageMessage("JIgetComments"));
    EXPECT_TRUE(recorder.presentedClasses().contains("KXBaseNavigationController"));
    EXPECT_EQ(navigation->topViewController(), reader);
}

TEST_F(ReaderActionsTest, AGiftAnsweredAfterThePanelClosedStillMovesTheUsersCoins) {
    signIn();
    recordPosts({"UserProfileChangedNotificaiton"});
    // The gift answer is held from before the reader opens, so the panel can be closed while the
    // request is still out.
    ASSERT_TRUE(held.hold("User", "gift_points"));
    H5ViewController* reader = openStarted(11);
    ASSERT_TRUE(tapThroughWindow(reader->view(), "toolBarGift"));
    QPointer<KXGiftView> panel = reader->giftView();
    ASSERT_TRUE(panel);
    AnimationClock::advance(KXGiftView::kFadeMs);
    // 100 + 10 makes a gift of 110.
    ASSERT_TRUE(tapThroughWindow(panel, "giftCoin100"));
    ASSERT_TRUE(tapThroughWindow(panel, "giftCoin10"));
    ASSERT_TRUE(tapThroughWindow(panel, "giftSend"));
    // The request has reached the server but has not been answered yet.
    ASSERT_TRUE(held.arrived("User", "gift_points", kWaitMs));

    // The panel is cancelled and faded out until it is deleted, all while the answer is still
    // held.
    ASSERT_TRUE(tapThroughWindow(panel, "giftCancel"));
    AnimationClock::advance(KXGiftView::kFadeMs);
    ASSERT_TRUE(TestSupport::waitUntilDeleted(panel, kWaitMs));
    ASSERT_TRUE(held.stillHeld()) << "the panel must close before the answer";
    // Only posts made after the answer is released count.
    const qsizetype before = postsOf("UserProfileChangedNotificaiton");
    held.release();

    ASSERT_TRUE(waitUntil([&] { return postsOf("UserProfileChangedNotificaiton") > before; }, kWaitMs));
    // The held request was answered, not closed without an answer.
    EXPECT_FALSE(server.lastRequest("User", "gift_points")->closedUnanswered);
    // Both the server row and the account's profile end at 500 - 110 = 390, even though no panel
    // remained to receive the answer.
    EXPECT_EQ(server.state().row("users", kReaderUserId)->value("coins").toInteger(), 390);
    EXPECT_EQ(KXAccountManager::sharedManager().currentUserInfo()->detailProfile()->coins, 390);
    EXPECT_EQ(reader->giftView(), nullptr);
    NotificationCenter::defaultCenter().removeObserver(&exits);
}

TEST_F(ReaderActionsTest, LikeFavouriteAndFollowAnsweredAfterTheReaderWasPoppedReachTheModels) {
    signIn();
    recordPosts({"ReloadDaily_notification", "UserProfileChangedNotificaiton", "FollowUserNotification"});
    // All three answers are held before the reader opens.
    for (const auto& [controller, action] :
         {std::pair{"Comic", "like"}, {"Comic", "favorite"}, {"User", "follow"}})
        ASSERT_TRUE(held.hold(controller, action)) << action;
    // The profile objects are taken before any action, so the checks at the end are made on these
    // same objects. Missing counts are taken as 0.
    const std::shared_ptr<JSUserProfile> signedIn = Settings::getUserProfile();
    const std::shared_ptr<JSUserProfile> account =
        KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
    const qint64 favourites = signedIn->favorite_count.value_or(0);
    const qint64 follows = account->follows_count.value_or(0);

    // A guarded pointer, because the reader is deleted once it has been popped.
    QPointer<H5ViewController> reader = openStarted(11);
    // Keeping the comic alive here lets its fields be read after the reader is gone.
    const std::shared_ptr<JSComic> comic = reader->data();
    ASSERT_EQ(comic->likes, 5);
    ASSERT_TRUE(tapThroughWindow(reader->view(), "toolBarLike"));
    ASSERT_TRUE(held.arrived("Comic", "like", kWaitMs)); // the first of the three held answers
    // For each item: the menu is opened, its animation finished, the item tapped, and the menu's
    // closing finished.
    for (const char* item : {"menuFavorite", "menuFollow"}) {
        ASSERT_TRUE(tapThroughWindow(navigation->navigationBar(), "readerMenu"));
        AnimationClock::finishAll();
        ASSERT_TRUE(tapThroughWindow(window.get(), item)) << item;
        AnimationClock::finishAll();
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return !server.requestsFor("Comic", "favorite").isEmpty() &&
                   !server.requestsFor("User", "follow").isEmpty();
        },
        kWaitMs));

    // Going back deletes the reader while all three answers are still held.
    ASSERT_TRUE(tapThroughWindow(navigation->navigationBar(), "readerBack"));
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntilDeleted(reader, kWaitMs));
    ASSERT_TRUE(held.stillHeld()) << "the reader must go before the answers";
    // Posts made before the release are dropped, so the counts below cover only the late answers.
    posted.clear();
    held.release();

    ASSERT_TRUE(waitUntil([&] { return postsOf("FollowUserNotification") == 1; }, kWaitMs));
    // Waits until three reload notifications have been posted after the release.
    ASSERT_TRUE(waitUntil([&] { return postsOf("ReloadDaily_notification") == 3; }, kWaitMs));
    EXPECT_TRUE(posted.contains(qMakePair(QStringLiteral("FollowUserNotification"), QVariant(kAuthorId))));
    EXPECT_GE(postsOf("UserProfileChangedNotificaiton"), 2); // the favourite and the follow
    EXPECT_EQ(comic->likes, 6);
    EXPECT_EQ(comic->has_like, 1);
    EXPECT_EQ(comic->has_favorite, 1);
    EXPECT_EQ(comic->has_follow, 1);
    // Each count is one above what it was before the reader opened. A count that was missing
    // started from 0.
    EXPECT_EQ(signedIn->favorite_count, favourites + 1);
    EXPECT_EQ(account->follows_count, follows + 1);
    NotificationCenter::defaultCenter().removeObserver(&exits);
}

TEST_F(ReaderActionsTest, ACommentAnsweredAfterTheListWasLeftStillCountsOnTheComic) {
    signIn();
    // The comment answer is held, so the list can be left before it comes back.
    ASSERT_TRUE(held.hold("Comic", "comment_add"));
    H5ViewController* reader = openStarted(11);
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JupdateComments").size() == 1; }, kWaitMs));
    // The tool bar's comment field opens the list.
    ASSERT_TRUE(tapThroughWindow(reader->view(), "toolBarCommentField"));
    QPointer<KXCommentsTableViewController> list =
        dynamic_cast<KXCommentsTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(list);
    AnimationClock::finishAll();
    // The list's first page has been requested before the comment is typed.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("Comic", "comment_list").isEmpty(); }, kWaitMs));
    ASSERT_TRUE(UiDriver::typeText(navigation->view(), "commentInputText", "first!"));
    ASSERT_TRUE(UiDriver::tap(navigation->view(), "commentSendButton"));
    ASSERT_TRUE(held.arrived("Comic", "comment_add", kWaitMs));

    ASSERT_TRUE(tapThroughWindow(navigation->navigationBar(), "commentListBack"));
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntilDeleted(list, kWaitMs));
    // Leaving the list hands its comments back to the page before the answer. The comic's count is
    // still 0 at this point.
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JupdateComments").size() == 2; }, kWaitMs));
    ASSERT_TRUE(held.stillHeld()) << "the list must be left before the answer";
    EXPECT_EQ(reader->data()->comments, 0);
    held.release();

    // Only the late answer raises the count to 1. The page is then told a third time, with "1".
    ASSERT_TRUE(waitUntil([&] { return reader->data()->comments == 1; }, kWaitMs));
    ASSERT_TRUE(waitUntil([&] { return pageCalls(reader, "JupdateComments").size() == 3; }, kWaitMs));
    EXPECT_EQ(pageCalls(reader, "JupdateComments").at(2).toArray().at(1), QJsonValue("1"));
}

// The list left before its first page came holds nothing of the comic's comments: the page, drawn
// after, still shows the preview and the count the comic came with.
TEST_F(ReaderActionsTest, AListLeftBeforeItsFirstPageCameLeavesThePreview) {
    // Two comments and a count of 2 are seeded, so the preview the comic comes with has something
    // to keep.
    for (qint64 id : {81, 82})
        server.state().insert("comments", QJsonObject{{"id", id},
                                                      {"comic_id", 11},
                                                      {"user_id", kAuthorId},
                                                      {"message", QStringLiteral("hi %1").arg(id)},
                                                      {"reply_to", 0},
                                                      {"created", "2026-03-09 18:22:05"}});
    server.state().update("comics", 11, {{"comments", 2}});
    signIn();
    // The list's first page is held, so it never arrives while the list is shown.
    ASSERT_TRUE(held.hold("Comic", "comment_list"));
    // Opened without starting the page: the page must draw only after the list has been left.
    H5ViewController* reader = open(11);
    ASSERT_TRUE(waitForPage(reader));
    // Waits for the comic's model, with its count of 2, before the list is opened.
    ASSERT_TRUE(waitUntil([&] { return reader->data() && reader->data()->comments == 2; }, kWaitMs));
    // Only JupdateComments is recorded. It is wrapped before startPage, so the page's first call
    // is captured.
    const Evaluation e = evaluate(reader, R"(
        window.__calls = [];
        var original = window.JupdateComments;
        window.JupdateComments = function () {
          window.__calls.push(['JupdateComments'].concat([].slice.call(arguments)));
          return original.apply(this, arguments);
        };
        true)");
    ASSERT_EQ(e.result, QJsonValue(true));

    // Before the page drew: the list from the tool bar, left before its comments came.
    ASSERT_TRUE(tapThroughWindow(reader->view(), "toolBarCommentField"));
    QPointer<KXCommentsTableViewController> list =
        dynamic_cast<KXCommentsTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(list);
    AnimationClock::finishAll();
    ASSERT_TRUE(held.arrived("Comic", "comment_list", kWaitMs));
    ASSERT_TRUE(tapThroughWindow(navigation->navigationBar(), "commentListBack"));
    AnimationClock::finishAll();
    ASSERT_TRUE(TestSupport::waitUntilDeleted(list, kWaitMs));
    // The held page is released only after the list has been deleted.
    held.release();
    TestSupport::settle(100);
    // The list left with nothing loaded changes neither the count nor the two preview comments.
    EXPECT_EQ(reader->data()->comments, 2);
    EXPECT_EQ(reader->data()->commentArr.value_or(QList<std::shared_ptr<JSComicComment>>()).size(), 2);

    // Now the page draws. Its last JupdateComments carries the count "2" and the two preview
    // comments.
    startPage();
    ASSERT_TRUE(waitUntil([&] { return !pageCalls(reader, "JupdateComments").isEmpty(); }, kWaitMs));
    const QJsonArray call = pageCalls(reader, "JupdateComments").last().toArray();
    EXPECT_EQ(call.at(1), QJsonValue("2"));
    EXPECT_EQ(call.at(2).toArray().size(), 2) << QJsonDocument(call).toJson().toStdString();
}

} // namespace
