// The browse feed inside the Square tab against the test server: pages of 20 from comic_list until
// the footer's end, a refresh that starts over, comments fetched once per comic, likes, follows kept
// in step for every row of an author (also from another screen's notification), comments sent
// cleaned and filtered, the Square tab's pages, and answers that reach the models after the feed
// has gone.
#include "FeedsScreensSupport.h"

#include "account/KXAccountManager.h"
#include "account/KXUserInfo.h"
#include "comments/KXBarrageManager.h"
#include "comments/KXInputField.h"
#include "core/Localization.h"
#include "feeds/KXBrowseViewCell.h"
#include "feeds/KXBrowseViewController.h"
#include "feeds/KXSquareViewController.h"
#include "services/ShareClient.h"
#include "services/WordFilter.h"
#include "store/JSComicComment.h"
#include "store/JSUserProfile.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QTextEdit>

namespace {

// Browse feed tests on top of the feeds fixture. The helpers show the Square tab, scroll rows into
// cells, and count comment requests per comic.
class BrowseFeed : public FeedsScreenTest {
  protected:
    // The word filter is shared across tests, so the words set by the comment test are cleared
    // here.
    void TearDown() override {
        WordFilter::shared().setWords({});
        FeedsScreenTest::TearDown();
    }
    // `count` comics of the author, newest first in seeding order.
    QList<qint64> seedLatest(int count, qint64 author = 1002, int minuteOffset = 0) {
        QList<qint64> ids;
        for (int i = 0; i < count; ++i)
            ids << seedComic(
                {{"author_id", author},
                 {"title", QStringLiteral("latest %1").arg(i)},
                 {"published", QStringLiteral("2026-12-01 %1:%2:00")
                                   .arg(20 - (i + minuteOffset) / 60, 2, 10, QLatin1Char('0'))
                                   .arg(59 - (i + minuteOffset) % 60, 2, 10, QLatin1Char('0'))}});
        return ids;
    }
    KXSquareViewController* showSquare() {
        auto* square = qobject_cast<KXSquareViewController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXScreenIds::kSquareViewController));
        EXPECT_NE(square, nullptr);
        // show() puts the Square screen up in the fixture's window, and the returned pointer is
        // that screen.
        return show(square);
    }
    // The wait is an EXPECT, not an ASSERT, so a wrong row count is reported but the test goes on
    // with whatever rows arrived.
    KXBrowseViewController* showFeed(int expectedRows) {
        KXSquareViewController* square = showSquare();
        KXBrowseViewController* feed = square->browseViewController();
        EXPECT_TRUE(
            TestSupport::waitUntil([feed, expectedRows] { return feed->comics().size() == expectedRows; }));
        return feed;
    }
    KXBrowseViewCell* cellAt(KXBrowseViewController* feed, int row) {
        // The table scrolls to the row first, without animation, so the row is laid out and
        // cellForRowAtIndexPath has a cell to return.
        feed->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableView::ScrollPosition::Top,
                                                  false);
        return qobject_cast<KXBrowseViewCell*>(
            feed->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    }
    // Counts comment_list requests keyed by the comic_id query value. A comic asked twice shows up
    // with a count of 2.
    QMap<QString, int> commentRequestsByComic() const {
        QMap<QString, int> counts;
        for (const RecordedRequest& r : server->requestsFor("Comic", "comment_list"))
            ++counts[r.queryValue("comic_id")];
        return counts;
    }
};

