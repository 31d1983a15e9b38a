// The material shop in a window against the test server: the front page, a category tab and a
// package's resources; buying a clothes package with enough and with too few coins, a second tap
// during the purchase, its download and the package among the user's own, a purchase answered after
// the page has gone; a download the network rule refuses; and the container's search field and coin
// badge.
#include "ShopServer.h"

#include "api/KXAPINotifications.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "materials/KXShopCoins.h"
#include "shop/KXShopBaseViewController.h"
#include "shop/KXShopDIYViewController.h"
#include "shop/KXShopNotifications.h"
#include "shop/KXShopPages.h"
#include "shop/KXShopResListController.h"
#include "shop/KXShopSearch.h"
#include "store/JSCloudMyInFo.h"
#include "store/JSCloudPackage.h"
#include "support/ServerReplies.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

#include <QApplication>
#include <QLineEdit>

using namespace ShopTest;

namespace {

QList<qint64> idsOf(const QList<std::shared_ptr<JSCloudPackage>>& packages) {
    QList<qint64> ids;
    for (const auto& p : packages)
        ids.append(p->package_id.value_or(0));
    return ids;
}

class MaterialShop : public ShopFixture {
  protected:
    KXShopBaseViewController* openShop() {
        shop = new KXShopBaseViewController;
        show(shop);
        return shop;
    }
    template <class Page> Page* page(int index) {
        return dynamic_cast<Page*>(shop->childViewControllers().value(index));
    }
    // Opens the clothes package detail from the clothes tab.
    KXShopDIYViewController* openClothesFromTab() {
        shop->selectIndex(7);
        auto* clothes = page<KXShopClothesViewController>(7);
        EXPECT_TRUE(waitFor([&] { return clothes->materialTableView()->numberOfSections() > 0; }));
        clothes->materialTableView()->tapRow(IndexPath{0, 0});
        auto* detail = topAs<KXShopDIYViewController>();
        EXPECT_TRUE(detail);
        EXPECT_TRUE(waitFor([&] { return detail && detail->cloudpackage(); }));
        return detail;
    }
    KXShopBaseViewController* shop = nullptr;
};

} // namespace

TEST_F(MaterialShop, TheFrontPageSplitsTheFeaturedPackagesAndAPackageRowOpensItsResources) {
    openShop();
    auto* front = page<KXShopRecommendController>(0);
    ASSERT_TRUE(front);
    ASSERT_TRUE(waitFor([&] { return !front->packageData().isEmpty(); }));
    EXPECT_EQ(idsOf(front->diyData()), QList<qint64>({204}));
    EXPECT_EQ(idsOf(front->packageData()), QList<qint64>({201, 202, 203}));
    EXPECT_EQ(front->tableView()->numberOfRowsInSection(1), 3);
    ASSERT_TRUE(front->loop());
    EXPECT_EQ(front->loop()->imageLinkURL().size(), 2);
    // The badge shows the signed-in balance while the shop shows.
    ASSERT_TRUE(shop->shopCoins() && shop->shopCoins()->coinsBtn());
    EXPECT_EQ(KXShopCoins::balanceText(), "320");

    front->tableView()->tapRow(IndexPath{1, 1});
    auto* list = topAs<KXShopResListController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->packageId(), 202);
    // Leaving the shop hides its badge.
    EXPECT_FALSE(shop->shopCoins() && shop->shopCoins()->coinsBtn());
    ASSERT_TRUE(waitFor([&] { return list->package() != nullptr; }));
    EXPECT_EQ(list->title(), "Cat Faces"); // opened without a title, named by the reply
    EXPECT_EQ(list->collectionView()->numberOfItemsInSection(0), 6);
    EXPECT_EQ(server.lastRequest("CloudPackage", "package_info_static")->queryValue("cloud_package_id"),
              "202");

    list->onBack();
    EXPECT_EQ(top(), shop);
    EXPECT_TRUE(shop->shopCoins() && shop->shopCoins()->coinsBtn()); // a new badge on return
    EXPECT_TRUE(analytics.names().contains("UM_S_PACKAGE_CLOSE"));
}

TEST_F(MaterialShop, ACategoryTabListsItsColumnsAndAPackageRowOpensItsResourcesTitled) {
    openShop();
    EXPECT_EQ(shop->titleButtons().at(5)->currentTitle(), "道具");
    shop->selectIndex(5);
    auto* props = page<KXShopFullChildViewController>(5);
    ASSERT_TRUE(props);
    ASSERT_TRUE(waitFor([&] { return props->materialTableView()->numberOfSections() > 0; }));
    EXPECT_EQ(server.lastRequest("CloudPackage", "category_page_static")->queryValue("category_id"), "4");
    EXPECT_EQ(props->categoryTableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(props->categoryTableView()->indexPathForSelectedRow(), IndexPath({0, 0}));
    analytics.clear();
    props->materialTableView()->tapRow(IndexPath{0, 0});
    auto* list = topAs<KXShopResListController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "Summer Pack"); // titled at once
    EXPECT_EQ(analytics.names(), QStringList({"UM_S_TOOL_MORE"}));
}

