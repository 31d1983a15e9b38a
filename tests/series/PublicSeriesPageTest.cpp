// The public series page against the test server: paging, sorting, continue reading, subscribing, following
// (also answered after the page has gone).
#include "SeriesHarness.h"

#include "foundation/KXFoundationNotifications.h"

#include "core/Localization.h"
#include "series/KXComicGroupView.h"
#include "series/KXComicGroupViewController.h"
#include "series/KXSeriesLists.h"
#include "series/KXSeriesNotifications.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "ui/Button.h"
#include "ui/LayoutAudit.h"
#include "ui/RefreshControl.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// The series and its author, seeded by addSeries in each test.
constexpr qint64 kSeriesId = 9500;
constexpr qint64 kAuthor = 1003;

// Ids 41..53, thirteen comics: with pages of ten, the list fills one page and leaves a short
// second page of three.
QList<qint64> thirteenComics() {
    QList<qint64> ids;
    for (qint64 id = 41; id <= 53; ++id)
        ids << id;
    return ids;
}

} // namespace

class PublicSeriesPageTest : public SeriesTest {
  protected:
    // Creates the page for groupId and pushes it; callers then wait for the page's answers
    // themselves.
    KXComicGroupViewController* openPage(qint64 groupId = kSeriesId) {
        auto* page = new KXComicGroupViewController();
        page->initWithGroupId(groupId);
        push(page);
        return page;
    }
};

TEST_F(PublicSeriesPageTest, PagesOfTenNewestFirstThenASortStartsAgainAscending) {
    addSeries(kSeriesId, kAuthor, thirteenComics());
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_comics", 1));
    ASSERT_TRUE(waitForAnswers("group_info", 1));

    auto sent = requests("group_comics");
    ASSERT_GE(sent.size(), 1);
    // The first request asks for page 1, ten comics, newest first.
    EXPECT_EQ(sent.first().queryValue("page"), "1");
    EXPECT_EQ(sent.first().queryValue("pagesize"), "10");
    EXPECT_EQ(sent.first().queryValue("order"), "desc");
    ASSERT_EQ(page->comics().size(), 10);
    EXPECT_EQ(page->comics().first()->comicId(), 53); // newest first
    EXPECT_EQ(page->currentBottomPage(), 1);

    // Page 2 brings the remaining 3, so 10 + 3 = 13, and the load-more control reports no more
    // data.
    page->didPullToNextPage();
    ASSERT_TRUE(waitForAnswers("group_comics", sent.size() + 1));
    sent = requests("group_comics");
    EXPECT_EQ(sent.last().queryValue("page"), "2");
    EXPECT_EQ(page->comics().size(), 13);
    EXPECT_EQ(page->currentBottomPage(), 1); // a short page keeps the count
    EXPECT_EQ(page->groupView()->bodyView()->groupTableView()->loadMoreControl()->state(),
              LoadMoreControl::State::NoMoreData);

    // A sort tap starts again from page 1 in ascending order and replaces the list, so 41 comes
    // first.
    ASSERT_TRUE(tap(page->groupView(), QStringLiteral("sortButton")));
    ASSERT_TRUE(waitForAnswers("group_comics", sent.size() + 1));
    EXPECT_EQ(requests("group_comics").last().queryValue("page"), "1");
    EXPECT_EQ(requests("group_comics").last().queryValue("order"), "asc");
    ASSERT_EQ(page->comics().size(), 10); // replaced, not appended
    EXPECT_EQ(page->comics().first()->comicId(), 41);
    EXPECT_TRUE(page->ascend());
    EXPECT_EQ(page->groupView()->bodyView()->sortButton()->currentTitle(), KXLocalizedString("Comic Order"));
}

