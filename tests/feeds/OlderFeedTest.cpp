// The older comic feed: the comic row's bullet comments on the manual clock, paging by feed, the
// task strip, the comment target cleared on every close, a comment kept after a failure and shown
// at once after a success, likes and the banner's comic.
#include "FeedsScreensSupport.h"

#include "comments/KXBarrageManager.h"
#include "comments/KXBarrageView.h"
#include "comments/KXInputField.h"
#include "core/Localization.h"
#include "feeds/BrowseMangaTableViewCell.h"
#include "feeds/BrowseTableViewController.h"
#include "feeds/KXBrowseSectionView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"

#include <QLabel>
#include <QTextEdit>

namespace {

QList<std::shared_ptr<JSComicComment>> olderComments(int count) {
    QList<std::shared_ptr<JSComicComment>> list;
    for (int i = 0; i < count; ++i) {
        auto comment = std::make_shared<JSComicComment>();
        comment->comment_id = 100 + i;
        comment->message = QStringLiteral("comment %1").arg(i + 1);
        comment->nickname = QStringLiteral("reader %1").arg(i + 1);
        list << comment;
    }
    return list;
}

// The older topic page: it hears the topic record of each page.
class TopicRecord : public QObject, public KXTopicRefreshDelegate {
  public:
    QList<qint64> topics;
    void refreshDetailTopic(const std::shared_ptr<JSDrawTopic>& topic) override {
        topics << topic->id.value_or(0);
    }
};

class OlderFeed : public FeedsScreenTest {
  protected:
    BrowseTableViewController* showFeed(const std::function<void(BrowseTableViewController*)>& configure) {
        auto* feed = new BrowseTableViewController();
        configure(feed);
        show(feed);
        feed->didAppear();
        return feed;
    }
    BrowseMangaTableViewCell* cellAt(BrowseTableViewController* feed, int row) {
        const IndexPath path = IndexPath::forRow(row, feed->comicSection());
        feed->tableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Top, false);
        return qobject_cast<BrowseMangaTableViewCell*>(feed->tableView()->cellForRowAtIndexPath(path));
    }
};

// The status switched on here is switched off again at the end of the test, so other tests do not
// inherit it.
TEST_F(OlderFeed, FiveBulletCommentsEveryOneAndAHalfSecondsAndBubblesAreReused) {
    Settings::saveDanMaKuStatus(true);
    // The cell stands alone, outside any feed, sized to a 375-wide row using its own rowHeight.
    BrowseMangaTableViewCell cell;
    cell.resize(375, int(BrowseMangaTableViewCell::rowHeight(375)));
    cell.show();
    // Each entry pairs the value of now when a bubble appeared with the index of the comment it
    // carried.
    QList<QPair<int, qsizetype>> shown; // (time in ms, comment)
    QList<KXBarrageView*> views;
    // This mirrors the manual clock, so each recorded time is the virtual time at which the bubble
    // appeared.
    int now = 0;
    // Every bubble the manager shows is recorded along with the view it used, so view reuse can be
    // checked later.
    QObject::connect(cell.barrage(), &KXBarrageManager::bubbleShown,
                     [&](qsizetype index, KXBarrageView* view) {
                         shown.append({now, index});
                         views.append(view);
                     });
    cell.setCommentArr(olderComments(5));
    ASSERT_TRUE(cell.startBarrage());
    EXPECT_FALSE(cell.startBarrage()); // running already
    // The clock moves in 100 ms steps, so recorded times are multiples of 100 and each threshold
    // is reached exactly.
    auto runTo = [&](int until) {
        while (now < until) {
            now += 100;
            AnimationClock::advance(100);
        }
    };
    // Five comments at 1.5 s intervals appear at 0, 1500, 3000, 4500 and 6000 ms, so all five
    // views are in use at 6 s.
    runTo(6000);
    EXPECT_EQ(cell.barrage()->usingViews().size(), 5);
    // Before 6.5 s no bubble has faded, so the reuse queue is empty; by 6.6 s the first bubble's
    // view is back in the queue.
    runTo(6400);
    EXPECT_TRUE(cell.barrage()->dequeueViews().isEmpty());
    runTo(6600);
    EXPECT_EQ(cell.barrage()->dequeueViews().size(), 1);
    runTo(7600);
    // After the fifth comment the next one at 7500 ms wraps to index 0, because five comments give
    // indexes 0 to 4 only.
    const QList<QPair<int, qsizetype>> expected{{0, 0},    {1500, 1}, {3000, 2},
                                                {4500, 3}, {6000, 4}, {7500, 0}};
    EXPECT_EQ(shown, expected);
    // The sixth bubble is the first one, faded out at 6.5 s and shown again.
    ASSERT_EQ(views.size(), 6);
    // This is pointer equality: the sixth bubble was taken from the queue rather than created.
    EXPECT_EQ(views[5], views[0]);

    cell.stopBarrage();
    EXPECT_FALSE(cell.isShowing());
    shown.clear();
    // A restart shows a bubble without any clock advance, and it begins again from comment 0, not
    // from where the previous run stopped.
    ASSERT_TRUE(cell.startBarrage());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().second, 0);
    cell.stopBarrage();
    // Nothing to float: nothing starts.
    cell.setCommentArr({});
    EXPECT_FALSE(cell.startBarrage());
    Settings::saveDanMaKuStatus(false);
}

