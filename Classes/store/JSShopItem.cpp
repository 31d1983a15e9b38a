/*
 * Describes an item of the item store together with its material package, maps the two reply
 * shapes that list items, and links an item to downloads and to the local Package store.
 * itemListMapping expects the id under "id" and the package under "packages"; purchaseListMapping
 * expects "item_id" and "package". Both rename the package's "id" to packageId. mapItemList wraps
 * the first mapping and then copies count into purchase_count. storeDataWithContext writes the
 * package's file fields into an existing local row that it finds by the package name.
 */
#include "store/JSShopItem.h"

#include "core/KXLog.h"
#include "net/FieldTable.h"
#include "net/JSONMapping.h"
#include "store/ManagedObjectContext.h"
#include "store/Predicate.h"

const ModelDescriptor& JSShopItem::staticDescriptor() {
    using S = JSShopItem;
    // purchase_count is marked manual, and mapItemList is what sets it; the package is nested
    // under the reply key "packages".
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

// The nested package mapping has its own "id" to packageId rename, because the outer rename
// applies to the item only.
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
    // Items without a count keep whatever purchase_count the mapping left.
    for (const auto& item : items)
        if (item->count)
            item->purchase_count = item->count;
    return items;
}

// Used for purchase records, where the item's id arrives as "item_id" and the package as a single
// "package" object; a top-level "id" is not renamed here.
JSONMapping JSShopItem::purchaseListMapping() {
    return JSONMapping::withKeys<JSShopItem>(getProperties())
        .addRename(QStringLiteral("item_id"), QStringLiteral("itemId"))
        .addRelationship(QStringLiteral("package"), QStringLiteral("package"),
                         JSONMapping::withKeys<JSPackage>(JSPackage::getProperties())
                             .addRename(QStringLiteral("id"), QStringLiteral("packageId")));
}

QString JSShopItem::downloadUrl() const {
    // Empty text when the item has no package or the package has no location.
    return package && package->package_location ? *package->package_location : QString();
}

QString JSShopItem::downloadIdentifier() const {
    // The item id in decimal, e.g. 42 gives "42"; empty when the id is absent.
    return itemId ? QString::number(*itemId) : QString();
}

QString JSShopItem::packageIdentifier() const {
    // The same form built from the package's own id, so an item and its package have separate
    // identifiers.
    return package && package->packageId ? QString::number(*package->packageId) : QString();
}

QVariantMap JSShopItem::generateRelatedItem() const {
    // Each package field, the count, the item id and the name are inserted only when present.
    // "hide" 0 and "downloaded" 1 are always set, so an empty item still yields a two-key map.
    QVariantMap item;
    if (package) {
        if (package->package_location)
            item.insert(QStringLiteral("package_location"), *package->package_location);
        if (package->thumb)
            item.insert(QStringLiteral("thumb"), *package->thumb);
        if (package->detail_image)
            item.insert(QStringLiteral("detail_image"), *package->detail_image);
        if (package->intro)
            item.insert(QStringLiteral("intro"), *package->intro);
        if (package->packageId)
            item.insert(QStringLiteral("package_id"), *package->packageId);
    }
    if (count)
        item.insert(QStringLiteral("count"), *count);
    if (itemId)
        item.insert(QStringLiteral("item_id"), *itemId);
    item.insert(QStringLiteral("hide"), 0);
    if (name)
        item.insert(QStringLiteral("name"), *name);
    item.insert(QStringLiteral("downloaded"), 1);
    return item;
}

void JSShopItem::storeDataWithContext(const std::shared_ptr<ManagedObjectContext>& context) const {
    // Without a package name no row can be matched, so nothing is written.
    if (!context || !package || !package->name)
        return;
    KXError error;
    const QList<ManagedObjectPtr> rows = context->fetch(
        FetchRequest(QStringLiteral("Package"), Predicate::equal(QStringLiteral("name"), *package->name)),
        &error);
    // An empty result is logged only when the fetch set an error domain or code; a plain miss is
    // silent, and no row is created.
    if (rows.isEmpty()) {
        if (!error.domain.isEmpty() || error.code != 0)
            KXLog("JSShopItem Store error %@", error.description());
        return;
    }
    // Only the first match is updated, even when several rows share the name.
    const ManagedObjectPtr& row = rows.first();
    // An absent field is passed as an invalid QVariant rather than skipped, so all four columns
    // are written on every call.
    auto text = [](const JSText& v) { return v ? QVariant(*v) : QVariant(); };
    row->setValue(QStringLiteral("package_location"), text(package->package_location));
    row->setValue(QStringLiteral("thumb"), text(package->thumb));
    row->setValue(QStringLiteral("detail_image"), text(package->detail_image));
    row->setValue(QStringLiteral("intro"), text(package->intro));
    // The save reuses the error object from the fetch.
    if (!context->save(&error))
        KXLog("JSShopItem Store error %@", error.description());
}