TEST_F(BrowseFeed, PagesOfTwentyUntilTheFooterEndsAndARefreshStartsOver) {
    clearComics();
    // 45 comics make pages of 20, 20 and 5. The short third page is what ends the footer.
    seedLatest(45);
    KXBrowseViewController* feed = showFeed(20);
    auto first = server->lastRequest("Comic", "comic_list");
    ASSERT_TRUE(first.has_value());
    // The first request must ask for page 1 of all categories, 20 per page, sorted by latest.
    for (const auto& [key, value] : QList<QPair<QString, QString>>{
             {"category", "all"}, {"page", "1"}, {"pagesize", "20"}, {"sort", "latest"}})
        EXPECT_EQ(first->queryValue(key), value) << key.toStdString();
    // The row height follows the table width. For a 375-wide table it would be 375 * 0.72 * 0.625
    // + 222 = 390.75.
    EXPECT_NEAR(feed->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(),
                feed->tableView()->width() * 0.72 * 0.625 + 222, 1e-9);

    feed->pullNextPage();
    ASSERT_TRUE(TestSupport::waitUntil([feed] { return feed->comics().size() == 40; }));
    EXPECT_EQ(server->lastRequest("Comic", "comic_list")->queryValue("page"), QStringLiteral("2"));
    // A full second page of 20 does not tell the feed that the list is over, so the footer is not
    // yet at its end.
    EXPECT_NE(feed->refreshFooter()->state(), LoadMoreControl::State::NoMoreData);
    feed->pullNextPage();
    ASSERT_TRUE(TestSupport::waitUntil([feed] { return feed->comics().size() == 45; }));
    EXPECT_EQ(server->lastRequest("Comic", "comic_list")->queryValue("page"), QStringLiteral("3"));
    EXPECT_EQ(feed->refreshFooter()->state(), LoadMoreControl::State::NoMoreData);

    const qsizetype pages = requestCount("Comic", "comic_list");
    emit feed->refreshHeader()->refreshRequested();
    // The refresh is confirmed by one more comic_list answer. The rows then drop back to the 20 of
    // page 1 and the footer returns to Idle.
    ASSERT_TRUE(waitForAnswers("Comic", "comic_list", pages + 1));
    ASSERT_TRUE(TestSupport::waitUntil([feed] { return feed->comics().size() == 20; }));
    EXPECT_EQ(server->lastRequest("Comic", "comic_list")->queryValue("page"), QStringLiteral("1"));
    EXPECT_EQ(feed->refreshFooter()->state(), LoadMoreControl::State::Idle);
}

TEST_F(BrowseFeed, AFailedPageKeepsTheRowsAndShowsTheError) {
    clearComics();
    seedLatest(20);
    KXBrowseViewController* feed = showFeed(20);
    // From here on every comic_list request gets the error reply. The HUD must show the server's
    // message text.
    server->setOverride("Comic", "comic_list", TestReply::error("error_888", "服务器忙"));
    feed->pullNextPage();
    ASSERT_TRUE(
        TestSupport::waitUntil([] { return ProgressHUD::shared()->status() == QStringLiteral("服务器忙"); }));
    // A failed page drops no rows. The footer goes back to Idle so another pull can be tried.
    EXPECT_EQ(feed->comics().size(), 20);
    EXPECT_EQ(feed->refreshFooter()->state(), LoadMoreControl::State::Idle);
}

