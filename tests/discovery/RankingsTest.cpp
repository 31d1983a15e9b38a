// The author ranking around the signed-in user (paging down and up, the own row's percentage, a user
// without a place, following), the comic ranking (a tap fetches the document, then the reader), the
// ranking menu and the ranking among followed users.
#include "DiscoveryServer.h"

#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXFollowingRankController.h"
#include "discovery/KXRankings.h"
#include "ui/LayoutAudit.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>

using namespace DiscoveryTest;

namespace {

// Fixture for the ranking screens. Its helpers seed users, open an author ranking with a given
// sort, and fetch the cell for a row.
class Rankings : public Fixture {
  protected:
    // A population of 1000 users (ids 1 to 1000) ranked by likes in id order, except that user 42
    // has the 57th most likes.
    void seedThousandUsers() {
        // Removes every existing user first, so the seeded thousand are the whole population the
        // server ranks.
        server.state().mutate([](TestServerState& state) {
            state.removeWhere("users", [](const QJsonObject&) { return true; });
            for (qint64 id = 1; id <= 1000; ++id) {
                // Likes fall by 2 per id, so user 1 has 19998 and user 2 has 19996. User 42 gets
                // 2*(10000-57)-1 = 19885, just under user 57's 19886 and above user 58's 19884.
                // The 56 users with ids 1 to 57 other than 42 rank above it, so its place is 57.
                const qint64 likes = id == 42 ? 2 * (10000 - 57) - 1 : 2 * (10000 - id);
                // User 7 gets no nickname; once the list opens from the first place, row 6 must
                // show "Anonymous".
                state.insert("users",
                             QJsonObject{{"id", id},
                                         {"nickname", id == 7 ? QString() : QStringLiteral("user%1").arg(id)},
                                         {"likes", likes},
                                         {"rating", 5000 - id},
                                         {"comments", id % 3}});
            }
        });
    }
    KXUserRankController* openAuthorRanking(const QString& sort) {
        auto* ranking = new KXUserRankController;
        // The sort is set before the controller is shown, so the first request already carries it.
        ranking->setSort(sort);
        show(ranking);
        return ranking;
    }
    KXRankRowCell* rowCell(TableView* table, int row) {
        // Scrolls the row to the top without animation, so the table has a cell for it to return.
        table->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::Top, false);
        return dynamic_cast<KXRankRowCell*>(table->cellForRowAtIndexPath(IndexPath{0, row}));
    }
};

} // namespace

TEST_F(Rankings, TheAuthorRankingOpensAroundTheUserAndPagesUpAboveTheFirstRow) {
    seedThousandUsers();
    signInAs(42);
    auto* ranking = openAuthorRanking("likes");
    ASSERT_TRUE(waitFor([&] { return ranking->userRank().size() == 20; }));
    // Opening around the signed-in user sends my_id in ascending order. The first row is user 42
    // itself, at place 57 of 1000.
    EXPECT_EQ(sentParameters("User", "user_list_ranked"), "my_id=42&order=ASC&page=1&pagesize=20&sort=likes");
    EXPECT_EQ(ranking->rank(), 57);
    EXPECT_EQ(ranking->amount(), 1000);
    EXPECT_EQ(ranking->userRank().first()->user_id.value_or(0), 42);

    auto* own = dynamic_cast<KXCurrentUserRankCell*>(rowCell(ranking->tableView(), 0));
    ASSERT_NE(own, nullptr);
    // 1000 - 57 = 943 users rank below place 57, which is 94.3% of 1000 and is shown as 94.
    EXPECT_EQ(own->percentageLabel()->text(), "You have beaten 94% people in the universe!");
    EXPECT_TRUE(LayoutAudit::audit(own).isEmpty())
        << LayoutAudit::describe(LayoutAudit::audit(own)).toStdString();
    EXPECT_EQ(own->rankNumber()->text(), "57");
    EXPECT_FALSE(own->medalView()->isVisibleTo(own));
    EXPECT_EQ(ranking->percentage(), 94);
    // The own row has flashed by the time it is shown, and after 500 ms of steps the band is still
    // running. The loop below steps at most 200 times waiting for it to stop.
    EXPECT_TRUE(own->hasFlashed());
    step(500);
    EXPECT_TRUE(own->isFlashing());
    for (int i = 0; i < 200 && own->isFlashing(); ++i)
        step();
    EXPECT_FALSE(own->isFlashing()); // three sweeps, then the band is gone

    // A pull brings the 20 users above the first row; the former first row stays right below the top.
    ranking->refresh();
    ASSERT_TRUE(waitFor([&] { return ranking->userRank().size() == 40; }));
    EXPECT_EQ(sentParameters("User", "user_list_ranked"),
              "order=DESC&page=1&pagesize=20&sort=likes&user_id=42");
    // The descending request for the page above user 42 returns places 37 to 56 (57 - 20 = 37).
    // The old first row moves to index 20, and the table is offset to row 19's top.
    EXPECT_EQ(ranking->userRank().at(20)->user_id.value_or(0), 42);
    EXPECT_EQ(ranking->userRank().first()->rank_likes.value_or(0), 37);
    EXPECT_DOUBLE_EQ(ranking->tableView()->contentOffset().y(),
                     ranking->tableView()->rectForRowAtIndexPath(IndexPath{0, 19}).top());
}

