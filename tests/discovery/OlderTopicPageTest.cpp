// The older topic page against the test server: reached by the topic list's "TopicDetail" segue with
// the topic as sender, its header from the topic and from the feeds' fresh copies (the follow button
// waiting for a page with comics), follow and unfollow with their toasts and notifications (also when
// the answer comes after the page has gone), the bar and the pager in step, the add-page chooser and
// its two segues, back, and sharing the topic.
#include "DiscoveryServer.h"

#include "core/Localization.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "discovery/KXDiscoveryScreens.h"
#include "discovery/KXTopicDetailViewController.h"
#include "discovery/KXTopicListController.h"
#include "services/AppServices.h"
#include "support/FakeShareClient.h"
#include "support/ServerReplies.h"
#include "ui/NavigationItem.h"
#include "uikit/KXPopupView.h"

#include <QBuffer>

using namespace DiscoveryTest;

namespace {

// Id of the seeded topic; the feed requests, the follow requests, the posted notifications and the
// share link all carry it.
constexpr qint64 kOlderTopic = 710;

// Fixture for the topic page: the discovery screens, a feed screen and a recording screen under
// the main storyboard, and a share client that lists WeChat session as installed.
class OlderTopicPage : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        KXDiscoveryScreens::registerScreens();
        // The feeds' storyboard id makes real BrowseTableViewControllers, so the page gets working
        // hot and latest feeds.
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard,
                                           KXScreenIds::kBrowseTableViewController,
                                           [] { return new BrowseTableViewController; });
        // The topic comic collection id makes a RecordingScreen, whose topic_id and createDirectly
        // properties the chooser test reads.
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard,
                                           KXScreenIds::kTopicComicCollectionViewController,
                                           [] { return new RecordingScreen; });
        share = std::make_shared<FakeShareClient>();
        share->installed.insert(SharePlatform::WechatSession);
        AppServices::setShareClient(share);
    }
    void TearDown() override {
        AppServices::setShareClient(nullptr);
        Fixture::TearDown();
        // The real screens registered here stay out of the other suites of this binary.
        Storyboard::clear(KXScreenIds::kMainStoryboard);
    }

    // The topic with `hot` liked comics and `latest` newer ones without likes.
    void seedTopic(int hot, int latest) {
        // Everything goes in through one mutate call. The topic's works 42 and views 1234567
        // differ from listedTopic's 3 and 7, so the header shows which copy it took.
        server.state().mutate([&](TestServerState& state) {
            state.insert("topics", QJsonObject{{"id", kOlderTopic},
                                               {"topic_name", "画狗"},
                                               {"intro", "画一只狗"},
                                               {"works", 42},
                                               {"views", 1234567},
                                               {"banner2", "app/topics/banners/710_2.jpg"}});
            // The first `hot` comics get likes 50+i and the earlier date, and the rest get 0 likes
            // and the later date. With seedTopic(22, 2), the most liked has 50+21 = 71.
            for (int i = 0; i < hot + latest; ++i)
                state.insert("comics", QJsonObject{{"title", QStringLiteral("d%1").arg(i)},
                                                   {"author_id", 1002},
                                                   {"state", 1},
                                                   {"topic_id", kOlderTopic},
                                                   {"likes", i < hot ? 50 + i : 0},
                                                   {"published",
                                                    i < hot ? "2026-01-01 10:00:00" : "2026-06-01 10:00:00"},
                                                   {"title_image", "app/comics/titles/c5001_9f2e41.jpg"}});
        });
    }
    // The topic as the topic list holds it (before any feed page).
    static std::shared_ptr<JSDrawTopic> listedTopic(qint64 id = kOlderTopic) {
        // Views 7, works 3 and has_follow 0 are the list's values, kept apart from the seeded
        // server record.
        auto topic = std::make_shared<JSDrawTopic>();
        topic->id = id;
        topic->topic_name = QStringLiteral("画狗");
        topic->intro = QStringLiteral("画一只狗");
        topic->banner2 = QStringLiteral("app/topics/banners/710_2.jpg");
        topic->views = 7;
        topic->works = 3;
        topic->has_follow = 0;
        return topic;
    }
    // As the storyboard makes it (its segues start from its identifier).
    static KXTopicDetailViewController* makePage() {
        // qobject_cast gives null if the route makes another class.
        return qobject_cast<KXTopicDetailViewController*>(
            KXDiscoveryRoutes::make(KXScreenIds::kTopicDetailViewController));
    }
    // The page pushed on a root screen with the topic, as the segue's preparation leaves it.
    KXTopicDetailViewController* openPage(const std::shared_ptr<JSDrawTopic>& topic) {
        // A root screen goes first, so the page is pushed over it and back has somewhere to go.
        // Finishing the animations and processing events leaves the push complete.
        show(new BaseViewController);
        auto* page = makePage();
        page->setTopic(topic);
        navigation->pushViewController(page, false);
        AnimationClock::finishAll();
        QCoreApplication::processEvents();
        return page;
    }
    KXTopicDetailViewController* openLoadedPage() {
        KXTopicDetailViewController* page = openPage(listedTopic());
        // A visible follow button is the sign that a feed page with comics has reached the header.
        EXPECT_TRUE(waitFor([page] { return page->header()->followBtn()->isVisibleTo(page->view()); }));
        return page;
    }
    QString lastToast() const {
        const QStringList toasts = recorder.toasts();
        // Returns an empty string when nothing was toasted, so callers never take last() of an
        // empty list.
        return toasts.isEmpty() ? QString() : toasts.last();
    }

    std::shared_ptr<FakeShareClient> share;
};