TEST_F(OlderFeed, ThePositionFeedAdvancesOnAShortPageAndTheFollowingFeedEmptiesOnAnEmptyOne) {
    // The signed-in user matters only to the following feed below.
    signInAs(1001);
    clearComics();
    for (int i = 0; i < 3; ++i)
        seedComic({{"pos_id", 77}, {"title", QStringLiteral("position %1").arg(i)}});
    BrowseTableViewController* position =
        showFeed([](BrowseTableViewController* f) { f->setCategoryID("77"); });
    EXPECT_EQ(position->feed(), BrowseTableViewController::Feed::Position);
    // Three seeded comics fill fewer rows than a full page, so the single page marks the list as
    // complete.
    ASSERT_TRUE(TestSupport::waitUntil([position] { return position->data().size() == 3; }));
    // After one page the counter stands at 2, the page that would be asked for next.
    EXPECT_EQ(position->loadedPage(), 2);
    EXPECT_TRUE(position->isAll());
    EXPECT_FALSE(position->isInfiniteScrollingOn());
    // Once the list is complete, a pull at the end sends no second request and, unlike the topic
    // and following feeds, shows no toast.
    position->endOfListPull();
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("Comic", "pos_comics_day"), 1);
    EXPECT_TRUE(recorder->toasts().isEmpty()); // the position feed ends silently

    // The following feed: a first page that comes back empty empties the rows.
    BrowseTableViewController* following =
        showFeed([](BrowseTableViewController* f) { f->setFollowingComic(true); });
    // The first load must come back non-empty so that the later refresh is seen to clear existing
    // rows.
    ASSERT_TRUE(TestSupport::waitUntil([following] { return !following->data().isEmpty(); }));
    // The override replaces the server's answer for every later comic_follows request in this
    // test.
    server->setOverride("Comic", "comic_follows", TestReply::ok(QJsonObject{{"comics", QJsonArray{}}}));
    following->refresh();
    ASSERT_TRUE(TestSupport::waitUntil([following] { return following->data().isEmpty(); }));
    EXPECT_TRUE(following->isAll());
    following->endOfListPull();
    // An emptied following feed ends the same way the topic feed does, with a single "That's all."
    // toast.
    EXPECT_EQ(recorder->toasts().count(KXLocalizedString("That's all.")), 1);
}

TEST_F(OlderFeed, TopicAndTagFeedsAskTheirActionsAndTheTopicPageHearsItsTopic) {
    clearComics();
    // Both comics share topic 31; only the quiet one carries the tag, which the tag feed below
    // relies on.
    const qint64 quiet = seedComic({{"topic_id", 31}, {"likes", 2}, {"tags", "日常"}});
    const qint64 loved = seedComic({{"topic_id", 31}, {"likes", 90}});
    TopicRecord record;
    // The delegate is set before the feed appears, so it hears the topic record of the first page.
    BrowseTableViewController* topic = showFeed([&record](BrowseTableViewController* f) {
        f->setTopicId(31);
        f->setTopicString("hot");
        f->setDelegate(&record);
    });
    EXPECT_EQ(topic->feed(), BrowseTableViewController::Feed::Topic);
    ASSERT_TRUE(TestSupport::waitUntil([topic] { return topic->data().size() == 2; }));
    // Under the "hot" type the comic with 90 likes is expected ahead of the one with 2.
    EXPECT_EQ(topic->data().value(0)->comicId(), loved);
    EXPECT_EQ(topic->data().value(1)->comicId(), quiet);
    // Exactly one topic record, 31, arrives for the one page loaded.
    EXPECT_EQ(record.topics, (QList<qint64>{31}));
    auto asked = server->lastRequest("Comic", "topic_comic");
    EXPECT_EQ(asked->queryValue("type"), QStringLiteral("hot"));
    // Two comics against a page size of 20 is the short page that ends the list.
    EXPECT_EQ(asked->queryValue("pagesize"), QStringLiteral("20"));
    // A short page ends the list: the next pull says so once.
    topic->endOfListPull();
    topic->endOfListPull();
    EXPECT_EQ(recorder->toasts().count(KXLocalizedString("That's all.")), 1);

    BrowseTableViewController* tag = showFeed([](BrowseTableViewController* f) { f->setTag("日常"); });
    ASSERT_TRUE(TestSupport::waitUntil([tag] { return tag->data().size() == 1; }));
    EXPECT_EQ(tag->data().value(0)->comicId(), quiet);
    // The tag feed sends category "all" as a form value, where the topic feed used query values.
    EXPECT_EQ(server->lastRequest("Comic", "tag_comics")->formValue("category"), QStringLiteral("all"));
}

