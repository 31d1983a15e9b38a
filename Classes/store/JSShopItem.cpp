#include "store/JSShopItem.h"

#include "net/FieldTable.h"
#include "net/JSONMapping.h"

const ModelDescriptor& JSShopItem::staticDescriptor() {
    using S = JSShopItem;
    static const ModelDescriptor d =
        ModelDescriptor::of<S>("JSShopItem", {
                                                 field("itemId", &S::itemId).from("id"),
                                                 field("name", &S::name),
                                                 field("price", &S::price),
                                                 field("price_type", &S::price_type),
                                                 field("category", &S::category),
                                                 field("created", &S::created),
                                                 field("type", &S::type),
                                                 field("count", &S::count),
                                                 field("device", &S::device),
                                                 field("is_featured", &S::is_featured),
                                                 field("featured_image", &S::featured_image),
                                                 field("sort", &S::sort),
                                                 field("item_url", &S::item_url),
                                                 field("item_thumb", &S::item_thumb),
                                                 field("restriction", &S::restriction),
                                                 field("package_thumb", &S::package_thumb),
                                                 field("download", &S::download),
                                                 field("purchase_count", &S::purchase_count).manual(),
                                                 field("package", &S::package).from("packages"),
                                             });
    return d;
}

QStringList JSShopItem::getProperties() {
    return staticDescriptor().keys();
}

JSONMapping JSShopItem::itemListMapping() {
    return JSONMapping::withKeys<JSShopItem>(getProperties())
        .addRename(QStringLiteral("id"), QStringLiteral("itemId"))
        .addRelationship(QStringLiteral("packages"), QStringLiteral("package"),
                         JSONMapping::withKeys<JSPackage>(JSPackage::getProperties())
                             .addRename(QStringLiteral("id"), QStringLiteral("packageId")));
}

QList<std::shared_ptr<JSShopItem>> JSShopItem::mapItemList(const QJsonValue& value) {
    // One reply key cannot fill two properties in one mapping: copy the count afterwards.
    QList<std::shared_ptr<JSShopItem>> items = itemListMapping().mapListAs<JSShopItem>(value);
    for (const auto& item : items)
        if (item->count)
            item->purchase_count = item->count;
    return items;
}

JSONMapping JSShopItem::purchaseListMapping() {
    return JSONMapping::withKeys<JSShopItem>(getProperties())
        .addRename(QStringLiteral("item_id"), QStringLiteral("itemId"))
        .addRelationship(QStringLiteral("package"), QStringLiteral("package"),
                         JSONMapping::withKeys<JSPackage>(JSPackage::getProperties())
                             .addRename(QStringLiteral("id"), QStringLiteral("packageId")));
}

QString JSShopItem::downloadUrl() const {
    return package && package->package_location ? *package->package_location : QString();
}

QString JSShopItem::downloadIdentifier() const {
    return itemId ? QString::number(*itemId) : QString();
}

QString JSShopItem::packageIdentifier() const {
    return package && package->packageId ? QString::number(*package->packageId) : QString();
}

QJsonObject JSShopItem::generateRelatedItem() const {
    QJsonObject r;
    auto put = [&r](const char* key, const QJsonValue& v) {
        if (!v.isNull() && !v.isUndefined())
            r.insert(QLatin1String(key), v);
    };
    if (package) {
        put("package_location", package->valueForKey(QStringLiteral("package_location")));
        put("thumb", package->valueForKey(QStringLiteral("thumb")));
        put("detail_image", package->valueForKey(QStringLiteral("detail_image")));
        put("intro", package->valueForKey(QStringLiteral("intro")));
        put("package_id", package->valueForKey(QStringLiteral("packageId")));
    }
    put("count", valueForKey(QStringLiteral("count")));
    put("item_id", valueForKey(QStringLiteral("itemId")));
    r.insert(QStringLiteral("hide"), 0);
    put("name", valueForKey(QStringLiteral("name")));
    r.insert(QStringLiteral("downloaded"), 1);
    return r;
}