TEST_F(BrowseFeed, CommentsAreFetchedOncePerComicAndShownAsTheLatest) {
    clearComics();
    const QList<qint64> ids = seedLatest(6);
    // Only the first comic gets a comment. The other five stay without one and check the empty
    // state.
    server->state().insert(QStringLiteral("comments"), QJsonObject{{"comic_id", ids[0]},
                                                                   {"user_id", 1003},
                                                                   {"message", "好看"},
                                                                   {"reply_to", 0},
                                                                   {"created", "2026-12-02 10:00:00"}});
    KXBrowseViewController* feed = showFeed(6);
    ASSERT_TRUE(TestSupport::waitUntil([feed, ids] { return feed->commentsOf(ids[0]).has_value(); }));
    // Each row is scrolled into a cell and the table is reloaded, three times over. This redraws
    // cells repeatedly, yet each comic must be asked for its comments only once.
    for (int round = 0; round < 3; ++round) {
        for (int row = 0; row < 6; ++row)
            cellAt(feed, row);
        feed->tableView()->reloadData();
    }
    for (qint64 id : ids)
        ASSERT_TRUE(TestSupport::waitUntil([feed, id] { return feed->commentsOf(id).has_value(); })) << id;
    // The pause lets any late duplicate requests arrive before they are counted.
    TestSupport::settle(100);
    const QMap<QString, int> asked = commentRequestsByComic();
    for (auto it = asked.begin(); it != asked.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // There must be exactly six keys: one request for every seeded comic and none for other ids.
    EXPECT_EQ(asked.size(), 6);
    EXPECT_EQ(server->lastRequest("Comic", "comment_list")->queryValue("pagesize"), QStringLiteral("10"));
    KXBrowseViewCell* cell = cellAt(feed, 0);
    ASSERT_NE(cell, nullptr);
    // Row 0 shows its one comment. Row 1 has none, so its reply box is hidden and the "no reply"
    // label shows instead.
    EXPECT_FALSE(cell->bodyView()->replyContainerView()->isHidden());
    EXPECT_EQ(cell->bodyView()->replyerReplyContentLabel()->text(), QStringLiteral("好看"));
    EXPECT_TRUE(cellAt(feed, 1)->bodyView()->replyContainerView()->isHidden());
    EXPECT_FALSE(cellAt(feed, 1)->bodyView()->noReplyLabel()->isHidden());
}

// A row laid out before its latest comment came lays the commenter's name out for the name's width
// (it was cut to the width of the row's earlier text: one character).
TEST_F(BrowseFeed, TheLatestCommentersNameShowsWhole) {
    // The cell is built on its own, outside any feed, so configComments can be called directly
    // with chosen comments.
    KXBrowseViewCell cell;
    cell.resize(375, 420);
    cell.show();
    auto comment = std::make_shared<JSComicComment>();
    comment->nickname = QStringLiteral("阿卡西");
    comment->message = QStringLiteral("好看");
    const std::shared_ptr<JSComicComment> earlier = std::make_shared<JSComicComment>(*comment);
    earlier->nickname = QStringLiteral("K");
    // The one-character name is laid out first and the longer name second. The last two checks
    // show the label grew to the new name and stays left of the message.
    for (const auto& latest : {earlier, comment})
        cell.configComments(QList<std::shared_ptr<JSComicComment>>{latest});
    QLabel* name = cell.bodyView()->replyerNameLabel();
    EXPECT_EQ(name->text(), QStringLiteral("阿卡西:"));
    EXPECT_GE(name->width(), name->sizeHint().width());
    EXPECT_LE(name->geometry().right(), cell.bodyView()->replyerReplyContentLabel()->x());
}

TEST_F(BrowseFeed, FollowingFromOneRowFollowsTheAuthorInEveryRow) {
    signInAs(1004);
    // Removing user 1004's follows makes every row start unfollowed, whatever earlier tests left
    // in the state.
    server->state().removeWhere(QStringLiteral("follows"),
                                [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1004; });
    clearComics();
    // Two comics by 1003 at 20:59 and 20:58, then one by 1005 at 20:49. Rows 0 and 1 are therefore
    // 1003's and row 2 is 1005's.
    seedLatest(2, 1003);
    seedLatest(1, 1005, 10);
    KXBrowseViewController* feed = showFeed(3);
    QList<qint64> followPosts;
    QObject listener;
    // The observer lives as long as listener. It records the user id carried by each FollowUser
    // notification.
    NotificationCenter::defaultCenter().addObserver(
        &listener, KXFoundationNotification::FollowUser,
        [&followPosts](const Notification& n) { followPosts << n.object.toLongLong(); });
    KXBrowseViewCell* first = cellAt(feed, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->headerView()->isFollowed());
    UiDriver::tapAt(first->headerView()->followUserButton(),
                    first->headerView()->followUserButton()->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return recorder->toasts().contains(KXLocalizedString("Follow success")); }));
    // The follow request names the row's author as following_id.
    EXPECT_EQ(server->lastRequest("User", "follow")->formValue("following_id"), QStringLiteral("1003"));
    EXPECT_EQ(analytics.names(), (QStringList{"S_FOLLOW_USER"}));
    EXPECT_TRUE(posted.contains(KXFoundationNotification::UserProfileChanged));
    ASSERT_EQ(followPosts.size(), 1);
    EXPECT_EQ(followPosts.first(), 1003);
    // Following from row 0 also marks row 1, which has the same author, while row 2's author is
    // untouched.
    EXPECT_TRUE(cellAt(feed, 0)->headerView()->isFollowed());
    EXPECT_TRUE(cellAt(feed, 1)->headerView()->isFollowed());
    EXPECT_FALSE(cellAt(feed, 2)->headerView()->isFollowed());
    EXPECT_EQ(cellAt(feed, 1)->headerView()->followUserButton()->titleForState(Button::Normal),
              KXLocalizedString("Followed"));

    // Another screen's follow changes reach every row of that author; an unknown id changes nothing.
    NotificationCenter::defaultCenter().post(KXFoundationNotification::FollowUser, qint64(1005));
    EXPECT_TRUE(cellAt(feed, 2)->headerView()->isFollowed());
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UnfollowUser, qint64(1003));
    EXPECT_FALSE(cellAt(feed, 0)->headerView()->isFollowed());
    EXPECT_FALSE(cellAt(feed, 1)->headerView()->isFollowed());
    // An id that matches no row's author leaves every row as it was.
    NotificationCenter::defaultCenter().post(KXFoundationNotification::FollowUser, qint64(424242));
    EXPECT_FALSE(cellAt(feed, 0)->headerView()->isFollowed());

    // The member's own comics have no follow button.
    Settings::setUserId(1003);
    feed->tableView()->reloadData();
    EXPECT_TRUE(cellAt(feed, 0)->headerView()->followUserButton()->isHidden());
}

