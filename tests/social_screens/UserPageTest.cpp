// Another user's page against the test server: the record and decoration requests, the header, the
// Gene table, follow and unfollow with their counts and notifications, the follow state reported on
// leaving (also when the answer comes after the page has gone), the sign-in gate, and the pages it
// opens.
#include "SocialScreensSupport.h"

#include "account/KXLoginViewController.h"
#include "social/FollowListViewController.h"
#include "social/KXUserPageCells.h"
#include "social/SomeoneViewController.h"
#include "social/UserWorksTableViewController.h"
#include "store/JSComic.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QUrlQuery>
#include <atomic>

namespace {

// Helpers for another user's page. Each waits until the page or list holds the server's answer
// before returning.
class UserPage : public SocialScreenTest {
  protected:
    void SetUp() override {
        SocialScreenTest::SetUp();
        // No open follow task: a follow answers without a reward.
        server->state().removeWhere(QStringLiteral("tasks"), [](const QJsonObject&) { return true; });
    }
    // Besides the user_info reply, the page's userInfo must be set before the test reads the
    // header, because the page takes the reply a moment after the server records it.
    SomeoneViewController* openUser(qint64 userId) {
        auto* page = qobject_cast<SomeoneViewController*>(make(KXScreenIds::kSomeoneViewController));
        page->setUserId(userId);
        push(page);
        EXPECT_TRUE(waitForReplies("User", "user_info", 1));
        // The server records its answer a moment before the page takes it.
        EXPECT_TRUE(TestSupport::waitUntil([page] { return page->userInfo() != nullptr; }));
        AnimationClock::finishAll();
        return page;
    }
    void tapFollow(SomeoneViewController* page) {
        UiDriver::tapAt(page->followBtn(), page->followBtn()->rect().center());
        AnimationClock::finishAll();
    }
    QString detail(SomeoneViewController* page, int row) {
        TableViewCell* cell = page->infoTableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
        // An empty string stands for a row without a cell or without a detail label.
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : QString();
    }
    int followStatusPosts() const {
        // Only FollowStatusChanged posts are counted. This is the change reported when the page is
        // left.
        return int(postedNames().count(KXSocialNotification::FollowStatusChanged));
    }
    // `count` published comics of the user outside any series, a day apart.
    void addWorks(qint64 userId, int count) {
        // Each comic gets the day i+1, zero-padded to two digits. For 25 comics that gives days 01
        // to 25, so the newest-first order is known.
        for (int i = 0; i < count; ++i)
            server->state().insert(
                QStringLiteral("comics"),
                QJsonObject{{"author_id", userId},
                            {"state", 1},
                            {"group_id", 0},
                            {"title", QStringLiteral("comic %1").arg(i)},
                            {"title_image", ""},
                            {"published",
                             QStringLiteral("2026-10-%1 10:00:00").arg(i + 1, 2, 10, QLatin1Char('0'))}});
    }
    // Every works-list request answered, and the replies taken.
    bool waitForEveryWorksReply() {
        // The wait covers only the requests already sent when it starts. A request that goes out
        // later is not awaited.
        return waitForReplies("Comic", "user_comics", requestCount("Comic", "user_comics"));
    }
    // The comic ids in the list's rows, each once; the count of rows besides.
    static QSet<qint64> shownComicIds(UserWorksTableViewController* works, qsizetype* rows) {
        // Duplicate comic ids collapse in the set, while rows counts every entry. Comparing the
        // two reveals a comic shown twice.
        QSet<qint64> ids;
        *rows = works->comics() ? works->comics()->size() : 0;
        for (const QJsonObject& comic : works->comics().value_or(QList<QJsonObject>()))
            ids.insert(comic.value("comic_id").toInteger());
        return ids;
    }
};

TEST_F(UserPage, ShowsTheUserFromTheServer) {
    signInAs(1001);
    SomeoneViewController* page = openUser(1002);
    // user_info is asked with only the user's id, once the method and controller keys are dropped.
    EXPECT_EQ(lastQuery("User", "user_info"), (QList<QPair<QString, QString>>{{"user_id", "1002"}}));
    ASSERT_TRUE(waitForReplies("User", "my_pendant", 1));
    EXPECT_EQ(server->lastRequest("User", "my_pendant")->form,
              (QList<QPair<QString, QString>>{{"user_id", "1002"}, {"page_id", "1"}}));
    // Type 0 is another user's page. The signed-in user's own page reads 1 in a later test.
    EXPECT_EQ(page->type(), 0);
    EXPECT_EQ(page->authorName()->text(), QString::fromUtf8("Momo Draws"));
    // Followed by 1001, 1003 and 1004 in the seeds; 1001 follows them.
    EXPECT_EQ(page->followNumButton()->text(), KXLocalizedString("Followers") + ":3");
    EXPECT_TRUE(page->followNumButton()->isEnabled());
    EXPECT_EQ(page->followBtn()->text(), KXLocalizedString("Unfollow"));
    // A following status of 1 goes with the Unfollow title, since 1001 already follows 1002.
    EXPECT_EQ(page->followingStatus(), 1);

    // The Gene table: chart, tags, star sign, blood type, sex, area.
    ASSERT_EQ(page->infoTableView()->numberOfRowsInSection(0), 6);
    auto* ability = qobject_cast<KXUserAbilityCell*>(
        page->infoTableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(ability, nullptr);
    // The chart row holds the user's six seeded ability values in order.
    EXPECT_EQ(ability->abilityValues(), (QList<double>{7, 3, 9, 5, 4, 6}));
    EXPECT_EQ(page->someoneTags(), (QStringList{QString::fromUtf8("Drawing"), QString::fromUtf8("Cats"),
                                                QString::fromUtf8("Anime")}));
    EXPECT_EQ(page->infoTableView()->rectForRowAtIndexPath(IndexPath::forRow(1, 0)).height(), 44);
    // The detail rows are compared with the user as the server stores it. Sex 1 reads Male and any
    // other value reads Female.
    const QJsonObject user = serverUser(1002);
    EXPECT_EQ(detail(page, 3), user.value("blood_type").toString());
    EXPECT_EQ(detail(page, 4),
              user.value("sex").toInt() ? KXLocalizedString("Male") : KXLocalizedString("Female"));
    EXPECT_EQ(user.value("location").toString(), QString::fromUtf8("杭州"));
    EXPECT_EQ(detail(page, 5), QStringLiteral("Hangzhou")); // as an English reader reads it

    // The bar's second title turns the pager to the Gene table.
    KXUserPageSegments* bar = page->segmentedControl();
    // Three quarters of the bar's width falls in the second of its two segments.
    UiDriver::tapAt(bar, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    AnimationClock::finishAll();
    EXPECT_EQ(bar->selectedSegmentIndex(), 1);
    // The pager has moved one full page width to the right.
    EXPECT_EQ(page->scrollView()->contentOffset().x(), page->scrollView()->width());
}

TEST_F(UserPage, FollowingRaisesTheCountsAndLeavingTellsTheChangeOnce) {
    signInAs(1001);
    // The signed-in profile's follow count is read before following, so the rise can be checked as
    // exactly one.
    const qint64 following = profile()->follows_count.value_or(0);
    SomeoneViewController* page = openUser(1004);
    EXPECT_EQ(page->followBtn()->text(), KXLocalizedString("Follow"));
    EXPECT_EQ(page->followNumButton()->text(), KXLocalizedString("Followers") + ":0");
    recorder->clear();
    posted.clear();
    tapFollow(page);
    ASSERT_TRUE(waitForReplies("User", "follow", 1));
    // The follow request names the user and sends version 1 as form fields.
    EXPECT_EQ(server->lastRequest("User", "follow")->form,
              (QList<QPair<QString, QString>>{{"following_id", "1004"}, {"version", "1"}}));
    EXPECT_EQ(profile()->follows_count.value_or(0), following + 1);
    // The profile change is posted before FollowUser, and the follow post carries the followed
    // user's id.
    ASSERT_GE(posted.size(), 2);
    EXPECT_EQ(posted.at(0).name, KXFoundationNotification::UserProfileChanged);
    EXPECT_EQ(posted.at(1).name, KXFoundationNotification::FollowUser);
    EXPECT_EQ(posted.at(1).object.toLongLong(), 1004);
    EXPECT_EQ(page->followNumButton()->text(), KXLocalizedString("Followers") + ":1");
    EXPECT_EQ(page->followBtn()->text(), KXLocalizedString("Unfollow"));
    EXPECT_TRUE(page->followBtn()->isEnabled());
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Follow success")));

    navigation->popViewController(false);
    AnimationClock::finishAll();
    // 50 ms are allowed to pass, so a second, late report would be seen.
    TestSupport::settle(50);
    ASSERT_EQ(followStatusPosts(), 1);
    // The report carries the page's user record, now marked as followed.
    const auto record = posted.last().object.value<std::shared_ptr<JSUserInfo>>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->user_id.value_or(0), 1004);
    EXPECT_EQ(record->has_follow.value_or(0), 1);
}

TEST_F(UserPage, FollowingAndUnfollowingAgainTellsNothingOnLeaving) {
    signInAs(1001);
    const qint64 following = profile()->follows_count.value_or(0);
    SomeoneViewController* page = openUser(1004);
    tapFollow(page);
    ASSERT_TRUE(waitForReplies("User", "follow", 1));
    recorder->clear();
    // The second tap unfollows. The follow count and the follower count return to where they
    // started.
    tapFollow(page);
    ASSERT_TRUE(waitForReplies("User", "follow_remove", 1));
    EXPECT_TRUE(postedNames().contains(KXFoundationNotification::UnfollowUser));
    EXPECT_EQ(profile()->follows_count.value_or(0), following);
    EXPECT_EQ(page->followNumButton()->text(), KXLocalizedString("Followers") + ":0");
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Cancel follow success")));
    navigation->popViewController(false);
    AnimationClock::finishAll();
    // The follow state is the same as when the page opened, so leaving reports nothing.
    EXPECT_EQ(followStatusPosts(), 0);
}

TEST_F(UserPage, AFollowAnsweredAfterThePageWasLeftStillCountsAndIsReported) {
    signInAs(1001);
    TestSupport::HeldAnswers held(*server);
    // The follow answer is held at the server until released, so the page can be left first.
    ASSERT_TRUE(held.hold("User", "follow"));
    const qint64 following = profile()->follows_count.value_or(0);
    // A QPointer turns null when the page is deleted, which lets the test wait for that.
    QPointer<SomeoneViewController> page = openUser(1004);
    // The page's record is kept to check that the late report carries this same object.
    const std::shared_ptr<JSUserInfo> record = page->userInfo();
    posted.clear();
    QWidget* follow = page->followBtn();
    // The tap is sent to the window at the button's mapped point. It goes through the window's hit
    // testing as a user's tap would.
    UiDriver::tapAt(window.get(), window->mapFromGlobal(follow->mapToGlobal(follow->rect().center())));
    ASSERT_TRUE(held.arrived("User", "follow"));

    QAbstractButton* back = UiDriver::findButton(page->view(), "backButton");
    ASSERT_NE(back, nullptr);
    UiDriver::tapAt(window.get(), window->mapFromGlobal(back->mapToGlobal(back->rect().center())));
    AnimationClock::finishAll();
    // The page must be gone before the answer is released, or the test would not cover a late
    // answer.
    ASSERT_TRUE(TestSupport::waitUntilDeleted(page));
    ASSERT_TRUE(held.stillHeld()) << "the page must be left before the answer";
    EXPECT_EQ(followStatusPosts(), 0); // nothing had changed when it was left
    held.release();

    // After the release, the follow still updates the profile count and posts the report, although
    // the page no longer exists.
    ASSERT_TRUE(TestSupport::waitUntil([this] { return followStatusPosts() == 1; }));
    EXPECT_EQ(profile()->follows_count.value_or(0), following + 1);
    EXPECT_TRUE(postedNames().contains(KXFoundationNotification::UserProfileChanged));
    const auto followPost = std::find_if(posted.begin(), posted.end(), [](const Post& p) {
        return p.name == KXFoundationNotification::FollowUser;
    });
    ASSERT_NE(followPost, posted.end());
    EXPECT_EQ(followPost->object.toLongLong(), 1004);
    EXPECT_EQ(posted.last().object.value<std::shared_ptr<JSUserInfo>>(), record);
    EXPECT_EQ(record->has_follow.value_or(0), 1);
    // After 50 more ms there is still only one report.
    TestSupport::settle(50);
    EXPECT_EQ(followStatusPosts(), 1);
}

TEST_F(UserPage, AFailedFollowChangesNothing) {
    signInAs(1001);
    SomeoneViewController* page = openUser(1004);
    server->setOverride("User", "follow", TestReply::error("error_900", "关注失败"));
    posted.clear();
    recorder->clear();
    tapFollow(page);
    ASSERT_TRUE(waitForReplies("User", "follow", 1));
    EXPECT_TRUE(recorder->toasts().contains(QStringLiteral("关注失败")));
    EXPECT_TRUE(page->followBtn()->isEnabled());
    // value_or(-1) separates a missing flag from 0. The record must still say not followed.
    EXPECT_EQ(page->userInfo()->has_follow.value_or(-1), 0);
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(UserPage, SignedOutTheFollowButtonOpensTheSignInScreen) {
    signInAs(1001);
    // The user is signed out after the profile was loaded. The follow tap must open the sign-in
    // screen and send no request.
    Settings::setLogin(false);
    SomeoneViewController* page = openUser(1004);
    tapFollow(page);
    TestSupport::settle(50);
    EXPECT_NE(qobject_cast<KXLoginViewController*>(top()), nullptr);
    EXPECT_EQ(requestCount("User", "follow"), 0);
}

TEST_F(UserPage, AUserWhoDoesNotAllowFollowersHasNoFollowButton) {
    signInAs(1001);
    // With allow_favorite at 0 the follow button is disabled, and tapping it sends nothing.
    server->state().update(QStringLiteral("users"), 1005, {{"allow_favorite", 0}});
    SomeoneViewController* page = openUser(1005);
    EXPECT_FALSE(page->followBtn()->isEnabled());
    tapFollow(page);
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("User", "follow"), 0);
}

TEST_F(UserPage, TheOwnPageOffersNoFollowAndReadsTheSignedInProfile) {
    signInAs(1002);
    // The birthday is set on the signed-in profile. The star-sign row reads from that profile, not
    // from the server's record.
    profile()->birthday = QStringLiteral("2000-3-15");
    SomeoneViewController* page = openUser(1002);
    EXPECT_EQ(page->type(), 1);
    EXPECT_TRUE(page->followBtn()->isHidden());
    // On the own page the following status is -1 and the follow button is hidden.
    EXPECT_EQ(page->followingStatus(), -1);
    EXPECT_EQ(detail(page, 2), KXLocalizedString("Pisces"));
}

TEST_F(UserPage, WithoutAUserThePageSaysSoAndAsksNothing) {
    recorder->clear();
    // No sign-in and no user id. The page shows an error toast, asks the server nothing and leaves
    // the Gene table empty.
    auto* page = qobject_cast<SomeoneViewController*>(make(KXScreenIds::kSomeoneViewController));
    push(page);
    TestSupport::settle(50);
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("Something went wrong.")));
    EXPECT_EQ(requestCount("User", "user_info"), 0);
    EXPECT_EQ(page->infoTableView()->numberOfRowsInSection(0), 0);
}

