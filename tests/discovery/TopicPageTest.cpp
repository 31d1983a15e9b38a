// The topic page: both feeds' first pages, paging that ends only after a short next page, the topic
// from the replies, follow and unfollow with their notifications, the sign-in gate, segments and back.
#include "DiscoveryServer.h"

#include "discovery/KXTopicDetailController.h"
#include "support/ListGestures.h"
#include "ui/RefreshControl.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupView.h"
#include "uikit/ProgressHUD.h"

#include <QLabel>

using namespace DiscoveryTest;

namespace {

// The topic every test here seeds, opens and expects in requests and notifications.
constexpr qint64 kTopic = 700;

class TopicPage : public Fixture {
  protected:
    // Topic 700 with `hot` published comics (likes descending) and `latest` newer ones without likes.
    void seedTopic(int hot, int latest) {
        server.state().mutate([&](TestServerState& state) {
            state.insert("topics", QJsonObject{{"id", kTopic},
                                               {"topic_name", "画猫"},
                                               {"intro", "画一只猫"},
                                               {"works", hot + latest},
                                               {"views", 10},
                                               {"banner1", "app/topics/banners/31_1.jpg"}});
            // Comics below index hot get 100 + i likes and the earlier date. The rest get 0 likes
            // and the later date, so the hot order and the latest order differ.
            for (int i = 0; i < hot + latest; ++i)
                state.insert("comics", QJsonObject{{"title", QStringLiteral("c%1").arg(i)},
                                                   {"author_id", 1002},
                                                   {"state", 1},
                                                   {"topic_id", kTopic},
                                                   {"likes", i < hot ? 100 + i : 0},
                                                   {"published",
                                                    i < hot ? "2026-01-01 10:00:00" : "2026-06-01 10:00:00"},
                                                   {"title_image", "app/comics/titles/c5001_9f2e41.jpg"}});
        });
    }
    // A root screen is shown first, so the topic page is pushed and has somewhere to go back to.
    KXTopicDetailController* openTopic() {
        show(new BaseViewController);
        auto* page = new KXTopicDetailController;
        page->initWithTopicId(kTopic);
        navigation->pushViewController(page, false);
        page->view();
        return page;
    }
    QString lastType() const {
        const auto request = server.lastRequest("Comic", "topic_comic");
        return request ? request->queryValue("type") : QString();
    }
};

} // namespace

TEST_F(TopicPage, BothFeedsLoadAndOnlyAShortNextPageEndsAFeed) {
    seedTopic(20, 5); // the hot feed: 25 comics; only 5 are the newest but latest lists all 25
    auto* page = openTopic();
    KXBrowseViewController* hot = page->hotBrowseViewController();
    KXBrowseViewController* latest = page->newsBrowseViewController();
    // Each feed asks 20 per page, so each shows 20 of the 25 comics.
    ASSERT_TRUE(waitFor([&] { return hot->comics().size() == 20 && latest->comics().size() == 20; }));
    // Exactly two requests go out, hot then latest. sentParameters reads the last one, the latest
    // feed's.
    const auto requests = server.requestsFor("Comic", "topic_comic");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).queryValue("type"), "hot");
    EXPECT_EQ(requests.at(1).queryValue("type"), "latest");
    EXPECT_EQ(sentParameters("Comic", "topic_comic"), "page=1&pagesize=20&topic_id=700&type=latest");
    EXPECT_EQ(page->title(), "画猫");
    ASSERT_NE(page->topic(), nullptr);
    EXPECT_EQ(page->infoView()->titleLabel()->text(), "画猫");
    // Hot is ordered by likes, so its top comic has 100 + 19 = 119. Latest puts a newer comic with
    // 0 likes first.
    EXPECT_EQ(hot->comics().first()->likes.value_or(0), 119);
    EXPECT_EQ(latest->comics().first()->likes.value_or(-1), 0);

    // Page 2 of hot holds the remaining 5. A page shorter than 20 ends that feed alone, while the
    // latest footer stays idle.
    hot->pullNextPage();
    ASSERT_TRUE(waitFor([&] { return hot->comics().size() == 25; }));
    EXPECT_EQ(sentParameters("Comic", "topic_comic"), "page=2&pagesize=20&topic_id=700&type=hot");
    EXPECT_EQ(hot->nextPage(), 2); // a short next page leaves the counter
    EXPECT_EQ(hot->refreshFooter()->state(), LoadMoreControl::State::NoMoreData);
    EXPECT_EQ(latest->refreshFooter()->state(), LoadMoreControl::State::Idle);
}