TEST_F(BrowseFeed, ACommentIsCleanedFilteredSentAndCounted) {
    signInAs(1001);
    // The filter word below is replaced in the sent message, as the expected form value shows.
    WordFilter::shared().setWords({QStringLiteral("坏蛋")});
    clearComics();
    const QList<qint64> ids = seedLatest(2, 1002);
    KXBrowseViewController* feed = showFeed(2);
    // The test waits for the second comic's comments, so its later count and comment list start
    // from a loaded state.
    ASSERT_TRUE(TestSupport::waitUntil([feed, ids] { return feed->commentsOf(ids[1]).has_value(); }));
    const auto comic = feed->comics().value(1);
    const qint64 before = comic->comments.value_or(0);

    KXBrowseViewCell* cell = cellAt(feed, 1);
    ASSERT_NE(cell, nullptr);
    UiDriver::tapAt(cell->footerView()->commentButton(),
                    cell->footerView()->commentButton()->rect().center());
    ASSERT_EQ(feed->commentComic(), comic);
    EXPECT_EQ(feed->commentToReply(), nullptr);
    const qsizetype lists = requestCount("Comic", "comment_list");
    // Leading and trailing whitespace is trimmed, each double quote is sent as two single quotes,
    // and the filtered word becomes "**". The result matches the message checked below.
    feed->inputDoneWithText(QStringLiteral(" he said \"hi\" 坏蛋\n"));
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return recorder->toasts().contains(KXLocalizedString("Success!")); }));
    auto sent = server->lastRequest("Comic", "comment_add");
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->formValue("comic_id"), QString::number(ids[1]));
    EXPECT_EQ(sent->formValue("message"), QStringLiteral("he said ''hi'' **"));
    EXPECT_EQ(sent->formValue("reply_to"), QStringLiteral("0"));
    EXPECT_EQ(sent->formValue("version"), QStringLiteral("1"));
    EXPECT_TRUE(posted.contains(KXAPINotification::ReloadDaily));
    // The count is raised on the local model by one, not read back from the server.
    EXPECT_EQ(comic->comments, before + 1);
    // After sending, the comic's comments are fetched again: one comment_list request for that
    // comic, 10 per page.
    ASSERT_TRUE(waitForAnswers("Comic", "comment_list", lists + 1));
    EXPECT_EQ(server->lastRequest("Comic", "comment_list")->queryValue("comic_id"), QString::number(ids[1]));
    EXPECT_EQ(server->lastRequest("Comic", "comment_list")->queryValue("pagesize"), QStringLiteral("10"));
    ASSERT_TRUE(TestSupport::waitUntil([feed, ids] {
        return feed->commentsOf(ids[1]).value_or(KXBrowseViewController::Comments()).size() == 1;
    }));

    // Replying to the latest comment names it; an empty text is refused and sends nothing.
    feed->popUpCommentFor(comic, true);
    ASSERT_NE(feed->commentToReply(), nullptr);
    const qsizetype added = requestCount("Comic", "comment_add");
    // Text of only spaces and newlines is refused with a toast. The reply target is cleared and no
    // comment_add is sent.
    feed->inputDoneWithText(QStringLiteral("  \n \n"));
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Type something please.")));
    EXPECT_EQ(feed->commentToReply(), nullptr);
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("Comic", "comment_add"), added);

    // A failed comment keeps its reply target for another try.
    feed->popUpCommentFor(comic, true);
    // Every later comment_add gets this error reply. The reply target must survive the failure so
    // the same reply can be tried again.
    server->setOverride("Comic", "comment_add", TestReply::error("error_888", "稍后"));
    feed->inputDoneWithText(QStringLiteral("again"));
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return recorder->toasts().contains(KXLocalizedString("Error, please try again later.")); }));
    EXPECT_NE(feed->commentToReply(), nullptr);
    EXPECT_EQ(feed->commentComic(), comic);
    // The failed request still carried the reply target's comment id as reply_to.
    EXPECT_EQ(server->lastRequest("Comic", "comment_add")->formValue("reply_to"),
              QString::number(feed->commentToReply()->comment_id.value_or(0)));
}

