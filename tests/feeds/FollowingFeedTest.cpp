// The Following page against the test server's comics table: pages of 20, the end of the list told
// once, a refresh from page 1, the newest comment fetched once per comic for rows at rest, the
// empty state, blank rows that still open their comic, drags that start on a card scrolling the list,
// and the like with its three answers.
#include "FeedsScreensSupport.h"

#include "core/Localization.h"
#include "feeds/KXFollowingCells.h"
#include "feeds/KXSubscriptionController.h"
#include "support/ListGestures.h"
#include "ui/Button.h"
#include "ui/RefreshControl.h"
#include "uikit/KXEmptyTableViewCell.h"

#include <QLabel>
#include <QSet>

namespace {

// Fixture for the Following page; every helper reads or writes the shared test server that
// FeedsScreenTest provides, so tests seed state first and then show the page.
class FollowingFeed : public FeedsScreenTest {
  protected:
    // Member 1001 follows 1002 and 1003; `count` comics of 1002, newest first by id.
    QList<qint64> seedFollowedComics(int count, const QJsonObject& extra = {}) {
        // The table is emptied first so that only the comics seeded here exist, which keeps page
        // sizes and counts exact.
        clearComics();
        QList<qint64> ids;
        for (int i = 0; i < count; ++i) {
            QJsonObject fields = extra;
            // The minute field counts down from 59, padded to two digits (i = 3 gives "56"), so
            // each later comic is one minute older; the callers here seed at most 45, so the
            // minute stays between 15 and 59.
            fields.insert("published",
                          QStringLiteral("2026-12-01 10:%1:00").arg(59 - i, 2, 10, QLatin1Char('0')));
            fields.insert("title", QStringLiteral("followed %1").arg(i));
            // Ids are kept in seeding order, which is newest-first by published time, so
            // ids.first() is the comic shown in row 0.
            ids << seedComic(fields);
        }
        return ids;
    }
    // Waits until the first load has filled the page's data; the EXPECT only records a failure,
    // and the page is returned either way.
    KXSubscriptionController* showFollowing() {
        auto* page = show(new KXSubscriptionController());
        EXPECT_TRUE(TestSupport::waitUntil([page] { return page->hasData(); }));
        return page;
    }
    // Gathers the comic_id of every recorded comment_list request into a set, so a second request
    // for one comic does not grow it; repeat requests are caught by comparing requestCount
    // instead.
    QSet<QString> commentedComics() const {
        QSet<QString> ids;
        for (const RecordedRequest& r : server->requestsFor("Comic", "comment_list"))
            ids.insert(r.queryValue("comic_id"));
        return ids;
    }
    // Turns each visible row into its comic id as a string, the same form commentedComics()
    // returns, so the two sets can be compared directly.
    QSet<QString> visibleComicIds(KXSubscriptionController* page) const {
        QSet<QString> ids;
        for (const IndexPath& path : page->tableView()->indexPathsForVisibleRows())
            ids.insert(QString::number(page->data().value(path.row)->comicId()));
        return ids;
    }
};

// With 25 comics, page 1 returns 20 rows and page 2 returns the last 5; that short page is what
// marks the end of the list.
TEST_F(FollowingFeed, PagesOfTwentyThenTheEndIsToldOnceAndARefreshStartsOver) {
    signInAs(1001);
    seedFollowedComics(25);
    KXSubscriptionController* page = showFollowing();
    EXPECT_EQ(page->data().size(), 20);
    auto first = server->lastRequest("Comic", "comic_follows_new");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->queryValue("page"), QStringLiteral("1"));
    EXPECT_EQ(first->queryValue("pagesize"), QStringLiteral("20"));

    page->endOfListPull();
    ASSERT_TRUE(TestSupport::waitUntil([page] { return page->data().size() == 25; }));
    EXPECT_EQ(server->lastRequest("Comic", "comic_follows_new")->queryValue("page"), QStringLiteral("2"));
    // Infinite scrolling is still on after the short page; it is turned off only by the next pull.
    EXPECT_TRUE(page->isInfiniteScrollingOn());