TEST_F(UserPage, AnAvatarlessUserHasNothingToEnlarge) {
    signInAs(1001);
    server->state().update(QStringLiteral("users"), 1004, {{"avatar", ""}});
    SomeoneViewController* page = openUser(1004);
    // The call is made twice to check that each attempt shows the toast again.
    for (int i = 0; i < 2; ++i) {
        recorder->clear();
        page->enlargedHead();
        EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("No picture can be enlarged")));
    }
}

TEST_F(UserPage, TheFollowersButtonOpensTheUsersFollowers) {
    signInAs(1001);
    SomeoneViewController* page = openUser(1002);
    UiDriver::tapAt(page->followNumButton(), page->followNumButton()->rect().center());
    AnimationClock::finishAll();
    auto* list = qobject_cast<FollowListViewController*>(top());
    ASSERT_NE(list, nullptr);
    // Type 1 lists followers. The list is for the page's user, 1002, not the signed-in one.
    EXPECT_EQ(list->type(), 1);
    EXPECT_EQ(list->userID(), std::optional<qint64>(1002));
    ASSERT_TRUE(waitForReplies("User", "my_fans", 1));
    EXPECT_EQ(lastQuery("User", "my_fans"),
              (QList<QPair<QString, QString>>{{"page", "1"}, {"pagesize", "15"}, {"user_id", "1002"}}));
    EXPECT_EQ(list->title(), KXLocalizedString("Followers"));
    // Three followers come back, matching the ":3" on the button.
    EXPECT_EQ(list->data()->size(), 3);
}