TEST_F(BrowseFeed, LikesAndTheSignInGate) {
    clearComics();
    seedLatest(2);
    KXBrowseViewController* feed = showFeed(2);
    // Signed out: the sign-in screen, nothing sent.
    KXBrowseViewCell* cell = cellAt(feed, 0);
    // A signed-out tap presents a screen instead of liking. It is dismissed without animation, and
    // the pause shows no like request was sent.
    UiDriver::tapAt(cell->footerView()->favorButton(), cell->footerView()->favorButton()->rect().center());
    EXPECT_NE(navigation->presentedViewController(), nullptr);
    navigation->dismissViewController(false);
    AnimationClock::finishAll();
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("Comic", "like"), 0);

    signInAs(1001);
    // Clearing user 1001's likes makes both comics start unliked for this user.
    server->state().removeWhere(QStringLiteral("likes"),
                                [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1001; });
    const auto comic = feed->comics().value(0);
    feed->likeWithComic(comic);
    ASSERT_TRUE(TestSupport::waitUntil([comic] { return comic->has_like.value_or(0) == 1; }));
    // The like count shown on the button is the model's count as text.
    EXPECT_EQ(comic->likes, 4);
    EXPECT_EQ(cellAt(feed, 0)->footerView()->favorButton()->titleForState(Button::Normal),
              QStringLiteral("4"));
    EXPECT_EQ(analytics.names(), (QStringList{"S_LIKE"}));
    // A second like of a comic already liked sends no request, so the count stays at 1.
    feed->likeWithComic(comic);
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("Comic", "like"), 1);

    // An "already liked" error reply is taken as a like: the flag is set and no error toast is
    // shown.
    server->setOverride("Comic", "like", TestReply::error("error_118", "已经赞过了"));
    const auto other = feed->comics().value(1);
    feed->likeWithComic(other);
    ASSERT_TRUE(TestSupport::waitUntil([other] { return other->has_like.value_or(0) == 1; }));
    EXPECT_EQ(other->likes, 3);
    EXPECT_TRUE(recorder->toasts().isEmpty());
}