TEST_F(MaterialShop, AClothesPackageBoughtOnceWithEnoughCoinsDownloadsAndShowsAmongMyPackages) {
    openShop();
    KXShopDIYViewController* detail = openClothesFromTab();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->rowState(), KXShopDIYViewController::RowState::Priced);
    EXPECT_EQ(detail->detailCell()->priceLabel()->text(), "● 80");

    // A second tap while the purchase runs sends nothing: the button is off until the reply.
    ASSERT_TRUE(tap("diyAction"));
    EXPECT_TRUE(detail->isPurchasing());
    EXPECT_FALSE(tap("diyAction"));
    ASSERT_TRUE(waitFor([&] {
        return !postedNamed(KXMaterialsNotification::DownloadFinish).isEmpty() ||
               !postedNamed(KXMaterialsNotification::DownloadError).isEmpty();
    }));
    EXPECT_EQ(requestCount("CloudPackage", "buy_cloud_package"), 1);
    ASSERT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).size(), 1);
    EXPECT_EQ(postedNamed(KXMaterialsNotification::DownloadFinish).first().identifier, "204");
    // The balance is the reply's, the purchase says so, the row offers the clothes for use.
    EXPECT_EQ(profile->coins.value_or(-1), 240);
    EXPECT_TRUE(recorder.toasts().contains(KXLocalizedString("Bought")));
    EXPECT_TRUE(JSUserProfile::getPackagesDownloadedList().contains("204"));
    EXPECT_EQ(detail->rowState(), KXShopDIYViewController::RowState::Downloaded);
    EXPECT_EQ(detail->detailCell()->downloadBtn()->text(), KXLocalizedString("Use"));

    detail->onBack();
    shop->selectIndex(1);
    auto* mine = page<KXShopMyInfoTableViewController>(1);
    ASSERT_TRUE(waitFor([&] { return !mine->categories().isEmpty(); }));
    std::shared_ptr<JSCloudMyInFo> clothes;
    for (const auto& group : mine->categories())
        if (group->name.value_or(QString()) == "服装")
            clothes = group;
    ASSERT_TRUE(clothes);
    EXPECT_EQ(idsOf(*clothes->package_list), QList<qint64>({204}));
    // A category without packages shows one empty row.
    EXPECT_EQ(mine->materialTableView()->numberOfRowsInSection(0), 1);
    const int section = int(mine->categories().indexOf(clothes));
    mine->materialTableView()->tapRow(IndexPath{section, 0});
    auto* again = topAs<KXShopDIYViewController>();
    ASSERT_TRUE(again);
    ASSERT_TRUE(waitFor([&] { return again->cloudpackage() != nullptr; }));
    EXPECT_EQ(again->rowState(), KXShopDIYViewController::RowState::Downloaded);
}

TEST_F(MaterialShop, TooFewCoinsAreCaughtBeforeTheRequestAndFromTheServersRefusal) {
    signIn(1006); // 30 coins; the package costs 80
    auto* detail = new KXShopDIYViewController;
    detail->setPackageId(204);
    show(detail);
    ASSERT_TRUE(waitFor([&] { return detail->cloudpackage() != nullptr; }));
    ASSERT_TRUE(tap("diyAction"));
    EXPECT_EQ(recorder.toasts().value(0), "你的金币不足");
    TestSupport::settle(50);
    EXPECT_EQ(requestCount("CloudPackage", "buy_cloud_package"), 0);

    // A balance shown too high: the server refuses with its code, and its balance is taken.
    profile->coins = 500;
    ASSERT_TRUE(tap("diyAction"));
    ASSERT_TRUE(waitFor([&] { return recorder.toasts().size() >= 2; }));
    EXPECT_EQ(recorder.toasts().at(1), KXLocalizedString("You do not have enough coins or gems."));
    EXPECT_EQ(profile->coins.value_or(-1), 30);
    EXPECT_EQ(requestCount("CloudPackage", "buy_cloud_package"), 1);
    EXPECT_FALSE(detail->isPurchasing());
    EXPECT_TRUE(button("diyAction")->isEnabled());
    EXPECT_EQ(detail->rowState(), KXShopDIYViewController::RowState::Priced);
}