// Makes an 8×8 PNG of one colour; the share test tells the banner from the icon by the pixel at
// (2, 2).
QByteArray pngOf(const QColor& color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Checks the scene's static texts, looks and frames without any page.
TEST(OlderTopicLayout, TextsAndFramesOfTheScene) {
    JSDrawTopic blank;
    // The title wraps the name in '#', so a topic without a name gives the two signs alone.
    EXPECT_EQ(KXTopicDetailViewLayout::titleText(blank), "##");
    JSDrawTopic named;
    named.topic_name = QStringLiteral("画猫");
    EXPECT_EQ(KXTopicDetailViewLayout::titleText(named), "#画猫#");

    const struct {
        JSInt count;
        const char* text;
    } counts[] = {{std::nullopt, "0"}, {0, "0"}, {1234567, "1234567"}};
    for (const auto& c : counts)
        EXPECT_EQ(KXTopicDetailViewLayout::countText(c.count), QLatin1String(c.text));

    // Only no value and 0 look unfollowed; any other has_follow, 2 included, looks followed.
    const struct {
        JSInt hasFollow;
        const char* title;
        const char* color;
    } looks[] = {{std::nullopt, "Follow", "#fc6970"},
                 {0, "Follow", "#fc6970"},
                 {1, "Followed", "#7e7e7e"},
                 {2, "Followed", "#7e7e7e"}};
    for (const auto& c : looks) {
        const auto look = KXTopicDetailViewLayout::followLook(c.hasFollow);
        EXPECT_EQ(look.title, KXLocalizedString(c.title));
        EXPECT_EQ(look.color, QColor(QLatin1String(c.color)));
    }

    const auto f = KXTopicDetailViewLayout::frames(375, 603);
    EXPECT_EQ(f.banner, QRectF(0, 0, 375, 150));
    // The follow button sits 10 from the right edge: 375 − 10 − 60 = 305.
    EXPECT_EQ(f.follow, QRectF(305, 159, 60, 26));
    EXPECT_LE(f.title.right(), f.follow.left());
    EXPECT_EQ(f.addPage, QRectF(10, 258, 355, 36));
    EXPECT_EQ(f.segments, QRectF(0, 304, 375, 41));
    // The bar is 120 wide and centred: (375 − 120) / 2 = 127.5.
    EXPECT_EQ(f.segmentBar, QRectF(127.5, 304, 120, 41));
    // The pager starts below the segments at 304 + 41 = 345 and takes the rest: 603 − 345 = 258.
    EXPECT_EQ(f.pager, QRectF(0, 345, 375, 258));
    // A page shorter than its header leaves the pager empty rather than negative.
    EXPECT_EQ(KXTopicDetailViewLayout::frames(320, 200).pager.height(), 0);
}

TEST_F(OlderTopicPage, TheTopicListsSegueHandsItsTopicAndBothFeedsLoad) {
    seedTopic(22, 2);
    auto* list = qobject_cast<KXDrawTopicTableViewController*>(
        KXDiscoveryRoutes::make(KXScreenIds::kDrawTopicTableViewController));
    ASSERT_NE(list, nullptr);
    show(list);
    const auto topic = listedTopic();
    // The segue takes the topic wrapped in a KXTopicSegueSender.
    KXTopicSegueSender sender(topic);
    ASSERT_TRUE(list->performSegue(KXScreenIds::kSegueTopicDetail, &sender));
    AnimationClock::finishAll();
    QCoreApplication::processEvents();
    auto* page = qobject_cast<KXTopicDetailViewController*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->storyboardIdentifier(), KXScreenIds::kTopicDetailViewController);
    // shared_ptr equality compares pointers, so the page holds the very object the list passed,
    // and later changes to it are seen through `topic`.
    EXPECT_EQ(page->topic(), topic);

    // The header shows the passed topic at once; the follow button waits for the feeds.
    KXTopicDetailViewHeader* header = page->header();
    // Before any feed answers, the header shows the listed topic: its name, 7 views, 3 works and
    // its intro.
    EXPECT_EQ(page->title(), "画狗");
    EXPECT_EQ(header->titleLabel()->text(), "#画狗#");
    EXPECT_EQ(header->viewsCount()->text(), "7");
    EXPECT_EQ(header->imagesCount()->text(), "3");
    EXPECT_EQ(header->messageLabel()->text(), "画一只狗");
    EXPECT_EQ(header->addPageBtn()->currentTitle(), KXLocalizedString("Show Onepage"));
    EXPECT_FALSE(header->followBtn()->isVisibleTo(page->view()));

    BrowseTableViewController* hot = page->newstVC();
    BrowseTableViewController* latest = page->latestVC();
    ASSERT_NE(hot, nullptr);
    ASSERT_NE(latest, nullptr);
    // Each feed fills one page of 20 items.
    ASSERT_TRUE(waitFor([&] { return hot->data().size() == 20 && latest->data().size() == 20; }));
    const auto requests = server.requestsFor("Comic", "topic_comic");
    ASSERT_EQ(requests.size(), 2);
    // Both feeds ask at once, so their requests may arrive in either order.
    QStringList sent;
    for (const auto& request : requests) {
        QStringList parts;
        // The m, c and a keys are left out, so only the feed's own parameters are compared.
        for (const auto& [key, value] : request.query)
            if (key != QLatin1String("m") && key != QLatin1String("c") && key != QLatin1String("a"))
                parts.append(key + QLatin1Char('=') + value);
        sent.append(parts.join(QLatin1Char('&')));
    }
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"page=1&pagesize=20&topic_id=710&type=hot",
                                 "page=1&pagesize=20&topic_id=710&type=latest"}));
    // The hot feed starts with the most liked comic (71); the latest feed starts with an unliked,
    // newer one.
    EXPECT_EQ(hot->data().first()->likes.value_or(0), 71);
    EXPECT_EQ(latest->data().first()->likes.value_or(-1), 0);
    // The hot feed's view sits two widget levels below the page's pager.
    EXPECT_EQ(hot->view()->parentWidget()->parentWidget(), page->scrollView());

    // The feeds' copy of the topic: the server's counters, the follow button shown.
    EXPECT_EQ(header->viewsCount()->text(), "1234567");
    EXPECT_EQ(header->imagesCount()->text(), "42");
    // The server's views reached the object the list handed over, not only the label.
    EXPECT_EQ(topic->views.value_or(0), 1234567);
    EXPECT_TRUE(header->followBtn()->isVisibleTo(page->view()));
    EXPECT_EQ(header->followBtn()->currentTitle(), KXLocalizedString("Follow"));
    // Asserted first, so last() is never taken on an empty list.
    ASSERT_FALSE(analytics.names("pageBegin").isEmpty());
    EXPECT_EQ(analytics.names("pageBegin").last(), KXTopicDetailViewController::kPageName);
}

