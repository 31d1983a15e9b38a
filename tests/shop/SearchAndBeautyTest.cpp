// The shop search (results in two groups, the keyword history with its cap and its clearing when
// another user signs in) and the beauty shop (the sex sent, the preview, buying with too few and with
// enough coins, a second tap during the purchase).
#include "ShopServer.h"

#include "core/Localization.h"
#include "core/Preferences.h"
#include "shop/KXSPDIYShop.h"
#include "shop/KXShopSearch.h"
#include "store/JSCloudPackage.h"
#include "store/JSSPDIYPackage.h"
#include "store/KXSignOut.h"
#include "ui/SearchBar.h"
#include "uikit/KXPlainButton.h"

#include <QLabel>
#include <QLineEdit>

using namespace ShopTest;

namespace {

class ShopSearch : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        Preferences::standard().remove(QString::fromLatin1(SettingsKey::ShopUserHistory));
    }
    KXShopSearchViewController* openSearch() {
        auto* search = new KXShopSearchViewController;
        show(search);
        return search;
    }
    void searchTyped(KXShopSearchViewController* search, const QString& text) {
        search->searchBar()->setText(text);
        emit search->searchBar()->textField()->returnPressed();
    }
};

} // namespace

TEST_F(ShopSearch, AKeywordFindsPackagesInTwoGroupsAndBecomesTheNewestHistoryEntry) {
    auto* search = openSearch();
    EXPECT_FALSE(search->showsResults());
    searchTyped(search, "  校园 ");
    ASSERT_TRUE(waitFor([&] { return search->showsResults(); }));
    EXPECT_EQ(server.lastRequest("CloudPackage", "search_package")->queryValue("keyword"), "校园");
    ASSERT_EQ(search->resultView()->diyPackageArr().size(), 1); // the clothes package
    EXPECT_TRUE(search->resultView()->packageArr().isEmpty());
    EXPECT_EQ(search->resultView()->headerText(), KXLocalizedString("found %@ results").replace("%@", "1"));

    searchTyped(search, "猫咪");
    ASSERT_TRUE(waitFor([&] { return search->resultView()->packageArr().size() == 1; }));
    EXPECT_TRUE(search->resultView()->diyPackageArr().isEmpty());
    EXPECT_EQ(search->resultView()->packageArr().first()->package_id.value_or(0), 202);
    // Newest last in the store, newest first on screen; a keyword searched again moves up.
    EXPECT_EQ(search->manager()->histories(), QStringList({"校园", "猫咪"}));
    search->historyView()->tableView()->tapRow(IndexPath{0, 1}); // "校园", the older one
    EXPECT_EQ(search->manager()->histories(), QStringList({"猫咪", "校园"}));
    ASSERT_TRUE(waitFor([&] { return search->resultView()->diyPackageArr().size() == 1; }));
    EXPECT_EQ(Preferences::standard().value("KXShopUserHistory").toStringList(),
              QStringList({"猫咪", "校园"}));

    // A result opens the clothes detail.
    search->resultView()->tableView()->tapRow(IndexPath{0, 0});
    EXPECT_TRUE(top() != search);
}

TEST_F(ShopSearch, TheHistoryKeepsTheNewestTwentyAndAnotherUsersSignInClearsIt) {
    KXShopSearchHistoryManager manager;
    for (int i = 0; i < 25; ++i)
        manager.saveKeyword(QStringLiteral("k%1").arg(i));
    manager.saveKeyword("K24"); // letter case counts
    const QStringList kept = KXShopSearchHistoryManager().histories();
    ASSERT_EQ(kept.size(), KXShopSearchHistoryManager::kLimit);
    EXPECT_EQ(kept.first(), "k6");
    EXPECT_EQ(kept.last(), "K24");
    EXPECT_TRUE(kept.contains("k24"));

    KXSignOut::cleanWhenLogin();
    EXPECT_TRUE(KXShopSearchHistoryManager().histories().isEmpty());
}

TEST_F(ShopSearch, ClearingShowsItsToastOnlyWhenThereWasSomethingToClear) {
    auto* search = openSearch();
    search->historyView()->clearAndReload();
    EXPECT_TRUE(recorder.toasts().isEmpty());
    search->manager()->saveKeyword("a");
    search->historyView()->clearAndReload();
    EXPECT_EQ(recorder.toasts(), QStringList({KXLocalizedString("CLEAR_HISTORY")}));
    EXPECT_TRUE(KXShopSearchHistoryManager().histories().isEmpty());
}