TEST_F(Rankings, PagingDownEndsOnAShortPageWithOneToastAndMedalsShowForTheFirstThree) {
    seedThousandUsers();
    signInAs(985);
    auto* ranking = openAuthorRanking("likes");
    // Places 985 to 1000 are only 16 rows, fewer than the 20 asked for, so the first page is
    // already the last.
    ASSERT_TRUE(waitFor([&] { return ranking->userRank().size() == 16; })); // places 985 to 1000
    EXPECT_TRUE(ranking->isAll());
    // Both further loads find the end: they raise one "That's all." toast between them and send no
    // second request.
    ranking->loadNextPage();
    ranking->loadNextPage();
    EXPECT_EQ(recorder.toasts(), QStringList({"That's all."}));
    EXPECT_EQ(requestCount("User", "user_list_ranked"), 1);

    // "To Top" in fetch mode 0 turns to the ranking from the first place.
    ranking->scrollToTop();
    // scrollToTop switches to loading from place 1. After 500 ms of steps, a second request goes
    // out without my_id.
    EXPECT_EQ(ranking->fetchMode(), KXUserRankController::FetchMode::FromTop);
    step(500);
    ASSERT_TRUE(waitFor([&] { return requestCount("User", "user_list_ranked") == 2; }));
    EXPECT_EQ(sentParameters("User", "user_list_ranked"), "order=ASC&page=1&pagesize=20&sort=likes");
    ASSERT_TRUE(waitFor([&] { return ranking->userRank().first()->user_id.value_or(0) == 1; }));
    EXPECT_FALSE(ranking->isAll());
    // Rows 0 to 2 show the medal images Rank1 to Rank3, row 3 shows none, and every row shows its
    // one-based place.
    for (int row : {0, 1, 2, 3}) {
        KXRankRowCell* cell = rowCell(ranking->tableView(), row);
        EXPECT_EQ(cell->medalView()->isVisibleTo(cell), row < 3) << row;
        EXPECT_EQ(cell->rankNumber()->text(), QString::number(row + 1));
        if (row < 3)
            EXPECT_EQ(cell->medalView()->property("imageName").toString(),
                      QStringLiteral("Rank%1").arg(row + 1));
    }
    EXPECT_EQ(static_cast<KXUserRankCell*>(rowCell(ranking->tableView(), 6))->nickName()->text(),
              "Anonymous");
    // Row 1 is user 2, with 2*(10000-2) = 19996 likes.
    EXPECT_EQ(rowCell(ranking->tableView(), 1)->subtitleLabel()->text(), "Total 19996 likes");
}

TEST_F(Rankings, AUserWithoutAPlaceSeesTheListFromTheTopWithoutToTop) {
    QJsonArray users;
    // Builds twenty rows in which the third has id 1001 and rank 999999999. The same rank appears
    // at the top level of the reply; with it, that row must render as the current user's cell,
    // with no place.
    for (qint64 id = 1; id <= 20; ++id)
        users.append(QJsonObject{{"id", id == 3 ? 1001 : id},
                                 {"nickname", "n"},
                                 {"likes", 10},
                                 {"rank_likes", id == 3 ? 999999999 : id}});
    server.setOverride(
        "User", "user_list_ranked",
        TestReply::ok(QJsonObject{{"users", users}, {"rank_likes", 999999999}, {"user_count", 20}}));
    auto* ranking = openAuthorRanking("likes");
    ASSERT_TRUE(waitFor([&] { return ranking->userRank().size() == 20; }));
    // Without a place the list loads from the top and the To Top button stays hidden. The own row
    // shows a blank place and no medal.
    EXPECT_EQ(ranking->fetchMode(), KXUserRankController::FetchMode::FromTop);
    EXPECT_FALSE(ranking->scrollToTopButton()->isVisible());
    KXRankRowCell* own = rowCell(ranking->tableView(), 2);
    ASSERT_NE(dynamic_cast<KXCurrentUserRankCell*>(own), nullptr);
    EXPECT_EQ(own->rankNumber()->text(), " ");
    EXPECT_FALSE(own->medalView()->isVisibleTo(own));
    // A pull now reloads from the first place.
    server.clearRequests();
    ranking->refresh();
    ASSERT_TRUE(waitFor([&] { return requestCount("User", "user_list_ranked") == 1; }));
    EXPECT_EQ(sentParameters("User", "user_list_ranked"), "order=ASC&page=1&pagesize=20&sort=likes");
}