TEST_F(OlderTopicPage, TheFollowButtonStaysHiddenWithoutAFeedPageOfComics) {
    const struct {
        const char* name;
        bool failing;
    } cases[] = {{"a topic without comics", false}, {"failing feeds", true}};
    seedTopic(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty first page of a topic would otherwise answer the demo fixture.
        server.setOverride(
            "Comic", "topic_comic",
            c.failing ? TestReply::error("error_888", "服务器忙")
                      : TestReply::ok(QJsonObject{
                            {"comics", QJsonArray()},
                            {"topic", QJsonObject{{"id", kOlderTopic}, {"views", 99}, {"has_follow", 1}}}}));
        auto* page = openPage(listedTopic());
        // Both feed requests must reach the server before the case goes on.
        ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "topic_comic") >= 2; }));
        // A refusal is seen once the feed took it; the server records it a moment before.
        if (c.failing)
            EXPECT_TRUE(waitFor([&] { return recorder.toasts().contains("服务器忙"); }));
        // Both feeds took their answers: what they could have changed in the header, they did.
        ASSERT_TRUE(TestSupport::waitForReplies(server, "Comic", "topic_comic", 2));
        EXPECT_FALSE(page->header()->followBtn()->isVisibleTo(page->view()));
        // Views stay at the listed 7, not the 99 of the empty page's record.
        EXPECT_EQ(page->header()->viewsCount()->text(), "7");
        // Overrides, requests and the window's screens are dropped, and the deferred deletes run,
        // so the next case starts with no page left over.
        server.clearOverrides();
        server.clearRequests();
        window->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OlderTopicPage, OnlyTheTopicsOwnRecordRefreshesTheHeader) {
    seedTopic(0, 0);
    // Failing feeds keep the header as the listed topic left it, so only refreshDetailTopic
    // changes it here.
    server.setOverride("Comic", "topic_comic", TestReply::error("error_888", "服务器忙"));
    auto* page = openPage(listedTopic());
    // Builds topic 711 with other views, and a record of 710 itself with a new name, views 8 and
    // has_follow 1.
    auto other = listedTopic(711);
    other->views = 500;
    auto own = listedTopic();
    own->topic_name = QStringLiteral("画狼");
    own->views = 8;
    own->has_follow = 1;
    const struct {
        const char* name;
        std::shared_ptr<JSDrawTopic> record;
        const char* title;
        const char* views;
        bool followShown;
    } cases[] = {{"none", nullptr, "#画狗#", "7", false},
                 {"an empty record", std::make_shared<JSDrawTopic>(), "#画狗#", "7", false},
                 {"another topic", other, "#画狗#", "7", false},
                 {"its own", own, "#画狼#", "8", true}};
    // The cases run in order on one page, so each starts from the header the last one left. The
    // own record, applied last, decides the state checked after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page->refreshDetailTopic(c.record);
        EXPECT_EQ(page->header()->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(page->header()->viewsCount()->text(), QLatin1String(c.views));
        EXPECT_EQ(page->header()->followBtn()->isVisibleTo(page->view()), c.followShown);
    }
    // The page keeps its own name; it takes the counters and the follow state.
    EXPECT_EQ(page->topic()->topic_name.value_or(QString()), "画狗");
    EXPECT_EQ(page->topic()->views.value_or(0), 8);
    // has_follow 1 gives the grey followed look, as in the layout table.
    EXPECT_EQ(page->header()->followBtn()->currentTitle(), KXLocalizedString("Followed"));
    EXPECT_EQ(page->header()->followBtn()->borderColor(), QColor("#7e7e7e"));
}

