// Coin mall: items, orders, order reply, addresses, regions and exchange tiers.
#include "ModelFixtures.h"
#include "net/JSONMapper.h"
#include "store/JSAddress.h"
#include "store/JSCity.h"
#include "store/JSMItem.h"
#include "store/JSMyAccountEg.h"
#include "store/JSOrder.h"
#include "store/JSOrderBackInfo.h"

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

// The lists are compared in order, so reordering a model's keys fails here even if the set of keys
// is unchanged.
TEST(MallModels, KeyListsInOrder) {
    EXPECT_EQ(JSMItem::getProperties(),
              (QStringList{"item_id", "item_name", "url_list", "item_url", "item_type", "item_price",
                           "item_gold", "item_exnum", "item_totalnum", "item_desc", "left_time", "recom_url",
                           "exg_type", "come_from"}));
    EXPECT_EQ(JSOrder::getProperties(),
              (QStringList{"item_id", "item_name", "item_url", "item_num", "item_type", "pay_type", "pay_num",
                           "item_status", "pos_type", "item_rev", "item_addr", "item_tel", "order_id",
                           "exg_date", "prov_name", "city_name", "area_name"}));
    EXPECT_EQ(JSOrderBackInfo::getProperties(), (QStringList{"left_gold", "order_id"}));
    EXPECT_EQ(JSAddress::getProperties(),
              (QStringList{"add_id", "prov_id", "city_id", "area_id", "rev_name", "rev_addr", "pos_num",
                           "prov_name", "city_name", "area_name"}));
    EXPECT_EQ(JSCity::getProperties(), (QStringList{"city_code", "city_name", "city_level"}));
    EXPECT_EQ(JSMyAccountEg::getProperties(), (QStringList{"coin_num", "gem_num"}));
}

TEST(MallModels, ItemMappedFieldByField) {
    const QJsonObject reply = load("mall_replies.json");
    // Only the listed keys are mapped, so a reply key outside the list, such as stock, reads back
    // from valueForKey as undefined.
    auto items = JSONMapper::map<JSMItem>(reply, "data.limit_list",
                                          JSONMapping::withKeys<JSMItem>(JSMItem::getProperties()));
    ASSERT_EQ(items.list.size(), 1);
    const auto& item = items.list[0];
    EXPECT_EQ(item->item_id, 31);
    // value_or(0) keeps the comparison defined when the price is absent: the check then fails on
    // 0.
    EXPECT_DOUBLE_EQ(item->item_price.value_or(0), 39.9);
    EXPECT_EQ(item->urlList(), (QStringList{"mall/31a.jpg", "mall/31b.jpg"}));
    // HTML entities in item_desc are kept as sent; mapping does not unescape them.
    EXPECT_EQ(item->item_desc, QStringLiteral("&lt;b&gt;Mug&lt;/b&gt;"));
    EXPECT_FALSE(item->recom_url.has_value());
    EXPECT_TRUE(item->valueForKey("stock").isUndefined());
    // sold out: nothing left to exchange
    EXPECT_EQ(item->leftCount(), 0);
    // With nothing left the exchanged share reads 1.0. With both counts absent, as on the bare
    // item below, it reads 0.0.
    EXPECT_DOUBLE_EQ(item->exchangedShare(), 1.0);

    // A path that holds an empty array counts as found and gives an empty list.
    auto empty = JSONMapper::map<JSMItem>(reply, "data.recom_list");
    EXPECT_TRUE(empty.found);
    EXPECT_TRUE(empty.list.isEmpty());
    JSMItem unknown;
    EXPECT_EQ(unknown.leftCount(), 0);
    EXPECT_DOUBLE_EQ(unknown.exchangedShare(), 0.0);
    unknown.item_totalnum = 10;
    unknown.item_exnum = 4;
    // leftCount() is the total minus the exchanged count: 10 - 4 = 6. Absent counts give 0.
    EXPECT_EQ(unknown.leftCount(), 6);
}

