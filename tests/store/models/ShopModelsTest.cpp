// Item store, beauty shop and saved characters.
#include "ModelFixtures.h"
#include "net/JSONMapper.h"
#include "store/JSCharacter.h"
#include "store/JSPackage.h"
#include "store/JSSPDIYPackage.h"
#include "store/JSSPDIYResAtom.h"
#include "store/JSSPDIYResInfo.h"
#include "store/JSShopClassify.h"
#include "store/JSShopItem.h"

#include "store/KXModelSchema.h"
#include "store/KXPackage.h"
#include "store/StoreCoordinator.h"

#include <QTemporaryDir>
#include <QTimeZone>

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

// Pins each property list in order. The res-info id list is "res_id" followed by the nine plain
// keys. The character list without id drops only the leading "character_id". Every mapping used
// below must name only known properties, and any unknown ones are printed on failure.
TEST(ShopModels, KeyLists) {
    EXPECT_EQ(JSShopItem::getProperties(),
              (QStringList{"name", "price", "price_type", "category", "created", "type", "count", "device",
                           "is_featured", "featured_image", "sort", "item_url", "item_thumb", "restriction",
                           "package_thumb", "download"}));
    EXPECT_EQ(JSPackage::getProperties(),
              (QStringList{"name", "state", "downloads", "target_version", "package_location", "thumb",
                           "detail_image", "intro", "created", "my_downloads", "item_id", "type", "sort",
                           "banner", "has_buy"}));
    EXPECT_EQ(JSShopClassify::getProperties(),
              (QStringList{"classifyId", "icon", "title", "sort", "toped", "created"}));
    EXPECT_EQ(JSSPDIYPackage::getProperties(),
              (QStringList{"title", "category", "title_thumb", "price", "is_new", "has_buy"}));
    EXPECT_EQ(JSSPDIYResInfo::getProperties().size(), 9);
    EXPECT_EQ(JSSPDIYResInfo::getPropertiesWithId(), QStringList{"res_id"} + JSSPDIYResInfo::getProperties());
    EXPECT_EQ(JSSPDIYResAtom::getProperties(), (QStringList{"bound_x", "bound_y", "default_x", "default_y"}));
    EXPECT_EQ(JSCharacter::getProperties(), (QStringList{"character_id", "user_id", "name", "json_data",
                                                         "title_thumb", "created", "sex", "mtime"}));
    EXPECT_EQ(JSCharacter::getPropertiesWithoutID(), JSCharacter::getProperties().mid(1));
    for (const auto& m : {JSShopItem::itemListMapping(), JSShopItem::purchaseListMapping(),
                          JSSPDIYPackage::packageListMapping(true), JSSPDIYPackage::packageInfoMapping(),
                          JSCharacter::mappingWithoutID()})
        EXPECT_TRUE(m.unknownProperties().isEmpty()) << m.unknownProperties().join(",").toStdString();
}

// mapItemList maps the "item_list" array of the fixture's data object. type and price_type stay
// text, and the nested package is built with its own numbers, leaving keys it lacks, such as
// intro, empty.
TEST(ShopModels, ItemListWithPackageAndCounts) {
    const QJsonObject data = load("shop_items.json").value("data").toObject();
    auto items = JSShopItem::mapItemList(data.value("item_list"));
    ASSERT_EQ(items.size(), 2);
    const auto& item = items[0];
    EXPECT_EQ(item->itemId, 7);
    EXPECT_EQ(item->count, 3);
    EXPECT_EQ(item->purchase_count, 3); // one "count", both receive it
    EXPECT_EQ(item->type, QStringLiteral("1"));
    EXPECT_EQ(item->price_type, QStringLiteral("coins"));
    ASSERT_TRUE(item->package);
    EXPECT_EQ(item->package->packageId, 12);
    EXPECT_EQ(item->package->downloads, 900);
    EXPECT_FALSE(item->package->intro.has_value());
    // a "packages" value of the wrong shape leaves the package absent
    EXPECT_FALSE(items[1]->package);
    // purchase_count is empty for the second item, so it is not given a default.
    EXPECT_FALSE(items[1]->purchase_count.has_value());
}