TEST_F(OlderTopicPage, FollowThenUnfollowToastRestyleAndPostInOrder) {
    seedTopic(2, 0);
    auto* page = openLoadedPage();
    Button* follow = page->header()->followBtn();
    // Notifications and analytics are cleared, so only those of this follow and unfollow are
    // checked.
    posted.clear();
    analytics.clear();
    // A real tap at the button's centre, going through the widget's event handling.
    UiDriver::tapAt(follow, follow->rect().center());
    ASSERT_TRUE(waitFor([&] { return postedNames().contains("TopicFollowNotification"); }));
    // Following sends the topic id with version=1; unfollowing sends only the topic id.
    EXPECT_EQ(sentParameters("Comic", "topic_follow"), "topic_id=710&version=1");
    EXPECT_EQ(page->topic()->has_follow.value_or(0), 1);
    EXPECT_EQ(lastToast(), KXLocalizedString("Follow success"));
    EXPECT_EQ(follow->currentTitle(), KXLocalizedString("Followed"));
    EXPECT_EQ(follow->titleColorForState(Button::Normal), QColor("#7e7e7e"));

    UiDriver::tapAt(follow, follow->rect().center());
    ASSERT_TRUE(waitFor([&] { return postedNames().contains("TopicUnFollowNotification"); }));
    EXPECT_EQ(sentParameters("Comic", "topic_follow_remove"), "topic_id=710");
    EXPECT_EQ(page->topic()->has_follow.value_or(-1), 0);
    EXPECT_EQ(lastToast(), KXLocalizedString("Cancel follow success"));
    EXPECT_EQ(follow->currentTitle(), KXLocalizedString("Follow"));
    EXPECT_EQ(follow->borderColor(), QColor("#fc6970"));

    // A follow posts ReloadDaily_notification, then UserProfileChangedNotificaiton, then
    // TopicFollowNotification; an unfollow posts UserProfileChangedNotificaiton, then
    // TopicUnFollowNotification.
    EXPECT_EQ(postedNames(), (QStringList{"ReloadDaily_notification", "UserProfileChangedNotificaiton",
                                          "TopicFollowNotification", "UserProfileChangedNotificaiton",
                                          "TopicUnFollowNotification"}));
    // Entries 2 and 4 are the topic notifications, and their payload is the topic id.
    EXPECT_EQ(posted.at(2).second.toLongLong(), kOlderTopic);
    EXPECT_EQ(posted.at(4).second.toLongLong(), kOlderTopic);
    // Both taps log the same analytics event.
    EXPECT_EQ(analytics.names(), (QStringList{"S_D_TOPIC_FOLLOW", "S_D_TOPIC_FOLLOW"}));
    // After the unfollow, the server keeps no follow row for the topic.
    EXPECT_TRUE(server.state()
                    .find("topic_follows",
                          [](const QJsonObject& r) { return r.value("topic_id").toInteger() == kOlderTopic; })
                    .isEmpty());
}