namespace {

class BeautyShop : public ShopFixture {
  protected:
    KXSPDIYShopViewController* openBeautyShop(qint64 sex) {
        auto* shop = new KXSPDIYShopViewController;
        shop->setIsNeedChangeClothesButton(true);
        shop->setSPDIYBeautyShopSex(sex);
        show(shop);
        return shop;
    }
    int purchases() const { return int(server.requestsFor("Spdiy", "package_buy").size()); }
    void TearDown() override {
        Localization::unload();
        ShopFixture::TearDown();
    }
};

} // namespace

TEST_F(BeautyShop, TheSexSentFollowsTheOpener) {
    for (const auto& [sex, sent] : QList<std::pair<qint64, QString>>{{0, "2"}, {1, "0"}, {2, "1"}}) {
        openBeautyShop(sex);
        ASSERT_TRUE(waitFor([&] { return server.requestsFor("Spdiy", "package_featured_list").size() > 0; }));
        EXPECT_EQ(server.lastRequest("Spdiy", "package_featured_list")->queryValue("sex"), sent) << sex;
        TestSupport::waitUntil([&] { return false; }, 50);
        window = std::make_unique<Window>(QSize(375, 667));
        server.clearRequests();
    }
}

TEST_F(BeautyShop, APackageIsPreviewedAndBoughtOnceWithTooFewAndWithEnoughCoins) {
    // An English user: the server's purchase words read through the text tables.
    ASSERT_TRUE(Localization::load(QStringLiteral("en")));
    KXSPDIYShopViewController* shop = openBeautyShop(0);
    ASSERT_TRUE(waitFor([&] { return shop->topView()->packageID() == 68; })); // the first recommended
    EXPECT_TRUE(shop->topView()->changeClothesButton()->isVisible());
    // 1200 coins of 320: refused, the button back for another try.
    ASSERT_TRUE(tap("beautyBuy"));
    ASSERT_TRUE(waitFor([&] { return !recorder.toasts().isEmpty(); }));
    EXPECT_EQ(recorder.toasts().first(), "You do not have enough coins");
    EXPECT_TRUE(shop->topView()->buyButton()->isEnabled());

    ASSERT_TRUE(tap("beautyTab4"));
    // The clothes on sale to anybody: the coat, the summer dress, the Christmas set.
    ASSERT_TRUE(waitFor([&] { return shop->grid()->dataArray().size() == 3; }));
    EXPECT_EQ(server.lastRequest("Spdiy", "package_category_list_shop")->queryValue("category"), "4");
    shop->grid()->tapSlot(0, 0);
    ASSERT_TRUE(waitFor([&] { return shop->topView()->packageID() == 66; }));
    // The coat standing and waving: the counter and the arrows step through them and stop at the ends.
    EXPECT_EQ(shop->topView()->amountLabel()->text(), "1/2");
    ASSERT_TRUE(tap("beautyRight"));
    EXPECT_EQ(shop->topView()->amountLabel()->text(), "2/2");
    EXPECT_FALSE(tap("beautyRight"));
    EXPECT_EQ(shop->topView()->showImageFlag(), 1);

    const int before = purchases();
    ASSERT_TRUE(tap("beautyBuy"));
    EXPECT_FALSE(tap("beautyBuy")); // off while the purchase runs
    ASSERT_TRUE(waitFor([&] { return shop->topView()->buyButton()->text() == "Bought"; }));
    EXPECT_EQ(recorder.toasts().last(), "Bought"); // the server's status "购买成功"
    EXPECT_EQ(purchases() - before, 1);
    EXPECT_EQ(profile->coins.value_or(-1), 260);
    EXPECT_FALSE(shop->topView()->buyButton()->isEnabled());
    // The grid keeps the package selected and shows it bought.
    ASSERT_TRUE(waitFor([&] { return shop->grid()->dataArray().value(0)->has_buy.value_or(0) == 1; }));
    EXPECT_EQ(shop->grid()->selectedIndex(), 0);
    // Back on a cached tab: no request.
    const int lists = int(server.requestsFor("Spdiy", "package_category_list_shop").size());
    ASSERT_TRUE(tap("beautyTab4"));
    EXPECT_EQ(int(server.requestsFor("Spdiy", "package_category_list_shop").size()), lists);
}
