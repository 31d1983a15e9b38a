// The Featured page against the test server: the sections of comic_index_new become the banner, four
// sections of their own and the gathered "活动专题"; the status row while loading and after a failure
// whose button loads again; the series row, "more" into the real series list, the series grid into the
// real series page, likes in a grid and the banner's routes.
#include "FeedsScreensSupport.h"

#include "api/KXServerManager.h"
#include "core/Localization.h"
#include "feeds/KXFeaturedRows.h"
#include "feeds/KXFeedCells.h"
#include "feeds/KXRecommendController.h"
#include "series/KXComicGroupViewController.h"
#include "series/KXSeriesLists.h"
#include "series/KXSeriesScreens.h"
#include "shop/KXShopResListController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutAudit.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "uikit/AdView.h"

#include <QJsonDocument>
#include <QLabel>

namespace {

// Builds one comic object per id, in the given order, each with 10 likes, 2 comments, has_like 0
// and a data_json path. The like tests count up from that 10. The row-tap test relies on the path
// being present when it expects the reader screen for these comics.
QJsonArray featuredComics(std::initializer_list<int> ids) {
    QJsonArray list;
    for (int id : ids)
        list.append(QJsonObject{{"id", id},
                                {"title", QStringLiteral("comic %1").arg(id)},
                                {"data_json", QStringLiteral("app/comics/jsons/c%1.json").arg(id)},
                                {"likes", 10},
                                {"comments", 2},
                                {"has_like", 0}});
    return list;
}

// Sets id, category (as a string) and name first, then copies every key of lists over them. A key
// in lists that is also named id, category or name would replace the base value, because
// QJsonObject::insert overwrites.
QJsonObject featuredSection(int id, const char* kind, const char* name, const QJsonObject& lists = {}) {
    QJsonObject section{{"id", id}, {"category", kind}, {"name", QString::fromUtf8(name)}};
    for (auto it = lists.begin(); it != lists.end(); ++it)
        section.insert(it.key(), it.value());
    return section;
}

// Seven sections in server order. The tests expect them to end up as follows: 101 becomes the
// comic grid in section 1, 103 the cloud row in section 2, 105 the topics in section 3 and 107 the
// series row in section 4. The three image-only sections 102, 104 and 106 are gathered into
// section 5. Section 0 is the banner.
TestReply featuredSections() {
    // Three topics, ids 41 to 43. Their names feed the "#topic 1" label check.
    QJsonArray topics;
    for (int i = 1; i <= 3; ++i)
        topics.append(QJsonObject{{"id", 40 + i}, {"topic_name", QStringLiteral("topic %1").arg(i)}});
    // Only 9001 has a summary, which the series row shows as its author line. 9002 is the group
    // posted in the tap tests.
    const QJsonArray groups{QJsonObject{{"id", 9001}, {"name", "first"}, {"summary", "the first one"}},
                            QJsonObject{{"id", 9002}, {"name", "second"}}};
    return TestReply::ok(QJsonArray{
        featuredSection(101, "0", "推荐", {{"comics", featuredComics({5001, 5002, 5003, 5004})}}),
        featuredSection(102, "2", "activity", {{"title_image", "a.jpg"}}),
        featuredSection(103, "5", "cloud", {{"comics", featuredComics({5005, 5006})}}),
        featuredSection(104, "1", "hot comics", {{"title_image", "h.jpg"}}),
        featuredSection(105, "7", "topics", {{"topics", topics}}),
        featuredSection(106, "3", "hot authors", {{"title_image", "u.jpg"}}),
        featuredSection(107, "4", "人气 series", {{"groups", groups}}),
    });
}

class FeaturedPage : public FeedsScreenTest {
  protected:
    // Takes the controller from the main storyboard, so it is built the way the app builds it. The
    // page is handed to the fixture's show(), and what show() returns is passed back.
    KXRecommendController* showFeatured() {
        auto* page = qobject_cast<KXRecommendController*>(
            Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
                .instantiateViewController(KXScreenIds::kRecommendController));
        EXPECT_NE(page, nullptr);
        return show(page);
    }
    // Returns false if the page never reaches kShown before waitUntil gives up, so callers wrap it
    // in ASSERT_TRUE.
    bool waitShown(KXRecommendController* page) {
        return TestSupport::waitUntil(
            [page] { return page->contentStatus() == KXRecommendController::kShown; });
    }
    // Two series of position 107 on the server (9702 placed there later), beside the fixture's own.
    void seedPlacedSeries() {
        const char* placed[] = {"2026-12-10 08:00:00", "2026-12-11 08:00:00"};
        // Ids 9701 and 9702, named "first" and "second", owned by user 1002 and holding no comics.
        // Their pos_id of 107 matches the series section's id, which is what the "more" list
        // queries with.
        for (int i = 0; i < 2; ++i)
            server->state().insert(QStringLiteral("series"), QJsonObject{{"id", 9701 + i},
                                                                         {"user_id", 1002},
                                                                         {"name", i ? "second" : "first"},
                                                                         {"pos_id", 107},
                                                                         {"pos_created", placed[i]},
                                                                         {"comic_ids", QJsonArray()}});
    }
    // Scrolls the row to the top without animation before asking for its cell, so the cell exists
    // when it is looked up. qobject_cast yields null when the row holds another cell type, which
    // every caller asserts against.
    template <class Cell> Cell* rowOf(KXRecommendController* page, int section) {
        page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, section),
                                                  TableView::ScrollPosition::Top, false);
        return qobject_cast<Cell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, section)));
    }
};