TEST_F(PublicSeriesPageTest, APageOfTheOldOrderArrivingAfterASortIsDropped) {
    addSeries(kSeriesId, kAuthor, thirteenComics());
    const QJsonObject late{{"group_comic_list", QJsonArray{QJsonObject{{"id", 99}, {"title", "late"}}}}};
    // The first group_comics answer is held back and replaced by a one-comic page with id 99, so
    // it can be released after the sort.
    server.setOverride("Comic", "group_comics", TestReply::ok(late).heldBack(), 1);
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return !requests("group_comics").isEmpty(); }));
    page->didTapSortButton(); // asks page 1 ascending while the descending page is still on its way
    ASSERT_TRUE(TestSupport::waitUntil([this] { return requests("group_comics").size() == 2; }));
    server.releaseHeld(); // the descending page lands after the sort
    ASSERT_TRUE(waitForAnswers("group_comics", 2));
    // The late descending page is ignored: the list stays the ten ascending comics and 99 never
    // appears.
    ASSERT_EQ(page->comics().size(), 10);
    EXPECT_EQ(page->comics().first()->comicId(), 41);
    for (const auto& comic : page->comics())
        EXPECT_NE(comic->comicId(), 99);
}

TEST_F(PublicSeriesPageTest, TheBookmarkedEpisodeIsContinued) {
    addSeries(kSeriesId, kAuthor, thirteenComics());
    signIn(1005);
    // A bookmark on comic 44 of this series for user 1005.
    ASSERT_TRUE(JSUserProfile::addBookmark("44", QString::number(kSeriesId), "1005"));
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_sort_list", 1));
    ASSERT_TRUE(waitForAnswers("group_comics", 1));
    ASSERT_TRUE(waitForAnswers("group_info", 1));

    // 44 is the fourth comic counting up from 41.
    const QString title = KXLocalizedString("Go On") + "(4)";
    EXPECT_EQ(page->continueReadingTitle(), title);
    EXPECT_EQ(page->groupView()->footerView()->rightButton()->currentTitle(), title);
    // The footer's right button opens the bookmarked comic in published mode and logs the continue
    // event.
    ASSERT_TRUE(tap(page->groupView(), QStringLiteral("footerRightButton")));
    auto* reader = qobject_cast<SeriesReceiverScreen*>(top());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->objectName(), KXScreenIds::kH5ViewController);
    EXPECT_TRUE(reader->hidesBottomBarWhenPushed());
    EXPECT_EQ(reader->comic, 44);
    EXPECT_EQ(reader->mode, "published");
    EXPECT_TRUE(analytics.names().contains("UM_G_CONTINUES_READ"));
}

TEST_F(PublicSeriesPageTest, WithoutABookmarkStartOpensTheFirstComicOfTheList) {
    addSeries(kSeriesId, kAuthor, {61, 62, 63});
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_sort_list", 1));
    ASSERT_TRUE(waitForAnswers("group_comics", 1));
    ASSERT_TRUE(waitForAnswers("group_info", 1));
    ASSERT_TRUE(waitForInfo(page));
    EXPECT_EQ(page->continueReadingTitle(), KXLocalizedString("Start"));
    // The only page held 3 comics, a short page, so the bottom page count stays 0.
    EXPECT_EQ(page->currentBottomPage(), 0);

    // A comic from the list: the reader opens and the views count rises at once.
    const qint64 views = page->groupInfo()->views.value_or(0);
    // The list runs newest first (63, 62, 61), so index 2 is comic 61. The views count rises on
    // the local model without a reload.
    page->didSelectComicAtIndex(2);
    AnimationClock::finishAll();
    auto* reader = qobject_cast<SeriesReceiverScreen*>(top());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->comic, 61);
    EXPECT_EQ(page->groupInfo()->views.value_or(0), views + 1);
    navigation->popViewController(false);
    AnimationClock::finishAll();

    ASSERT_TRUE(tap(page->groupView(), QStringLiteral("footerRightButton")));
    reader = qobject_cast<SeriesReceiverScreen*>(top());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->comic, 63); // first of the newest-first list
    EXPECT_TRUE(analytics.names().contains("UM_G_START_READ"));

    // Rows past the list open nothing.
    navigation->popViewController(false);
    AnimationClock::finishAll();
    // Index 7 is past the three rows and −1 is before them; neither pushes a reader.
    page->didSelectComicAtIndex(7);
    page->didSelectComicAtIndex(-1);
    AnimationClock::finishAll();
    EXPECT_EQ(top(), page);
}