TEST_F(TopicPage, AShortFirstPageDoesNotEndTheFeed) {
    // Three comics make a short first page. That alone leaves the footer able to load more.
    seedTopic(3, 0);
    auto* page = openTopic();
    KXBrowseViewController* hot = page->hotBrowseViewController();
    ASSERT_TRUE(waitFor([&] { return hot->comics().size() == 3; }));
    EXPECT_NE(hot->refreshFooter()->state(), LoadMoreControl::State::NoMoreData);
    // The pull asks page 2, the third request after both first pages. That empty page is what ends
    // the feed.
    hot->pullNextPage();
    ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "topic_comic") == 3; }));
    EXPECT_EQ(server.lastRequest("Comic", "topic_comic")->queryValue("page"), "2");
    ASSERT_TRUE(waitFor([&] { return hot->refreshFooter()->state() == LoadMoreControl::State::NoMoreData; }));
}

TEST_F(TopicPage, AFailedNextPageShowsTheErrorAndAsksTheSamePageAgain) {
    // Twenty-five comics, so page 2 exists and holds 5.
    seedTopic(25, 0);
    auto* page = openTopic();
    KXBrowseViewController* hot = page->hotBrowseViewController();
    ASSERT_TRUE(waitFor([&] { return hot->comics().size() == 20; }));
    // With page 2 failing, the HUD shows the server's message, nextPage stays 2 and the rows stay
    // 20. After clearing, the next pull asks page 2 again and gets the 5.
    server.setOverride("Comic", "topic_comic", TestReply::error("error_888", "服务器忙"));
    hot->pullNextPage();
    ASSERT_TRUE(waitFor([] { return ProgressHUD::shared()->status() == QStringLiteral("服务器忙"); }));
    EXPECT_EQ(hot->nextPage(), 2);
    EXPECT_EQ(hot->comics().size(), 20);
    server.clearOverrides();
    hot->pullNextPage();
    ASSERT_TRUE(waitFor([&] { return hot->comics().size() == 25; }));
    EXPECT_EQ(server.lastRequest("Comic", "topic_comic")->queryValue("page"), "2");
}

TEST_F(TopicPage, WithoutATopicIdEveryPullEndsAtOnceAndNothingIsAsked) {
    show(new BaseViewController);
    // With no topic id there is nothing to ask the server for.
    auto* page = new KXTopicDetailController; // no topic id
    navigation->pushViewController(page, false);
    page->view();
    AnimationClock::finishAll();
    EXPECT_FALSE(ProgressHUD::shared()->isVisible()); // no spinner waits for a page that is never asked

    // The feeds' pull-up ends: there is nothing to page through.
    for (KXBrowseViewController* feed : {page->hotBrowseViewController(), page->newsBrowseViewController()}) {
        // Each feed's pull-up ends at once with no more data.
        feed->pullNextPage();
        EXPECT_EQ(feed->refreshFooter()->state(), LoadMoreControl::State::NoMoreData);
    }
    // The page's pull-down ends too.
    TestSupport::pullDown(page->mainScrollView());
    EXPECT_FALSE(page->mainRefreshControl()->isRefreshing());
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("Comic", "topic_comic"), 0);
}

TEST_F(TopicPage, FollowThenUnfollowPostTheirNotificationsInOrder) {
    seedTopic(2, 0);
    auto* page = openTopic();
    ASSERT_TRUE(waitFor([&] { return page->topic() != nullptr; }));
    EXPECT_EQ(page->topic()->has_follow.value_or(-1), 0);
    // Clearing the record makes the expected list below start with this follow.
    posted.clear();
    page->infoView()->followButton()->click();
    ASSERT_TRUE(waitFor([&] { return postedNames().contains("TopicFollowNotification"); }));
    // A follow sends version=1. An unfollow goes to topic_follow_remove with only topic_id.
    EXPECT_EQ(sentParameters("Comic", "topic_follow"), "topic_id=700&version=1");
    EXPECT_EQ(page->topic()->has_follow.value_or(0), 1);
    page->infoView()->followButton()->click();
    ASSERT_TRUE(waitFor([&] { return postedNames().contains("TopicUnFollowNotification"); }));
    EXPECT_EQ(sentParameters("Comic", "topic_follow_remove"), "topic_id=700");
    EXPECT_EQ(page->topic()->has_follow.value_or(-1), 0);
    // A follow posts ReloadDaily, a profile change, then TopicFollowNotification. An unfollow
    // posts a profile change, then TopicUnFollowNotification. The topic notifications, at indices
    // 2 and 4, carry id 700.
    EXPECT_EQ(postedNames(), (QStringList{"ReloadDaily_notification", "UserProfileChangedNotificaiton",
                                          "TopicFollowNotification", "UserProfileChangedNotificaiton",
                                          "TopicUnFollowNotification"}));
    EXPECT_EQ(posted.at(2).second.toLongLong(), kTopic);
    EXPECT_EQ(posted.at(4).second.toLongLong(), kTopic);
    // After the unfollow, the server state holds no follow row for topic 700.
    EXPECT_TRUE(server.state()
                    .find("topic_follows",
                          [](const QJsonObject& r) { return r.value("topic_id").toInteger() == kTopic; })
                    .isEmpty());
}