TEST_F(BrowseFeed, RowsOpenTheReaderAndAuthorsTheirPage) {
    clearComics();
    const QList<qint64> ids = seedLatest(2, 1003);
    KXBrowseViewController* feed = showFeed(2);
    // A row tap opens the reader screen with that row's comic id. An avatar tap opens the author's
    // page with their user id.
    feed->tableView()->tapRow(IndexPath::forRow(1, 0));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->identifier(), KXScreenIds::kH5ViewController);
    EXPECT_EQ(top()->property("comic_id").toLongLong(), ids[1]);
    navigation->popToRootViewController(false);
    AnimationClock::finishAll();
    KXBrowseViewCell* cell = cellAt(feed, 0);
    UiDriver::tapAt(cell->headerView()->userAvatarImageView(),
                    cell->headerView()->userAvatarImageView()->rect().center());
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->identifier(), KXScreenIds::kSomeoneViewController);
    EXPECT_EQ(top()->property("userId").toLongLong(), 1003);
    // Both taps are reported to analytics, in the order they happened.
    EXPECT_EQ(analytics.names(), (QStringList{"UM_LATEST_TO_COMIC", "UM_MAINNEW_TO_SOMEONE"}));
}

TEST_F(BrowseFeed, TheSquarePagesSwitchBySegmentAndBySwipe) {
    clearComics();
    KXSquareViewController* square = showSquare();
    // The first comic_list answer shows that the browse page has loaded, even with no comics
    // seeded.
    ASSERT_TRUE(waitForAnswers("Comic", "comic_list", 1));
    EXPECT_EQ(square->selectedIndex(), 0);
    auto* topics = qobject_cast<RecordedScreen*>(square->drawTableVC());
    ASSERT_NE(topics, nullptr);
    EXPECT_EQ(topics->identifier(), KXScreenIds::kDrawTopicTableViewController);
    // scrollsToTop is on only for the page being shown, so it turns on once page 1 is selected.
    EXPECT_FALSE(square->browseViewController()->tableView()->scrollsToTop());
    square->selectPage(1);
    AnimationClock::finishAll();
    EXPECT_TRUE(square->browseViewController()->tableView()->scrollsToTop());
    // Selecting page 1 scrolls the pager by one full view width.
    EXPECT_DOUBLE_EQ(square->scrollView()->contentOffset().x(), square->view()->width());
    square->scrollView()->setContentOffset(QPointF(0.2 * square->view()->width(), 0));
    square->scrollViewDidEndDecelerating(square->scrollView());
    EXPECT_EQ(square->selectedIndex(), 1);
    // After the scroll ends, the segmented control shows the same index as selectedIndex.
    EXPECT_EQ(square->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(analytics.names(QStringLiteral("pageBegin")), (QStringList{"广场"}));
}

TEST_F(BrowseFeed, TheInputBarSendsWhatIsTypedAndTheMaskClosesItUnsent) {
    signInAs(1001);
    clearComics();
    const QList<qint64> ids = seedLatest(1, 1002);
    server->state().insert(QStringLiteral("comments"), QJsonObject{{"comic_id", ids[0]},
                                                                   {"user_id", 1003},
                                                                   {"message", "好看"},
                                                                   {"reply_to", 0},
                                                                   {"created", "2026-12-02 10:00:00"}});
    KXBrowseViewController* feed = showFeed(1);
    ASSERT_TRUE(TestSupport::waitUntil([feed, ids] { return feed->commentsOf(ids[0]).has_value(); }));
    KXBrowseViewCell* cell = cellAt(feed, 0);
    ASSERT_NE(cell, nullptr);
    // Replying to the latest comment: the bar shows "@" and its author.
    UiDriver::tapAt(cell->bodyView()->replyContainerView(),
                    cell->bodyView()->replyContainerView()->rect().center());
    ASSERT_TRUE(feed->isCommentInputOpen());
    KXInputField* bar = feed->inputField();
    EXPECT_TRUE(bar->inputTextView()->hasFocus());
    EXPECT_FALSE(bar->replyTo().isEmpty());
    const qint64 replied = feed->commentToReply()->comment_id.value_or(0);

    // A tap beside the bar closes it and sends nothing.
    UiDriver::tapAt(feed->maskView(), QPoint(20, 100));
    EXPECT_FALSE(feed->isCommentInputOpen());
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("Comic", "comment_add"), 0);

    UiDriver::tapAt(cell->bodyView()->replyContainerView(),
                    cell->bodyView()->replyContainerView()->rect().center());
    ASSERT_TRUE(feed->isCommentInputOpen());
    bar->inputTextView()->setPlainText(QStringLiteral("我也觉得"));
    // Sending closes the bar at once, before the server answers. The request carries the typed
    // text and the reply target's id.
    UiDriver::tapAt(bar->sendButton(), bar->sendButton()->rect().center());
    EXPECT_FALSE(feed->isCommentInputOpen());
    ASSERT_TRUE(waitForAnswers("Comic", "comment_add", 1));
    auto sent = server->lastRequest("Comic", "comment_add");
    EXPECT_EQ(sent->formValue("message"), QStringLiteral("我也觉得"));
    EXPECT_EQ(sent->formValue("reply_to"), QString::number(replied));
}