TEST(MallModels, OrderTextsFromNumbersAndStatus) {
    // The default mapping is used here, and numeric reply values end up as text in the order's
    // text fields.
    auto order = JSONMapper::map<JSOrder>(load("mall_replies.json"), "data.orders").first();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->item_num, QStringLiteral("2"));
    EXPECT_EQ(order->order_id, QStringLiteral("20160501001"));
    // exg_date is kept as text; orders do no date conversion.
    EXPECT_EQ(order->exg_date, QStringLiteral("1462060800"));
    EXPECT_EQ(order->pay_num, 2400);
    EXPECT_EQ(order->statusText(), QStringLiteral("Delivered"));

    // statusText() maps "0" to Being processed, "1" to Delivered and "2" to Received. Any other
    // text, "-1" and "99" included, gives Completed, while an absent status reads as Being
    // processed.
    const struct {
        std::optional<QString> status;
        const char* text;
    } cases[] = {
        {QStringLiteral("0"), "Being processed"}, {QStringLiteral("1"), "Delivered"},
        {QStringLiteral("2"), "Received"},        {QStringLiteral("3"), "Completed"},
        {QStringLiteral("-1"), "Completed"},      {QStringLiteral("99"), "Completed"},
        {std::nullopt, "Being processed"},
    };
    for (const auto& c : cases) {
        JSOrder o;
        o.item_status = c.status;
        EXPECT_EQ(o.statusText(), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST(MallModels, OrderReplyRegionsAndTiers) {
    const QJsonObject reply = load("mall_replies.json");
    // first() takes the object at data.back, and toJson writes back only the two keys of its list.
    auto back = JSONMapper::map<JSOrderBackInfo>(reply, "data.back").first();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->left_gold, 800);
    EXPECT_EQ(back->order_id, QStringLiteral("20160501001"));
    EXPECT_EQ(back->toJson().size(), 2);

    auto city = JSONMapper::map<JSCity>(reply, "data.cities").first();
    ASSERT_TRUE(city);
    EXPECT_EQ(city->city_code, 330100);
    EXPECT_EQ(city->city_level, 2);

    // The tiers keep the reply's order, so index 1 is the second tier.
    auto tiers = JSONMapper::map<JSMyAccountEg>(reply, "data.scale_ar").list;
    ASSERT_EQ(tiers.size(), 2);
    EXPECT_EQ(tiers[1]->coin_num, 1100);
    EXPECT_EQ(tiers[1]->gem_num, 10);
}

TEST(MallModels, AddressParameters) {
    auto address = JSONMapper::map<JSAddress>(load("mall_replies.json"), "data.addr_list").first();
    ASSERT_TRUE(address);
    // addressParameters sends rev_addr under the key rev_add and leaves out the province, city and
    // area display names.
    const QVariantMap edited = address->addressParameters();
    // This address has every parameter key, so all seven are sent.
    EXPECT_EQ(edited.size(), 7);
    EXPECT_EQ(edited.value("add_id").toLongLong(), 5);
    EXPECT_EQ(edited.value("rev_add").toString(), QStringLiteral("1 Road"));
    EXPECT_EQ(edited.value("area_id").toLongLong(), 330106);
    for (const char* never : {"rev_addr", "prov_name", "city_name", "area_name"})
        EXPECT_FALSE(edited.contains(never)) << never;

    JSAddress fresh; // a new address has no add_id
    fresh.rev_name = QStringLiteral("Li");
    fresh.rev_addr = QStringLiteral("2 Street");
    fresh.prov_name = QStringLiteral("Zhejiang");
    // Absent values are left out, so a new address without add_id sends only its two set fields;
    // prov_name is dropped like the other display names.
    const QVariantMap created = fresh.addressParameters();
    EXPECT_EQ(created, (QVariantMap{{"rev_name", "Li"}, {"rev_add", "2 Street"}}));
    EXPECT_EQ(JSAddress::addressParameterKeys(),
              (QStringList{"rev_name", "add_id", "rev_add", "pos_num", "prov_id", "city_id", "area_id"}));
}

// A text at the path, entries that are not objects, wrongly typed values and a list where data
// should be an object must not fill fields. Any model that is built has no item_id from "x", no
// urls from a text and a leftCount of 0.
TEST(MallModels, MalformedRepliesGiveEmptyOrPartialModels) {
    const char* replies[] = {
        R"({"data": {"limit_list": "none"}})",
        R"({"data": {"limit_list": [1, "a", null, {"item_id": "x", "url_list": "not a list", "item_price": true}]}})",
        R"({"data": []})",
    };
    for (const char* r : replies) {
        auto items = JSONMapper::map<JSMItem>(parse(r), "data.limit_list");
        // For replies that yield no models the loop body never runs, so those cases only check
        // that mapping returns.
        for (const auto& item : items.list) {
            EXPECT_FALSE(item->item_id.has_value());
            EXPECT_TRUE(item->urlList().isEmpty());
            EXPECT_EQ(item->leftCount(), 0);
        }
    }
}

} // namespace