TEST_F(OlderTopicPage, AFailedFollowChangesNothingAndSignedOutOnlyAsksToSignIn) {
    seedTopic(2, 0);
    auto* page = openLoadedPage();
    // The follow request fails with a server message, which becomes the toast.
    server.setOverride("Comic", "topic_follow", TestReply::error("error_900", "关注失败"));
    posted.clear();
    page->onFollowTopic();
    ASSERT_TRUE(waitFor([&] { return lastToast() == QStringLiteral("关注失败"); }));
    EXPECT_EQ(page->topic()->has_follow.value_or(-1), 0);
    EXPECT_EQ(page->header()->followBtn()->currentTitle(), KXLocalizedString("Follow"));
    // A failed follow posts no notification at all.
    EXPECT_TRUE(posted.isEmpty());

    // A topic without a usable id sends nothing.
    page->topic()->id = 0;
    const int sent = requestCount("Comic", "topic_follow");
    page->onFollowTopic();
    // Waits a short while, so a request, had one been sent, would be counted.
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("Comic", "topic_follow"), sent);
    // The id is put back, so the signed-out case below is refused only for being signed out.
    page->topic()->id = kOlderTopic;

    signedIn = false;
    analytics.clear();
    page->onFollowTopic();
    EXPECT_EQ(requestCount("Comic", "topic_follow"), sent);
    // Signed out, a screen is presented instead, and neither a request nor the follow event
    // follows.
    EXPECT_NE(navigation->presentedViewController(), nullptr);
    EXPECT_FALSE(analytics.names().contains("S_D_TOPIC_FOLLOW"));
}

TEST_F(OlderTopicPage, TheBarAndThePagerMoveTogether) {
    seedTopic(2, 2);
    auto* page = openLoadedPage();
    KXTopicDetailBodyView* pager = page->scrollView();
    ASSERT_NE(pager, nullptr);
    // At first the hot feed's table takes the status-bar tap and the latest feed's does not.
    EXPECT_TRUE(page->newstVC()->tableView()->scrollsToTop());
    EXPECT_FALSE(page->latestVC()->tableView()->scrollsToTop());

    // A tap on "Latest" turns the pager and hands the status-bar tap to the latest feed.
    SubSegmentedControl* bar = page->segmentedControl();
    // The layout's 127.5 comes out as 128 in the widget's integer geometry.
    EXPECT_EQ(bar->geometry(), QRect(128, 304, 120, 41));
    // x = 90 of the bar's 120 lies past its middle at 60, on the second segment.
    UiDriver::tapAt(bar, QPoint(90, bar->height() / 2));
    AnimationClock::finishAll();
    EXPECT_EQ(page->selectedIndex(), 1);
    // An offset of one pager width is the second page.
    EXPECT_EQ(pager->contentOffset().x(), pager->width());
    EXPECT_FALSE(page->newstVC()->tableView()->scrollsToTop());
    EXPECT_TRUE(page->latestVC()->tableView()->scrollsToTop());

    // A drag of the pager coming to rest on the first page selects "Hotest" again (the drag's end as the
    // pager hears it: a horizontal drag over a feed's table scrolls that table).
    QPointF target(0, 0);
    // A target offset of (0, 0) is the first page.
    pager->scrollViewWillEndDragging(pager, QPointF(), &target);
    EXPECT_EQ(page->selectedIndex(), 0);
    EXPECT_EQ(bar->selectedSegmentIndex(), 0);
    EXPECT_TRUE(page->newstVC()->tableView()->scrollsToTop());
    EXPECT_FALSE(page->latestVC()->tableView()->scrollsToTop());
}