TEST_F(FeaturedPage, SectionsBecomeBannerFourSectionsAndTheGatheredActivities) {
    // The override replaces the server's own answer, so the page gets exactly the seven sections
    // above.
    server->setOverride("Comic", "comic_index_new", featuredSections());
    KXRecommendController* page = showFeatured();
    TableView* table = page->tableView();
    // Loading: the banner with the search entry and the status row that fills the rest less 32.
    EXPECT_EQ(page->contentStatus(), KXRecommendController::kLoading);
    // While loading there are only two sections: the banner and the status row.
    EXPECT_EQ(table->numberOfSections(), 2);
    // The status row takes what remains of the table. For example, a 600-point table gives 600 −
    // 197 − 32 = 371.
    EXPECT_NEAR(table->rectForRowAtIndexPath(IndexPath::forRow(0, 1)).height(), table->height() - 197 - 32,
                1e-6);
    ASSERT_TRUE(waitShown(page));

    // Six sections: the banner, the four kept sections and the gathered activities.
    ASSERT_EQ(table->numberOfSections(), 6);
    const double heights[] = {197, 216, 99, 90, 90, 205};
    for (int s = 0; s < 6; ++s)
        EXPECT_NEAR(table->rectForRowAtIndexPath(IndexPath::forRow(0, s)).height(), heights[s], 1e-6) << s;
    // Section 0 is skipped because only the five content sections are expected to carry a 52-point
    // title header.
    for (int s = 1; s < 6; ++s)
        EXPECT_NEAR(table->layout().rectForHeader(s).height(), 52, 1e-6) << s;

    auto* grid = rowOf<KXRecomComicContainCell>(page, 1);
    ASSERT_NE(grid, nullptr);
    // Four items, one per comic of section 101.
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 4);
    EXPECT_EQ(grid->collectionView()->layout().frameForItem(IndexPath::forItem(0, 0)).size(),
              QSizeF(114, 97));

    auto* topics = rowOf<KXTopicContainerCell>(page, 3);
    ASSERT_NE(topics, nullptr);
    // The topics cell has a fourth slot. With three topics, slots 0 to 2 are shown and the fourth
    // slot's button and label stay hidden.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(topics->slotButton(slot)->isHidden()) << slot;
    EXPECT_TRUE(topics->slotButton(3)->isHidden());
    EXPECT_TRUE(topics->slotLabel(3)->isHidden());
    // The label puts "#" before the topic name.
    EXPECT_EQ(topics->slotLabel(0)->text(), QStringLiteral("#topic 1"));

    auto* activities = rowOf<KXActivitySectionCell>(page, 5);
    ASSERT_NE(activities, nullptr);
    QList<qint64> tiles;
    for (const auto& tile : activities->tiles())
        tiles << tile->category_id.value_or(0);
    // The tiles come in the order 104, 102, 106, not in the server's order 102, 104, 106.
    EXPECT_EQ(tiles, (QList<qint64>{104, 102, 106}));
    EXPECT_EQ(activities->collectionView()->numberOfItemsInSection(0), 3);
    auto* title = qobject_cast<KXRecommendTitleCell*>(table->headerViewForSection(5));
    ASSERT_NE(title, nullptr);
    // No server section carries this name; the gathered section gets it. Its right icon is hidden,
    // so this header offers no "more".
    EXPECT_EQ(title->titlelabel()->text(), QStringLiteral("活动专题"));
    EXPECT_TRUE(title->rightIConView()->isHidden());
}

