// The topic list (pages of ten, following in place and from elsewhere, card heights) and the lists of
// a home position: its comic special (paging while a page has more than 5, the short time, one reader)
// and its activities (paging while a page has more than 7, the article).
#include "DiscoveryServer.h"

#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXPositionScreens.h"
#include "discovery/KXTopicListController.h"
#include "ui/NavigationItem.h"
#include "uikit/KXPlainButton.h"

using namespace DiscoveryTest;

namespace {

class Topics : public Fixture {
  protected:
    // Adds count topics with ids 100 upwards, next to the three topics the first test counts as
    // already seeded; seedTopics(9) gives ids 100 to 108. The topic at index 0 gets a null name.
    // Works and views rise with the index, so the rows differ.
    void seedTopics(int count) {
        // All inserts of the batch go through one mutate call, and the lambda holds its own copy
        // of count.
        server.state().mutate([count](TestServerState& state) {
            for (int i = 0; i < count; ++i)
                state.insert("topics",
                             QJsonObject{{"id", 100 + i},
                                         {"topic_name", i == 0 ? QString() : QStringLiteral("t%1").arg(i)},
                                         {"works", i},
                                         {"views", 1000 + i},
                                         {"banner1", "app/topics/banners/31_1.jpg"}});
        });
    }
    // Scrolls the row to the top without animation before asking for its cell, so a row below the
    // first screen has a cell laid out. The dynamic_cast yields nullptr for any other cell type,
    // which callers check with ASSERT_NE.
    KXDrawTopicTableViewCell* card(KXDrawTopicTableViewController* list, int row) {
        list->tableView()->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
        return dynamic_cast<KXDrawTopicTableViewCell*>(
            list->tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
    }
};

} // namespace

TEST_F(Topics, TheListPagesByTenAndFollowsInPlace) {
    seedTopics(9); // 3 seeded + 9 = 12 topics
    auto* list = new KXDrawTopicTableViewController;
    show(list);
    // With 12 topics, the first request asks page 1 of 10 and gets a full 10 rows. page() already
    // names the next page to ask (2), and a full page leaves isAll false.
    ASSERT_TRUE(waitFor([&] { return list->topics().size() == 10; }));
    EXPECT_EQ(sentParameters("Comic", "topic_list"), "page=1&pagesize=10");
    EXPECT_EQ(list->page(), 2);
    EXPECT_FALSE(list->isAll());
    // Page 2, read back from the query string, returns the remaining 2 of 12. A page of fewer than
    // 10 marks the list complete, so isAll turns true and the footer shows that there is no more
    // data.
    list->loadMore();
    ASSERT_TRUE(waitFor([&] { return list->topics().size() == 12; }));
    EXPECT_EQ(server.lastRequest("Comic", "topic_list")->queryValue("page"), "2");
    EXPECT_TRUE(list->isAll());
    EXPECT_EQ(list->footer()->state(), LoadMoreControl::State::NoMoreData);

    // The third topic (id 33), not followed yet.
    KXDrawTopicTableViewCell* third = card(list, 2);
    ASSERT_NE(third, nullptr);
    // The card wraps the topic's name in hash signs.
    EXPECT_EQ(third->titleLabel()->text(), "#Finals#");
    EXPECT_EQ(third->followBtn()->text(), "Follow");
    // Emitting clicked starts the follow. The request carries topic_id and version=1. Success sets
    // has_follow to 1 on the model, posts ReloadDaily_notification, shows a toast and records the
    // follow event. The card is fetched again to read the new button text.
    emit third->followBtn()->clicked();
    ASSERT_TRUE(waitFor([&] { return list->topics().at(2)->has_follow.value_or(0) == 1; }));
    EXPECT_EQ(sentParameters("Comic", "topic_follow"), "topic_id=33&version=1");
    EXPECT_TRUE(postedNames().contains("ReloadDaily_notification"));
    EXPECT_EQ(card(list, 2)->followBtn()->text(), "Followed");
    EXPECT_EQ(recorder.toasts().last(), "Follow success");
    EXPECT_TRUE(analytics.names().contains("S_FOLLOW_TOPIC"));

    // The topic page unfollowed it: the card turns back; an unknown id changes nothing.
    NotificationCenter::defaultCenter().post("TopicUnFollowNotification", qint64(33));
    EXPECT_EQ(list->topics().at(2)->has_follow.value_or(-1), 0);
    EXPECT_EQ(card(list, 2)->followBtn()->text(), "Follow");
    // Neither an id the list lacks nor a post with no id changes any model. The loop checks that
    // only topic 31 stays followed, which this test never followed itself.
    NotificationCenter::defaultCenter().post("TopicFollowNotification", qint64(999));
    NotificationCenter::defaultCenter().post("TopicFollowNotification");
    for (const auto& topic : list->topics())
        EXPECT_EQ(topic->has_follow.value_or(0), topic->id.value_or(0) == 31 ? 1 : 0);

    // A topic without a name shows no hash signs; a pull starts again at page 1.
    EXPECT_EQ(card(list, 3)->titleLabel()->text(), "");
    // refresh asks page 1 again. The count of three covers page 1, page 2 and this pull.
    list->refresh();
    ASSERT_TRUE(waitFor([&] {
        return server.lastRequest("Comic", "topic_list")->queryValue("page") == "1" &&
               requestCount("Comic", "topic_list") == 3;
    }));
}

TEST_F(Topics, SignedOutFollowingAsksToSignInAndCardsGrowWithTheWidth) {
    // Signed out, following opens a sign-in screen instead of sending a request, yet the analytics
    // event is still recorded.
    signedIn = false;
    auto* list = new KXDrawTopicTableViewController;
    show(list);
    // Without seedTopics only the three seeded topics come back. That is fewer than a page of 10,
    // so the list is complete after the first reply.
    ASSERT_TRUE(waitFor([&] { return list->topics().size() == 3; }));
    EXPECT_TRUE(list->isAll());
    list->tapFollow(1);
    EXPECT_NE(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(requestCount("Comic", "topic_follow"), 0);
    EXPECT_TRUE(analytics.names().contains("S_FOLLOW_TOPIC"));

    // Card height rises with the table width: 320 gives 201 and 375 gives 220. reloadData makes
    // the table measure the row again at the new width. The streamed width names the failing case.
    for (const auto& [width, height] : QList<std::pair<int, double>>{{320, 201}, {375, 220}}) {
        list->tableView()->resize(width, 500);
        list->tableView()->reloadData();
        EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), height) << width;
    }
}