TEST_F(TopicPage, AFailedFollowChangesNothingAndSignedOutOnlyAsksToSignIn) {
    seedTopic(2, 0);
    auto* page = openTopic();
    ASSERT_TRUE(waitFor([&] { return page->topic() != nullptr; }));
    // The failing follow shows its message in the HUD, leaves has_follow at 0 and posts nothing.
    server.setOverride("Comic", "topic_follow", TestReply::error("error_900", "关注失败"));
    posted.clear();
    page->infoView()->followButton()->click();
    ASSERT_TRUE(waitFor([] { return ProgressHUD::shared()->status() == QStringLiteral("关注失败"); }));
    EXPECT_EQ(page->topic()->has_follow.value_or(-1), 0);
    EXPECT_TRUE(posted.isEmpty());

    // Signed out, the click sends no request and presents the sign-in screen instead.
    signedIn = false;
    const int sent = requestCount("Comic", "topic_follow");
    page->infoView()->followButton()->click();
    EXPECT_EQ(requestCount("Comic", "topic_follow"), sent);
    EXPECT_NE(navigation->presentedViewController(), nullptr);
}

TEST_F(TopicPage, SegmentsTurnTheBodyAndBackPopsOrCloses) {
    seedTopic(2, 0);
    auto* page = openTopic();
    QCoreApplication::processEvents();
    // Choosing segment 1 scrolls the body one page width to the right. Reporting page 0 from the
    // body sets the control back to 0.
    page->segmentedControlChangedValueToIndex(1);
    AnimationClock::finishAll();
    EXPECT_EQ(page->bodyView()->contentOffset().x(), page->bodyView()->width());
    page->didScrolledToPageIndex(0);
    EXPECT_EQ(page->headerSegmentedControl()->selectedSegmentIndex(), 0);

    // From the pushed page, dismissCurrentViewController goes back until only the root is left.
    page->dismissCurrentViewController();
    AnimationClock::finishAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(TopicPage, TheAddButtonAsksToSignInOrOffersAnOwnComicOrANewOne) {
    // The collection screen is registered to build a RecordingScreen, so choice 0 lands on a
    // screen whose properties can be read.
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard,
                                       KXScreenIds::kTopicComicCollectionViewController,
                                       [] { return new RecordingScreen; });
    seedTopic(2, 0);
    auto* page = openTopic();
    // Signed out, the add button shows no popup and presents sign-in, which is dismissed before
    // signing in again.
    signedIn = false;
    page->addButton()->click();
    EXPECT_EQ(page->popupView(), nullptr);
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    navigation->dismissViewController(false);
    AnimationClock::finishAll();

    signedIn = true;
    // The popup's two buttons, in order: 0 opens the comic collection, 1 opens the draw screen.
    // Both screens get topic_id 700, and createDirectly is true only for 1.
    const QList<std::pair<int, QString>> choices = {{0, KXScreenIds::kTopicComicCollectionViewController},
                                                    {1, KXScreenIds::kDrawViewController}};
    for (const auto& [index, identifier] : choices) {
        page->addButton()->click();
        ASSERT_NE(page->popupView(), nullptr);
        const auto buttons = page->popupView()->findChildren<KXCenterButton*>();
        ASSERT_EQ(buttons.size(), 2);
        buttons.at(index)->click();
        AnimationClock::finishAll();
        ASSERT_NE(top(), nullptr);
        EXPECT_EQ(top()->storyboardIdentifier(), identifier);
        EXPECT_EQ(top()->property("topic_id").toLongLong(), kTopic);
        EXPECT_EQ(top()->property("createDirectly").toBool(), index == 1);
        // The opened screen is popped each round, so the next choice starts from the topic page.
        navigation->popViewController(false);
        AnimationClock::finishAll();
    }
}