TEST_F(FeaturedPage, AFailedLoadShowsTheStatusRowWhoseButtonLoadsAgain) {
    // A raw 500 with a plain-text body makes the load fail.
    server->setOverride("Comic", "comic_index_new", TestReply::raw(500, "down"));
    KXRecommendController* page = showFeatured();
    ASSERT_TRUE(
        TestSupport::waitUntil([page] { return page->contentStatus() == KXRecommendController::kFailed; }));
    // Failure keeps the loading layout of two sections, with the status cell in section 1.
    EXPECT_EQ(page->tableView()->numberOfSections(), 2);
    auto* status = qobject_cast<KXStatusTableViewCell*>(
        page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 1)));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->button()->isHidden());

    // Swapped before the tap, so the reload the button starts receives good data.
    server->setOverride("Comic", "comic_index_new", featuredSections());
    UiDriver::tapAt(status->button(), status->button()->rect().center());
    // The status changes back to kLoading synchronously within the tap. The same status cell then
    // shows the loading text until the answer arrives.
    EXPECT_EQ(page->contentStatus(), KXRecommendController::kLoading);
    EXPECT_EQ(status->infoLabel()->text(), KXLocalizedString("LOADING_MATERIAL"));
    ASSERT_TRUE(waitShown(page));
    EXPECT_EQ(page->tableView()->numberOfSections(), 6);
}

TEST_F(FeaturedPage, TheOneSeriesRowShowsTheFirstSeriesAndHasNoTapOfItsOwn) {
    server->setOverride("Comic", "comic_index_new", featuredSections());
    KXRecommendController* page = showFeatured();
    ASSERT_TRUE(waitShown(page));
    auto* row = rowOf<KXSerialComicCell>(page, 4);
    ASSERT_NE(row, nullptr);
    // The title is wrapped in 《》. The author line shows the group's summary.
    EXPECT_EQ(row->title()->text(), QStringLiteral("《first》"));
    EXPECT_EQ(row->author()->text(), QStringLiteral("the first one"));
    EXPECT_NEAR(page->tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 4)).height(), 90, 1e-6);

    // Cleared so the check below sees only what the tap itself recorded.
    analytics.clear();
    UiDriver::tapAt(row, row->rect().center());
    AnimationClock::finishAll();
    // Nothing was pushed: the stack still holds only the featured page.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_TRUE(analytics.names().isEmpty());

    // A reused row given no series keeps nothing of the last one.
    row->fillCellWith(nullptr);
    EXPECT_TRUE(row->title()->text().isEmpty());
    EXPECT_TRUE(row->author()->text().isEmpty());
    EXPECT_TRUE(row->pageView()->text().isEmpty());
}