TEST_F(Topics, ATapOpensTheTopicPage) {
    auto* list = new KXDrawTopicTableViewController;
    show(list);
    ASSERT_TRUE(waitFor([&] { return !list->topics().isEmpty(); }));
    // Row 1 is topic 32. The tap pushes the topic page with its topic_id property set and records
    // S_TAP_TOPIC.
    list->tableView()->tapRow(IndexPath{0, 1});
    EXPECT_EQ(top()->property("topic_id").toLongLong(), 32);
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed()); // the topic page takes the tab bar's place
    EXPECT_TRUE(analytics.names().contains("S_TAP_TOPIC"));
}

namespace {

// Both seeders insert straight into the server state, one row per call, under the position given.
class Positions : public Fixture {
  protected:
    // Every comic shares one publish time so the short time can be checked. The comic at index 1
    // names author 4242, whose row must show "by:Anonymous".
    void seedPositionComics(const QString& position, int count) {
        for (int i = 0; i < count; ++i)
            server.state().insert("comics",
                                  QJsonObject{{"title", QStringLiteral("p%1").arg(i)},
                                              {"author_id", i == 1 ? 4242 : 1002}, // 4242: no such user
                                              {"state", 1},
                                              {"pos_id", position},
                                              {"published", "2016-05-12 13:45:00"}});
    }
    // Adds count news rows to one position. Each body is a small HTML paragraph holding the index,
    // so rows can be told apart.
    void seedNews(const QString& position, int count) {
        for (int i = 0; i < count; ++i)
            server.state().insert("pos_news", QJsonObject{{"pos_id", position},
                                                          {"title", QStringLiteral("news %1").arg(i)},
                                                          {"body", QStringLiteral("<p>%1</p>").arg(i)},
                                                          {"thumb", "app/comics/titles/c5001_9f2e41.jpg"}});
    }
};

} // namespace

TEST_F(Positions, TheComicSpecialPagesWhileAPageHasMoreThanFive) {
    struct Case {
        const char* position;
        int count;
        bool paging;
    };
    // Each case seeds its own position, so the cases share server state without mixing rows.
    // Paging depends on the size of the page that came back, not on pagesize: 6 comics (more than
    // 5) keep paging on although 20 were asked for, while 5 end it at once.
    for (const Case& c : {Case{"76", 6, true}, Case{"75", 5, false}}) {
        seedPositionComics(c.position, c.count);
        auto* special = new KXTopicComicViewController;
        special->setCategoryID(c.position);
        show(special);
        ASSERT_TRUE(waitFor([&] { return special->comics().size() == c.count; }));
        EXPECT_EQ(sentParameters("Comic", "pos_comics"),
                  QStringLiteral("id=%1&page=1&pagesize=20&comic_id=").arg(c.position));
        EXPECT_EQ(special->isAll(), !c.paging) << c.count;
        EXPECT_EQ(special->pagingShown(), c.paging) << c.count;
        // before holds the request count, so the 5-comic case can show that loadMore sends
        // nothing.
        const int before = requestCount("Comic", "pos_comics");
        special->loadMore();
        if (c.paging) {
            // In the 6-comic case, page 2 is sent as a form value and comes back empty. isAll
            // turns true, no rows are added and the paging footer hides.
            ASSERT_TRUE(waitFor([&] { return special->isAll(); })); // the second page is empty
            EXPECT_EQ(server.lastRequest("Comic", "pos_comics")->formValue("page"), "2");
            EXPECT_EQ(special->comics().size(), c.count);
            EXPECT_FALSE(special->pagingShown());
        } else {
            EXPECT_EQ(requestCount("Comic", "pos_comics"), before);
        }
        // A new phone-sized window for the next case, so it shows its own special on a fresh
        // window.
        window = std::make_unique<Window>(QSize(375, 667));
    }
}