TEST_F(UserPage, TheWorksListShowsSeriesFirstAndOpensTheReaderAndTheSeries) {
    signInAs(1001);
    SomeoneViewController* page = openUser(1003);
    ASSERT_TRUE(waitForReplies("Comic", "user_comics", 1));
    // The works request asks for published comics (state 1) outside any series (group 0), 10 per
    // page.
    EXPECT_EQ(
        lastQuery("Comic", "user_comics"),
        (QList<QPair<QString, QString>>{
            {"group_id", "0"}, {"page", "1"}, {"pagesize", "10"}, {"state", "1"}, {"user_id", "1003"}}));
    UserWorksTableViewController* works = page->worksTableViewController();
    ASSERT_NE(works, nullptr);
    TableView* table = works->tableView();
    // Series come first in section 0, and the comics follow in section 1.
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 1); // the series 9003
    EXPECT_EQ(table->numberOfRowsInSection(1), 5);
    EXPECT_EQ(works->titleForHeaderInSection(table, 0), KXLocalizedString("Comics:"));

    // A comic row opens the reader screen, which the fixture records instead of drawing. The
    // reader gets the selected comic's id in published mode.
    table->tapRow(IndexPath::forRow(0, 1));
    AnimationClock::finishAll();
    ASSERT_EQ(top()->storyboardIdentifier(), KXScreenIds::kH5ViewController);
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
    EXPECT_EQ(top()->property("comic_id").toLongLong(), works->selectedModel()->comic_id.value_or(-1));
    EXPECT_EQ(top()->property("mode").toString(), QStringLiteral("published"));
    navigation->popViewController(false);
    AnimationClock::finishAll();

    // The series row opens the series screen for group 9003.
    table->tapRow(IndexPath::forRow(0, 0));
    AnimationClock::finishAll();
    ASSERT_EQ(top()->storyboardIdentifier(), KXScreenIds::kComicGroupViewController);
    EXPECT_EQ(top()->property("group_id").toLongLong(), 9003);
}