TEST_F(BrowseFeed, CommentsFloatOverTheCoverWhileBulletCommentsAreOn) {
    // Bullet comments are switched on before the feed is built, so rows drawn from the start float
    // their comments.
    Settings::saveDanMaKuStatus(true);
    clearComics();
    const QList<qint64> ids = seedLatest(2);
    server->state().insert(QStringLiteral("comments"), QJsonObject{{"comic_id", ids[0]},
                                                                   {"user_id", 1003},
                                                                   {"message", "飘过"},
                                                                   {"reply_to", 0},
                                                                   {"created", "2026-12-02 10:00:00"}});
    KXBrowseViewController* feed = showFeed(2);
    // The wait is for the second comic's comments, so both rows have their comments before they
    // are checked.
    ASSERT_TRUE(TestSupport::waitUntil([feed, ids] { return feed->commentsOf(ids[1]).has_value(); }));
    KXBrowseViewCell* withComments = cellAt(feed, 0);
    ASSERT_TRUE(
        TestSupport::waitUntil([withComments] { return withComments->barrageManager()->isShowing(); }));
    // The floating comments run inside the cover image view, one comment for the one seeded.
    EXPECT_EQ(withComments->barrageManager()->containerView(), withComments->bodyView()->coverImageView());
    EXPECT_EQ(withComments->barrageManager()->commentArr().size(), 1);
    // A comic without comments starts nothing.
    EXPECT_FALSE(cellAt(feed, 1)->barrageManager()->isShowing());

    // Switched off, a row drawn again shows its latest comment but floats nothing.
    Settings::saveDanMaKuStatus(false);
    feed->tableView()->reloadData();
    KXBrowseViewCell* again = cellAt(feed, 0);
    EXPECT_FALSE(again->bodyView()->replyContainerView()->isHidden());
    EXPECT_FALSE(again->barrageManager()->isShowing());
}

TEST_F(BrowseFeed, ASharedComicIsReportedAndCountedAFailedOneIsNot) {
    signInAs(1001);
    clearComics();
    seedLatest(1);
    KXBrowseViewController* feed = showFeed(1);
    const auto comic = feed->comics().value(0);
    const qint64 before = comic->share.value_or(0);
    KXBrowseViewCell* cell = cellAt(feed, 0);
    UiDriver::tapAt(cell->footerView()->shareButton(), cell->footerView()->shareButton()->rect().center());
    // Tapping share records which comic the next share is for.
    EXPECT_EQ(feed->shareComic(), comic);

    analytics.clear();
    // The share client records one share whose platform the next lines check. The app then reports
    // it with comic_share, shows a success toast and raises the local share count.
    feed->managerWillShare(22);
    ASSERT_TRUE(waitForAnswers("Comic", "comic_share", 1));
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return recorder->toasts().contains(KXLocalizedString("Share success!")); }));
    ASSERT_EQ(share->shares.size(), 1);
    EXPECT_EQ(share->shares.first().platform, SharePlatform::WechatSession);
    EXPECT_EQ(server->lastRequest("Comic", "comic_share")->formValue("comic_id"),
              QString::number(comic->comicId()));
    EXPECT_EQ(comic->share, before + 1);
    EXPECT_EQ(analytics.names().value(0), QStringLiteral("S_SHARE_WECHAT"));

    // A share that does not go through (cancelled here) reports nothing and counts nothing.
    share->shareError =
        KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, QStringLiteral("cancelled"));
    feed->managerWillShare(10);
    ASSERT_TRUE(TestSupport::waitUntil([this] { return share->shares.size() == 2; }));
    TestSupport::settle(100);
    // The failed share sends no comic_share and leaves the count at before + 1.
    EXPECT_EQ(requestCount("Comic", "comic_share"), 1);
    EXPECT_EQ(comic->share, before + 1);
}