    // Both later pulls must send nothing, because the short page already ended the list; between
    // them they show the "That's all." toast exactly once and switch infinite scrolling off.
    const qsizetype sent = requestCount("Comic", "comic_follows_new");
    page->endOfListPull();
    page->endOfListPull();
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("Comic", "comic_follows_new"), sent);
    EXPECT_EQ(recorder->toasts().count(KXLocalizedString("That's all.")), 1);
    EXPECT_FALSE(page->isInfiniteScrollingOn());

    // A refresh with true starts again from page 1, drops the old rows back to 20 and turns
    // infinite scrolling on again.
    page->getSubcriptionComic(true);
    ASSERT_TRUE(waitForAnswers("Comic", "comic_follows_new", sent + 1));
    ASSERT_TRUE(TestSupport::waitUntil([page] { return page->data().size() == 20; }));
    EXPECT_EQ(server->lastRequest("Comic", "comic_follows_new")->queryValue("page"), QStringLiteral("1"));
    EXPECT_TRUE(page->isInfiniteScrollingOn());
}

// With 45 comics, two pages give 40 rows; a failed refresh of page 1 must keep both the rows and
// the page counter, so the next pull asks for page 3 and gets the last 5.
TEST_F(FollowingFeed, AFailedRefreshLeavesTheNextPullOnThePageAfterTheRows) {
    signInAs(1001);
    seedFollowedComics(45);
    KXSubscriptionController* page = showFollowing();
    ASSERT_EQ(page->data().size(), 20);
    TestSupport::scrollToEnd(page->tableView());
    ASSERT_TRUE(TestSupport::waitUntil([page] { return page->data().size() == 40; }));

    const qsizetype sent = requestCount("Comic", "comic_follows_new");
    // The override answers only the next comic_follows_new request with an error; requests after
    // it reach the seeded table again.
    server->setOverride("Comic", "comic_follows_new", TestReply::error("error_900", "busy"), 1);
    TestSupport::pullDown(page->tableView()); // on a card
    ASSERT_TRUE(waitForAnswers("Comic", "comic_follows_new", sent + 1));
    EXPECT_EQ(server->lastRequest("Comic", "comic_follows_new")->queryValue("page"), QStringLiteral("1"));
    // The 40 rows must still be there once the refresh control stops after the error.
    ASSERT_TRUE(TestSupport::waitUntil([page] { return !page->refreshControl()->isRefreshing(); }));
    EXPECT_EQ(page->data().size(), 40);

    // The next pull asks for page 3, and every comic shows once.
    TestSupport::scrollToEnd(page->tableView());
    ASSERT_TRUE(waitForAnswers("Comic", "comic_follows_new", sent + 2));
    EXPECT_EQ(server->lastRequest("Comic", "comic_follows_new")->queryValue("page"), QStringLiteral("3"));
    // Waiting for at least 45 lets a duplicated page show up as more than 45 rows instead of a
    // time-out; the id set then proves that each comic appears once.
    ASSERT_TRUE(TestSupport::waitUntil([page] { return page->data().size() >= 45; }));
    QSet<qint64> ids;
    for (const auto& comic : page->data())
        ids.insert(comic->comicId());
    EXPECT_EQ(ids.size(), 45);
    EXPECT_EQ(page->data().size(), 45);
}

// Every seeded comic claims one comment, but only the newest has a real comment row, so only row 0
// gets text in its label.
TEST_F(FollowingFeed, NewestCommentsAreFetchedOnceForVisibleNewComicRowsAtRest) {
    signInAs(1001);
    const QList<qint64> ids = seedFollowedComics(12, {{"comments", 1}});
    // The comment is attached to ids.first(), the newest comic, which the page shows in row 0.
    server->state().insert(QStringLiteral("comments"), QJsonObject{{"comic_id", ids.first()},
                                                                   {"user_id", 1003},
                                                                   {"message", "first!"},
                                                                   {"reply_to", 0},
                                                                   {"created", "2026-12-02 10:00:00"}});
    KXSubscriptionController* page = showFollowing();
    // After the first page: one request per visible row, each asking for one comment.
    const QSet<QString> visible = visibleComicIds(page);
    ASSERT_FALSE(visible.isEmpty());
    // One comment_list reply is awaited per visible row; commentedComics() then has to match the
    // visible set exactly, with no extra comics.
    ASSERT_TRUE(waitForAnswers("Comic", "comment_list", visible.size()));
    EXPECT_EQ(commentedComics(), visible);
    for (const RecordedRequest& r : server->requestsFor("Comic", "comment_list")) {
        EXPECT_EQ(r.queryValue("pagesize"), QStringLiteral("1"));
        EXPECT_EQ(r.queryValue("page"), QStringLiteral("1"));
    }
    auto* cell =
        qobject_cast<KXNewComicCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([cell] { return !cell->commentLabel()->isHidden(); }));
    EXPECT_EQ(cell->commentLabel()->text(), QStringLiteral("first!"));

    // Scrolling on while the table glides asks nothing; at rest only the rows never asked are.
    page->tableView()->setContentOffset(QPointF(0, 8 * KXNewComicCell::kHeight));
    page->scrollViewWillBeginDecelerating(page->tableView());
    page->scrollViewDidEndDragging(page->tableView(), true);
    TestSupport::settle(100);
    EXPECT_EQ(commentedComics(), visible);
    // The end of deceleration is the at-rest signal; only rows never asked before are requested,
    // so the total equals the union of both visible sets.
    page->scrollViewDidEndDecelerating(page->tableView());
    const QSet<QString> now = visibleComicIds(page);
    ASSERT_TRUE(waitForAnswers("Comic", "comment_list", (visible | now).size()));
    EXPECT_EQ(commentedComics(), visible | now);
    // Back to the top: every row there has its list, nothing is asked again.
    const qsizetype asked = requestCount("Comic", "comment_list");
    page->tableView()->setContentOffset(QPointF(0, 0));
    // A drag that ends without deceleration counts as at rest straight away; every row at the top
    // was already asked, so the request count must not change.
    page->scrollViewDidEndDragging(page->tableView(), false);
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("Comic", "comment_list"), asked);
}