// Seen through its KXDownloadItem base, an item gives its package location as the download URL,
// its item id as the download identifier and its package id as the package identifier, each as
// text.
TEST(ShopModels, DownloadItemOutputs) {
    const QJsonObject data = load("shop_items.json").value("data").toObject();
    auto item = JSShopItem::mapItemList(data.value("item_list")).first();
    const KXDownloadItem& download = *item; // what the download queue sees
    EXPECT_EQ(download.downloadUrl(), QStringLiteral("http://files.example.com/pkg/12.zip"));
    EXPECT_EQ(download.downloadIdentifier(), QStringLiteral("7"));
    EXPECT_EQ(download.packageIdentifier(), QStringLiteral("12"));
    // generateRelatedItem flattens package and item fields into one map and adds hide 0 and
    // downloaded 1. Fields the package lacks, such as intro, are left out rather than written as
    // null.
    const QJsonObject related = QJsonObject::fromVariantMap(download.generateRelatedItem());
    EXPECT_EQ(related,
              parse(R"({"package_location": "http://files.example.com/pkg/12.zip", "thumb": "pt/12.jpg",
                                 "detail_image": "pd/12.jpg", "package_id": 12, "count": 3, "item_id": 7,
                                 "hide": 0, "name": "Forest pack", "downloaded": 1})"));
    EXPECT_FALSE(related.contains("intro"));

    JSShopItem bare; // nothing set: only the fixed keys
    EXPECT_EQ(QJsonObject::fromVariantMap(bare.generateRelatedItem()),
              parse(R"({"hide": 0, "downloaded": 1})"));
    // Without a package or an id, each identifier is an empty string rather than null text.
    EXPECT_TRUE(bare.downloadUrl().isEmpty());
    EXPECT_TRUE(bare.downloadIdentifier().isEmpty());
    EXPECT_TRUE(bare.packageIdentifier().isEmpty());
}

// Each purchase entry yields its itemId and a nested package. The second entry has a package but
// no location, and the third has no package.
TEST(ShopModels, PurchaseListMapsItemIdAndPackage) {
    auto items = JSONMapper::map<JSShopItem>(load("shop_items.json"), "data.purchase_list",
                                             JSShopItem::purchaseListMapping())
                     .list;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->itemId, 7);
    ASSERT_TRUE(items[0]->package);
    EXPECT_EQ(items[0]->package->packageId, 12);
    EXPECT_FALSE(items[1]->package->package_location.has_value());
    EXPECT_FALSE(items[2]->package);
}

// fromDictionary fills a classify by property name, with "id" going to classifyId. A key outside
// the list, such as "color", stays undefined, and without "id" classifyId is empty.
TEST(ShopModels, ClassifyFilledByNameWithIdAsClassifyId) {
    const QJsonObject info =
        load("shop_items.json").value("data").toObject().value("info").toArray().at(0).toObject();
    auto c = JSShopClassify::fromDictionary(info);
    EXPECT_EQ(c->classifyId, 3);
    EXPECT_EQ(c->title, QStringLiteral("Backgrounds"));
    EXPECT_EQ(c->toped, 0);
    EXPECT_TRUE(c->valueForKey("color").isUndefined());
    EXPECT_FALSE(JSShopClassify::fromDictionary(parse(R"({"title": "x"})"))->classifyId.has_value());
}

// Three mappings run over one reply. With parts enabled, each package gets res_list from its
// parts, and each part has its id, image names, sp_type and placement objects. A placement such as
// data_right_front that the entry lacks stays unset.
TEST(ShopModels, BeautyPackagesWithPartsAndPlacements) {
    const QJsonObject reply = load("shop_items.json");
    auto withParts = JSONMapper::map<JSSPDIYPackage>(reply, "data.package_base_list",
                                                     JSSPDIYPackage::packageListMapping(true))
                         .first();
    ASSERT_TRUE(withParts);
    EXPECT_EQ(withParts->package_id, 21);
    EXPECT_EQ(withParts->price, 50);
    EXPECT_EQ(withParts->category, 4);
    ASSERT_TRUE(withParts->res_list);
    ASSERT_EQ(withParts->res_list->size(), 1);
    const auto& part = withParts->res_list->at(0);
    EXPECT_EQ(part->res_id, 301);
    EXPECT_EQ(part->turn_right_back, QStringLiteral("301_rb.png"));
    EXPECT_EQ(part->sp_type, 2);
    ASSERT_TRUE(part->data && part->data_front);
    // value_or(0) turns a missing coordinate into 0, so the check fails instead of touching an
    // empty optional.
    EXPECT_DOUBLE_EQ(part->data->bound_x.value_or(0), 10.5);
    EXPECT_DOUBLE_EQ(part->data->default_x.value_or(0), 0.5);
    EXPECT_FALSE(part->data_right_front);

    // With parts disabled, res_list is never mapped and stays unset rather than empty.
    auto plain = JSONMapper::map<JSSPDIYPackage>(reply, "data.package_base_list",
                                                 JSSPDIYPackage::packageListMapping(false))
                     .first();
    EXPECT_FALSE(plain->res_list.has_value());

    auto info =
        JSONMapper::map<JSSPDIYPackage>(reply, "data.package_info", JSSPDIYPackage::packageInfoMapping())
            .first();
    ASSERT_TRUE(info && info->res_list);
    ASSERT_EQ(info->res_list->size(), 1);
    // From "actionList", not "res_list", by the part's property list alone: no id, no placement.
    const auto& action = info->res_list->at(0);
    EXPECT_EQ(action->title, QStringLiteral("Bob"));
    EXPECT_EQ(action->turn, QStringLiteral("310.png"));
    EXPECT_FALSE(action->res_id.has_value());
    EXPECT_FALSE(action->data);

    // A default package holds no values, so toJson is empty.
    JSSPDIYPackage fresh;
    EXPECT_TRUE(fresh.toJson().isEmpty());
}