TEST_F(FeaturedPage, MoreOnAPopularSeriesSectionOpensTheSeriesListOfThatPosition) {
    // The series screens are registered first, so the pushed list can be cast to
    // KXSerialComicCController below.
    KXSeriesScreens::registerScreens();
    seedPlacedSeries();
    server->setOverride("Comic", "comic_index_new", featuredSections());
    KXRecommendController* page = showFeatured();
    ASSERT_TRUE(waitShown(page));
    // Scrolled so that section 4's header exists before it is looked up.
    page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, 4), TableView::ScrollPosition::Top, false);
    auto* title = qobject_cast<KXRecommendTitleCell*>(page->tableView()->headerViewForSection(4));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->titlelabel()->text(), QStringLiteral("人气 series"));
    // A tap anywhere on the title header counts as "more".
    UiDriver::tapAt(title, title->rect().center());
    AnimationClock::finishAll();
    EXPECT_EQ(analytics.names(), (QStringList{"UM_H_HOT_MORE"}));
    auto* list = qobject_cast<KXSerialComicCController*>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    // The list is keyed by the section id as a string, and it takes the section name as its title.
    EXPECT_EQ(list->categoryID(), QStringLiteral("107"));
    EXPECT_EQ(list->title(), QStringLiteral("人气 series"));
    // The list asks the server for that position's series and shows them.
    ASSERT_TRUE(waitForAnswers("Comic", "pos_group_day", 1));
    EXPECT_EQ(server->requestsFor(QStringLiteral("Comic"), QStringLiteral("pos_group_day"))
                  .first()
                  .formValue("pos_id"),
              QStringLiteral("107"));
    ASSERT_TRUE(TestSupport::waitUntil([list] { return !list->comicGroups().isEmpty(); }));
    QList<qint64> shown;
    // comicGroups is a list of days, each a list of groups. The loop flattens them in display
    // order.
    for (const auto& day : list->comicGroups())
        for (const auto& group : day)
            shown << group->group_id.value_or(0);
    // 9702 comes first although it was seeded second.
    EXPECT_EQ(shown, (QList<qint64>{9702, 9701}));
}

TEST_F(FeaturedPage, ASeriesInTheSeriesGridOpensThePublicSeriesPage) {
    KXSeriesScreens::registerScreens();
    seedPlacedSeries();
    // Both grid sections, of category "6", hold the same two groups. The cases below therefore
    // check that each grid sends its own analytics event.
    const QJsonArray groups{QJsonObject{{"id", 9701}, {"name", "first"}},
                            QJsonObject{{"id", 9702}, {"name", "second"}}};
    server->setOverride(
        "Comic", "comic_index_new",
        TestReply::ok(QJsonArray{featuredSection(108, "6", "人气 grid", {{"groups", groups}}),
                                 featuredSection(109, "6", "new grid", {{"groups", groups}})}));
    KXRecommendController* page = showFeatured();
    ASSERT_TRUE(waitShown(page));
    struct Case {
        int section;
        int item;
        const char* gridEvent;
        qint64 groupId;
    };
    // Section 1 is 108 and section 2 is 109, since the banner takes section 0. Item 1 of the first
    // grid is 9702, and item 0 of the second is 9701.
    for (const Case& c : {Case{1, 1, "UM_H_HOTR_TAPCOMIC", 9702}, Case{2, 0, "UM_H_DR_TAPCOMIC", 9701}}) {
        auto* grid = rowOf<KXSerialContainerCell>(page, c.section);
        ASSERT_NE(grid, nullptr) << c.section;
        analytics.clear();
        grid->collectionView()->tapItem(IndexPath::forItem(c.item, 0));
        AnimationClock::finishAll();
        // The grid's own event comes before the series cell's event.
        EXPECT_EQ(analytics.names(), (QStringList{c.gridEvent, "UM_SERIES_CELL"})) << c.section;
        auto* seriesPage = qobject_cast<KXComicGroupViewController*>(navigation->topViewController());
        ASSERT_NE(seriesPage, nullptr) << c.section;
        EXPECT_EQ(seriesPage->groupId(), c.groupId);
        EXPECT_EQ(navigation->viewControllers().size(), 2);
        // Popped before the next case, so the stack-size check of 2 holds each time.
        navigation->popViewController(false);
        AnimationClock::finishAll();
    }
}

