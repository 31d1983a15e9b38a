// The favourites list in a window against the test server: paging by ten comics, the cloud comics
// riding along, removal by swipe (put back when refused), the empty state and the pages a tap opens.
#include "SettingsScreenSupport.h"

#include "profile/FavouriteViewController.h"
#include "store/JSComic.h"
#include "support/ListGestures.h"
#include "uikit/KXEmptyTableViewCell.h"

namespace {

// Each test starts from empty favorites and cloud_favorites tables and a signed-in demo user, so
// every row a test counts is one it inserted itself.
class FavouriteList : public SettingsScreenTest {
  protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        // A predicate that accepts every row empties the table. Rows left behind would add to the
        // list sizes asserted below.
        server->state().removeWhere(QStringLiteral("favorites"), [](const QJsonObject&) { return true; });
        server->state().removeWhere(QStringLiteral("cloud_favorites"),
                                    [](const QJsonObject&) { return true; });
        signInDemoUser();
    }
    // n favourite comics of the user (oldest first), each a published comic of its own.
    QList<qint64> favourites(int n) {
        QList<qint64> ids;
        for (int i = 0; i < n; ++i) {
            // insert returns the new comic's id. The favourite row points at that id, and the
            // caller gets the ids back in insertion order. The list shows newest first, so with
            // three favourites the top row holds ids.last().
            const qint64 id = server->state().insert(
                QStringLiteral("comics"),
                QJsonObject{{"author_id", 1002},
                            {"title", QStringLiteral("Fav %1").arg(i)},
                            {"data_json", QStringLiteral("app/comics/jsons/fav%1.json").arg(i)},
                            {"title_image", "app/comics/titles/c5001_9f2e41.jpg"},
                            {"published", "2026-11-03 10:00:00"},
                            {"state", 1}});
            server->state().insert(QStringLiteral("favorites"),
                                   QJsonObject{{"user_id", 1001}, {"comic_id", id}});
            ids << id;
        }
        return ids;
    }
    // Builds the controller from the main storyboard and pushes it without animation. Pending
    // animations are then finished so the view is laid out before the test reads it. The pointer
    // is also kept in list for the helpers below; a different class from the storyboard would
    // leave it null.
    FavouriteViewController* open() {
        list = qobject_cast<FavouriteViewController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXProfileScreens::kFavouriteViewController));
        navigation->pushViewController(list, false);
        AnimationClock::finishAll();
        return list;
    }
    bool waitForPages(qsizetype n) {
        // n counts every favorite_list request since the test began, so the second page is
        // waitForPages(2). Animations are finished even after a timeout, so row reloads are done
        // before sizes are read.
        const bool ok = waitForRequests("Comic", "favorite_list", n);
        AnimationClock::finishAll();
        return ok;
    }
    // A drag upwards that ends well past the list's end.
    void dragPastEnd() {
        // Scrolling to the end first makes the 250-pixel upward drag start at the list's end. The
        // drag then overshoots instead of only scrolling through rows.
        TestSupport::scrollToEnd(list->tableView());
        const QPoint from(list->tableView()->width() / 2, list->tableView()->height() * 2 / 3);
        UiDriver::drag(list->tableView(), from, from - QPoint(0, 250), 100, 5, 300);
        AnimationClock::finishAll();
    }
    FavouriteViewController* list = nullptr;
};

TEST_F(FavouriteList, TenComicsPageOnAndNinePlusCloudComicsEndTheList) {
    // Nineteen favourites and one cloud comic. The first page holds ten comics plus the cloud
    // comic, 11 rows. The second page adds the other nine, 20 rows. The cloud comic comes once,
    // with the first page.
    favourites(19);
    server->state().insert(QStringLiteral("cloud_favorites"),
                           QJsonObject{{"user_id", 1001}, {"item_id", 6101}});
    open();
    ASSERT_TRUE(waitForPages(1));
    ASSERT_TRUE(list->comics().has_value());
    EXPECT_EQ(list->comics()->size(), 11); // ten comics and the cloud comic
    EXPECT_FALSE(list->isAll());
    dragPastEnd();
    ASSERT_TRUE(waitForPages(2));
    // The second request asks for page 2 with the fixed page size of ten.
    const auto second = server->lastRequest(QStringLiteral("Comic"), QStringLiteral("favorite_list"));
    EXPECT_EQ(second->queryValue("page"), QStringLiteral("2"));
    EXPECT_EQ(second->queryValue("pagesize"), QStringLiteral("10"));
    EXPECT_EQ(list->comics()->size(), 20);
    EXPECT_TRUE(list->isAll());
    // The end is known: a further drag asks for nothing.
    dragPastEnd();
    // Gives a request that should not happen time to reach the server before counting.
    TestSupport::settle(150);
    EXPECT_EQ(requestCount("Comic", "favorite_list"), 2);
}

TEST_F(FavouriteList, ARefreshKeepsTheRowsUntilItsReplyReplacesThem) {
    favourites(3);
    open();
    ASSERT_TRUE(waitForPages(1));
    ASSERT_EQ(list->comics()->size(), 3);
    // Three rows are loaded, then a fourth favourite is added on the server. A refresh that
    // succeeds shows 4; one that fails still shows 3.
    favourites(1);
    // A refused refresh leaves the rows as they were; the next one replaces them.
    server->setOverride(QStringLiteral("Comic"), QStringLiteral("favorite_list"), TestReply::raw(500, "down"),
                        1);
    TestSupport::pullDown(list->tableView());
    ASSERT_TRUE(waitForPages(2));
    EXPECT_EQ(list->comics()->size(), 3);
    // Visible cells are checked as well, so the table is not emptied while the model keeps its
    // rows.
    EXPECT_EQ(list->tableView()->visibleCells().size(), 3);
    TestSupport::pullDown(list->tableView());
    ASSERT_TRUE(waitForPages(3));
    EXPECT_EQ(list->comics()->size(), 4);
}