TEST_F(UserPage, TwentyFiveComicsComeInThreePagesAndTheEndIsToldOnce) {
    signInAs(1001);
    addWorks(1006, 25);
    SomeoneViewController* page = openUser(1006);
    ASSERT_TRUE(waitForReplies("Comic", "user_comics", 1));
    UserWorksTableViewController* works = page->worksTableViewController();
    ASSERT_NE(works, nullptr);
    EXPECT_EQ(works->comics()->size(), 10);
    qsizetype asked = 1;
    // Each pull-up asks for the next page. 10 rows become 20, then 25, and the short third page
    // ends the list.
    for (int expected : {20, 25}) {
        scrollToEnd(works->tableView());
        ASSERT_TRUE(waitForReplies("Comic", "user_comics", ++asked));
        EXPECT_EQ(works->comics()->size(), expected);
    }
    EXPECT_EQ(server->lastRequest("Comic", "user_comics")->queryValue("page"), "3");
    recorder->clear();
    // Reaching the end twice more shows "That's all." once and sends no fourth request.
    works->reachedEnd();
    works->reachedEnd();
    TestSupport::settle(50);
    EXPECT_EQ(recorder->toasts().count(KXLocalizedString("That's all.")), 1);
    EXPECT_EQ(requestCount("Comic", "user_comics"), 3);
    // No series: the comics are the only section.
    EXPECT_EQ(works->tableView()->numberOfSections(), 1);
}