TEST_F(PublicSeriesPageTest, SubscribingNeedsASignedInUserAndFollowsTheServer) {
    addSeries(kSeriesId, kAuthor, {61});
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_info", 1));
    ASSERT_TRUE(waitForInfo(page));

    // Signed out, the subscribe button asks for sign-in and sends no follow request.
    ASSERT_TRUE(tap(page->groupView(), QStringLiteral("footerLeftButton")));
    EXPECT_TRUE(requests("group_follow").isEmpty());
    EXPECT_EQ(recorder->presentedClasses().size(), 1); // the sign-in screen
    window->topmostViewController()->dismissViewController(false);
    AnimationClock::finishAll();

    signIn(1005);
    // Signed in, the same action subscribes and the fan count goes from 3 to 4. The second call at
    // 369 unsubscribes and brings it back to 3.
    page->didTapGroupFollowButton();
    ASSERT_TRUE(waitForAnswers("group_follow", 1));
    EXPECT_EQ(page->groupInfo()->has_follow_group.value_or(0), 1);
    EXPECT_EQ(page->groupView()->footerView()->leftButton()->currentTitle(), KXLocalizedString("Subscribed"));
    EXPECT_EQ(server.state().row("series", kSeriesId)->value("fans").toInteger(), 4);

    page->didTapGroupFollowButton();
    ASSERT_TRUE(waitForAnswers("group_unfollow", 1));
    EXPECT_EQ(page->groupInfo()->has_follow_group.value_or(1), 0);
    EXPECT_EQ(server.state().row("series", kSeriesId)->value("fans").toInteger(), 3);
}

TEST_F(PublicSeriesPageTest, ASubscriptionAndAFollowAnsweredAfterThePageWentStillReachTheModels) {
    addSeries(kSeriesId, kAuthor, {61});
    signIn(1005);
    profile->follows_count = 2;
    // Keeps the subscribe and follow answers on the server until release is called.
    TestSupport::HeldAnswers held(server);
    ASSERT_TRUE(held.hold("Comic", "group_follow"));
    ASSERT_TRUE(held.hold("User", "follow"));
    observe(KXFoundationNotification::FollowUser);
    // A QPointer, so the wait below can see the page deleted.
    QPointer<KXComicGroupViewController> page = openPage();
    ASSERT_TRUE(waitForAnswers("group_comics", 1)); // the page's loading veil is gone then
    ASSERT_TRUE(waitForInfo(page.data()));
    // A shared reference to the series model that outlives the page, so the late answers can be
    // checked on it.
    const std::shared_ptr<JSComicGroup> series = page->groupInfo();
    for (const char* name : {"footerLeftButton", "followButton"}) {
        QAbstractButton* button = UiDriver::findButton(page->groupView(), QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        // Each button is tapped at its centre through the window, so the tap goes through hit
        // testing like a user's.
        UiDriver::tapAt(window.get(), window->mapFromGlobal(button->mapToGlobal(button->rect().center())));
    }
    ASSERT_TRUE(held.arrived("Comic", "group_follow"));
    ASSERT_TRUE(held.arrived("User", "follow"));
    navigation->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntilDeleted(page));
    // Both answers must still be held once the page is gone; otherwise the late path would not be
    // exercised.
    ASSERT_TRUE(held.stillHeld()) << "the page must go before the answers";
    held.release();

    // The subscription still lands on the kept model, the follow still posts FollowUser, and the
    // profile's count rises from 2 to 3.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return series->has_follow_group.value_or(0) == 1; }));
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return posted.contains(KXFoundationNotification::FollowUser); }));
    EXPECT_EQ(profile->follows_count, 3);
    EXPECT_EQ(server.state().row("series", kSeriesId)->value("fans").toInteger(), 4);
}