// User 1005 loses all follows, so the feed is empty and the table shows a single placeholder row.
TEST_F(FollowingFeed, NothingFollowedShowsOneEmptyRow) {
    signInAs(1005);
    server->state().removeWhere(QStringLiteral("follows"),
                                [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1005; });
    KXSubscriptionController* page = showFollowing();
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    // The placeholder row's height is pinned to a fixed value within 1e-9.
    EXPECT_NEAR(page->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), 492.1875, 1e-9);
    auto* empty = qobject_cast<KXEmptyTableViewCell*>(
        page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), QStringLiteral("关注点什么吧"));
    // Tapping the placeholder must not push any screen.
    page->tableView()->tapRow(IndexPath::forRow(0, 0));
    EXPECT_EQ(top(), nullptr);
}

// Three rows, one per type: each opens the web screen with its own comic_id, and only the topic
// row and the series row log an analytics event.
TEST_F(FollowingFeed, RowsOfEveryKindOpenTheirComicAndOnlySeriesAndTopicsCount) {
    signInAs(1001);
    clearComics();
    // An unknown type gives a blank row; 2^32 + 2 is unknown too (wrapped into an int it would be 2, a
    // series).
    const qint64 blank = seedComic({{"type", 4294967298LL}, {"published", "2026-12-01 10:04:00"}});
    const qint64 topic =
        seedComic({{"type", 3}, {"topic_name", "冬日"}, {"published", "2026-12-01 10:03:00"}});
    const qint64 serial = seedComic({{"type", 2}, {"published", "2026-12-01 10:02:00"}});
    KXSubscriptionController* page = showFollowing();
    ASSERT_EQ(page->data().size(), 3);
    auto cellAt = [page](int row) {
        page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableView::ScrollPosition::Top,
                                                  false);
        return page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
    };
    // The exact class name is compared, so a blank row that used a subclass of TableViewCell would
    // fail here.
    EXPECT_EQ(QByteArray(cellAt(0)->metaObject()->className()), QByteArray("TableViewCell"));
    EXPECT_NE(qobject_cast<KXTopicTypeCell*>(cellAt(1)), nullptr);
    EXPECT_NE(qobject_cast<KXSerialTypeCell*>(cellAt(2)), nullptr);
    const qint64 expected[] = {blank, topic, serial};
    // The blank row is expected to log no event at all.
    const QStringList events[] = {{}, {"UM_F_INTOTOPIC"}, {"UM_F_INTOGROUP"}};
    for (int row = 0; row < 3; ++row) {
        // Analytics are cleared before each tap so every row's events are checked alone.
        analytics.clear();
        page->tableView()->tapRow(IndexPath::forRow(row, 0));
        ASSERT_NE(top(), nullptr) << row;
        EXPECT_EQ(top()->identifier(), KXScreenIds::kH5ViewController);
        EXPECT_EQ(top()->property("comic_id").toLongLong(), expected[row]);
        EXPECT_EQ(analytics.names(), events[row]);
        // Popping and finishing animations returns to the list before the next row is tapped.
        navigation->popToRootViewController(false);
        AnimationClock::finishAll();
    }
}