TEST_F(UserPage, AFailedOrSupersededRefreshLeavesTheNextPullOnThePageAfterTheRows) {
    signInAs(1001);
    addWorks(1006, 25);
    // The page after the rows on screen, asked before the pull-down, is held back until the pull-down's
    // answer was taken.
    const auto holdPageThree = std::make_shared<std::atomic_bool>(false);
    // The existing handler is wrapped. Page 3 is answered as usual unless the flag is set, in
    // which case its reply is held back.
    const ApiHandler works = server->handler("Comic", "user_comics");
    server->addHandler("Comic", "user_comics",
                       [works, holdPageThree](const ApiRequest& r, TestServerState& s, qint64 user) {
                           const TestReply reply = works(r, s, user);
                           return r.value("page") == "3" && *holdPageThree ? reply.heldBack() : reply;
                       });
    // True once no live request for page 1 remains, meaning the client has taken the pull-down's
    // answer.
    const auto firstPageTaken = [] {
        return HttpRequest::liveCount([](const QUrl& url) {
                   return TestSupport::namesAction(url, "Comic", "user_comics") &&
                          QUrlQuery(url).queryItemValue("page") == "1";
               }) == 0;
    };
    // A failed refresh keeps the 20 rows, so the next pull asks for page 3. A refresh that
    // succeeds while page 3 is out resets to 10 rows, so page 3's late answer must be ignored and
    // the next pull asks for page 2.
    const struct {
        const char* name;
        bool failRefresh;     // the pull-down's request fails
        bool pageOut;         // page 3 is on its way when the list is pulled down
        int rowsAfterRefresh; // on screen once the pull-down is over
        const char* nextPage; // what the next pull-up asks for
    } cases[] = {
        {"failed refresh", true, false, 20, "3"},
        {"refresh over a page on its way", false, true, 10, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overrides and recorded requests from the previous case are cleared, so the counts and
        // the last request belong to this case.
        server->clearOverrides();
        server->clearRequests();
        SomeoneViewController* page = openUser(1006);
        ASSERT_TRUE(waitForReplies("Comic", "user_comics", 1));
        UserWorksTableViewController* list = page->worksTableViewController();
        ASSERT_NE(list, nullptr);
        scrollToEnd(list->tableView());
        ASSERT_TRUE(waitForReplies("Comic", "user_comics", 2));
        ASSERT_EQ(list->comics()->size(), 20);

        if (c.pageOut) {
            *holdPageThree = true;
            scrollToEnd(list->tableView());
            ASSERT_TRUE(TestSupport::waitUntil([this] { return requestCount("Comic", "user_comics") == 3; }));
        }
        if (c.failRefresh)
            server->setOverride("Comic", "user_comics", TestReply::error("error_900", "busy"), 1);
        const qsizetype before = requestCount("Comic", "user_comics");
        pullDown(list->tableView());
        ASSERT_TRUE(TestSupport::waitUntil(
            [this, before] { return requestCount("Comic", "user_comics") == before + 1; }));
        // A pull-down always restarts from page 1.
        ASSERT_EQ(server->lastRequest("Comic", "user_comics")->queryValue("page"), "1");
        if (c.pageOut) {
            // Page 3 is released only after page 1's answer was taken, so the stale page lands
            // after the refresh.
            ASSERT_TRUE(TestSupport::waitUntil(firstPageTaken));
            *holdPageThree = false;
            server->releaseHeld();
        }
        ASSERT_TRUE(waitForEveryWorksReply());
        EXPECT_FALSE(list->refreshHeader()->isRefreshing());
        qsizetype rows = 0;
        EXPECT_EQ(shownComicIds(list, &rows).size(), c.rowsAfterRefresh);
        EXPECT_EQ(rows, c.rowsAfterRefresh);

        const qsizetype sent = requestCount("Comic", "user_comics");
        scrollToEnd(list->tableView());
        ASSERT_TRUE(waitForReplies("Comic", "user_comics", sent + 1));
        EXPECT_EQ(server->lastRequest("Comic", "user_comics")->queryValue("page"), c.nextPage);
        // No comic shows twice.
        const QSet<qint64> ids = shownComicIds(list, &rows);
        EXPECT_EQ(ids.size(), rows);
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), rows);
        // The page is left so the next case opens a fresh one.
        navigation->popViewController(false);
        AnimationClock::finishAll();
    }
}