TEST_F(Positions, ComicRowsShowTheShortTimeAndOpenTheOnlyReaderAndBackGoesToTheRoot) {
    // The stack is a recorder at the root, a screen built from the H5 route, then the special, so
    // back has more than one screen to pass.
    seedPositionComics("77", 3);
    show(new RecordingScreen);
    navigation->pushViewController(KXDiscoveryRoutes::make(KXScreenIds::kH5ViewController), false);
    auto* special = new KXTopicComicViewController;
    special->setCategoryID("77");
    navigation->pushViewController(special, false);
    ASSERT_TRUE(waitFor([&] { return special->comics().size() == 3; }));
    auto* cell =
        dynamic_cast<KXTopicComicCell*>(special->tableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_NE(cell, nullptr);
    // The publish time "2016-05-12 13:45:00" shows without the year or the seconds.
    EXPECT_EQ(cell->createdTime()->text(), "05-12 13:45");
    EXPECT_EQ(cell->author()->text(), "by:Anonymous");
    // The title is wrapped in 《 》.
    EXPECT_EQ(cell->bookName()->text(), "《p1》");

    // Tapping a comic pushes exactly one reader with that comic's id and records
    // UM_ACTIVITY_TO_COMIC.
    special->tableView()->tapRow(IndexPath{0, 0});
    EXPECT_EQ(readersOnStack(), 1);
    EXPECT_EQ(top()->property("comic_id").toLongLong(), special->comics().first()->comic_id.value_or(-1));
    EXPECT_TRUE(analytics.names().contains("UM_ACTIVITY_TO_COMIC"));
    // After the reader is popped, more screens are pushed over the special. Its left bar item then
    // leaves only the root on the stack, however deep the special sits.
    navigation->popViewController(false);
    navigation->pushViewController(new RecordingScreen, false);
    navigation->pushViewController(special, false);
    special->navigationItem()->leftBarButtonItems().first()->trigger();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(Positions, ActivitiesPageWhileAPageHasMoreThanSevenAndOpenTheirArticle) {
    // Eight rows fill one first page of 8. That is more than 7, so paging stays on. The query goes
    // in the order page, pagesize, pos_id.
    seedNews("88", 8);
    auto* activities = new KXTopicActivityViewController;
    activities->setCategoryID("88");
    show(activities);
    ASSERT_TRUE(waitFor([&] { return activities->activities().size() == 8; }));
    EXPECT_EQ(sentParameters("Comic", "pos_news"), "page=1&pagesize=20&pos_id=88");
    EXPECT_FALSE(activities->isAll());
    seedNews("88", 15); // 23 in all: page 2 holds 3
    activities->loadMore();
    ASSERT_TRUE(waitFor([&] { return activities->activities().size() == 11; }));
    // Page 2 holds 3, which is not more than 7, so the list is complete and the paging footer
    // hides.
    EXPECT_TRUE(activities->isAll());
    EXPECT_FALSE(activities->pagingShown());

    // A pull shows page 1 again in place of every earlier row; a failed pull keeps them.
    activities->refresh();
    // Page 1 of 23 is 20 rows, which replace the 11 shown before. 20 is more than 7, so paging is
    // on again.
    ASSERT_TRUE(waitFor([&] { return activities->activities().size() == 20; }));
    EXPECT_FALSE(activities->isAll());
    // With the override every pos_news request fails. The toast shows the server's message and the
    // 20 rows stay. clearOverrides restores normal replies for the tap below.
    server.setOverride("Comic", "pos_news", TestReply::error("error_900", "down"));
    activities->refresh();
    ASSERT_TRUE(waitFor([&] { return recorder.toasts().contains("down"); }));
    EXPECT_EQ(activities->activities().size(), 20);
    server.clearOverrides();

    // The article screen gets the tapped row's title and body in its content map, but no id.
    const auto first = activities->activities().first();
    activities->tableView()->tapRow(IndexPath{0, 0});
    const QVariantMap content = top()->property("content").toMap();
    EXPECT_EQ(content.value("title").toString(), first->title.value_or("?"));
    EXPECT_EQ(content.value("body").toString(), first->body.value_or("?"));
    EXPECT_FALSE(content.contains("id"));
}

TEST_F(Positions, SevenActivitiesEndThePaging) {
    // Seven rows, not more than 7, end the paging after the first reply, so loadMore sends no
    // second request.
    seedNews("89", 7);
    auto* activities = new KXTopicActivityViewController;
    activities->setCategoryID("89");
    show(activities);
    ASSERT_TRUE(waitFor([&] { return activities->activities().size() == 7; }));
    EXPECT_TRUE(activities->isAll());
    activities->loadMore();
    EXPECT_EQ(requestCount("Comic", "pos_news"), 1);
}