TEST_F(OlderFeed, TheTaskStripNamesTheFirstOpenTaskAndStaysAwayOnceCancelled) {
    signInAs(1001);
    // Clearing the stored cancel date lets the strip show today.
    Settings::saveDailyTaskDate(QString());
    // Done states are given both as numbers and as strings: 1 and "1" count as done, "0" and 0 as
    // open, so comic_share is the first open task.
    server->setOverride(
        "User", "my_task",
        TestReply::ok(QJsonObject{
            {"comic_publish", 1}, {"comment_by", "1"}, {"comic_share", "0"}, {"like_comic_by", 0}}));
    BrowseTableViewController* feed = showFeed([](BrowseTableViewController* f) { f->setShowSection(true); });
    // The section header is 32 high while the strip may show, and 0 once it is gone.
    EXPECT_NEAR(feed->tableView()->layout().rectForHeader(0).height(), 32, 1e-9);
    ASSERT_TRUE(TestSupport::waitUntil(
        [feed] { return feed->headView() && !feed->headView()->taskLabel()->text().isEmpty(); }));
    EXPECT_EQ(feed->headView()->taskLabel()->text(),
              KXLocalizedString("Daily Task:") + KXLocalizedString("Today have not shared comic yet"));
    EXPECT_EQ(feed->headView()->rewardLabel()->text(),
              KXLocalizedString("Reward:") + "20" + KXLocalizedString("coins"));

    // Every task done: the bar hides and the header goes.
    feed->headView()->refreshTaskView(
        QJsonObject{{"comic_publish", 1}, {"comment_by", 1}, {"comic_share", 1}, {"like_comic_by", 1}});
    EXPECT_TRUE(feed->headView()->taskView()->isHidden());
    feed->tableView()->reloadData();
    EXPECT_NEAR(feed->tableView()->layout().rectForHeader(0).height(), 0, 1e-9);

    // A missing task type leaves the bar as it was.
    KXBrowseSectionView strip(QRect(0, 0, 375, 32));
    strip.refreshTaskView(QJsonObject{{"comic_publish", 0}});
    // Even though comic_publish is open, the other three types are absent, so the label keeps its
    // empty text.
    EXPECT_TRUE(strip.taskLabel()->text().isEmpty());

    // Clearing first leaves the cancel event as the only name recorded.
    analytics.clear();
    // Cancelling marks the feed, stores today's date as yyyy-MM-dd and removes the header in one
    // call.
    feed->hiddenTaskView();
    EXPECT_TRUE(feed->haveClickHidden());
    EXPECT_EQ(Settings::getDailyTaskDate(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(analytics.names(), (QStringList{"S_CANCEL_TASK"}));
    EXPECT_NEAR(feed->tableView()->layout().rectForHeader(0).height(), 0, 1e-9);
    // A feed opened later the same day shows no strip.
    BrowseTableViewController* later =
        showFeed([](BrowseTableViewController* f) { f->setShowSection(true); });
    // The later feed reads the stored date and counts as cancelled without any tap.
    EXPECT_TRUE(later->haveClickHidden());
    EXPECT_NEAR(later->tableView()->layout().rectForHeader(0).height(), 0, 1e-9);
    // Clearing the date again keeps later tests able to show the strip.
    Settings::saveDailyTaskDate(QString());
}

TEST_F(OlderFeed, TheDemoServersTaskStatesReachTheStrip) {
    // The server's task states (type to "0" or "1"; the demo user has not published today) name the
    // first open task, as the app shows it.
    signInAs(1001);
    // Without an override the test server's own task states for user 1001 are used.
    Settings::saveDailyTaskDate(QString());
    BrowseTableViewController* feed = showFeed([](BrowseTableViewController* f) { f->setShowSection(true); });
    ASSERT_TRUE(TestSupport::waitUntil(
        [feed] { return feed->headView() && !feed->headView()->taskLabel()->text().isEmpty(); }));
    EXPECT_EQ(feed->headView()->taskLabel()->text(),
              KXLocalizedString("Daily Task:") + KXLocalizedString("Today have not published comic yet"));
    EXPECT_FALSE(feed->headView()->taskView()->isHidden());
    EXPECT_NEAR(feed->tableView()->layout().rectForHeader(0).height(), 32, 1e-9);
}

TEST_F(OlderFeed, TheStripAsksOncePerAppearanceAndPostsNoProfileChange) {
    // A table that builds its header again (a reload, a profile change that reloads it) must not ask
    // User/my_task again: each answer used to post a profile change, which could reload it again.
    signInAs(1001);
    Settings::saveDailyTaskDate(QString());
    BrowseTableViewController* feed = showFeed([](BrowseTableViewController* f) { f->setShowSection(true); });
    // The first appearance asks exactly once before the strip is filled in.
    ASSERT_TRUE(waitForAnswers("User", "my_task", 1));
    ASSERT_TRUE(TestSupport::waitUntil(
        [feed] { return feed->headView() && !feed->headView()->taskLabel()->text().isEmpty(); }));
    const QString shown = feed->headView()->taskLabel()->text();
    // Three reloads and three profile-change posts each give the strip a chance to ask again.
    for (int i = 0; i < 3; ++i) {
        feed->tableView()->reloadData();
        NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
    }
    TestSupport::waitForRequestsDone(*server);
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("User", "my_task"), 1);
    // Three posts are exactly the loop's own, so answering the task request posted no profile
    // change.
    EXPECT_EQ(posted.count(KXFoundationNotification::UserProfileChanged), 3) << "only the test's own posts";
    // A strip made again shows the answer it already has.
    ASSERT_NE(feed->headView(), nullptr);
    EXPECT_EQ(feed->headView()->taskLabel()->text(), shown);

    // The feed goes away and comes back: one more question.
    navigation->pushViewController(new RecordedScreen(QStringLiteral("other")), false);
    AnimationClock::finishAll();
    navigation->popViewController(false);
    AnimationClock::finishAll();
    // The reload builds the header again after the return, which leads to the second request.
    feed->tableView()->reloadData();
    ASSERT_TRUE(waitForAnswers("User", "my_task", 2));
    TestSupport::waitForRequestsDone(*server);
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("User", "my_task"), 2);
}