TEST_F(OlderTopicPage, TheAddPageChooserLeadsToOwnComicsOrANewComic) {
    seedTopic(2, 0);
    auto* page = openLoadedPage();
    // Signed out, the tap logs the publish event but opens no chooser, only a presented screen.
    signedIn = false;
    analytics.clear();
    UiDriver::tapAt(page->header()->addPageBtn(), page->header()->addPageBtn()->rect().center());
    EXPECT_EQ(analytics.names(), QStringList{"SD_PUBLISH_TOPICCOMIC"});
    EXPECT_EQ(page->popView(), nullptr);
    ASSERT_NE(navigation->presentedViewController(), nullptr);
    // The presented screen is dismissed before signing in again.
    navigation->dismissViewController(false);
    AnimationClock::finishAll();

    signedIn = true;
    // Each choice with its button tag, the screen it should push and the createDirectly value that
    // screen receives.
    const struct {
        int tag;
        QString identifier;
        bool createDirectly;
    } choices[] = {{KXTopicDetailViewController::kFinishComicTag,
                    KXScreenIds::kTopicComicCollectionViewController, false},
                   {KXTopicDetailViewController::kNewComicTag, KXScreenIds::kDrawViewController, true}};
    KXPopupView* firstPopup = nullptr;
    for (const auto& c : choices) {
        SCOPED_TRACE(c.tag);
        page->tapAddPageBtn();
        ASSERT_NE(page->popView(), nullptr);
        if (!firstPopup)
            firstPopup = page->popView();
        // A second tap shows the same chooser again.
        EXPECT_EQ(page->popView(), firstPopup);
        ASSERT_EQ(page->buttonArray().size(), 2);
        EXPECT_EQ(page->buttonArray().at(0)->tag(), KXTopicDetailViewController::kFinishComicTag);
        EXPECT_EQ(page->buttonArray().at(1)->tag(), KXTopicDetailViewController::kNewComicTag);
        EXPECT_EQ(page->buttonArray().at(1)->currentTitle(), KXLocalizedString("NewComic"));
        // Index 1 is the new-comic button and index 0 the finished-comics one, as checked above.
        Button* choice = page->buttonArray().at(c.tag == KXTopicDetailViewController::kNewComicTag ? 1 : 0);
        UiDriver::tapAt(choice, choice->rect().center());
        AnimationClock::finishAll();
        QCoreApplication::processEvents();
        ASSERT_NE(top(), nullptr);
        EXPECT_EQ(top()->storyboardIdentifier(), c.identifier);
        // The pushed screen receives the topic id and the choice's createDirectly value.
        EXPECT_EQ(top()->property("topic_id").toLongLong(), kOlderTopic);
        EXPECT_EQ(top()->property("createDirectly").toBool(), c.createDirectly);
        // Choosing hides the chooser, which stays the page's popView.
        EXPECT_FALSE(page->popView()->isVisible());
        // Popping back to the page lets the next choice start from it.
        navigation->popViewController(false);
        AnimationClock::finishAll();
    }
    // Any other tag goes nowhere.
    page->onCreate(7);
    AnimationClock::finishAll();
    EXPECT_EQ(top(), page);
}