TEST_F(Rankings, FollowingFromTheRankingCountsOnceAndAFailureBringsTheButtonBack) {
    auto* ranking = openAuthorRanking("rating");
    ASSERT_TRUE(waitFor([&] { return !ranking->userRank().isEmpty(); }));
    // Finds user 1004's row, where the last match wins. The assertion stops the test if no row
    // matches.
    int row = -1;
    for (int i = 0; i < ranking->userRank().size(); ++i)
        if (ranking->userRank().at(i)->user_id.value_or(0) == 1004)
            row = i;
    ASSERT_GE(row, 0);
    auto* cell = dynamic_cast<KXUserRankCell*>(rowCell(ranking->tableView(), row));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->followBtn()->text(), "Follow");
    // The tap disables the button at once, so a second tap cannot send another follow. The button
    // is enabled again once the reply turns it to "Followed".
    emit cell->followBtn()->clicked();
    EXPECT_FALSE(cell->followBtn()->isEnabled()); // a second tap sends nothing
    ASSERT_TRUE(waitFor([&] { return cell->followBtn()->text() == "Followed"; }));
    EXPECT_TRUE(cell->followBtn()->isEnabled());
    EXPECT_EQ(requestCount("User", "follow"), 1);
    EXPECT_EQ(server.lastRequest("User", "follow")->formValue("following_id"), "1004");
    // The follow also raises the profile's follow count to 4 and posts the profile-changed
    // notification.
    EXPECT_EQ(profile->follows_count.value_or(0), 4);
    EXPECT_TRUE(postedNames().contains("UserProfileChangedNotificaiton"));

    // This makes the unfollow fail. The button comes back enabled and keeps "Followed", the row
    // keeps has_follow 1, the server's message "nope" is toasted and the count stays at 4.
    server.setOverride("User", "follow_remove", TestReply::error("error_900", "nope"));
    emit cell->followBtn()->clicked();
    ASSERT_TRUE(waitFor([&] { return cell->followBtn()->isEnabled(); }));
    EXPECT_EQ(cell->followBtn()->text(), "Followed");
    EXPECT_EQ(ranking->userRank().at(row)->has_follow.value_or(0), 1);
    EXPECT_EQ(recorder.toasts().last(), "nope");
    EXPECT_EQ(profile->follows_count.value_or(0), 4);

    // An id that is no positive number sends nothing and leaves the button usable.
    ranking->userRank().at(row)->user_id = 0;
    ranking->userRank().at(row)->has_follow = 0;
    const int follows = requestCount("User", "follow");
    emit cell->followBtn()->clicked();
    EXPECT_TRUE(cell->followBtn()->isEnabled());
    EXPECT_EQ(requestCount("User", "follow"), follows);
}

TEST_F(Rankings, AnAvatarOpensTheUserPageAndTheOwnRowTheFollowedRanking) {
    auto* ranking = openAuthorRanking("rating");
    ASSERT_TRUE(waitFor([&] { return !ranking->userRank().isEmpty(); }));
    int own = -1, other = -1;
    // Puts each index into own (user 1001) or other; each variable ends with the last index that
    // matched it.
    for (int i = 0; i < ranking->userRank().size(); ++i)
        (ranking->userRank().at(i)->user_id.value_or(0) == 1001 ? own : other) = i;
    ASSERT_GE(other, 0);
    auto* cell = dynamic_cast<KXUserRankCell*>(rowCell(ranking->tableView(), other));
    // A tap on the avatar pushes the user page for that row's id and logs UM_AURANK_TO_SOMEONE.
    emit cell->avatarClearButton()->clicked();
    EXPECT_EQ(top()->property("userId").toLongLong(), ranking->userRank().at(other)->user_id.value_or(-1));
    EXPECT_TRUE(analytics.names().contains("UM_AURANK_TO_SOMEONE"));
    navigation->popViewController(false);

    ASSERT_GE(own, 0);
    // Tapping the own row opens the ranking among followed users, with type 1, the same sort and
    // the own row's info. That ranking loads with show_i=1.
    ranking->tableView()->tapRow(IndexPath{0, own});
    auto* following = dynamic_cast<KXFollowingRankController*>(top());
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->rankingType(), 1);
    EXPECT_EQ(following->sort(), "rating");
    EXPECT_EQ(following->myInfo()->user_id.value_or(0), 1001);
    ASSERT_TRUE(waitFor([&] { return following->rowCount() > 0; }));
    EXPECT_EQ(sentParameters("User", "follow_list_ranked"), "page=1&pagesize=20&show_i=1&sort=rating");
    EXPECT_GT(following->followingRank(), 0);
    EXPECT_TRUE(following->headerView()->isVisible());
    EXPECT_TRUE(following->isAll());
}