TEST_F(FeaturedPage, ALikeInTheCloudGridCountsOnceAndPostsBothNotificationsInOrder) {
    signInAs(1001);
    // Removes any like of user 1001 left in the server state, so this like is the first and the
    // server counts it.
    server->state().removeWhere(QStringLiteral("likes"),
                                [](const QJsonObject& r) { return r.value("user_id").toInteger() == 1001; });
    server->setOverride("Comic", "comic_index_new", featuredSections());
    KXRecommendController* page = showFeatured();
    ASSERT_TRUE(waitShown(page));
    // Section 2 is the cloud row. Its item 0 is comic 5005, the first comic of section 103.
    auto* row = rowOf<KXContainerCell>(page, 2);
    ASSERT_NE(row, nullptr);
    auto* cell = qobject_cast<KXComicCollectionCell*>(
        row->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->likeLabel()->text(), QStringLiteral("10"));
    UiDriver::tapAt(cell->likeButton(), cell->likeButton()->rect().center());
    ASSERT_TRUE(waitForAnswers("Comic", "like", 1));
    ASSERT_TRUE(
        TestSupport::waitUntil([this] { return posted.contains(KXFeedsNotification::ComicBeLiked); }));
    // Exactly one like request goes out, and it names the tapped comic.
    EXPECT_EQ(server->lastRequest("Comic", "like")->formValue("comic_id"), QStringLiteral("5005"));
    // 10 from the fixture plus this like gives 11.
    EXPECT_EQ(cell->likeLabel()->text(), QStringLiteral("11"));
    // ReloadDaily is posted before ComicBeLiked. The order matters to this check.
    EXPECT_EQ(posted, (QStringList{KXAPINotification::ReloadDaily, KXFeedsNotification::ComicBeLiked}));
    // Liked now: a second tap sends nothing.
    UiDriver::tapAt(cell->likeButton(), cell->likeButton()->rect().center());
    // Gives any stray second request time to arrive before the count is checked.
    TestSupport::settle(100);
    EXPECT_EQ(requestCount("Comic", "like"), 1);
}

