/*
 * Declares the store's current object model: each entity with its typed attributes, its indexes,
 * its relationships and the factory that creates its C++ object. makeCurrentModel builds a fresh,
 * unfinalized model on each call. currentModel builds one once, finalizes it and hands that same
 * instance to every caller. The ordered to-many relationships (Category.packages, Package.reses,
 * Res.resatoms) are the ones the version 1 to 2 migration fills into link tables. Group.comics is
 * unordered, and the order within a series lives in Comic.group_index.
 */
#include "store/KXModelSchema.h"

#include "store/KXBinding.h"
#include "store/KXCategory.h"
#include "store/KXCharacter.h"
#include "store/KXComic.h"
#include "store/KXGroup.h"
#include "store/KXMessage.h"
#include "store/KXNews.h"
#include "store/KXPackage.h"
#include "store/KXPackageRes.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "store/KXResatomTag.h"
#include "store/KXUser.h"

#include <QMutex>

namespace KXModelSchema {

std::shared_ptr<ObjectModel> makeCurrentModel() {
    // Per the migration layout, each entity is a table named after it with one column per
    // attribute. Adding, renaming or retyping an attribute here therefore changes the file layout
    // that the chain of migration steps must reach.
    auto model = std::make_shared<ObjectModel>(kCurrentVersion);
    // Only comic_id, author_id and group_id are indexed. group_id and group_index (counted from 1)
    // hold series membership and order. The to-one `group`, whose inverse is Group.comics, names
    // Group before that entity is added, so targets are given by name and matched later.
    model->addEntity(QStringLiteral("Comic"))
        .addAttribute(QStringLiteral("comic_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("comic_token"), AttributeKind::String)
        .addAttribute(QStringLiteral("state"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("mode"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("title"), AttributeKind::String)
        .addAttribute(QStringLiteral("tags"), AttributeKind::String)
        .addAttribute(QStringLiteral("data_json"), AttributeKind::String)
        .addAttribute(QStringLiteral("title_image"), AttributeKind::String)
        .addAttribute(QStringLiteral("feature_image"), AttributeKind::String)
        .addAttribute(QStringLiteral("font_face"), AttributeKind::String)
        .addAttribute(QStringLiteral("bg_color"), AttributeKind::String)
        .addAttribute(QStringLiteral("block_count"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .addAttribute(QStringLiteral("last_updated"), AttributeKind::Date)
        .addAttribute(QStringLiteral("published"), AttributeKind::Date)
        .addAttribute(QStringLiteral("author_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("nickname"), AttributeKind::String)
        .addAttribute(QStringLiteral("avatar"), AttributeKind::String)
        .addAttribute(QStringLiteral("level"), AttributeKind::String)
        .addAttribute(QStringLiteral("location"), AttributeKind::String)
        .addAttribute(QStringLiteral("sex"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("likes"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("comments"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("views"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("reports"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("has_like"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("has_favorite"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("has_follow"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("has_report"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("toped"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("original_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("group_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("group_index"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("group_name"), AttributeKind::String)
        .addToOne(QStringLiteral("group"), QStringLiteral("Group"), {.inverse = QStringLiteral("comics")})
        .setFactory([]() { return std::make_shared<KXComic>(); });
    // `count` is a stored number that KXGroup adjusts on adds and removals, not something derived
    // from `comics`. The to-many is unordered, so a series' order comes only from the comics'
    // group_index.
    model->addEntity(QStringLiteral("Group"))
        .addAttribute(QStringLiteral("group_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addAttribute(QStringLiteral("title_image"), AttributeKind::String)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .addAttribute(QStringLiteral("user_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("nickname"), AttributeKind::String)
        .addAttribute(QStringLiteral("count"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("views"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("fans"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("status"), AttributeKind::Int16)
        .addToMany(QStringLiteral("comics"), QStringLiteral("Comic"), {.inverse = QStringLiteral("group")})
        .setFactory([]() { return std::make_shared<KXGroup>(); });
    // `packages` is ordered and points back through Package.categories. Version 1 files reached
    // these packages through Res.category_id and PackageRes rows, which relinkCategories turns
    // into this list.
    model->addEntity(QStringLiteral("Category"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("parent_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("package_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("is_group"), AttributeKind::Bool)
        .addAttribute(QStringLiteral("code"), AttributeKind::String)
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addAttribute(QStringLiteral("fullpath"), AttributeKind::String)
        .addAttribute(QStringLiteral("thumbnail"), AttributeKind::String)
        .addAttribute(QStringLiteral("thumbnailx2"), AttributeKind::String)
        .addToMany(QStringLiteral("packages"), QStringLiteral("Package"),
                   {.ordered = true, .inverse = QStringLiteral("categories")})
        .setFactory([]() { return std::make_shared<KXCategory>(); });
    // `reses` is the ordered side of the Package/Res pair, and `categories` is the unordered
    // inverse of Category.packages. db_id and package_id are both indexed and kept alongside the
    // relationships.
    model->addEntity(QStringLiteral("Package"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addAttribute(QStringLiteral("version"), AttributeKind::String)
        .addAttribute(QStringLiteral("type"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .addAttribute(QStringLiteral("purchase_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("usage_count"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("package_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("item_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("count"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("hide"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("downloaded"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("package_location"), AttributeKind::String)
        .addAttribute(QStringLiteral("thumb"), AttributeKind::String)
        .addAttribute(QStringLiteral("detail_image"), AttributeKind::String)
        .addAttribute(QStringLiteral("intro"), AttributeKind::String)
        .addToMany(QStringLiteral("reses"), QStringLiteral("Res"),
                   {.ordered = true, .inverse = QStringLiteral("packages")})
        .addToMany(QStringLiteral("categories"), QStringLiteral("Category"),
                   {.inverse = QStringLiteral("packages")})
        .setFactory([]() { return std::make_shared<KXPackage>(); });
    // A plain join row between a package and a resource by id, with no relationship of its own.
    // relinkPackages reads it as the source of Package.reses.
    model->addEntity(QStringLiteral("PackageRes"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("package_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("res_id"), AttributeKind::Int64, {.indexed = true})
        .setFactory([]() { return std::make_shared<KXPackageRes>(); });
    // `resatoms` is ordered and declares no inverse, unlike the two-way Package.reses/Res.packages
    // pair. category_id keeps the version 1 link to Category by id.
    model->addEntity(QStringLiteral("Res"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("category_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addAttribute(QStringLiteral("code"), AttributeKind::String)
        .addAttribute(QStringLiteral("thumbnail"), AttributeKind::String)
        .addAttribute(QStringLiteral("thumbnailx2"), AttributeKind::String)
        .addAttribute(QStringLiteral("publish_type"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .addToMany(QStringLiteral("resatoms"), QStringLiteral("Resatom"), {.ordered = true})
        .addToMany(QStringLiteral("packages"), QStringLiteral("Package"),
                   {.inverse = QStringLiteral("reses")})
        .setFactory([]() { return std::make_shared<KXRes>(); });
    // No relationship leads back to Res. res_id and category_id, both indexed, are its only links
    // to other rows, and relinkReses groups atoms by res_id.
    model->addEntity(QStringLiteral("Resatom"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addAttribute(QStringLiteral("code"), AttributeKind::String)
        .addAttribute(QStringLiteral("data"), AttributeKind::String)
        .addAttribute(QStringLiteral("filename"), AttributeKind::String)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .addAttribute(QStringLiteral("category_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("res_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("is_animated"), AttributeKind::Bool)
        .addAttribute(QStringLiteral("bound_x"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("bound_y"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("default_x"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("default_y"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("fps"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("frames"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("publish_type"), AttributeKind::Int16)
        .setFactory([]() { return std::make_shared<KXResatom>(); });
    // Links a tag string to a Resatom by resatom_id only, and unlike most id columns here
    // resatom_id is not indexed.
    model->addEntity(QStringLiteral("ResatomTag"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("resatom_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("tag"), AttributeKind::String)
        .setFactory([]() { return std::make_shared<KXResatomTag>(); });
    // Pairs a subject with a dependant, each given by an id and a resource id; subject_id is the
    // only indexed one of the four.
    model->addEntity(QStringLiteral("Binding"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("subject_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("subject_res_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("dependant_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("dependant_res_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("desc"), AttributeKind::String)
        .setFactory([]() { return std::make_shared<KXBinding>(); });
    // Holds its content as a JSON string in json_data. sex is Int64 here, while Comic.sex is
    // Int16.
    model->addEntity(QStringLiteral("Character"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("user_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("sex"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("name"), AttributeKind::String)
        .addAttribute(QStringLiteral("json_data"), AttributeKind::String)
        .addAttribute(QStringLiteral("title_thumb"), AttributeKind::String)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .setFactory([]() { return std::make_shared<KXCharacter>(); });
    // Message, Comic and Group are the only entities without a db_id. Each integer attribute here
    // except status is in KXMessage's integerKeys; status goes through the generic variant branch
    // of loadFromDictionary instead.
    model->addEntity(QStringLiteral("Message"))
        .addAttribute(QStringLiteral("user_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("comic_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("comment_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("group_id"), AttributeKind::Int64, {.indexed = true})
        .addAttribute(QStringLiteral("item_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("reply_to"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("type_id"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("coins"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("gems"), AttributeKind::Int64)
        .addAttribute(QStringLiteral("messageType"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("read"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("status"), AttributeKind::Int16)
        .addAttribute(QStringLiteral("title"), AttributeKind::String)
        .addAttribute(QStringLiteral("subtitle"), AttributeKind::String)
        .addAttribute(QStringLiteral("message"), AttributeKind::String)
        .addAttribute(QStringLiteral("content"), AttributeKind::String)
        .addAttribute(QStringLiteral("comment"), AttributeKind::String)
        .addAttribute(QStringLiteral("comment_reply_to"), AttributeKind::String)
        .addAttribute(QStringLiteral("nickname"), AttributeKind::String)
        .addAttribute(QStringLiteral("avatar"), AttributeKind::String)
        .addAttribute(QStringLiteral("group_name"), AttributeKind::String)
        .addAttribute(QStringLiteral("item_name"), AttributeKind::String)
        .addAttribute(QStringLiteral("url"), AttributeKind::String)
        .addAttribute(QStringLiteral("uniqid"), AttributeKind::String)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .setFactory([]() { return std::make_shared<KXMessage>(); });
    // A flat entity keyed by an indexed db_id, with text fields and a creation date and no
    // relationships.
    model->addEntity(QStringLiteral("News"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("title"), AttributeKind::String)
        .addAttribute(QStringLiteral("body"), AttributeKind::String)
        .addAttribute(QStringLiteral("comet"), AttributeKind::String)
        .addAttribute(QStringLiteral("device_type"), AttributeKind::String)
        .addAttribute(QStringLiteral("language"), AttributeKind::String)
        .addAttribute(QStringLiteral("created"), AttributeKind::Date)
        .setFactory([]() { return std::make_shared<KXNews>(); });
    // Holds only avatar and nickname besides the indexed db_id.
    model->addEntity(QStringLiteral("User"))
        .addAttribute(QStringLiteral("db_id"), AttributeKind::UInt64, {.indexed = true})
        .addAttribute(QStringLiteral("avatar"), AttributeKind::String)
        .addAttribute(QStringLiteral("nickname"), AttributeKind::String)
        .setFactory([]() { return std::make_shared<KXUser>(); });
    // Returned before finalize(); of the code here, only currentModel finalizes it.
    return model;
}

// The mutex makes the first build happen once even with concurrent callers. Later calls return the
// same object, so every user shares one model and sees the same entities.
std::shared_ptr<ObjectModel> currentModel() {
    static QMutex mutex;
    static std::shared_ptr<ObjectModel> shared;
    QMutexLocker lock(&mutex);
    // finalize runs inside the lock, before the model is handed to any caller.
    if (!shared) {
        shared = makeCurrentModel();
        shared->finalize();
    }
    return shared;
}

} // namespace KXModelSchema