// The mapping still yields character_id 55. mtime is a timestamp, checked here in UTC, while
// created stays raw text.
TEST(ShopModels, CharacterMappedAndTurnedIntoARowDictionary) {
    auto c = JSONMapper::map<JSCharacter>(load("shop_items.json"), "data.characters",
                                          JSCharacter::mappingWithoutID())
                 .first();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->character_id, 55);
    ASSERT_TRUE(c->mtime);
    EXPECT_EQ(c->mtime->toTimeZone(QTimeZone::utc()).toString("yyyy-MM-dd HH:mm:ss"),
              QStringLiteral("2016-04-02 13:14:15"));
    EXPECT_EQ(c->created, QStringLiteral("2016-04-01 12:00:00"));

    // toDictionary copies character_id into "db_id" as well. The row has seven keys: db_id,
    // character_id and the five content keys. created and mtime are left out.
    const QJsonObject row = c->toDictionary();
    EXPECT_EQ(row.value("db_id"), row.value("character_id"));
    EXPECT_EQ(row.value("db_id"), 55);
    for (const char* key : {"json_data", "title_thumb", "name", "sex", "user_id"})
        EXPECT_TRUE(row.contains(key)) << key;
    EXPECT_FALSE(row.contains("created"));
    EXPECT_FALSE(row.contains("mtime"));
    EXPECT_EQ(row.size(), 7);

    // Without character_id the row has no "db_id", while the other keys are still written.
    JSCharacter noId;
    noId.name = QStringLiteral("Draft");
    const QJsonObject partial = noId.toDictionary();
    EXPECT_FALSE(partial.contains("db_id"));
    EXPECT_TRUE(partial.value("json_data").isNull()); // absent values stand as null
    EXPECT_EQ(partial.value("name"), QStringLiteral("Draft"));
}

// Opens a store in a temporary directory with the current schema and saves three package rows, two
// of them named "forest". A mapped item then writes its package data into them.
TEST(ShopModels, StoreDataWritesTheFirstPackageRowOfTheSameName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto coordinator = StoreCoordinator::create(KXModelSchema::makeCurrentModel());
    KXError error;
    // The error object is passed in so a failing store prints its description.
    ASSERT_TRUE(coordinator->addStore(dir.filePath("KXModel.sqlite"), {}, &error))
        << error.description().toStdString();
    auto context = coordinator->mainContext();
    for (const char* name : {"forest", "forest", "sea"}) {
        auto row = KXPackage::insertInManagedObjectContext(context);
        row->setName(QString::fromLatin1(name));
        row->setThumb(QStringLiteral("old.jpg"));
    }
    ASSERT_TRUE(context->save(&error));

    const QJsonObject data = load("shop_items.json").value("data").toObject();
    auto item = JSShopItem::mapItemList(data.value("item_list")).first();
    // The item's package matches the "forest" rows by name. Location, thumb and detail image go
    // into the first of them only, the second keeps "old.jpg", and intro stays invalid because the
    // package had none. The context has no unsaved changes afterwards.
    item->storeDataWithContext(context);

    const auto forests = context->fetch(FetchRequest("Package", Predicate::equal("name", "forest")));
    ASSERT_EQ(forests.size(), 2);
    EXPECT_EQ(forests[0]->value("package_location").toString(),
              QStringLiteral("http://files.example.com/pkg/12.zip"));
    EXPECT_EQ(forests[0]->value("thumb").toString(), QStringLiteral("pt/12.jpg"));
    EXPECT_EQ(forests[0]->value("detail_image").toString(), QStringLiteral("pd/12.jpg"));
    EXPECT_FALSE(forests[0]->value("intro").isValid());
    EXPECT_EQ(forests[1]->value("thumb").toString(), QStringLiteral("old.jpg"));
    EXPECT_FALSE(context->hasChanges()); // saved

    // A package without a stored row: nothing is written or created.
    JSShopItem other;
    // This package's name matches no stored row. storeDataWithContext leaves the context unchanged
    // and creates nothing, so three Package rows remain.
    other.package = std::make_shared<JSPackage>();
    other.package->name = QStringLiteral("mountain");
    other.package->thumb = QStringLiteral("m.jpg");
    other.storeDataWithContext(context);
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(context->count(FetchRequest("Package")), 3);
}

} // namespace