TEST_F(OlderFeed, TheCommentTargetIsClearedOnEveryCloseAndAFailedCommentIsKept) {
    clearComics();
    const qint64 id = seedComic({{"title", "latest"}});
    // The empty configure gives the default feed with no extra settings.
    BrowseTableViewController* feed = showFeed([](BrowseTableViewController*) {});
    ASSERT_TRUE(TestSupport::waitUntil([feed] { return feed->data().size() == 1; }));
    // Signed out: the sign-in screen, no target kept.
    feed->tapComment(0, false);
    EXPECT_NE(navigation->presentedViewController(), nullptr);
    // Tapping while signed out keeps no comic as the comment target.
    EXPECT_EQ(feed->commentComic(), nullptr);
    navigation->dismissViewController(false);
    AnimationClock::finishAll();

    signInAs(1001);
    feed->tapComment(0, false);
    // Signed in, the same tap opens the input and sets the target.
    ASSERT_TRUE(feed->isCommentInputOpen());
    feed->cancelCommentInput();
    EXPECT_EQ(feed->commentComic(), nullptr);
    feed->tapComment(0, false);
    // Text of only whitespace and newlines counts as empty: it is refused with a toast and the
    // target is cleared.
    feed->inputDoneWithText(QStringLiteral(" \n "));
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Type something please.")));
    EXPECT_EQ(feed->commentComic(), nullptr);

    // A failed comment keeps its text and its target.
    server->setOverride("Comic", "comment_add", TestReply::error("error_888", "稍后"));
    feed->tapComment(0, false);
    // The text goes into the field's own text view and the send button is tapped, which is the
    // path a user takes.
    feed->inputField()->inputTextView()->setPlainText(QStringLiteral("第一条"));
    UiDriver::tapAt(feed->inputField()->sendButton(), feed->inputField()->sendButton()->rect().center());
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return recorder->toasts().contains(KXLocalizedString("Error, please try again later.")); }));
    // After the failure the target is still set, so a new tap reopens the input with the same
    // text.
    EXPECT_NE(feed->commentComic(), nullptr);
    feed->tapComment(0, false);
    EXPECT_EQ(feed->inputField()->text(), QStringLiteral("第一条"));

    // A success shows the comment at once as the row's first and counts it, without a fetch.
    server->clearOverrides();
    // The comment_list count taken here shows later that no list was fetched for the new comment.
    const qsizetype lists = requestCount("Comic", "comment_list");
    const qint64 before = feed->data().value(0)->comments.value_or(0);
    // The input is still open on the kept target from the tap above, so this send goes to that
    // comic.
    feed->inputDoneWithText(QStringLiteral("he said \"hi\""));
    ASSERT_TRUE(
        TestSupport::waitUntil([feed, before] { return feed->data().value(0)->comments == before + 1; }));
    // Each double quote in the message is sent as two single quotes, and the row label shows the
    // same converted text.
    EXPECT_EQ(server->lastRequest("Comic", "comment_add")->formValue("message"),
              QStringLiteral("he said ''hi''"));
    EXPECT_EQ(server->lastRequest("Comic", "comment_add")->formValue("comic_id"), QString::number(id));
    BrowseMangaTableViewCell* cell = cellAt(feed, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->comemntLabel()->text(), QStringLiteral("he said ''hi''"));
    // The row's comment text changed without any comment_list request, so it came from the sent
    // comment itself.
    EXPECT_EQ(requestCount("Comic", "comment_list"), lists);
    EXPECT_EQ(feed->commentComic(), nullptr);
}

