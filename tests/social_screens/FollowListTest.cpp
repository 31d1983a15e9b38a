// The follower and following lists against the test server: their requests, rows, paging and end,
// the refresh that keeps its rows until the reply, the empty lists and where a row leads.
#include "SocialScreensSupport.h"

#include "social/FollowListViewController.h"
#include "social/SomeoneViewController.h"
#include "store/JSUserInfo.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXLeftImageViewCell.h"

#include <QLabel>

namespace {

// openList builds the list screen by id and sets its type (0 for follow_list, 1 for my_fans) and
// user id. It then pushes the screen and waits for that action's first reply, so each test starts
// with page 1 loaded.
class FollowLists : public SocialScreenTest {
  protected:
    FollowListViewController* openList(int type, std::optional<qint64> userId, const char* action) {
        auto* list = qobject_cast<FollowListViewController*>(make(KXScreenIds::kFollowListViewController));
        list->setType(type);
        list->setUserID(userId);
        push(list);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(waitForReplies("User", action, 1));
        return list;
    }
    // Users 2001 … that follow the user, so the user has `count` followers more; the i-th has published
    // i comics.
    void addFollowers(qint64 userId, int count) {
        for (int i = 0; i < count; ++i) {
            // Ids start at 2001. The first follower (i 0) has an empty nickname, so its row shows
            // "Anonymous", and user 2001+i gets i comics, so 2002 has one.
            const qint64 id = 2001 + i;
            server->state().insert(
                QStringLiteral("users"),
                QJsonObject{{"id", id},
                            {"nickname", i == 0 ? QString() : QStringLiteral("fan %1").arg(i)},
                            {"avatar", ""}});
            server->state().insert(QStringLiteral("follows"),
                                   QJsonObject{{"user_id", id}, {"following_id", userId}});
            for (int c = 0; c < i; ++c)
                server->state().insert(QStringLiteral("comics"),
                                       QJsonObject{{"author_id", id}, {"state", 1}, {"title", "work"}});
        }
    }
    // The cast yields null when the cell at that row is not a left-image cell, for example the
    // empty-list cell.
    KXLeftImageViewCell* row(FollowListViewController* list, int index) {
        return qobject_cast<KXLeftImageViewCell*>(
            list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(index, 0)));
    }
};

TEST_F(FollowLists, TheFollowingListWithoutAUserAsksForPageAndSizeOnly) {
    signInAs(1001);
    FollowListViewController* list = openList(0, std::nullopt, "follow_list");
    // Without a user id only page and pagesize are sent. The page size of 15 is what the paging
    // test relies on.
    EXPECT_EQ(lastQuery("User", "follow_list"),
              (QList<QPair<QString, QString>>{{"page", "1"}, {"pagesize", "15"}}));
    EXPECT_EQ(list->title(), KXLocalizedString("Following"));
    ASSERT_EQ(list->data()->size(), 2); // 1001 follows 1002 and 1003
    EXPECT_EQ(row(list, 0)->titleLabel()->text(), QString::fromUtf8("Momo Draws"));
    // A following row opens the followed user's page, not the list owner's.
    list->tableView()->tapRow(IndexPath::forRow(1, 0));
    // Finishing the push animation makes the opened page the top screen.
    AnimationClock::finishAll();
    auto* page = qobject_cast<SomeoneViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->userId(), 1003);
}

TEST_F(FollowLists, FifteenAPageUntilAShortPageThenTheEndIsToldOnce) {
    signInAs(1001);
    addFollowers(1002, 12); // with 1001, 1003 and 1004: fifteen
    FollowListViewController* list = openList(1, 1002, "my_fans");
    // Exactly 15 rows fill a page, so the list cannot yet know it has everything.
    ASSERT_EQ(list->data()->size(), 15);
    EXPECT_FALSE(list->paging().isAll());
    // The three seeded followers come first, so row 3 is 2001 with no nickname and row 4 is 2002
    // with one comic.
    EXPECT_EQ(row(list, 3)->titleLabel()->text(), KXLocalizedString("Anonymous")); // user 2001
    EXPECT_EQ(row(list, 4)->subtitleLabel()->text(),
              KXLocalizedString("Total %d comics").replace(QLatin1String("%d"), QStringLiteral("1")));

    // Scrolling to the end asks for page 2, which is empty. The row count stays 15, paging is
    // marked complete, and the counter still moves on to 3.
    scrollToEnd(list->tableView());
    ASSERT_TRUE(waitForReplies("User", "my_fans", 2));
    EXPECT_EQ(server->lastRequest("User", "my_fans")->queryValue("page"), "2");
    EXPECT_EQ(list->data()->size(), 15);
    EXPECT_TRUE(list->paging().isAll());
    EXPECT_EQ(list->paging().nextPage(), 3);

    recorder->clear();
    // Reaching the end twice shows the "That's all." toast once and sends no third request.
    list->reachedEnd();
    list->reachedEnd();
    TestSupport::settle(50);
    EXPECT_EQ(recorder->toasts().count(KXLocalizedString("That's all.")), 1);
    EXPECT_TRUE(list->isFooterHidden());
    EXPECT_EQ(requestCount("User", "my_fans"), 2);

    // A pull shows the footer again and starts over from page 1.
    list->refresh();
    EXPECT_FALSE(list->isFooterHidden());
    ASSERT_TRUE(waitForReplies("User", "my_fans", 3));
    EXPECT_EQ(server->lastRequest("User", "my_fans")->queryValue("page"), "1");
    EXPECT_EQ(list->data()->size(), 15);
}