TEST_F(Rankings, AComicTapFetchesTheDocumentOnceThenOpensTheOnlyReader) {
    auto* ranking = new KXComicRankTableController;
    show(ranking);
    ASSERT_TRUE(waitFor([&] { return !ranking->comicRank().isEmpty(); }));
    EXPECT_EQ(sentParameters("Comic", "comic_list_ranked"), "category=all&page=1&pagesize=20&sort=rating");
    EXPECT_TRUE(ranking->isAll()); // the demo has fewer than 20 comics
    int other = -1;
    for (int i = 0; i < ranking->comicRank().size() && other < 0; ++i)
        if (ranking->comicRank().at(i)->author_id.value_or(0) != 1001)
            other = i;
    ASSERT_GE(other, 0);
    const auto comic = ranking->comicRank().at(other);
    const auto documentRequests = [&] {
        int n = 0;
        for (const RecordedRequest& r : server.requests())
            n += r.path.endsWith(comic->data_json.value_or("?")) ? 1 : 0;
        return n;
    };
    // Rebuilds the stack as the first controller, an H5 page, a second comic ranking, and then
    // this ranking on top. The reader count below is therefore checked with other controllers
    // underneath.
    navigation->pushViewController(KXDiscoveryRoutes::make(KXScreenIds::kH5ViewController), false);
    navigation->pushViewController(new KXComicRankTableController, false);
    navigation->setViewControllers(
        {navigation->viewControllers().at(0), navigation->viewControllers().at(1), ranking});
    // The second tap comes while the document is still loading. It logs the event again, which
    // gives the count of 2 below, but fetches nothing and opens no second reader.
    ranking->tableView()->tapRow(IndexPath{0, other});
    ranking->tableView()->tapRow(IndexPath{0, other}); // ignored while the document comes
    ASSERT_TRUE(
        waitFor([&] { return top()->property("comic_id").toLongLong() == comic->comic_id.value_or(-1); }));
    EXPECT_EQ(top()->property("mode").toString(), "published");
    EXPECT_EQ(readersOnStack(), 1);
    EXPECT_EQ(documentRequests(), 1);
    EXPECT_EQ(analytics.names().count("UM_CRANK_TO_COMIC"), 2);

    // On disk now: the next tap opens at once, without a download.
    navigation->popViewController(false);
    // After popping back, the document is already on disk, so this tap opens a reader without
    // another request.
    ranking->tableView()->tapRow(IndexPath{0, other});
    ASSERT_TRUE(waitFor([&] { return readersOnStack() == 1 && top() != ranking; }));
    EXPECT_EQ(documentRequests(), 1);
}

TEST_F(Rankings, AFailedDocumentShowsTheBusyToastAndOpensNothing) {
    auto* ranking = new KXComicRankTableController;
    show(ranking);
    ASSERT_TRUE(waitFor([&] { return !ranking->comicRank().isEmpty(); }));
    int row = -1;
    for (int i = 0; i < ranking->comicRank().size(); ++i)
        if (ranking->comicRank().at(i)->author_id.value_or(0) != 1001)
            row = i;
    ASSERT_GE(row, 0);
    // Points the row at a document the server does not have, so the fetch fails.
    ranking->comicRank().at(row)->data_json = QStringLiteral("app/comics/jsons/gone.json");
    ranking->tableView()->tapRow(IndexPath{0, row});
    ASSERT_TRUE(waitFor([&] { return !recorder.toasts().isEmpty(); }));
    EXPECT_EQ(recorder.toasts().last(),
              "Resources are busy or you might be offline, please try again later!");
    EXPECT_EQ(top(), ranking);
    // The failed fetch clears the busy flag, so a later tap can fetch again.
    EXPECT_FALSE(ranking->isFetchingDocument()); // free for the next tap
}

