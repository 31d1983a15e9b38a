/*
 * Checks the cloud package models: their key lists, the mapping of featured, category and
 * my-package replies into packages with nested items, atoms and an archive, and what a package
 * derives from those values, namely a category name, a download URL and identifiers, a
 * related-item map, and an atom's dictionary. The download URL joins a public base with a path;
 * the featured test overrides that base through KXLinks and resets it within the same test, and
 * the category test reads it from JSServerBases. CategoryKinds gives the table from category and
 * sp_type to name.
 */
#include "ModelFixtures.h"
#include "foundation/KXLinks.h"
#include "net/JSONMapper.h"
#include "store/JSCloudBanner.h"
#include "store/JSCloudClothesModel.h"
#include "store/JSCloudFullModel.h"
#include "store/JSCloudMyInFo.h"
#include "store/JSServerBases.h"
#include "store/KXStoreValues.h"

using ModelFixtures::load;
using ModelFixtures::parse;

namespace {

// Whole lists are compared, so key order is part of what is tested.
TEST(CloudModels, KeyLists) {
    EXPECT_EQ(JSCloudPackage::getProperties(),
              (QStringList{"package_id", "name", "cloud_columns_id", "sp_type", "item_id", "title_image",
                           "price", "write_image", "write_name", "count", "category_id", "has_buy"}));
    EXPECT_EQ(JSCloudRes::getProperties(),
              (QStringList{"name", "code", "title", "tag", "thumbnail", "res_id"}));
    EXPECT_EQ(
        JSCloudResatom::getProperties(),
        (QStringList{"resatom_id", "name", "code", "filename", "data", "is_animated", "frames", "fps",
                     "bound_x", "bound_y", "default_x", "default_y", "resman_res_id", "resman_category_id"}));
    EXPECT_EQ(JSDIYSubPackage::getProperties(),
              (QStringList{"cloud_package_id", "created", "package_location", "intro_image", "intro",
                           "downloads"}));
    EXPECT_EQ(JSCloudFullModel::getProperties(),
              (QStringList{"columns_id", "name", "cloud_category_id", "status", "created"}));
    EXPECT_EQ(JSCloudMyInFo::getProperties(), (QStringList{"parent_id", "name", "created"}));
    EXPECT_EQ(JSCloudBanner::getProperties(),
              (QStringList{"banner_image", "cloud_package_id", "category_id"}));
    EXPECT_EQ(JSCloudClothesModel::getProperties(), (QStringList{"name", "columns_id"}));
}

// Maps one envelope into banners and packages; the first package carries items, atoms and an
// archive, and the second has wrong shapes.
TEST(CloudModels, FeaturedPageWithNestedItemsImagesAndArchive) {
    const QJsonObject envelope = load("cloud_featured_page.json");
    auto banners = JSONMapper::map<JSCloudBanner>(envelope, "data.banner").list;
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0)->cloud_package_id, 42);
    EXPECT_EQ(banners.at(0)->category_id, 3);

    auto packages = JSONMapper::map<JSCloudPackage>(envelope, "data.featured_list").list;
    ASSERT_EQ(packages.size(), 2);
    const JSCloudPackage& p = *packages.at(0);
    EXPECT_EQ(p.package_id, 42);
    EXPECT_EQ(p.price, 30);
    EXPECT_FALSE(p.write_image);
    // categoryInfo derives the name from category_id and sp_type; CategoryKinds lists the cases.
    EXPECT_EQ(p.categoryInfo(), QStringLiteral("DIALOG"));
    ASSERT_TRUE(p.res_list);
    ASSERT_EQ(p.res_list->size(), 1);
    const JSCloudRes& res = *p.res_list->at(0);
    EXPECT_EQ(res.res_id, 7);
    ASSERT_TRUE(res.resatom_list);
    const JSCloudResatom& atom = *res.resatom_list->at(0);
    EXPECT_EQ(atom.bound_x, 120);
    EXPECT_EQ(atom.data, QStringLiteral("{\"text\":[10,10,80,40]}"));
    ASSERT_TRUE(p.diy_package);
    EXPECT_EQ(p.diy_package->diy_id, 900);
    EXPECT_EQ(p.diy_package->downloads, 512);
    EXPECT_EQ(p.diy_package->created, 1767225600);

    // With the test base installed, the URL is that base followed by the path zip/42.zip.
    KXLinks::server().qiniuPubilc = [] { return QStringLiteral("http://pub.test/"); };
    EXPECT_EQ(p.downloadUrl(), QStringLiteral("http://pub.test/zip/42.zip"));
    // After the reset no base is set, and downloadUrl returns the bare path.
    KXLinks::reset();
    EXPECT_EQ(p.downloadUrl(), QStringLiteral("zip/42.zip")); // no configuration yet: the bare path
    EXPECT_EQ(p.downloadIdentifier(), QStringLiteral("42"));
    EXPECT_EQ(p.packageIdentifier(), QStringLiteral("42"));
    // In the related item the package's id 42 appears as item_id, while package_id is 0, hide 0
    // and downloaded 1; package_location matches downloadUrl.
    const QVariantMap related = p.generateRelatedItem();
    EXPECT_EQ(related.value("package_location").toString(), p.downloadUrl());
    EXPECT_EQ(related.value("thumb").toString(), QStringLiteral("pkg/42.jpg"));
    EXPECT_EQ(related.value("detail_image").toString(), QStringLiteral("pkg/42_intro.jpg"));
    EXPECT_EQ(related.value("intro").toString(), QStringLiteral("Twelve bubbles"));
    EXPECT_EQ(related.value("package_id").toLongLong(), 0);
    EXPECT_EQ(related.value("item_id").toLongLong(), 42);
    EXPECT_EQ(related.value("count").toLongLong(), 12);
    EXPECT_EQ(related.value("hide").toLongLong(), 0);
    EXPECT_EQ(related.value("downloaded").toLongLong(), 1);
    EXPECT_EQ(related.value("name").toString(), QStringLiteral("Speech bubbles"));

    // Wrong shapes: a text where the item list is expected, an array where the archive is.
    const JSCloudPackage& odd = *packages.at(1);
    EXPECT_FALSE(odd.res_list);
    EXPECT_FALSE(odd.diy_package);
    // A package without an archive gives a null URL, not only an empty one, and its category name
    // is null as well.
    EXPECT_TRUE(odd.downloadUrl().isNull());
    EXPECT_TRUE(odd.categoryInfo().isNull());
}

