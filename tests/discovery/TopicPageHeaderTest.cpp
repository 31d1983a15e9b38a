// The topic page's header and what hangs on it: the collapse arithmetic (without a window), the header
// with its package strip sliding in, the feeds moving the header and the page's own pull-down, the
// strip's taps into the shop, and sharing the topic.
#include "DiscoveryServer.h"

#include "discovery/KXTopicDetailController.h"
#include "discovery/KXTopicDetailHeaderView.h"
#include "discovery/KXTopicPageLayout.h"
#include "discovery/KXTopicViews.h"
#include "services/AppServices.h"
#include "shop/KXShopDIYViewController.h"
#include "shop/KXShopResListController.h"
#include "support/FakeShareClient.h"
#include "ui/LayoutAudit.h"
#include "ui/RefreshControl.h"
#include "ui/UiDriver.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXPopupView.h"
#include "uikit/SubSegmentedControl.h"

#include <QJsonArray>
#include <QLabel>

using namespace DiscoveryTest;

// The layout functions are pure arithmetic, so they run without a window. headerHeight adds 51 to
// the info height (110 gives 161) and then the package offset (140 more gives 301). segmentTop is
// the header less its 41-point bar: 301 − 41 = 260.
TEST(TopicPageLayout, TheHeaderCollapsesUpToItsSegmentBar) {
    using namespace KXTopicPageLayout;
    // Info 110: info, separator and bar; the strip with its separator adds 140.
    EXPECT_EQ(headerHeight(110, 0), 161);
    EXPECT_EQ(headerHeight(110, kPackageOffset), 301);
    EXPECT_EQ(segmentTop(110, kPackageOffset), 260);
    // packageOffsetAt moves from the start offset toward the target over time. At 150 it is
    // halfway (70 of 140), and any later time holds the target, as 900 gives 140.
    EXPECT_EQ(packageOffsetAt(0, kPackageOffset, 150), 70);
    EXPECT_EQ(packageOffsetAt(0, kPackageOffset, 900), 140);
    // A main scroll view 567 high under a 301-point header: the body is 526, the content 827, and the
    // header can go up to 260, leaving its bar.
    EXPECT_EQ(bodyHeight(567), 526);
    EXPECT_EQ(contentHeight(301, 567), 827);
    EXPECT_EQ(maxOffset(827, 567), 260);

    // Each case pairs a feed offset with the main offset it must produce, or nullopt when the main
    // scroll view must be left alone.
    struct FeedCase {
        double y;
        std::optional<double> main;
    };
    // A feed 526 high with 2000 points of rows: it scrolls to 1474; past that it bounces alone.
    for (const FeedCase& c : {FeedCase{0, 0.0}, FeedCase{100, 100.0}, FeedCase{-30, -30.0},
                              FeedCase{1474, 1474.0}, FeedCase{1500, std::nullopt}})
        EXPECT_EQ(offsetFollowingFeed(c.y, 2000, 526), c.main) << c.y;

    // Each case pairs a main offset with the value it must be set to, or nullopt when it stays as
    // it is.
    struct ClampCase {
        double y;
        std::optional<double> set;
    };
    // clampedOffset leaves any offset up to maxOffset 260 alone, 260 included, and pulls anything
    // beyond it back to 260.
    for (const ClampCase& c : {ClampCase{100, std::nullopt}, ClampCase{260, std::nullopt},
                               ClampCase{261, 260.0}, ClampCase{1474, 260.0}})
        EXPECT_EQ(clampedOffset(c.y, 827, 567), c.set) << c.y;

    // A reload needs a pull beyond 40 points: −41 reloads, while exactly −40 does not.
    EXPECT_TRUE(releaseReloads(-41));
    EXPECT_FALSE(releaseReloads(-40));
    EXPECT_FALSE(releaseReloads(0));
}