TEST_F(Rankings, TheOwnComicRowTellsItsPercentageFromItsRowAndOpensTheFollowedComics) {
    auto* ranking = new KXComicRankTableController;
    show(ranking);
    ASSERT_TRUE(waitFor([&] { return !ranking->comicRank().isEmpty(); }));
    // Takes the first row whose author is 1001, the signed-in user's own comic.
    int own = -1;
    for (int i = 0; i < ranking->comicRank().size() && own < 0; ++i)
        if (ranking->comicRank().at(i)->author_id.value_or(0) == 1001)
            own = i;
    ASSERT_GE(own, 0);
    ranking->tableView()->scrollToRowAtIndexPath(IndexPath{0, own}, TableView::ScrollPosition::Top, false);
    auto* cell =
        dynamic_cast<KXCurrentComicRankCell*>(ranking->tableView()->cellForRowAtIndexPath(IndexPath{0, own}));
    ASSERT_NE(cell, nullptr);
    // Until a reload gives a place, the percentage comes from the row index against 20000.
    const int expected = KXDiscoveryLogic::beatenPercentage(own, 20000);
    EXPECT_EQ(ranking->percentage(), expected);
    EXPECT_EQ(cell->percentageLabel()->text(),
              QStringLiteral("You have beaten %1% people in the universe!").arg(expected));
    // The whole line fits the row (at 11 points it ran past the phone's width).
    const QList<LayoutAudit::Finding> findings = LayoutAudit::audit(cell);
    EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
    // A reload with a place fixes the percentage from the place against 20000.
    ranking->refresh();
    ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "comic_list_ranked") == 2; }));
    // The reload sends no category. Its reply reports an amount of 100000, yet the percentage is
    // taken from the place against 20000.
    EXPECT_EQ(sentParameters("Comic", "comic_list_ranked"), "page=1&pagesize=20&sort=rating");
    ASSERT_TRUE(waitFor([&] { return ranking->amount() == 100000; }));
    EXPECT_EQ(ranking->percentage(), KXDiscoveryLogic::beatenPercentage(ranking->rank(), 20000));

    // The own row opens the followed-comics ranking with type 0 and the same comic object. Its
    // share text quotes that ranking's own percentage.
    ranking->tableView()->tapRow(IndexPath{0, own});
    auto* following = dynamic_cast<KXFollowingRankController*>(top());
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->rankingType(), 0);
    EXPECT_EQ(following->myComic(), ranking->comicRank().at(own));
    ASSERT_TRUE(waitFor([&] { return following->rowCount() > 0; }));
    EXPECT_EQ(
        following->shareContent(),
        QStringLiteral("Oh yeah! My comic has beaten %1% in the universe.").arg(following->percentage()));
}

TEST_F(Rankings, TheMenuOpensEachRankingWithItsKeyAndTitle) {
    // Each case holds the menu row, the event its tap logs, the pushed title and the sort the
    // opened ranking carries. The comics flag marks row 0, the comic ranking.
    struct Case {
        int row;
        const char* event;
        const char* title;
        const char* sort;
        bool comics;
    };
    for (const Case& c : {Case{0, "UM_RANK_COMIC", "Comic Ranking", "rating", true},
                          Case{1, "UM_RANK_BIGAUTHOR", "Author Ranking", "rating", false},
                          Case{2, "UM_RANK_LIKE", "Like Ranking", "likes", false},
                          Case{3, "UM_RANK_COMMENT", "Comment Ranking", "comments", false}}) {
        auto* menu = new KXRankTableViewController;
        show(menu);
        // Each pass shows a new menu and each show logs UM_RANK_CLICK, so the count is the row
        // number plus one.
        EXPECT_EQ(analytics.names().count("UM_RANK_CLICK"), c.row + 1);
        menu->tableView()->tapRow(IndexPath{0, c.row});
        EXPECT_EQ(analytics.names().last(), c.event);
        EXPECT_EQ(top()->title(), c.title);
        if (c.comics) {
            ASSERT_NE(dynamic_cast<KXComicRankTableController*>(top()), nullptr);
            EXPECT_EQ(static_cast<KXComicRankTableController*>(top())->sort(), c.sort);
        } else {
            ASSERT_NE(dynamic_cast<KXUserRankController*>(top()), nullptr);
            EXPECT_EQ(static_cast<KXUserRankController*>(top())->sort(), c.sort);
        }
        // Replaces the window before the next case, so each menu is shown on its own.
        window = std::make_unique<Window>(QSize(375, 667));
    }
}