TEST_F(FeaturedPage, ALikeGivenBeforeMarksTheComicWithoutCountingOrTelling) {
    signInAs(1001);
    server->setOverride("Comic", "comic_index_new", featuredSections());
    // The like endpoint answers with the error "error_118" for every request in this test.
    server->setOverride("Comic", "like", TestReply::error("error_118", "已经赞过了"));
    KXRecommendController* page = showFeatured();
    ASSERT_TRUE(waitShown(page));
    auto* row = rowOf<KXContainerCell>(page, 2);
    ASSERT_NE(row, nullptr);
    // Calls the data source directly for item 1, which is comic 5006, instead of tapping the cell.
    row->dataSource()->tapLike(1);
    ASSERT_TRUE(waitForAnswers("Comic", "like", 1));
    const auto comic = row->dataSource()->comics.value(1);
    // The error still marks the comic as liked. The checks after it confirm that the count stays
    // at 10, no toast appears and nothing is posted.
    ASSERT_TRUE(TestSupport::waitUntil([comic] { return comic->has_like.value_or(0) == 1; }));
    EXPECT_EQ(comic->likes, 10);
    EXPECT_TRUE(recorder->toasts().isEmpty());
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(FeaturedPage, BannerItemsOpenTheReaderATopicAShopPackageAndActivities) {
    server->setOverride("Comic", "comic_index_new", featuredSections());
    // One comic, two news items of types 3 and 4, and one position. Together they give the four
    // banner items that featureData is waited for.
    server->setOverride(
        "App", "featured_news",
        TestReply::ok(
            QJsonObject{{"comics", QJsonArray{QJsonObject{{"comic_id", 5001},
                                                          {"data_json", "app/comics/jsons/c5001.json"},
                                                          {"feature_image", "f.jpg"}}}},
                        {"news", QJsonArray{QJsonObject{{"type", 3}, {"type_id", 12}},
                                            QJsonObject{{"type", 4}, {"type_id", 7}}}},
                        {"pos", QJsonArray{QJsonObject{{"id", 9}, {"name", "Acts"}, {"category", "2"}}}}}));
    KXRecommendController* page = showFeatured();
    // The banner data arrives separately from the sections, so both waits are needed.
    ASSERT_TRUE(TestSupport::waitUntil([page] { return page->featureData().size() == 4; }));
    ASSERT_TRUE(waitShown(page));
    // The comic's feature_image is joined to the qiniu server base.
    EXPECT_EQ(page->featureImages().first(),
              KXServerManager::sharedInstance().qiniuServer() + QStringLiteral("f.jpg"));
    // Items without a picture show the placeholder, not the bare file base.
    EXPECT_TRUE(page->featureImages().at(1).isEmpty());

    page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(0, 0), TableView::ScrollPosition::Top, false);
    auto* banner =
        qobject_cast<KXAdvertisementCell*>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_NE(banner, nullptr);
    // The ad view is given exactly the page's image list.
    EXPECT_EQ(banner->adView()->imageLinkURL(), page->featureImages());

    QStringList opened;
    // Each pass taps the current banner item, checks where it led, goes back, and moves the banner
    // to the next item.
    for (int i = 0; i < 4; ++i) {
        analytics.clear();
        banner->adView()->tap();
        // Every banner tap logs UM_MAIN_BANNER twice. The comic item (i == 0) also logs
        // UM_H_TAPCOMIC.
        EXPECT_EQ(analytics.names(), (QStringList{"UM_MAIN_BANNER", "UM_MAIN_BANNER"}) +
                                         (i == 0 ? QStringList{"UM_H_TAPCOMIC"} : QStringList()));
        // The package item opens a real KXShopResListController, not a recorded screen. That is
        // why top() is not used for i == 2.
        if (i == 2) {
            // A package opens the material shop's own page of it.
            auto* package = qobject_cast<KXShopResListController*>(navigation->topViewController());
            ASSERT_NE(package, nullptr);
            EXPECT_EQ(package->packageId(), 7);
            opened << QStringLiteral("KXShopResListController");
        }
        RecordedScreen* screen = i == 2 ? nullptr : top();
        ASSERT_TRUE(i == 2 || screen) << i;
        // Every page opened from the banner hides the bottom bar.
        EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed()) << i;
        if (screen)
            opened << screen->identifier();
        switch (i) {
        case 0:
            EXPECT_EQ(screen->property("comic_id").toLongLong(), 5001);
            EXPECT_EQ(screen->property("mode").toString(), QStringLiteral("published"));
            break;
        case 1:
            EXPECT_EQ(screen->property("topic_id").toLongLong(), 12);
            break;
        case 3:
            EXPECT_EQ(screen->property("categoryID").toString(), QStringLiteral("9"));
            EXPECT_EQ(screen->title(), QStringLiteral("Acts"));
            break;
        }
        // Returns to the featured page, then steps the banner and runs its page-change timer. The
        // opened list below confirms that the four taps reached the four items in order.
        navigation->popToRootViewController(false);
        AnimationClock::finishAll();
        banner->adView()->animalMoveImage();
        AnimationClock::finishAll();
        AnimationClock::advance(AdView::kTimedPageChangeMs);
        AnimationClock::finishAll();
    }
    // Expected order: the comic opens the reader, news of type 3 opens a topic, news of type 4
    // opens a package, and the position opens activities.
    EXPECT_EQ(opened, (QStringList{KXScreenIds::kH5ViewController, KXScreenIds::kTopicDetailController,
                                   QStringLiteral("KXShopResListController"),
                                   KXScreenIds::kTopicActivityViewController}));
}

