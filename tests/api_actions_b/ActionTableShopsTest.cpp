// Rows of the action table: shops, the mall and packages.
#include "ActionTable.h"

namespace {

// Unlike the comic rows, these rows check the profile's coin and gem balance after each
// completion, and later rows see whatever earlier rows left in it.
TEST_F(ActionTableTest, ShopsMallAndPackages) {
    signIn(1001); // the beauty purchase below is answered by the server's state (320 coins)
    // Gives the balance as "coins=N gems=M", with -1 for a value that was never set; for example,
    // the first row stores coins 77 and leaves gems at -1.
    const auto coins = [this] {
        return QStringLiteral("coins=%1 gems=%2")
            .arg(profile->coins.value_or(-1))
            .arg(profile->gems.value_or(-1));
    };
    // Rows that end with coins and an expected string compare the balance after the completion has
    // run, in addition to the usual checks on the error and the request.
    const QList<ActionCase> cases{
        {"a package bought names package_id twice, first empty, and sets the coins",
         [](Outcome& o) {
             // The wire and the signed text both list package_id twice, first empty and then
             // "202"; the summary is the reply's message "已购买", and the asset sets coins to 77
             // while its gems 9 are not stored, so gems stays -1.
             KXAPI::purchaseShopPackage("202",
                                        [&o](auto text, auto e) { record(o, e, [&] { return text; }); });
         },
         "CloudPackage",
         "buy_cloud_package",
         "GET",
         {{"package_id", ""}, {"package_id", "202"}},
         R"({"query":"m=Api&c=CloudPackage&a=buy_cloud_package&package_id=&package_id=202"})",
         ActionsTestBase::okEnvelope(QJsonObject{{"asset", QJsonObject{{"coins", 77}, {"gems", 9}}}},
                                     QJsonObject{{"message", "已购买"}, {"key", ""}}),
         0,
         "已购买",
         coins,
         "coins=77 gems=-1"},
        {"a package purchase is judged by its status, never by the message text",
         [](Outcome& o) {
             // The message text reads as a success but the status is error_340, so the completion
             // gets error 340; the asset's coins 5 are still stored, and gems stays -1.
             KXAPI::purchaseShopPackage("202",
                                        [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "CloudPackage",
         "buy_cloud_package",
         "GET",
         {{"package_id", ""}, {"package_id", "202"}},
         {},
         ActionsTestBase::errorEnvelope("error_340", "购买成功",
                                        QJsonObject{{"asset", QJsonObject{{"coins", 5}}}}),
         340,
         {},
         coins,
         "coins=5 gems=-1"},
        {"a package detail is asked for by the integer value of its id",
         [](Outcome& o) {
             // The id "202b" goes out as cloud_package_id "202" together with system=ios; the
             // fixture's answer is package 202, and -1 would mark a missing package.
             KXAPI::getCloudPackageInfoWithID("202b", [&o](auto package, auto e) {
                 record(o, e,
                        [&] { return QString::number(package ? package->package_id.value_or(0) : -1); });
             });
         },
         "CloudPackage",
         "package_info_static",
         "GET",
         {{"cloud_package_id", "202"}, {"system", "ios"}},
         {},
         {},
         0,
         "202"},
        {"a package detail with id 0 is never asked for",
         [](Outcome& o) {
             // An id of "0" sends no request, as the empty controller requires, and the completion
             // gets error 900.
             KXAPI::getCloudPackageInfoWithID("0",
                                              [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         {},
         {},
         {},
         {},
         {},
         {},
         900},
        {"the front page needs its banners",
         [](Outcome& o) {
             // The override has one featured package and no banner list, and the row expects error
             // 900.
             KXAPI::getCloundPackageDataWithCompletion(
                 [&o](auto, auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "CloudPackage",
         "featured_page",
         "GET",
         {{"system", "ios"}, {"version", "1"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"featured_list", QJsonArray{QJsonObject{{"package_id", 1}}}}}),
         900},
        {"the front page maps packages with their materials and archive detail",
         [](Outcome& o) {
             // With no override, the fixture gives 2 banners and 4 packages; the summary reads the
             // last package's first resource's atom count and whether its diy_package has no
             // diy_id, dereferencing res_list and its first entry on the strength of the fixture's
             // data.
             KXAPI::getCloundPackageDataWithCompletion([&o](auto banners, auto packages, auto e) {
                 record(o, e, [&] {
                     const auto last = packages.last();
                     return QStringLiteral("%1 %2 atoms=%3 diy=%4")
                         .arg(banners.size())
                         .arg(packages.size())
                         .arg(last->res_list->first()->resatom_list->size())
                         .arg(last->diy_package && !last->diy_package->diy_id ? "plain" : "renamed");
                 });
             });
         },
         "CloudPackage",
         "featured_page",
         "GET",
         {{"system", "ios"}, {"version", "1"}},
         {},
         {},
         0,
         "2 4 atoms=1 diy=plain"},
        {"the beauty list of a category keeps its key order and refreshes the balance",
         [](Outcome& o) {
             // Category 4, sex 0, page 2 and pagesize 12 appear on the wire in the order category,
             // page, pagesize, sex; the fixture gives 3 packages, and the balance becomes the
             // signed-in user's coins 320 and gems 12.
             KXAPI::getBeautyShopMessageWithCategoryID(4, 0, 2, 12, [&o](auto p, auto e) {
                 record(o, e, [&] { return QString::number(p.size()); });
             });
         },
         "Spdiy",
         "package_category_list_shop",
         "GET",
         {{"category", "4"}, {"page", "2"}, {"pagesize", "12"}, {"sex", "0"}},
         {},
         {},
         0,
         "3", // the clothes sold to a lady: the coat, the summer dress and the Christmas set
         coins,
         "coins=320 gems=12"}, // the signed-in user's balance as the server keeps it
        {"a failed beauty list still refreshes the balance",
         [](Outcome& o) {
             // For these arguments the wire expects page 0, pagesize 0 and sex 1; the failure's
             // asset is still applied, setting coins 55 and gems 3 before error 900 is reported.
             KXAPI::getBeautyShopRecommendMessageWithPage(
                 0, 1, 12, [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Spdiy",
         "package_featured_list",
         "GET",
         {{"page", "0"}, {"pagesize", "0"}, {"sex", "1"}},
         {},
         ActionsTestBase::errorEnvelope("error_900", "稍后再试",
                                        QJsonObject{{"asset", QJsonObject{{"coins", 55}, {"gems", 3}}}}),
         900,
         {},
         coins,
         "coins=55 gems=3"},
        {"a beauty package bought on status ok hands on the message and the status text",
         [](Outcome& o) {
             // The completion gets the message and the status text joined by a space; the balance
             // afterwards is coins 260 with gems 3, the gems value the previous row left.
             KXAPI::getBeautyShopBuyPackageWithPackage_id(66, [&o](auto text, auto status, auto e) {
                 record(o, e, [&] { return text + ' ' + status; });
             });
         },
         "Spdiy",
         "package_buy",
         "GET",
         {{"package_id", "66"}},
         {},
         {},
         0,
         "操作成功 购买成功",
         coins,
         "coins=260 gems=3"},
        {"an item bought applies the assets of a failure reply before reporting it",
         [](Outcome& o) {
             // The failure reply puts its balance under "assets" rather than the "asset" of the
             // package rows; the row expects coins 12 and gems 1 stored along with error 340.
             KXAPI::buyShopItemWithParameter(
                 {{"item_id", "302"}, {"price_type", "coins"}, {"receipt_number", "1"}},
                 {"item_id", "price_type", "receipt_number"},
                 [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "Item",
         "item_buy",
         "GET",
         {{"item_id", "302"}, {"price_type", "coins"}, {"receipt_number", "1"}},
         {},
         ActionsTestBase::errorEnvelope("error_340", "金币不足",
                                        QJsonObject{{"assets", QJsonObject{{"coins", 12}, {"gems", 1}}}}),
         340,
         {},
         coins,
         "coins=12 gems=1"},
        {"featured items send no parameters even when given some",
         [](Outcome& o) {
             // page is given in both the map and the key list, yet the wire and the signed text
             // hold nothing after m, c and a; the fixture answers with 2 items, the first with id
             // 301.
             KXAPI::getShopRecommendFeature({{"page", 1}}, {"page"}, [&o](auto items, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("%1 %2").arg(items.size()).arg(items.first()->itemId.value_or(0));
                 });
             });
         },
         "Item",
         "featured_item",
         "GET",
         {},
         R"({"query":"m=Api&c=Item&a=featured_item"})",
         {},
         0,
         "2 301"},
        {"the search flag chooses the user's own items and their key path",
         [](Outcome& o) {
             // true selects the search_my_item action; the fixture gives one item whose package
             // has id 201, and packageId is dereferenced without a default.
             KXAPI::searchShopItemWithParameter(
                 {{"keyword", "夏日"}}, {"keyword"}, true, [&o](auto items, auto e) {
                     record(o, e, [&] {
                         return QStringLiteral("%1 %2")
                             .arg(items.size())
                             .arg(items.first()->package ? *items.first()->package->packageId : 0);
                     });
                 });
         },
         "Item",
         "search_my_item",
         "GET",
         {{"keyword", "夏日"}},
         {},
         {},
         0,
         "1 201"},
        {"purchases take the id from item_id and the package from package",
         [](Outcome& o) {
             // The fixture's first purchase gives item id 301 and a package named "Summer Pack";
             // "none" would mark an item without a package.
             KXAPI::getPurchaseListWithParameter(
                 {{"page", "1"}, {"pagesize", "10000"}, {"type", "1"}}, {"page", "pagesize", "type"},
                 [&o](auto items, auto e) {
                     record(o, e, [&] {
                         return QStringLiteral("%1 %2")
                             .arg(items.first()->itemId.value_or(0))
                             .arg(items.first()->package ? items.first()->package->name.value_or("")
                                                         : "none");
                     });
                 });
         },
         "Item",
         "purchase_list",
         "GET",
         {{"page", "1"}, {"pagesize", "10000"}, {"type", "1"}},
         {},
         {},
         0,
         "301 Summer Pack"},
        {"an item detail with two items gives no item but the package",
         [](Outcome& o) {
             // iteminfo is an array of two items, and the row expects no item but still the
             // package, whose id 202 comes from packageInfo's "id".
             KXAPI::getItemPackageInfo({{"item_id", "302"}}, {"item_id"},
                                       [&o](auto item, auto package, auto e) {
                                           record(o, e, [&] {
                                               return QStringLiteral("%1 %2")
                                                   .arg(item ? "item" : "none")
                                                   .arg(package->packageId.value_or(0));
                                           });
                                       });
         },
         "Item",
         "item_info_new",
         "GET",
         {{"item_id", "302"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"iteminfo", QJsonArray{QJsonObject{{"id", 1}}, QJsonObject{{"id", 2}}}},
                         {"packageInfo", QJsonObject{{"id", 202}}}}),
         0,
         "none 202"},
        {"the category index reads its entries under the data's first key",
         [](Outcome& o) {
             // Empty parameters and keys send an empty query; the fixture gives 2 categories, the
             // first with id 1, and 2 item lists, the first list starting with item 301.
             KXAPI::getShopClassifyList({}, {}, [&o](auto categories, auto lists, auto e) {
                 record(o, e, [&] {
                     return QStringLiteral("%1 %2 %3 %4")
                         .arg(categories.size())
                         .arg(categories.first()->classifyId.value_or(0))
                         .arg(lists.size())
                         .arg(lists.first().first()->itemId.value_or(0));
                 });
             });
         },
         "Item",
         "category_index",
         "GET",
         {},
         {},
         {},
         0,
         "2 1 2 301"},
        {"the mall home stands an empty list where the reply has none",
         [](Outcome& o) {
             // The override holds only limit_list and left_time; the lists are looked up by dotted
             // keys such as "data.limit_list", the other two read as size 0, and left_time 60
             // comes from the second argument.
             KXAPI::getMallHomeListWithParameter({{"user_id", "1001"}}, {"user_id"},
                                                 [&o](auto lists, auto data, auto e) {
                                                     record(o, e, [&] {
                                                         return QStringLiteral("%1 %2 %3 %4")
                                                             .arg(lists.value("data.limit_list").size())
                                                             .arg(lists.value("data.recom_list").size())
                                                             .arg(lists.value("data.latest_list").size())
                                                             .arg(data.value("left_time").toInt());
                                                     });
                                                 });
         },
         "ShopItem",
         "main_page",
         "GET",
         {{"user_id", "1001"}},
         {},
         ActionsTestBase::okEnvelope(
             QJsonObject{{"limit_list", QJsonArray{QJsonObject{{"item_id", 401}}}}, {"left_time", 60}}),
         0,
         "1 0 0 60"},
        {"an item shown without data succeeds with no item",
         [](Outcome& o) {
             // No key list is passed, and the wire expects user_id before item_id; the reply's
             // data is null, and the completion gets no item and no error.
             KXAPI::getMallDetailItemWithParameter(
                 {{"item_id", "402"}, {"user_id", "1001"}}, [&o](auto item, auto e) {
                     record(o, e, [&] { return item ? QStringLiteral("item") : QStringLiteral("none"); });
                 });
         },
         "ShopItem",
         "show_item",
         "POST",
         {{"user_id", "1001"}, {"item_id", "402"}},
         {},
         ActionsTestBase::okEnvelope(QJsonValue()),
         0,
         "none"},
        {"an address edit sends add_id second and nothing the key list does not name",
         [](Outcome& o) {
             // Of the eight keys named, only the four present in the map go out, in key-list
             // order; note is in the map but not named, so it is left off the wire.
             KXAPI::editAddressWithParameter(
                 {{"user_id", "1001"},
                  {"add_id", "51"},
                  {"rev_name", "小鹿酱"},
                  {"rev_add", "漕溪北路 1 号"},
                  {"note", "x"}},
                 {"user_id", "add_id", "rev_name", "rev_add", "pos_num", "prov_id", "city_id", "area_id"},
                 [&o](auto r, auto e) { record(o, e, [&] { return r->messageText(); }); });
         },
         "ShopItem",
         "edit_addr",
         "POST",
         {{"user_id", "1001"}, {"add_id", "51"}, {"rev_name", "小鹿酱"}, {"rev_add", "漕溪北路 1 号"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject(), "修改成功"),
         0,
         "修改成功"},
        {"the address list requires its list",
         [](Outcome& o) {
             // An ok reply without the address list fails with error 900.
             KXAPI::getAddressListWithParameter(
                 {{"user_id", "1001"}, {"page_id", "1"}}, {"user_id", "page_id"},
                 [&o](auto, auto e) { record(o, e, [] { return QString(); }); });
         },
         "ShopItem",
         "exg_info",
         "POST",
         {{"user_id", "1001"}, {"page_id", "1"}},
         {},
         ActionsTestBase::okEnvelope(QJsonObject()),
         900},
    };
    // Each balance check sees the profile as every earlier row left it, so the rows depend on
    // running in this order.
    for (const ActionCase& c : cases)
        run(c);
}

} // namespace
