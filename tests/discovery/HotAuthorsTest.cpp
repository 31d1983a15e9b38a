// The hot authors: the three requests at load, the two sections, the hot-list paging rule, following
// (the count, the look only after the server agreed, a failure), the carousel's taps and the summaries.
#include "DiscoveryServer.h"

#include "discovery/KXFavourAuthorViewController.h"
#include "uikit/AdView.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>

using namespace DiscoveryTest;

namespace {

// Opens the hot-authors page and reaches its rows; section 1 holds the ranked authors after the
// first, then the hot list.
class HotAuthors : public Fixture {
  protected:
    // Shows a new page and waits until the ranked list, the hot list and the carousel photos are
    // all non-empty, that is, until the load's requests are answered. A timeout only fails the
    // check, and the page is still returned.
    KXFavourAuthorViewController* open() {
        auto* page = new KXFavourAuthorViewController;
        show(page);
        EXPECT_TRUE(waitFor([&] {
            return !page->ranked().isEmpty() && !page->nextList().isEmpty() && !page->photos().isEmpty();
        }));
        return page;
    }
    KXFavourAuthorTableViewCell* row(KXFavourAuthorViewController* page, int r) {
        // Scrolls row r of section 1 to the top before asking for its cell, then casts it; a cell
        // of another type comes back as null.
        page->tableView()->scrollToRowAtIndexPath(IndexPath{1, r}, TableView::ScrollPosition::Top, false);
        return dynamic_cast<KXFavourAuthorTableViewCell*>(
            page->tableView()->cellForRowAtIndexPath(IndexPath{1, r}));
    }
};

} // namespace

TEST_F(HotAuthors, ThreeRequestsAtLoadFillTheCarouselTheFirstRowAndTheRest) {
    KXFavourAuthorViewController* page = open();
    // Three requests at load: hot_list_rank twice and hot_list once, for page 1 with page size 20.
    EXPECT_EQ(requestCount("User", "hot_list_rank"), 2);
    EXPECT_EQ(requestCount("User", "hot_list"), 1);
    EXPECT_EQ(sentParameters("User", "hot_list_rank"), "user_id=1001");
    EXPECT_EQ(sentParameters("User", "hot_list"), "device=&page=1&pagesize=20&user_id=1001");
    EXPECT_EQ(page->photos().size(), 3);
    EXPECT_EQ(page->adview()->imageLinkURL(), page->photos());
    EXPECT_TRUE(page->photos().first().startsWith(server.userFilesBase()));
    // Six ranked authors: one large row, then five ranked and six of the hot list.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 5 + 6);
    // Rows 0 to 4 are the five ranked authors, so row 5 is the first hot-list author.
    EXPECT_EQ(row(page, 5)->model(), page->nextList().first());

    // A carousel tap opens the author at its place; one past the ranked list does nothing.
    page->carouselTapped(1);
    // value_or(-1) keeps an author without an id from matching any real userId.
    EXPECT_EQ(top()->property("userId").toLongLong(), page->ranked().at(1)->id.value_or(-1));
    navigation->popViewController(false);
    page->carouselTapped(99);
    EXPECT_EQ(top(), page);
}

TEST_F(HotAuthors, AHotListPageOfSixGoesOnAndOneOfFiveEnds) {
    // Runs twice: first with six hot-list authors, then with user 1006 removed before the page
    // opens.
    for (const int users : {6, 5}) {
        if (users == 5)
            server.state().remove("users", 1006);
        KXFavourAuthorViewController* page = open();
        // Five or fewer authors mark the list complete at once; six leave it open.
        EXPECT_EQ(page->isAll(), users <= 5) << users;
        page->loadMore();
        if (users == 6) {
            // With six authors, loadMore asks for page 2, after which the list is complete and
            // still holds six authors.
            ASSERT_TRUE(waitFor([&] { return page->isAll(); }));
            EXPECT_EQ(server.lastRequest("User", "hot_list")->queryValue("page"), "2");
            EXPECT_EQ(page->nextList().size(), 6);
        } else {
            EXPECT_EQ(page->nextPage(), 2); // nothing asked, nothing moved
            EXPECT_EQ(server.requestsFor("User", "hot_list").size(), 1);
        }
        // Clears the recorded requests and replaces the window, destroying the old one, so the
        // second round counts only its own requests.
        server.clearRequests();
        window = std::make_unique<Window>(QSize(375, 667));
    }
}