namespace {

constexpr qint64 kHeaderTopic = 710;

// Records each index that the header and its package strip report, in order. A test can then check
// both what was reported and that nothing was.
class HeaderDelegateRecorder : public QObject,
                               public KXTopicDetailHeaderViewDelegate,
                               public KXTopicDetailHeaderPackageViewDelegate {
  public:
    void segmentedControlChangedValueToIndex(int index) override { segments.append(index); }
    void headerPackageViewDidTappedButtonAtIndex(KXTopicDetailHeaderPackageView*, int index) override {
        packages.append(index);
    }
    QList<int> segments;
    QList<int> packages;
};

// Builds a package in memory for configItems, with no server involved. The price of 30 and has_buy
// of 0 are the same for every package.
std::shared_ptr<JSCloudPackage> packageNamed(const QString& name, qint64 id, qint64 category) {
    auto package = std::make_shared<JSCloudPackage>();
    package->package_id = id;
    package->name = name;
    package->category_id = category;
    package->price = 30;
    package->has_buy = 0;
    return package;
}

// A package row in the shape topic_item returns. The category decides which shop screen a tile
// opens: 2 opens the resource list, 6 the DIY screen.
QJsonObject packageRow(qint64 id, const QString& name, qint64 category) {
    return QJsonObject{
        {"package_id", id},     {"name", name}, {"title_image", "app/packages/titles/p201.png"},
        {"price", 0},           {"has_buy", 0}, {"category_id", category},
        {"cloud_columns_id", 7}};
}

class TopicHeader : public Fixture {
  protected:
    // The fake share client goes in after the fixture's setup and is cleared before the fixture
    // tears down, so every share the page sends lands in share.
    void SetUp() override {
        Fixture::SetUp();
        share = std::make_shared<FakeShareClient>();
        AppServices::setShareClient(share);
    }
    void TearDown() override {
        AppServices::setShareClient(nullptr);
        Fixture::TearDown();
    }
    // Seeds topic 710 with comics whose likes fall with the index (100, 99, …). banner2 stays
    // empty unless a cover path is passed, which the share test uses for the image.
    void seedTopic(int comics, const QString& banner = QString()) {
        server.state().mutate([&](TestServerState& state) {
            state.insert("topics", QJsonObject{{"id", kHeaderTopic},
                                               {"topic_name", "画狗"},
                                               {"intro", "画一只狗"},
                                               {"works", comics},
                                               {"views", 3},
                                               {"banner2", banner}});
            for (int i = 0; i < comics; ++i)
                state.insert("comics", QJsonObject{{"title", QStringLiteral("d%1").arg(i)},
                                                   {"author_id", 1002},
                                                   {"state", 1},
                                                   {"topic_id", kHeaderTopic},
                                                   {"likes", 100 - i},
                                                   {"published", "2026-01-01 10:00:00"},
                                                   {"title_image", "app/comics/titles/c5001_9f2e41.jpg"}});
        });
    }
    // Replaces the topic_item reply with the given packages. A page opened after this call gets
    // them.
    void answerPackages(const QJsonArray& packages) {
        server.setOverride("Comic", "topic_item", TestReply::ok(packages));
    }
    // page->view() makes the page load its view before the test waits on its requests.
    KXTopicDetailController* openTopic() {
        show(new BaseViewController);
        auto* page = new KXTopicDetailController;
        page->initWithTopicId(kHeaderTopic);
        navigation->pushViewController(page, false);
        page->view();
        return page;
    }
    // Both first pages in, the strip settled.
    void waitForPage(KXTopicDetailController* page, int rows) {
        // Waiting for exactly one topic_item request as well as both feeds means the strip's reply
        // is in. processEvents and finishAll then complete the strip's animation, so heights are
        // final.
        ASSERT_TRUE(waitFor([&] {
            return page->hotBrowseViewController()->comics().size() == rows &&
                   page->newsBrowseViewController()->comics().size() == rows &&
                   requestCount("Comic", "topic_item") == 1;
        }));
        QCoreApplication::processEvents();
        AnimationClock::finishAll();
    }

    std::shared_ptr<FakeShareClient> share;
};

} // namespace