// An empty package yields only downloaded, hide and package_id; item_id appears once package_id is
// set, but an archive with no values still adds no detail_image, intro or package_location, and
// downloadIdentifier turns from null to "42".
TEST(CloudModels, RelatedItemWithoutArchiveOrValues) {
    JSCloudPackage p;
    QVariantMap related = p.generateRelatedItem();
    EXPECT_EQ(related.keys(), (QStringList{"downloaded", "hide", "package_id"}));
    EXPECT_TRUE(p.downloadIdentifier().isNull());
    p.package_id = 42;
    p.diy_package = std::make_shared<JSDIYSubPackage>(); // an archive without a location
    related = p.generateRelatedItem();
    EXPECT_FALSE(related.contains("detail_image"));
    EXPECT_FALSE(related.contains("intro"));
    EXPECT_FALSE(related.contains("package_location"));
    EXPECT_EQ(related.value("item_id").toLongLong(), 42);
    EXPECT_EQ(p.downloadIdentifier(), QStringLiteral("42"));
    KXDownloadItem& item = p; // the queue sees only the protocol
    // Read through the download protocol, the URL of an archive without a location is empty.
    EXPECT_TRUE(item.downloadUrl().isEmpty());
}

// Category 3 gives FREETEXT when sp_type is 2 and DIALOG for 1 or no sp_type; 1 and 5 are tested
// only without sp_type; category 6 and an unset category give a null name.
TEST(CloudModels, CategoryKinds) {
    const struct {
        std::optional<qint64> category, spType;
        QString expected;
    } cases[] = {
        {1, std::nullopt, "BG"},
        {2, 1, "CHAR"},
        {3, 2, "FREETEXT"},
        {3, 1, "DIALOG"},
        {3, std::nullopt, "DIALOG"},
        {4, 2, "PROP"},
        {5, std::nullopt, "FG"},
        {6, 2, QString()},
        {std::nullopt, std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        JSCloudPackage p;
        p.category_id = c.category;
        p.sp_type = c.spType;
        EXPECT_EQ(p.categoryInfo(), c.expected);
    }
}

// toDictionary adds five keys to the fourteen atom keys: res_id takes resman_res_id (7), db_id and
// category_id are 0, publish_type is an empty non-null string and iscloud is true; ids without a
// value and the null data are present but hold the store's null marker.
TEST(CloudModels, AtomDictionaryOfACloudImage) {
    auto atom = JSCloudResatom::fromJson(parse(R"({"name": "n", "filename": "atoms/1.png", "resman_res_id": 7,
                                                    "bound_x": 30, "data": null})"));
    const QVariantMap d = atom->toDictionary();
    EXPECT_EQ(d.value("db_id").toLongLong(), 0);
    EXPECT_EQ(d.value("category_id").toLongLong(), 0);
    EXPECT_EQ(d.value("res_id").toLongLong(), 7);
    EXPECT_TRUE(KXStoreValues::isNull(d.value("resatom_id")));
    EXPECT_TRUE(KXStoreValues::isNull(d.value("resman_category_id")));
    EXPECT_TRUE(KXStoreValues::isNull(d.value("data")));
    EXPECT_TRUE(d.contains("resatom_id"));
    EXPECT_EQ(d.value("publish_type").toString(), QString());
    EXPECT_FALSE(d.value("publish_type").isNull());
    EXPECT_EQ(d.value("iscloud").toBool(), true);
    EXPECT_EQ(d.value("bound_x").toLongLong(), 30);
    EXPECT_EQ(d.value("filename").toString(), QStringLiteral("atoms/1.png"));
    // 14 atom keys plus 5 added ones gives 19 entries.
    EXPECT_EQ(d.size(), 14 + 5); // the fourteen keys, db_id, res_id, category_id, publish_type, iscloud
}

// Column ids are kept as text, so both "5" and "col-6" survive; a column with an empty package
// list gets an empty list, not a missing one.
TEST(CloudModels, CategoryColumnsAndMyPackages) {
    auto columns =
        JSONMapper::map<JSCloudFullModel>(load("cloud_category_page.json"), "data.column_info").list;
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns.at(0)->fullModel_id, QStringLiteral("5")); // the id kept as text
    EXPECT_EQ(columns.at(0)->columns_id, 50);
    ASSERT_TRUE(columns.at(0)->package_list);
    const JSCloudPackage& p = *columns.at(0)->package_list->at(0);
    EXPECT_EQ(p.diy_package->diy_id, 901);
    // Without an override the URL starts with the base from JSServerBases.
    EXPECT_EQ(p.downloadUrl(), JSServerBases::qiniuPubilc() + QStringLiteral("zip/44.zip"));
    EXPECT_EQ(p.categoryInfo(), QStringLiteral("BG"));
    EXPECT_EQ(columns.at(1)->fullModel_id, QStringLiteral("col-6"));
    ASSERT_TRUE(columns.at(1)->package_list);
    EXPECT_TRUE(columns.at(1)->package_list->isEmpty());

    // The my-package reply is mapped directly from "data", and its packages nest items and atoms
    // like the featured ones.
    auto mine = JSONMapper::map<JSCloudMyInFo>(load("cloud_my_package.json"), "data").list;
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.at(0)->myPackage_id, 1);
    EXPECT_EQ(mine.at(0)->parent_id, 0);
    const JSCloudPackage& owned = *mine.at(0)->package_list->at(0);
    EXPECT_EQ(owned.res_list->at(0)->resatom_list->at(0)->resatom_id, 80);
    EXPECT_EQ(owned.generateRelatedItem().value("intro").toString(), QStringLiteral("Sun and sand"));
}

} // namespace
