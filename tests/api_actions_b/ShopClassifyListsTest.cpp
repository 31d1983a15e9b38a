// The item store's category index: each category's items are mapped like every other item list, so
// an item carries its package (the reply's "packages"), which the download queue needs.
#include "api/KXAPIMaterialShop.h"
#include "store/JSPackage.h"
#include "store/JSShopClassify.h"
#include "store/JSShopItem.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

TEST(ShopClassifyLists, ItemsCarryTheirPackageAndIdsAndSkipWhatIsNoItem) {
    const QJsonValue data = QJsonDocument::fromJson(R"({"category_list": [
        {"info": {"id": "3", "title": "Stickers"},
         "items": [{"id": "301", "name": "Summer", "price": 30, "price_type": "coins", "count": 7,
                    "packages": {"id": 201, "name": "Summer", "package_location": "app/packages/zips/p201.zip"}},
                   {"id": 302, "name": "No package"},
                   "not an item"]},
        {"info": {"id": 4, "title": "Empty"}, "items": []}]})")
                                .object();
    // classifyLists returns the categories and the item lists side by side: itemLists[i] holds the
    // items of categories[i]. That is why the empty second category still gives an empty list at
    // index 1 instead of being dropped.
    const auto [categories, itemLists] = KXAPIMaterialShop::classifyLists(data);
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories.at(0)->classifyId.value_or(0), 3);
    ASSERT_EQ(itemLists.size(), 2);
    // The first category has three entries, but the bare string is not an object and is skipped,
    // which leaves two items. The id given as the number 302 is read the same way as the string
    // "301".
    ASSERT_EQ(itemLists.at(0).size(), 2);
    const auto& first = itemLists.at(0).at(0);
    EXPECT_EQ(first->itemId.value_or(0), 301);
    ASSERT_TRUE(first->package);
    EXPECT_EQ(first->package->packageId.value_or(0), 201);
    EXPECT_EQ(first->downloadUrl(), "app/packages/zips/p201.zip");
    // The identifier is the item's id (301), not its package's id (201). The URL, however, is the
    // package's package_location.
    EXPECT_EQ(first->downloadIdentifier(), "301");
    EXPECT_EQ(first->purchase_count.value_or(0), 7);
    EXPECT_EQ(itemLists.at(0).at(1)->itemId.value_or(0), 302);
    EXPECT_FALSE(itemLists.at(0).at(1)->package);
    EXPECT_TRUE(itemLists.at(1).isEmpty());
}