TEST_F(BrowseFeed, ALikeAFollowAndACommentAnsweredAfterTheFeedWentStillReachTheModels) {
    signInAs(1004);
    server->state().removeWhere(QStringLiteral("follows"),
                                [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1004; });
    clearComics();
    seedLatest(1, 1003);
    // Held answers let the requests reach the server but keep their replies back until release(),
    // so the feed can be destroyed first.
    TestSupport::HeldAnswers held(*server);
    for (const auto& [controller, action] :
         {std::pair{"Comic", "like"}, {"User", "follow"}, {"Comic", "comment_add"}})
        ASSERT_TRUE(held.hold(controller, action)) << action;
    const std::shared_ptr<JSUserProfile> profile =
        KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
    const qint64 follows = profile->follows_count.value_or(0);
    QList<qint64> followPosts;
    QObject listener;
    NotificationCenter::defaultCenter().addObserver(
        &listener, KXFoundationNotification::FollowUser,
        [&followPosts](const Notification& n) { followPosts << n.object.toLongLong(); });

    KXSquareViewController* square = showSquare();
    QPointer<KXBrowseViewController> feed = square->browseViewController();
    ASSERT_TRUE(TestSupport::waitUntil([&feed] { return feed->comics().size() == 1; }));
    // Selecting page 1 puts the browse feed on screen, so taps through the window reach its cells.
    square->selectPage(1); // the latest feed on screen
    AnimationClock::finishAll();
    const std::shared_ptr<JSComic> comic = feed->comics().value(0);
    ASSERT_NE(comic, nullptr);
    const qint64 likes = comic->likes.value_or(0);
    const qint64 comments = comic->comments.value_or(0);
    KXBrowseViewCell* cell = cellAt(feed, 0);
    ASSERT_NE(cell, nullptr);
    // Taps are mapped into window coordinates and sent to the window, so they take the same path a
    // real touch does.
    const auto tapInWindow = [this](QWidget* control) {
        UiDriver::tapAt(window.get(), window->mapFromGlobal(control->mapToGlobal(control->rect().center())));
    };
    tapInWindow(cell->footerView()->favorButton());
    ASSERT_TRUE(held.arrived("Comic", "like"));
    tapInWindow(cell->headerView()->followUserButton());
    tapInWindow(cell->footerView()->commentButton());
    ASSERT_TRUE(feed->isCommentInputOpen());
    feed->inputField()->inputTextView()->setPlainText(QStringLiteral("nice"));
    UiDriver::tapAt(feed->inputField()->sendButton(), feed->inputField()->sendButton()->rect().center());
    ASSERT_TRUE(held.arrived("User", "follow"));
    ASSERT_TRUE(held.arrived("Comic", "comment_add"));

    // The tab's screen goes away before any answer.
    window->setRootViewController(new ViewController());
    navigation = nullptr;
    ASSERT_TRUE(TestSupport::waitUntilDeleted(feed));
    ASSERT_TRUE(held.stillHeld()) << "the feed must go before the answers";
    // Notifications posted so far are cleared, so the counts below come only from the released
    // answers.
    posted.clear();
    held.release();

    ASSERT_TRUE(TestSupport::waitUntil([&] { return comic->comments.value_or(0) == comments + 1; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return followPosts.size() == 1 && comic->likes == likes + 1; }));
    EXPECT_EQ(followPosts.first(), 1003);
    EXPECT_EQ(comic->has_like, 1);
    EXPECT_EQ(profile->follows_count, follows + 1);
    // Each of the three released answers posts ReloadDaily once.
    EXPECT_EQ(posted.count(KXAPINotification::ReloadDaily), 3); // the like, the follow and the comment
    EXPECT_TRUE(posted.contains(KXFoundationNotification::UserProfileChanged));
    NotificationCenter::defaultCenter().removeObserver(&listener);
}

} // namespace