TEST_F(FeaturedPage, RowTapsOpenComicsCloudComicsSeriesAndActivities) {
    server->setOverride("Comic", "comic_index_new", featuredSections());
    KXRecommendController* page = showFeatured();
    ASSERT_TRUE(waitShown(page));
    auto* grid = rowOf<KXRecomComicContainCell>(page, 1);
    ASSERT_NE(grid, nullptr);
    // Item 2 of the grid is comic 5003.
    grid->collectionView()->tapItem(IndexPath::forItem(2, 0));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->identifier(), KXScreenIds::kH5ViewController);
    EXPECT_EQ(top()->property("comic_id").toLongLong(), 5003);

    // A comic without a document is a cloud comic.
    auto cloud = std::make_shared<JSComic>();
    // Only an id is set and there is no data_json. The posted comic therefore goes to the cloud
    // reader, not the reader.
    cloud->comic_id = 6101;
    NotificationCenter::defaultCenter().post(KXFeedsNotification::SelectCollectionView,
                                             QVariant::fromValue(cloud));
    EXPECT_EQ(top()->identifier(), KXScreenIds::kNetCloudViewController);
    EXPECT_EQ(top()->property("comic_id").toLongLong(), 6101);

    auto group = std::make_shared<JSComicGroup>();
    group->group_id = 9002;
    NotificationCenter::defaultCenter().post(KXFeedsNotification::SelectCollectionView,
                                             QVariant::fromValue(group));
    EXPECT_EQ(top()->identifier(), KXScreenIds::kComicGroupViewController);
    EXPECT_EQ(top()->property("group_id").toLongLong(), 9002);

    auto* tiles = rowOf<KXActivitySectionCell>(page, 5);
    ASSERT_NE(tiles, nullptr);
    analytics.clear();
    // Item 2 of the gathered tiles is section 106. It opens the author screen and logs
    // UM_MAIN_TO_ACTIVITY.
    tiles->collectionView()->tapItem(IndexPath::forItem(2, 0));
    EXPECT_EQ(top()->identifier(), KXScreenIds::kFavourAuthorViewController);
    EXPECT_EQ(analytics.names(), (QStringList{"UM_MAIN_TO_ACTIVITY"}));
    // Only one reader stays on the stack, however many were opened.
    grid = rowOf<KXRecomComicContainCell>(page, 1);
    grid->collectionView()->tapItem(IndexPath::forItem(0, 0));
    int readers = 0;
    for (RecordedScreen* screen : recordedOnStack())
        readers += screen->identifier() == KXScreenIds::kH5ViewController;
    EXPECT_EQ(readers, 1);
}

TEST_F(FeaturedPage, AHotComicsTileHandsTheComicSpecialItsBanner) {
    // featuredSections() wraps the array under "data". The body is parsed back so one section can
    // be edited and the rest kept.
    QJsonObject body = QJsonDocument::fromJson(featuredSections().body).object();
    QJsonArray sections = body.value("data").toArray();
    for (qsizetype i = 0; i < sections.size(); ++i) {
        QJsonObject section = sections.at(i).toObject();
        if (section.value("id").toInt() == 104) {
            // Only section 104 gains a banner path.
            section.insert("banner", "app/categories/banner_104.jpg");
            sections.replace(i, section);
        }
    }
    body.insert("data", sections);
    server->setOverride("Comic", "comic_index_new", TestReply::json(body));
    KXRecommendController* page = showFeatured();
    ASSERT_TRUE(waitShown(page));
    auto* tiles = rowOf<KXActivitySectionCell>(page, 5);
    ASSERT_NE(tiles, nullptr);
    RecordedScreen* special = nullptr;
    // Taps the tiles in turn until one opens the comic special. Any other screen opened along the
    // way is popped first.
    for (int item = 0; item < 3 && !special; ++item) {
        tiles->collectionView()->tapItem(IndexPath::forItem(item, 0));
        if (top() && top()->identifier() == KXScreenIds::kTopicComicViewController)
            special = top();
        else
            navigation->popToRootViewController(false);
    }
    ASSERT_NE(special, nullptr);
    // The special receives the section id as a string, together with the banner path exactly as
    // the server sent it.
    EXPECT_EQ(special->property("categoryID").toString(), QStringLiteral("104"));
    EXPECT_EQ(special->property("banner").toString(), QStringLiteral("app/categories/banner_104.jpg"));
}

// What the page opens from the Home tab, and whether the tab bar gives way to it.
struct FeaturedOpening {
    const char* name;
    // Performs the opening on the featured page given to it.
    std::function<void(KXRecommendController*)> open;
    QString identifier;
    // True when the pushed page is expected to hide the tab bar.
    bool hidesTabBar;
};