// The introduction picture belongs to the page, not to the row that shows it: the row may go off
// screen and be released, and a page closed before its picture row was ever made leaves nothing behind.
TEST_F(MaterialShop, TheIntroductionPictureOutlivesItsRowAndLeavesWithThePage) {
    const auto strayImageViews = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += qobject_cast<ImageView*>(w) != nullptr;
        return count;
    };
    const int strayBefore = strayImageViews();
    auto* unseen = new KXShopDIYViewController;
    unseen->setPackageId(204);
    unseen->loadViewIfNeeded();
    delete unseen;
    EXPECT_EQ(strayImageViews(), strayBefore);

    auto* detail = new KXShopDIYViewController;
    detail->setPackageId(204);
    show(detail);
    TableView* table = detail->tableView();
    const IndexPath pictureRow{0, 1};
    ASSERT_TRUE(waitFor([&] {
        return detail->heightForRowAtIndexPath(table, pictureRow) > 0 &&
               table->cellForRowAtIndexPath(pictureRow);
    }));
    const double pictureHeight = detail->heightForRowAtIndexPath(table, pictureRow);

    // Too short a table for the second row: its cell is released.
    table->resize(table->width(), 40);
    TestSupport::settle(50);
    EXPECT_EQ(table->cellForRowAtIndexPath(pictureRow), nullptr);
    table->reloadData();
    EXPECT_EQ(detail->heightForRowAtIndexPath(table, pictureRow), pictureHeight);

    // Room again: a new row shows the same picture.
    table->resize(table->width(), 600);
    TestSupport::settle(50);
    TableViewCell* cell = table->cellForRowAtIndexPath(pictureRow);
    ASSERT_NE(cell, nullptr);
    const QList<ImageView*> pictures = cell->findChildren<ImageView*>();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(pictures.first()->image().isNull());
    EXPECT_TRUE(pictures.first()->isVisible());
    EXPECT_EQ(pictures.first()->geometry(), cell->contentView()->rect());
}

TEST_F(MaterialShop, APurchaseAnsweredAfterThePageWentStillMovesTheCoinsAndOwnsThePackage) {
    TestSupport::HeldAnswers held(server);
    ASSERT_TRUE(held.hold("CloudPackage", "buy_cloud_package"));
    QStringList announced;
    QObject listener;
    for (const QString& name : {KXShopNotification::ItemPurchase, KXAPINotification::ReloadDaily,
                                KXShopNotification::UpdateMyPackage})
        NotificationCenter::defaultCenter().addObserver(
            &listener, name, [&announced, name](const Notification&) { announced << name; });
    show(new ViewController);
    QPointer<KXShopDIYViewController> detail = new KXShopDIYViewController;
    detail->setPackageId(204);
    navigation->pushViewController(detail, false);
    AnimationClock::finishAll();
    ASSERT_TRUE(waitFor([&] { return detail->cloudpackage() != nullptr; }));
    const std::shared_ptr<JSCloudPackage> package = detail->cloudpackage();
    QAbstractButton* buy = button("diyAction");
    ASSERT_NE(buy, nullptr);
    UiDriver::tapAt(window.get(), window->mapFromGlobal(buy->mapToGlobal(buy->rect().center())));
    ASSERT_TRUE(held.arrived("CloudPackage", "buy_cloud_package"));
    navigation->popViewController(false);
    ASSERT_TRUE(TestSupport::waitUntilDeleted(detail));
    ASSERT_TRUE(held.stillHeld()) << "the page must go before the answer";
    held.release();

    ASSERT_TRUE(TestSupport::waitUntil([&] { return announced.size() == 3; }));
    EXPECT_EQ(announced, (QStringList{KXShopNotification::ItemPurchase, KXAPINotification::ReloadDaily,
                                      KXShopNotification::UpdateMyPackage}));
    EXPECT_EQ(package->has_buy.value_or(0), 1);
    EXPECT_EQ(profile->coins.value_or(-1), 240);
    NotificationCenter::defaultCenter().removeObserver(&listener);
}

TEST_F(MaterialShop, ADownloadTheNetworkRuleRefusesSaysWhyAndTransfersNothing) {
    server.state().insert("purchases",
                          QJsonObject{{"user_id", 1001}, {"kind", "cloud"}, {"package_id", 204}});
    Reachability::shared().setOverride(Reachability::ReachableViaWWAN);
    auto* detail = new KXShopDIYViewController;
    detail->setPackageId(204);
    show(detail);
    ASSERT_TRUE(waitFor([&] { return detail->cloudpackage() != nullptr; }));
    EXPECT_EQ(detail->rowState(), KXShopDIYViewController::RowState::Bought);
    ASSERT_TRUE(tap("diyAction"));
    ASSERT_FALSE(recorder.toasts().isEmpty());
    EXPECT_TRUE(recorder.toasts().last().contains("Wi-Fi")) << recorder.toasts().last().toStdString();
    EXPECT_FALSE(KXDownloadManager::sharedInstance().isInDownloadList("204"));
    TestSupport::settle(50);
    EXPECT_EQ(requestsFor("/resources/app/packages/zips/diy_204.zip"), 0);
    EXPECT_EQ(requestCount("CloudPackage", "buy_cloud_package"), 0); // bought before: no purchase
}

TEST_F(MaterialShop, TheSearchFieldOpensTheSearchPageWithoutEditingAndTheShopReportsItsClose) {
    openShop();
    UiDriver::tapAt(shop->searchBar()->textField(), QPoint(20, 10));
    EXPECT_FALSE(shop->searchBar()->isEditing());
    auto* search = topAs<KXShopSearchViewController>();
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->navigationItem()->hidesBackButton());
    search->dismissSearchViewController();
    EXPECT_EQ(top(), shop);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(analytics.names().contains("UM_S_CLOSE"));
}