TEST_F(TopicHeader, TheStripSlidesInUnderTheInfoAndItsTilesReportTaps) {
    HeaderDelegateRecorder delegate;
    auto* host = new BaseViewController;
    show(host);
    // The header is built on its own inside a host view, with the recorder as delegate of both the
    // header and its strip.
    KXTopicDetailHeaderView header(host->view());
    header.resize(375, 161);
    header.setDelegate(&delegate);
    header.headerPackageView()->setDelegate(&delegate);
    header.show();
    // With no packages the header is 161 and the bar sits at 120, which is 110 of info plus a
    // 10-point separator. The strip stays hidden.
    EXPECT_EQ(header.headerHeight(), 161);
    EXPECT_EQ(header.headerSegmentedContainer()->y(), 120);
    EXPECT_FALSE(header.headerPackageView()->isVisible());

    header.headerPackageView()->configItems({packageNamed("甲", 1, 2), packageNamed("乙", 2, 2),
                                             packageNamed("丙", 3, 2), packageNamed("丁", 4, 6)});
    // showPackages(true) animates the package offset from 0 to 140. AnimationClock lets the test
    // stop it halfway.
    header.showPackages(true);
    AnimationClock::advance(150);
    EXPECT_EQ(header.packageOffset(), 70); // halfway through the 0.3 s
    AnimationClock::finishAll();
    // Once finished, both headerHeight and sizeHint grow by 140 to 301, and the bar moves to 260.
    EXPECT_EQ(header.headerHeight(), 301);
    EXPECT_EQ(header.sizeHint().height(), 301);
    EXPECT_EQ(header.headerSegmentedContainer()->y(), 260);
    EXPECT_TRUE(header.headerPackageView()->isVisible());
    EXPECT_EQ(header.headerPackageView()->titleLabel()->text(), "Topic items");

    // Four tiles of 150 with 10 between do not fit 375: the row scrolls sideways from 10 points in.
    CollectionView* tiles = header.headerPackageView()->collectionView();
    ASSERT_EQ(tiles->numberOfItemsInSection(0), 4);
    EXPECT_GT(tiles->contentSize().width(), tiles->width());
    // Tile 0 starts at x 10, so 9 hits nothing and 11 hits it. Tile 1 starts at 10 + 150 + 10 =
    // 170, so 171 hits it.
    EXPECT_FALSE(tiles->indexPathForItemAtPoint(QPointF(9, 30)).has_value());
    EXPECT_EQ(tiles->indexPathForItemAtPoint(QPointF(11, 30)), IndexPath::forItem(0, 0));
    EXPECT_EQ(tiles->indexPathForItemAtPoint(QPointF(171, 30)), IndexPath::forItem(1, 0));
    // A tile tap reports its index to the strip's delegate and records UM_T_BUY_RES.
    tiles->tapItem(IndexPath::forItem(1, 0));
    EXPECT_EQ(delegate.packages, QList<int>({1}));
    EXPECT_EQ(analytics.names().last(), "UM_T_BUY_RES");

    // The user's choice of "Latest" is reported; the page's own selection is not.
    SubSegmentedControl* segments = header.headerSegmentedControl();
    // Selecting in code, first index 1 and then back to 0, reports nothing to the delegate.
    segments->setSelectedSegmentIndex(1, false);
    EXPECT_TRUE(delegate.segments.isEmpty());
    segments->setSelectedSegmentIndex(0, false);
    // With 60-point segments, x 90 falls in the second one, so the tap reports index 1.
    UiDriver::tapAt(segments, QPoint(90, segments->height() / 2)); // the control's text segments are 60 wide
    EXPECT_EQ(delegate.segments, QList<int>({1}));
}