TEST_F(FeaturedPage, PagesPushedFromTheHomeTabHideTheTabBarButTheSearchAndTopicListKeepIt) {
    server->setOverride("Comic", "comic_index_new", featuredSections());
    auto* page = qobject_cast<KXRecommendController*>(
        Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard)
            .instantiateViewController(KXScreenIds::kRecommendController));
    ASSERT_NE(page, nullptr);
    // The page sits in the first of two tabs. Assigning to navigation makes the fixture's top()
    // and the pops below use this stack.
    auto* tabs = new TabBarController;
    navigation = new KXBaseNavigationController(page);
    auto* square = new KXBaseNavigationController(new ViewController);
    tabs->setViewControllers({navigation, square});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    AnimationClock::finishAll();
    ASSERT_TRUE(waitShown(page));
    // Window height, for comparison with the navigation view's height below.
    const int full = window->height();

    // Posting SelectCollectionView stands in for tapping a cloud comic or a series, as in the
    // row-tap test.
    auto post = [](const QVariant& object) {
        NotificationCenter::defaultCenter().post(KXFeedsNotification::SelectCollectionView, object);
    };
    // The first five openings hide the tab bar. The search and the topic list, opened with
    // onMore(2), keep it.
    const FeaturedOpening cases[] = {
        {"comic",
         [this](KXRecommendController* p) {
             rowOf<KXRecomComicContainCell>(p, 1)->collectionView()->tapItem(IndexPath::forItem(0, 0));
         },
         KXScreenIds::kH5ViewController, true},
        {"cloud comic",
         [post](KXRecommendController*) {
             auto cloud = std::make_shared<JSComic>();
             cloud->comic_id = 6101;
             post(QVariant::fromValue(cloud));
         },
         KXScreenIds::kNetCloudViewController, true},
        {"series",
         [post](KXRecommendController*) {
             auto group = std::make_shared<JSComicGroup>();
             group->group_id = 9002;
             post(QVariant::fromValue(group));
         },
         KXScreenIds::kComicGroupViewController, true},
        {"hot authors",
         [this](KXRecommendController* p) {
             rowOf<KXActivitySectionCell>(p, 5)->collectionView()->tapItem(IndexPath::forItem(2, 0));
         },
         KXScreenIds::kFavourAuthorViewController, true},
        {"series list", [](KXRecommendController* p) { p->onMore(3); }, KXScreenIds::kSerialComicCController,
         true},
        {"search", [](KXRecommendController* p) { p->goSearch(); }, KXScreenIds::kSearchResultsController,
         false},
        {"topic list", [](KXRecommendController* p) { p->onMore(2); },
         KXScreenIds::kDrawTopicTableViewController, false},
    };
    for (const FeaturedOpening& c : cases) {
        c.open(page);
        AnimationClock::finishAll();
        ASSERT_NE(top(), nullptr) << c.name;
        EXPECT_EQ(top()->identifier(), c.identifier) << c.name;
        EXPECT_EQ(tabs->isTabBarHidden(), c.hidesTabBar) << c.name;
        EXPECT_EQ(tabs->tabBar()->isVisible(), !c.hidesTabBar) << c.name;
        // The pushed page reaches the bottom of the window when the bar gave way.
        EXPECT_EQ(navigation->view()->height(), c.hidesTabBar ? full : full - Screen::kTabBarHeight)
            << c.name;
        // After returning to the featured page the bar must be back, whichever case hid it.
        navigation->popToRootViewController(false);
        AnimationClock::finishAll();
        EXPECT_TRUE(tabs->tabBar()->isVisible()) << c.name;
        EXPECT_FALSE(tabs->isTabBarHidden()) << c.name;
    }
}

// A comic tile gives its title one line under the cover and ends a long one with an ellipsis, as the
// tile is meant to: the layout audit takes that as meant, and a title that fits shows whole.
TEST(RecommendComicTile, EndsALongTitleWithAnEllipsisTheLayoutAuditTakesAsMeant) {
    // A title too long for one line at the tile's width.
    const QString long_ = QStringLiteral("我的同桌是吸血鬼大人第二季");
    // The loop runs the long title and a two-character title through the same checks.
    for (const QString& title : {long_, QStringLiteral("同桌")}) {
        SCOPED_TRACE(title.toStdString());
        KXRecommendComicCell tile;
        tile.resize(114, 97); // a featured grid's tile on a 375-point screen
        tile.show();
        tile.setTitle(title);
        const QString shown = tile.titleLabel()->text();
        // Only the long title ends with U+2026.
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), title == long_) << shown.toStdString();
        // No findings for either title. The truncation of the long one is not reported.
        const auto findings = LayoutAudit::audit(&tile);
        EXPECT_TRUE(findings.isEmpty()) << LayoutAudit::describe(findings).toStdString();
    }
}

} // namespace