TEST_F(FollowLists, ARefreshKeepsTheRowsUntilItsReplyReplacesThem) {
    signInAs(1001);
    FollowListViewController* list = openList(1, 1002, "my_fans");
    ASSERT_EQ(list->data()->size(), 3);
    // An empty reply held back 200 ms keeps the refresh in flight while the test looks at the
    // table.
    server->setOverride("User", "my_fans", TestReply::ok(QJsonObject{{"fans", QJsonArray()}}).delayed(200));
    list->refresh();
    // While the request is out the table and its rows agree.
    EXPECT_EQ(list->data()->size(), 3);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_NE(row(list, 2), nullptr);
    // A second refresh meanwhile is asked anew (the first reply may predate it) and the first is dropped.
    list->refresh();
    // Three requests: the first load and both refreshes, none merged.
    ASSERT_TRUE(waitForReplies("User", "my_fans", 3));
    ASSERT_TRUE(TestSupport::waitUntil([list] { return list->data()->isEmpty(); }));
    EXPECT_EQ(requestCount("User", "my_fans"), 3);
    // The empty reply replaces them: one row with the no-followers message.
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    auto* empty = qobject_cast<KXEmptyTableViewCell*>(
        list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), QString::fromUtf8("你还没有粉丝！快去创作，提升魅力值"));
}

TEST_F(FollowLists, EmptyListsSayWhatIsMissing) {
    signInAs(1001);
    const struct {
        int type;
        qint64 user;
        const char* action;
        const char* text;
    } cases[] = {
        {1, 1006, "my_fans", "你还没有粉丝！快去创作，提升魅力值"},
        {0, 1005, "follow_list", "你还没关注任何用户"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Cleared so openList's wait for one reply counts only this case's request.
        server->clearRequests();
        FollowListViewController* list = openList(c.type, c.user, c.action);
        ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
        auto* empty = qobject_cast<KXEmptyTableViewCell*>(
            list->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->titleLabel()->text(), QString::fromUtf8(c.text));
        recorder->clear();
        // The empty-message row opens nothing, so the list stays on top.
        list->tableView()->tapRow(IndexPath::forRow(0, 0));
        AnimationClock::finishAll();
        EXPECT_EQ(top(), list);
    }
}

TEST_F(FollowLists, ARowWithoutAUsableIdOpensNothing) {
    signInAs(1001);
    // Three unusable ids: user_id missing, zero, and non-numeric text. Each tap should toast "User
    // Info Error" and stay on the list.
    server->setOverride("User", "my_fans",
                        TestReply::ok(QJsonObject{
                            {"fans", QJsonArray{QJsonObject{{"nickname", "nobody"}},
                                                QJsonObject{{"nickname", "zero"}, {"user_id", 0}},
                                                QJsonObject{{"nickname", "text id"}, {"user_id", "abc"}}}}}));
    FollowListViewController* list = openList(1, 1002, "my_fans");
    ASSERT_EQ(list->data()->size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Cleared per row so each toast found belongs to that row's tap.
        recorder->clear();
        list->tableView()->tapRow(IndexPath::forRow(i, 0));
        AnimationClock::finishAll();
        EXPECT_EQ(top(), list);
        EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("User Info Error")));
    }
}

TEST_F(FollowLists, AFailedPageKeepsTheRows) {
    signInAs(1001);
    FollowListViewController* list = openList(1, 1002, "my_fans");
    // An error reply whose message the toast shows as sent by the server.
    server->setOverride("User", "my_fans", TestReply::error("error_900", "列表失败"));
    recorder->clear();
    list->refresh();
    ASSERT_TRUE(waitForReplies("User", "my_fans", 2));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("列表失败")));
    EXPECT_EQ(list->data()->size(), 3);
    EXPECT_EQ(list->paging().nextPage(), 2); // the counter stays with the rows on screen
}

TEST_F(FollowLists, TheSearchButtonSearchesUsers) {
    signInAs(1001);
    FollowListViewController* list = openList(0, std::nullopt, "follow_list");
    // Search opens the search results screen set to list users.
    list->onSearch();
    AnimationClock::finishAll();
    ASSERT_EQ(top()->storyboardIdentifier(), KXScreenIds::kSearchResultsController);
    EXPECT_EQ(top()->property("listType").toString(), QStringLiteral("user"));
}

} // namespace