TEST_F(HotAuthors, FollowingCountsAndChangesTheButtonOnlyOnceTheServerAgreed) {
    KXFavourAuthorViewController* page = open();
    KXFavourAuthorTableViewCell* cell = nullptr;
    // Looks for the first row whose author is not followed and is not user 1001, the user the load
    // requests carry.
    for (int r = 0; r < page->tableView()->numberOfRowsInSection(1) && !cell; ++r)
        if (row(page, r)->model()->following.value_or(0) == 0 &&
            row(page, r)->model()->id.value_or(0) != 1001)
            cell = row(page, r);
    ASSERT_NE(cell, nullptr);
    const auto author = cell->model();
    EXPECT_EQ(cell->followBtn()->text(), "Follow");
    emit cell->followBtn()->clicked();
    EXPECT_EQ(cell->followBtn()->text(), "Follow"); // not before the reply
    // The button stays disabled while the follow request is in flight.
    EXPECT_FALSE(cell->followBtn()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return cell->followBtn()->text() == "Followed"; }));
    EXPECT_EQ(author->following.value_or(0), 1);
    // The signed-in user's follow count goes up by one; the unfollow at the end brings it back to
    // 3.
    EXPECT_EQ(profile->follows_count.value_or(0), 4);
    EXPECT_EQ(server.lastRequest("User", "follow")->formValue("following_id"),
              QString::number(author->id.value_or(0)));
    EXPECT_TRUE(postedNames().contains("UserProfileChangedNotificaiton"));

    // With follow_remove failing, a click on the followed button keeps its look and state,
    // re-enables it and toasts the server's message.
    server.setOverride("User", "follow_remove", TestReply::error("error_900", "busy"));
    emit cell->followBtn()->clicked();
    ASSERT_TRUE(waitFor([&] { return cell->followBtn()->isEnabled(); }));
    EXPECT_EQ(cell->followBtn()->text(), "Followed");
    EXPECT_EQ(author->following.value_or(0), 1);
    EXPECT_EQ(recorder.toasts().last(), "busy");
    server.clearOverrides();
    emit cell->followBtn()->clicked();
    ASSERT_TRUE(waitFor([&] { return cell->followBtn()->text() == "Follow"; }));
    EXPECT_EQ(recorder.toasts().last(), "Cancel follow success");
    EXPECT_EQ(profile->follows_count.value_or(0), 3);
}

TEST_F(HotAuthors, RowsCutLongSummariesForDisplayOnlyAndFallBackToAnonymous) {
    // User 1002 gets a 40-character intro, an empty nickname and sex 1.
    const QString forty(40, QLatin1Char('s'));
    server.state().update("users", 1002, QJsonObject{{"intro", forty}, {"nickname", ""}, {"sex", 1}});
    KXFavourAuthorViewController* page = open();
    KXFavourAuthorTableViewCell* cell = nullptr;
    for (int r = 0; r < page->tableView()->numberOfRowsInSection(1) && !cell; ++r)
        if (row(page, r)->model()->id.value_or(0) == 1002)
            cell = row(page, r);
    ASSERT_NE(cell, nullptr);
    // The row shows the first 31 characters, while the model keeps all 40.
    EXPECT_EQ(cell->authorinfo()->text(), QString(31, QLatin1Char('s')));
    EXPECT_EQ(cell->model()->summary.value_or(""), forty);
    // An empty nickname shows as "Anonymous", and sex 1 picks the "NanIcon" image.
    EXPECT_EQ(cell->nameLabel()->text(), "Anonymous");
    EXPECT_EQ(cell->gederIcon()->property("imageName").toString(), "NanIcon");
    // A tap on the avatar button opens the row's author.
    emit cell->iconBtn()->clicked();
    EXPECT_EQ(top()->property("userId").toLongLong(), 1002);
}