TEST_F(FavouriteList, ADragEndingCloseToTheEndAsksForNothing) {
    // The boundary is exclusive: with the other three arguments unchanged, 450 asks for no page
    // and 451 does.
    EXPECT_FALSE(FavouriteViewController::pulledPastEnd(450, 500, 0, 900));
    EXPECT_TRUE(FavouriteViewController::pulledPastEnd(451, 500, 0, 900));
}

TEST_F(FavouriteList, ASwipeRemovesTheComicAtOnceAndARefusalPutsItBack) {
    const QList<qint64> ids = favourites(3);
    // Set to 3 so the decrement to 2 on removal can be read from the profile.
    profile()->favorite_count = 3;
    open();
    ASSERT_TRUE(waitForPages(1));
    ASSERT_EQ(list->comics()->size(), 3);
    // IndexPath{0, 0} is the top row, so removing it sends ids.last().
    ASSERT_TRUE(list->tableView()->showDeleteConfirmation(IndexPath{0, 0}));
    EXPECT_TRUE(UiDriver::showsText(list->tableView(), QStringLiteral("Unfavorite")));
    ASSERT_TRUE(UiDriver::tap(list->tableView(), QStringLiteral("deleteConfirmationButton")));
    AnimationClock::finishAll();
    // The row is gone before the request is awaited, because removal is applied to the list first.
    EXPECT_EQ(list->comics()->size(), 2);
    ASSERT_TRUE(waitForRequests("Comic", "favorite_remove", 1));
    EXPECT_EQ(server->lastRequest(QStringLiteral("Comic"), QStringLiteral("favorite_remove"))
                  ->formValue("comic_id"),
              QString::number(ids.last()));
    // A removal the server takes lowers the profile count by one and posts exactly one
    // UserProfileChanged.
    EXPECT_EQ(profile()->favorite_count.value_or(0), 2);
    EXPECT_EQ(posted, QStringList{KXFoundationNotification::UserProfileChanged});

    // No count is given, so every later favorite_remove is refused.
    server->setOverride(QStringLiteral("Comic"), QStringLiteral("favorite_remove"),
                        TestReply::raw(500, "down"));
    // The id at index 1 is saved to check that the refused row returns to the same place.
    const qint64 kept = list->comics()->at(1)->comicId();
    ASSERT_TRUE(list->tableView()->showDeleteConfirmation(IndexPath{0, 1}));
    ASSERT_TRUE(UiDriver::tap(list->tableView(), QStringLiteral("deleteConfirmationButton")));
    AnimationClock::finishAll();
    EXPECT_EQ(list->comics()->size(), 1);
    ASSERT_TRUE(waitForRequests("Comic", "favorite_remove", 2));
    // After the refusal the row is put back at index 1, so the size is 2 again. The count stays 2
    // rather than dropping twice, and one toast reports the error.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return list->comics()->size() == 2; }));
    EXPECT_EQ(list->comics()->at(1)->comicId(), kept);
    EXPECT_EQ(profile()->favorite_count.value_or(0), 2);
    EXPECT_EQ(recorder->toasts().size(), 1);
}

TEST_F(FavouriteList, AnEmptyListShowsOneRowThatCannotBeSwiped) {
    // The fixture emptied both tables, so the first page is empty.
    open();
    ASSERT_TRUE(waitForPages(1));
    ASSERT_EQ(list->tableView()->visibleCells().size(), 1);
    auto* empty = qobject_cast<KXEmptyTableViewCell*>(list->tableView()->visibleCells().first());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(UiDriver::showsText(empty, QStringLiteral("空虚的收藏夹")));
    // The placeholder row offers no swipe, so no removal can start on it.
    EXPECT_FALSE(list->canEditRowAtIndexPath(list->tableView(), IndexPath{0, 0}));
}

TEST_F(FavouriteList, ATapOpensTheReaderOrTheCloudComicPage) {
    const QList<qint64> ids = favourites(1);
    server->state().insert(QStringLiteral("cloud_favorites"),
                           QJsonObject{{"user_id", 1001}, {"item_id", 6101}});
    open();
    ASSERT_TRUE(waitForPages(1));
    ASSERT_EQ(list->comics()->size(), 2);
    // Row 0 is the comic and row 1 the cloud comic, which follows the ordinary comics. The comic
    // opens a reader page in published mode.
    tapWidget(list->tableView()->visibleCells().at(0));
    auto* reader = qobject_cast<RecordingPage*>(top());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->comicId, ids.first());
    EXPECT_EQ(reader->mode, QStringLiteral("published"));
    // Popped and settled so the list is on top again before the second tap.
    navigation->popViewController(false);
    AnimationClock::finishAll();
    tapWidget(list->tableView()->visibleCells().at(1));
    auto* cloud = qobject_cast<RecordingPage*>(top());
    ASSERT_NE(cloud, nullptr);
    // The cloud comic gets a page of its own, carrying the cloud item id 6101 as its comic id.
    EXPECT_NE(cloud, reader);
    EXPECT_EQ(cloud->comicId, 6101);
}

} // namespace