TEST_F(PublicSeriesPageTest, FollowNotificationsOnlyOfTheAuthorChangeTheButton) {
    addSeries(kSeriesId, kAuthor, {61});
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_info", 1));
    ASSERT_TRUE(waitForInfo(page));
    Button* follow = page->groupView()->headerView()->followButton();
    EXPECT_EQ(follow->currentTitle(), KXLocalizedString("Follow"));

    // A follow of another user leaves the button and the model alone.
    NotificationCenter::defaultCenter().post(KXFoundationNotification::FollowUser, qint64(1004));
    EXPECT_EQ(follow->currentTitle(), KXLocalizedString("Follow"));
    EXPECT_EQ(page->groupInfo()->has_follow.value_or(0), 0);

    // A follow of this series' author sets has_follow and retitles the button.
    NotificationCenter::defaultCenter().post(KXFoundationNotification::FollowUser, kAuthor);
    EXPECT_EQ(follow->currentTitle(), KXLocalizedString("Followed"));
    EXPECT_EQ(page->groupInfo()->has_follow.value_or(0), 1);

    // Its own follow call posts the notification with the author after the server agreed.
    signIn(1005);
    // The server now has 1005 following the author. The page's follow action therefore unfollows,
    // and the title changes once UnfollowUser has been posted.
    server.state().insert("follows", QJsonObject{{"user_id", 1005}, {"following_id", kAuthor}});
    observe(KXFoundationNotification::UnfollowUser);
    page->didTappedFollowButton();
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return posted.contains(KXFoundationNotification::UnfollowUser); }));
    EXPECT_EQ(follow->currentTitle(), KXLocalizedString("Follow"));
}

TEST_F(PublicSeriesPageTest, TheSeriesGridGroupsEachPageByDayAndEndsOnAnEmptyPage) {
    // Five series placed in position 7 on two days, and one without a usable day.
    const QString days[] = {"2026-12-12 08:00:00", "2026-12-12 08:00:00", "2026-12-12 08:00:00",
                            "2026-12-11 08:00:00", "2026-12-11 08:00:00"};
    // Five series in position 7: three on one day and two on the day before.
    for (int i = 0; i < 5; ++i)
        server.state().insert("series", QJsonObject{{"id", 9600 + i},
                                                    {"user_id", 1002},
                                                    {"name", QString("S%1").arg(i)},
                                                    {"pos_id", 7},
                                                    {"pos_created", days[i]},
                                                    {"comic_ids", QJsonArray()}});
    // A day string the grid cannot place in any day group.
    server.state().insert("series", QJsonObject{{"id", 9610},
                                                {"user_id", 1002},
                                                {"name", "Undated"},
                                                {"pos_id", 7},
                                                {"pos_created", "2026-1-1"},
                                                {"comic_ids", QJsonArray()}});
    auto* grid = new KXSerialComicCController();
    grid->setCategoryID("7");
    push(grid);
    ASSERT_TRUE(waitForAnswers("pos_group_day", 1));
    // The grid asks for five series a page.
    EXPECT_EQ(requests("pos_group_day").first().formValue("pagesize"), "5");
    // The first page holds the five dated series in two day groups, 3 then 2, and the page counter
    // moves to 2.
    ASSERT_EQ(grid->comicGroups().size(), 2);
    EXPECT_EQ(grid->comicGroups().at(0).size(), 3);
    EXPECT_EQ(grid->comicGroups().at(1).size(), 2);
    EXPECT_EQ(grid->page(), 2);

    grid->loadNextPage(); // the undated series alone: nothing shown
    ASSERT_TRUE(waitForAnswers("pos_group_day", 2));
    EXPECT_EQ(grid->comicGroups().size(), 2);
    // The third page is empty: the grid marks itself complete and shows the end toast.
    grid->loadNextPage();
    ASSERT_TRUE(waitForAnswers("pos_group_day", 3));
    EXPECT_TRUE(grid->isAll());
    EXPECT_TRUE(recorder->toasts().contains(KXLocalizedString("That's all.")));

    // A tap on a series opens its page.
    grid->didSelectItemAtIndexPath(grid->collectionView(), IndexPath{1, 0});
    AnimationClock::finishAll();
    auto* page = qobject_cast<KXComicGroupViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->groupId(), 9603);
}