TEST_F(OlderFeed, LikesAndTheReaderFromARowAndFromTheBanner) {
    signInAs(1001);
    // Removing user 1001's existing likes lets the comic start unliked, whatever earlier tests
    // left behind.
    server->state().removeWhere(QStringLiteral("likes"),
                                [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1001; });
    clearComics();
    const qint64 id = seedComic({{"title", "latest"}});
    // The banner override gives exactly one featured comic, 5001, separate from the seeded feed
    // comic.
    server->setOverride(
        "App", "featured_news",
        TestReply::ok(
            QJsonObject{{"comics", QJsonArray{QJsonObject{{"comic_id", 5001}, {"data_json", "c.json"}}}}}));
    BrowseTableViewController* feed = showFeed([](BrowseTableViewController* f) { f->setHasFeature(true); });
    ASSERT_TRUE(TestSupport::waitUntil(
        [feed] { return feed->data().size() == 1 && feed->featureData().size() == 1; }));
    // With the banner switched on there are two sections, and the comic rows sit in section 1.
    EXPECT_EQ(feed->tableView()->numberOfSections(), 2);
    BrowseMangaTableViewCell* cell = cellAt(feed, 0);
    ASSERT_NE(cell, nullptr);
    UiDriver::tapAt(cell->likeBtn(), cell->likeBtn()->rect().center());
    // The like button is disabled at once, before the server answers.
    EXPECT_FALSE(cell->likeBtn()->isEnabled());
    ASSERT_TRUE(TestSupport::waitUntil([feed] { return feed->data().value(0)->has_like == 1; }));
    // The count label reads 4 once the like is recorded.
    EXPECT_EQ(cell->likeCountLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(analytics.names().value(0), QStringLiteral("S_LIKE"));

    analytics.clear();
    // Tapping row 0 of section 1 opens the reader for the seeded comic and records the latest-feed
    // event.
    feed->tableView()->tapRow(IndexPath::forRow(0, 1));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->property("comic_id").toLongLong(), id);
    EXPECT_EQ(analytics.names(), (QStringList{"UM_LATEST_TO_COMIC"}));
    // Returning to the root lets top() be the banner's reader rather than the first one.
    navigation->popToRootViewController(false);
    AnimationClock::finishAll();
    feed->bannerTapped(0);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->property("comic_id").toLongLong(), 5001);
}

} // namespace