// The counts under the topic's name are laid out for the numbers that came (they kept the width of
// the text before and showed a part of the number).
TEST_F(TopicHeader, TheTopicsCountsShowWhole) {
    // The counts grow to 152300 views and 842 works before the page opens, so the labels must fit
    // numbers far wider than the seeded 3.
    seedTopic(3);
    server.state().mutate([](TestServerState& state) {
        state.update("topics", kHeaderTopic, QJsonObject{{"views", 152300}, {"works", 842}});
    });
    answerPackages(QJsonArray{});
    auto* page = openTopic();
    waitForPage(page, 3);
    KXTopicDetailHeaderInfoView* info = page->infoView();
    ASSERT_NE(info, nullptr);
    // Waits until the views label holds the whole number, then audits the info view's layout. Any
    // findings are printed when the check fails.
    ASSERT_TRUE(waitFor([info] { return info->findChild<QLabel*>("watchLabel")->text() == "152300"; }));
    const QList<LayoutAudit::Finding> findings = LayoutAudit::audit(info);
    EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
}

TEST_F(TopicHeader, APageWithPackagesShowsTheStripAndOneWithoutKeepsItHidden) {
    // With an empty package list the page still asks topic_item for topic 710 with version=1. The
    // header stays at 161 with the feeds right under it.
    seedTopic(3);
    answerPackages(QJsonArray{});
    auto* bare = openTopic();
    waitForPage(bare, 3);
    EXPECT_EQ(sentParameters("Comic", "topic_item"), "topic_id=710&version=1");
    EXPECT_TRUE(bare->packages().isEmpty());
    EXPECT_EQ(bare->headerView()->headerHeight(), 161);
    EXPECT_EQ(bare->bodyView()->y(), 161);

    // Set before the second page opens, so that page's topic_item request returns two packages.
    // The first page is popped and its animation finished first.
    answerPackages(QJsonArray{packageRow(201, "夏日贴纸", 2), packageRow(205, "换装", 6)});
    navigation->popViewController(false);
    AnimationClock::finishAll();
    auto* page = new KXTopicDetailController;
    page->initWithTopicId(kHeaderTopic);
    navigation->pushViewController(page, false);
    page->view();
    ASSERT_TRUE(waitFor([&] { return page->packages().size() == 2; }));
    AnimationClock::finishAll();
    // With packages, the strip adds 140, and the body starts at the new header height.
    EXPECT_EQ(page->headerView()->headerHeight(), 301);
    EXPECT_EQ(page->bodyView()->y(), 301); // the feeds moved down with the bar
    EXPECT_EQ(page->headerView()->headerPackageView()->collectionView()->numberOfItemsInSection(0), 2);
}

TEST_F(TopicHeader, AStripTileShowsItsCoverFromThePublicFiles) {
    // The demo's package cover is a public file only: the image host has none.
    ASSERT_TRUE(server.publicFile("app/packages/titles/p201.png").has_value());
    ASSERT_FALSE(server.userFile("app/packages/titles/p201.png").has_value());
    seedTopic(2);
    answerPackages(QJsonArray{packageRow(201, "夏日贴纸", 2)});
    auto* page = openTopic();
    waitForPage(page, 2);
    auto* tile = qobject_cast<KXTopicDetailHeaderPackageViewCell*>(
        page->headerView()->headerPackageView()->collectionView()->cellForItemAtIndexPath(
            IndexPath::forItem(0, 0)));
    ASSERT_NE(tile, nullptr);
    // The tile begins on the "resloading" image. The wait passes only when a loaded cover replaces
    // it.
    const QImage placeholder = KXAppImage::named(QStringLiteral("resloading"));
    EXPECT_TRUE(waitFor([&] { return tile->coverImageView()->image() != placeholder; }));
}