TEST_F(OlderTopicPage, AFollowAnsweredAfterThePageWasPoppedStillReachesTheTopicAndTheLists) {
    seedTopic(2, 0);
    // HeldAnswers keeps the topic_follow answer back until release(), so the page can be popped
    // while the request is open.
    TestSupport::HeldAnswers held(server);
    ASSERT_TRUE(held.hold("Comic", "topic_follow"));
    const std::shared_ptr<JSDrawTopic> topic = listedTopic();
    // A QPointer becomes null when the page is destroyed, so it can still be watched after the
    // pop.
    QPointer<KXTopicDetailViewController> page = openPage(topic);
    ASSERT_TRUE(waitFor([&page] { return page->header()->followBtn()->isVisibleTo(page->view()); }));
    posted.clear();
    Button* follow = page->header()->followBtn();
    // The tap goes through the window at the button's place, mapped from the button's coordinates
    // via global ones.
    UiDriver::tapAt(window.get(), window->mapFromGlobal(follow->mapToGlobal(follow->rect().center())));
    ASSERT_TRUE(held.arrived("Comic", "topic_follow"));
    navigation->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntilDeleted(page));
    ASSERT_TRUE(held.stillHeld()) << "the page must go before the answer";
    // Only now does the answer come, with no page left to take it.
    held.release();

    ASSERT_TRUE(TestSupport::waitUntil([this] { return postedNames().contains("TopicFollowNotification"); }));
    EXPECT_EQ(postedNames(), (QStringList{"ReloadDaily_notification", "UserProfileChangedNotificaiton",
                                          "TopicFollowNotification"}));
    EXPECT_EQ(posted.last().second.toLongLong(), kOlderTopic);
    // The listed topic object itself is marked followed, though the page that asked is gone.
    EXPECT_EQ(topic->has_follow.value_or(0), 1);
}

TEST_F(OlderTopicPage, BackPopsAPushedPageAndClosesAPresentedOne) {
    seedTopic(2, 0);
    auto* page = openPage(listedTopic());
    // The first left bar item is the back button; on a pushed page it pops back to the root
    // screen.
    page->navigationItem()->leftBarButtonItems().first()->trigger();
    AnimationClock::finishAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 1);

    auto* presented = makePage();
    presented->setTopic(listedTopic());
    // The second page sits in its own navigation controller, presented over the first, and its
    // back dismisses that controller.
    auto* own = new NavigationController(presented);
    navigation->presentViewController(own, false);
    AnimationClock::finishAll();
    ASSERT_EQ(navigation->presentedViewController(), own);
    presented->onBack();
    AnimationClock::finishAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(OlderTopicPage, SharingCarriesTheTopicsLinkNameIntroductionAndBanner) {
    // The banner is a red PNG among the user files, and the icon a blue one among the public
    // files.
    server.putUserFile("app/topics/banners/710_2.jpg", pngOf(Qt::red));
    server.putPublicFile("icon/87-87.png", pngOf(Qt::blue));
    const struct {
        const char* name;
        QString banner2;
        QColor picture;
    } cases[] = {{"its banner", QStringLiteral("app/topics/banners/710_2.jpg"), Qt::red},
                 {"no banner: the app's icon", QString(), Qt::blue}};
    seedTopic(2, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto topic = listedTopic();
        topic->banner2 = c.banner2;
        auto* page = openPage(topic);
        // The first right bar item opens the share chooser.
        page->navigationItem()->rightBarButtonItems().first()->trigger();
        ASSERT_NE(page->shareManager(), nullptr);
        ASSERT_NE(page->sharePopView(), nullptr);
        const qsizetype before = share->shares.size();
        // Tapping the item named share_22 shares to the platform checked below.
        ASSERT_TRUE(UiDriver::tap(page->sharePopView(), QStringLiteral("share_22")));
        // Counting from the number before the tap, the wait passes on this case's share alone.
        ASSERT_TRUE(waitFor([&] { return share->shares.size() == before + 1; }));
        const FakeShareClient::ShareCall call = share->shares.last();
        EXPECT_EQ(call.platform, SharePlatform::WechatSession);
        EXPECT_EQ(call.content.title, "画狗");
        EXPECT_EQ(call.content.text, "画一只狗");
        EXPECT_TRUE(call.content.url.toString().contains(QStringLiteral("710")))
            << call.content.url.toString().toStdString();
        ASSERT_FALSE(call.content.image.isNull());
        // The pixel colour shows whether the banner or the icon was sent.
        EXPECT_EQ(call.content.image.pixelColor(2, 2), c.picture);
        // Nothing is reported to the server for a topic share.
        EXPECT_EQ(requestCount("Comic", "comic_share"), 0);
        // The window's screens are dropped and deleted before the next case opens its page.
        window->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