TEST_F(PublicSeriesPageTest, AShareThatWentThroughIsReportedACancelledOneIsNot) {
    // A summary of 120 characters.
    addSeries(kSeriesId, kAuthor, {61}, {{"summary", QString(120, 's')}});
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_info", 1));
    // Opens the share sheet, checks its title and picks the given platform.
    const auto shareTo = [this, page](const QString& platform) {
        page->tapShareBarButton();
        AnimationClock::finishAll();
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->alertTitle(), KXLocalizedString("Share to"));
        ASSERT_TRUE(tapAlertAction(platform));
    };
    page->tapShareBarButton(); // signed out: the sign-in screen, no sheet
    AnimationClock::finishAll();
    EXPECT_EQ(alert(), nullptr);
    window->topmostViewController()->dismissViewController(false);
    AnimationClock::finishAll();

    signIn(1005);
    // The share client reports a cancel: the share is recorded, but no share request reaches the
    // server and no success toast shows.
    share->shareError = KXError(ShareClient::kErrorDomain, ShareClient::Cancelled, "Cancelled");
    shareTo(KXLocalizedString("WeChat"));
    ASSERT_TRUE(TestSupport::waitUntil([this] { return share->shares.size() == 1; }));
    TestSupport::settle(100);
    EXPECT_TRUE(requests("share_group").isEmpty());
    EXPECT_FALSE(recorder->toasts().contains(KXLocalizedString("Share success!")));

    share->shareError.reset();
    // Without the error the share goes through: the server records one share of this series and
    // the success toast shows.
    shareTo(KXLocalizedString("Sina Weibo"));
    ASSERT_TRUE(waitForAnswers("share_group", 1));
    EXPECT_EQ(requests("share_group").first().queryValue("id"), QString::number(kSeriesId));
    EXPECT_EQ(server.state().rows("group_shares").size(), 1);
    ASSERT_TRUE(TestSupport::waitUntil(
        [this] { return recorder->toasts().contains(KXLocalizedString("Share success!")); }));
    const ShareContent weibo = share->shares.last().content;
    // The shared text starts with the series name in title brackets and carries the link, whose
    // query names the group.
    EXPECT_TRUE(weibo.text.startsWith(QStringLiteral("《Series %1》").arg(kSeriesId)));
    EXPECT_TRUE(weibo.text.contains(" @TesselAPP " + weibo.url.toString()));
    EXPECT_TRUE(weibo.url.toString().contains(QStringLiteral("group_id=%1").arg(kSeriesId)));
}

// The header's counts are laid out for the numbers that came (they kept the width of "0" and showed
// their middle digit), and the icons before the counts and the sort title are not cut at their left.
TEST_F(PublicSeriesPageTest, TheHeadersCountsAndIconsShowWhole) {
    // A five-digit view count.
    addSeries(kSeriesId, kAuthor, thirteenComics(), {{"views", 64000}});
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_info", 1));
    ASSERT_TRUE(waitForAnswers("group_comics", 1));
    AnimationClock::finishAll();
    KXComicGroupHeaderView* header = page->groupView()->headerView();
    EXPECT_EQ(header->watchCountButton()->titleLabel()->text(), QStringLiteral("64000"));
    page->groupView()->bodyView()->scrollToComicListPage();
    AnimationClock::finishAll();
    // The audit runs over the whole page after the body moves to the comic list page, and must
    // report no findings.
    const QList<LayoutAudit::Finding> findings = LayoutAudit::audit(page->view());
    EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
}

// The gender sign stands after the author's name, also when the name arrives after the header was laid out.
TEST_F(PublicSeriesPageTest, TheAuthorsGenderSignFollowsTheName) {
    addSeries(kSeriesId, kAuthor, thirteenComics());
    KXComicGroupViewController* page = openPage();
    ASSERT_TRUE(waitForAnswers("group_info", 1));
    AnimationClock::finishAll();
    KXComicGroupHeaderView* header = page->groupView()->headerView();
    auto* name = header->findChild<QLabel*>(QStringLiteral("authorNameLabel"));
    auto* sign = header->findChild<QWidget*>(QStringLiteral("authorGenderImageView"));
    ASSERT_TRUE(name && sign);
    ASSERT_FALSE(name->text().trimmed().isEmpty());
    // The name's right edge: its x plus the advance of its text in its font.
    const double nameEnd = name->x() + QFontMetricsF(name->font()).horizontalAdvance(name->text());
    // The sign sits at or after that edge and at most 6 px past it.
    EXPECT_GE(sign->x(), nameEnd) << name->text().toStdString();
    EXPECT_LE(sign->x(), nameEnd + 6);
}