TEST_F(UserPage, AWorksReplyWithoutRowsKeepsTheSeriesRowsAndTheComics) {
    signInAs(1001);
    SomeoneViewController* page = openUser(1003);
    ASSERT_TRUE(waitForReplies("Comic", "user_comics", 1));
    UserWorksTableViewController* works = page->worksTableViewController();
    ASSERT_NE(works, nullptr);
    TableView* table = works->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    // The seeded user 1003 has one series and five comics.
    ASSERT_EQ(works->groups().size(), 1);

    const struct {
        const char* name;
        QJsonObject data;
    } replies[] = {
        {"both lists empty", QJsonObject{{"comic_list", QJsonArray()}, {"group_list", QJsonArray()}}},
        {"no lists at all", QJsonObject{}},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.name);
        const qsizetype sent = requestCount("Comic", "user_comics");
        // The override answers one refresh only. Each reply shape below is tried against the same
        // table.
        server->setOverride("Comic", "user_comics", TestReply::ok(reply.data), 1);
        pullDown(table);
        ASSERT_TRUE(waitForReplies("Comic", "user_comics", sent + 1));
        EXPECT_FALSE(works->refreshHeader()->isRefreshing());
        ASSERT_EQ(table->numberOfSections(), 2);
        EXPECT_EQ(table->numberOfRowsInSection(0), 1); // the series 9003
        EXPECT_EQ(works->groups().value(0).value("id").toInteger(), 9003);
        EXPECT_EQ(table->numberOfRowsInSection(1), 5);
    }
    // A series-only reply (the comics went elsewhere) still replaces the series.
    const qsizetype sent = requestCount("Comic", "user_comics");
    // Empty comics with one new series still replaces the old series 9003 with 9100.
    server->setOverride(
        "Comic", "user_comics",
        TestReply::ok(QJsonObject{
            {"comic_list", QJsonArray()},
            {"group_list", QJsonArray{QJsonObject{{"id", 9100}, {"name", "new"}, {"count", 0}}}}}),
        1);
    pullDown(table);
    ASSERT_TRUE(waitForReplies("Comic", "user_comics", sent + 1));
    ASSERT_EQ(works->groups().size(), 1);
    EXPECT_EQ(works->groups().first().value("id").toInteger(), 9100);
}

} // namespace