TEST_F(TopicHeader, AStripTileOpensItsPackageInTheShop) {
    seedTopic(2);
    answerPackages(QJsonArray{packageRow(201, "夏日贴纸", 2), packageRow(205, "换装", 6)});
    auto* page = openTopic();
    waitForPage(page, 2);
    CollectionView* tiles = page->headerView()->headerPackageView()->collectionView();

    // Package 201 has category 2 and opens the resource list with its id.
    tiles->tapItem(IndexPath::forItem(0, 0));
    AnimationClock::finishAll();
    auto* list = qobject_cast<KXShopResListController*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->packageId(), 201);
    navigation->popViewController(false);
    AnimationClock::finishAll();

    // Package 205 has category 6 and opens the DIY screen, with its id and its name as the title.
    tiles->tapItem(IndexPath::forItem(1, 0));
    AnimationClock::finishAll();
    auto* diy = qobject_cast<KXShopDIYViewController*>(top());
    ASSERT_NE(diy, nullptr);
    EXPECT_EQ(diy->packageId(), 205);
    EXPECT_EQ(diy->title(), "换装");

    // A tap beyond the list (a stale strip) opens nothing.
    navigation->popViewController(false);
    AnimationClock::finishAll();
    // Index 2 lies past the two packages, so the call opens nothing and the page stays on top.
    page->headerPackageViewDidTappedButtonAtIndex(nullptr, 2);
    EXPECT_EQ(top(), page);
}

TEST_F(TopicHeader, ScrollingAFeedCollapsesTheHeaderUpToTheBar) {
    // Twenty comics make the hot feed's scroll range more than 100 points longer than the header's
    // collapse distance, which the second assertion checks.
    seedTopic(20);
    auto* page = openTopic();
    waitForPage(page, 20);
    ScrollView* main = page->mainScrollView();
    TableView* hot = page->hotBrowseViewController()->tableView();
    // collapsed is how far the header can rise while its bar stays: the header height less the
    // bar. The main view's scroll range must equal it.
    const double collapsed = page->headerView()->headerHeight() - KXTopicPageLayout::kSegmentBarHeight;
    ASSERT_EQ(main->contentSize().height() - main->height(), collapsed);
    ASSERT_GT(hot->contentSize().height() - hot->height(), collapsed + 100);

    // The main view follows the feed point for point until it reaches collapsed. Beyond that it is
    // held at collapsed, which puts the bar at y 0 in the page's view.
    hot->setContentOffset(QPointF(0, 100), false);
    EXPECT_EQ(main->contentOffset().y(), 100);
    hot->setContentOffset(QPointF(0, collapsed + 100), false);
    EXPECT_EQ(main->contentOffset().y(), collapsed); // the bar stays at the top
    const QPoint barOnScreen =
        page->headerView()->headerSegmentedContainer()->mapTo(page->view(), QPoint(0, 0));
    EXPECT_EQ(barOnScreen.y(), 0);

    // Bouncing past the feed's end leaves the header where it was.
    hot->setContentOffset(QPointF(0, 50), false);
    // Going from 50 to 30 points past the feed's end leaves the main view at 50, since a feed past
    // its end moves nothing.
    hot->setContentOffset(QPointF(0, hot->contentSize().height() - hot->height() + 30), false);
    EXPECT_EQ(main->contentOffset().y(), 50);

    // A status-bar tap takes both feeds (and so the header) back to the top.
    EXPECT_TRUE(main->scrollToTop());
    AnimationClock::finishAll();
    EXPECT_EQ(hot->contentOffset().y(), 0);
    EXPECT_EQ(page->newsBrowseViewController()->tableView()->contentOffset().y(), 0);
    EXPECT_EQ(main->contentOffset().y(), 0);
}