// Drags starting on a card's title area and on its like button must both scroll the list 200
// points, with no like sent and no screen opened.
TEST_F(FollowingFeed, ADragThatStartsOnACardOrItsButtonsScrollsTheListAndLikesNothing) {
    signInAs(1001);
    seedFollowedComics(6);
    KXSubscriptionController* page = showFollowing();
    TableView* table = page->tableView();
    AnimationClock::finishAll();
    auto* cell = qobject_cast<KXNewComicCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    // Both start points are cell coordinates mapped into window coordinates, because
    // UiDriver::drag works in the window.
    const QPoint onTitle = cell->mapTo(window.get(), QPoint(cell->width() / 2, 65));
    const QPoint onLike = cell->likeBtn()->mapTo(window.get(), cell->likeBtn()->rect().center());
    for (const QPoint& from : {onTitle, onLike}) {
        // The offset is reset before each drag so each one is expected to end at exactly 200.
        table->setContentOffset(QPointF(0, 0));
        UiDriver::drag(window.get(), from, from - QPoint(0, 200), 100, 5, 300);
        AnimationClock::finishAll();
        EXPECT_EQ(table->contentOffset(), QPointF(0, 200));
    }
    TestSupport::settle(50);
    // No like request, an enabled like button and no pushed screen together show that neither drag
    // was taken as a tap.
    EXPECT_EQ(requestCount("Comic", "like"), 0);
    EXPECT_TRUE(cell->likeBtn()->isEnabled());
    EXPECT_EQ(top(), nullptr);
}

// Removing user 1001's likes makes every seeded comic start unliked, with a like count of 3.
TEST_F(FollowingFeed, LikesCountOnceTakeALikeGivenBeforeAndRestoreAfterAFailure) {
    signInAs(1001);
    seedFollowedComics(3);
    server->state().removeWhere(QStringLiteral("likes"),
                                [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1001; });
    KXSubscriptionController* page = showFollowing();
    auto cellAt = [page](int row) {
        page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableView::ScrollPosition::Top,
                                                  false);
        return qobject_cast<KXNewComicCell*>(
            page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    };
    ASSERT_NE(cellAt(0), nullptr);
    UiDriver::tapAt(cellAt(0)->likeBtn(), cellAt(0)->likeBtn()->rect().center());
    // The button is disabled while its request is in flight, which blocks a second like.
    EXPECT_FALSE(cellAt(0)->likeBtn()->isEnabled());
    // A successful like raises the count from 3 to 4, sets has_like, posts ReloadDaily once and
    // logs UM_FOLLOW_LIKE.
    ASSERT_TRUE(TestSupport::waitUntil([page] { return page->data().value(0)->likes == 4; }));
    EXPECT_EQ(page->data().value(0)->has_like, 1);
    EXPECT_EQ(cellAt(0)->likesCount()->text(), QStringLiteral("4"));
    EXPECT_EQ(posted, (QStringList{KXAPINotification::ReloadDaily}));
    EXPECT_EQ(analytics.names(), (QStringList{"UM_FOLLOW_LIKE"}));

    // error_118 counts as a like given before: has_like becomes 1, the count stays 3 and no toast
    // is shown; this override has no count, so it stays until it is replaced.
    server->setOverride("Comic", "like", TestReply::error("error_118", "已经赞过了"));
    page->tapLike(1);
    ASSERT_TRUE(TestSupport::waitUntil([page] { return page->data().value(1)->has_like == 1; }));
    EXPECT_EQ(page->data().value(1)->likes, 3);
    EXPECT_TRUE(recorder->toasts().isEmpty());

    // Any other error shows the server's message as a toast, enables the button again and leaves
    // has_like at 0.
    server->setOverride("Comic", "like", TestReply::error("error_888", "稍后再试"));
    ASSERT_NE(cellAt(2), nullptr);
    UiDriver::tapAt(cellAt(2)->likeBtn(), cellAt(2)->likeBtn()->rect().center());
    EXPECT_FALSE(cellAt(2)->likeBtn()->isEnabled());
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return recorder->toasts().contains(QStringLiteral("稍后再试")); }));
    EXPECT_TRUE(cellAt(2)->likeBtn()->isEnabled());
    EXPECT_EQ(page->data().value(2)->has_like, 0);

    // Signed out, a like shows the sign-in screen and sends nothing.
    Settings::setLogin(false);
    const qsizetype likes = requestCount("Comic", "like");
    page->tapLike(2);
    EXPECT_NE(navigation->presentedViewController(), nullptr);
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("Comic", "like"), likes);
}

} // namespace