TEST_F(TopicHeader, PullingAFeedFarEnoughReloadsBothFeeds) {
    seedTopic(20);
    auto* page = openTopic();
    waitForPage(page, 20);
    TableView* hot = page->hotBrowseViewController()->tableView();
    // asked holds the topic_comic requests sent so far. A reload must add exactly two.
    const int asked = requestCount("Comic", "topic_comic");

    // Let go at 40 points: not far enough.
    hot->setContentOffset(QPointF(0, -40), false);
    // The release handler is called directly with −40, which is not beyond 40, so no refresh
    // starts.
    page->browseScrollViewDidEndDraggingToPositionY(hot, -40);
    EXPECT_FALSE(page->mainRefreshControl()->isRefreshing());

    // A real pull down the feed.
    hot->setContentOffset(QPointF(0, 0), false);
    // A real drag down the feed goes well past 40 points, so letting go starts the page's refresh
    // control.
    UiDriver::drag(hot, QPoint(150, 60), QPoint(150, 360), 300, 10, 0);
    EXPECT_TRUE(page->mainRefreshControl()->isRefreshing());
    ASSERT_TRUE(waitFor([&] { return requestCount("Comic", "topic_comic") == asked + 2; }));
    const auto requests = server.requestsFor("Comic", "topic_comic");
    // The reload asks the hot feed first and then the latest feed, starting again from page 1.
    EXPECT_EQ(requests.at(asked).queryValue("type"), "hot");
    EXPECT_EQ(requests.at(asked + 1).queryValue("type"), "latest");
    EXPECT_EQ(requests.at(asked + 1).queryValue("page"), "1");
    ASSERT_TRUE(waitFor([&] { return !page->mainRefreshControl()->isRefreshing(); }));
    AnimationClock::finishAll();
    // When the refresh ends, the feed is back at offset 0 and the hot feed still holds 20 rows.
    EXPECT_EQ(hot->contentOffset().y(), 0);
    EXPECT_EQ(page->hotBrowseViewController()->comics().size(), 20);
}

TEST_F(TopicHeader, AFailedReloadEndsThePullDownAndKeepsTheRows) {
    seedTopic(20);
    auto* page = openTopic();
    waitForPage(page, 20);
    // From here every topic_comic request fails. A release at −60, past the 40-point mark, starts
    // a refresh that the failure must end while the 20 rows stay.
    server.setOverride("Comic", "topic_comic", TestReply::error("error_888", "服务器忙"));
    TableView* hot = page->hotBrowseViewController()->tableView();
    hot->setContentOffset(QPointF(0, -60), false);
    page->browseScrollViewDidEndDraggingToPositionY(hot, -60);
    ASSERT_TRUE(page->mainRefreshControl()->isRefreshing());
    ASSERT_TRUE(waitFor([&] { return !page->mainRefreshControl()->isRefreshing(); }));
    EXPECT_EQ(page->hotBrowseViewController()->comics().size(), 20);
}

TEST_F(TopicHeader, TheTopicIsSharedWithItsNameSummaryCoverAndPage) {
    seedTopic(1, QStringLiteral("app/comics/titles/c5001_9f2e41.jpg"));
    auto* page = openTopic();
    // Before any reply brought the topic there is nothing to share.
    page->tapShare();
    ASSERT_NE(page->sharePopView(), nullptr);
    // Before the topic has arrived, sharing sends nothing. waitForPage then brings the topic in,
    // and share is still empty.
    page->managerWillShare(22);
    waitForPage(page, 1);
    EXPECT_TRUE(share->shares.isEmpty());

    page->managerWillShare(1); // Sina Weibo
    ASSERT_TRUE(waitFor([&] { return share->shares.size() == 1; }));
    const ShareContent weibo = share->shares.first().content;
    EXPECT_EQ(share->shares.first().platform, SharePlatform::Sina);
    EXPECT_EQ(weibo.title, "画狗");
    EXPECT_TRUE(weibo.url.toString().contains("710")) << weibo.url.toString().toStdString();
    // The text is the name in hash signs, then the intro, then the page's URL, which holds topic
    // id 710.
    EXPECT_EQ(weibo.text, "#画狗# 画一只狗 " + weibo.url.toString());
    EXPECT_FALSE(weibo.image.isNull()); // the topic's cover

    // Platform 22 gets only the intro as text, but the same URL as the Sina share.
    page->managerWillShare(22);
    ASSERT_TRUE(waitFor([&] { return share->shares.size() == 2; }));
    EXPECT_EQ(share->shares.last().content.text, "画一只狗");
    EXPECT_EQ(share->shares.last().content.url, weibo.url);
}
