/*
 * Models a shop material package and lets it act as a download-queue entry through the
 * KXDownloadItem overrides. The download URL joins the public storage base with the sub-package's
 * archive path, and both identifiers are the package id as text. generateRelatedItem turns the
 * package into an item dictionary marked as downloaded. categoryInfo maps the numeric category to
 * the editor's material kind.
 */
#include "store/JSCloudPackage.h"

#include "net/FieldTable.h"
#include "store/JSServerBases.h"

const ModelDescriptor& JSCloudPackage::staticDescriptor() {
    using C = JSCloudPackage;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCloudPackage", {
                                                     field("package_id", &C::package_id),
                                                     field("name", &C::name),
                                                     field("cloud_columns_id", &C::cloud_columns_id),
                                                     field("sp_type", &C::sp_type),
                                                     field("item_id", &C::item_id),
                                                     field("title_image", &C::title_image),
                                                     field("price", &C::price),
                                                     field("write_image", &C::write_image),
                                                     field("write_name", &C::write_name),
                                                     field("count", &C::count),
                                                     field("category_id", &C::category_id),
                                                     field("has_buy", &C::has_buy),
                                                     field("res_list", &C::res_list),
                                                     field("diy_package", &C::diy_package),
                                                 });
    return d;
}

QStringList JSCloudPackage::getProperties() {
    return staticDescriptor().keys();
}

// The two strings are joined without adding a separator, so the stored path must carry its own.
// With no sub-package, no path or an empty path the result is empty, and generateRelatedItem then
// omits "package_location".
QString JSCloudPackage::downloadUrl() const {
    if (!diy_package || !diy_package->package_location || diy_package->package_location->isEmpty())
        return {};
    return JSServerBases::qiniuPubilc() + *diy_package->package_location;
}

// Package 42 gives "42"; an absent id gives an empty string.
QString JSCloudPackage::downloadIdentifier() const {
    return package_id ? QString::number(*package_id) : QString();
}

// Returns the same value as downloadIdentifier, so a queued download and its package share one
// key.
QString JSCloudPackage::packageIdentifier() const {
    return downloadIdentifier();
}

// "package_id" 0, "hide" 0 and "downloaded" 1 are written for every package. The package's own id
// goes out as "item_id". Every other key appears only when its source is set.
QVariantMap JSCloudPackage::generateRelatedItem() const {
    QVariantMap item;
    const QString url = downloadUrl();
    if (!url.isEmpty())
        item.insert(QStringLiteral("package_location"), url);
    if (title_image)
        item.insert(QStringLiteral("thumb"), *title_image);
    if (diy_package && diy_package->intro_image)
        item.insert(QStringLiteral("detail_image"), *diy_package->intro_image);
    if (diy_package && diy_package->intro)
        item.insert(QStringLiteral("intro"), *diy_package->intro);
    item.insert(QStringLiteral("package_id"), 0);
    if (count)
        item.insert(QStringLiteral("count"), *count);
    if (package_id)
        item.insert(QStringLiteral("item_id"), *package_id);
    item.insert(QStringLiteral("hide"), 0);
    if (name)
        item.insert(QStringLiteral("name"), *name);
    item.insert(QStringLiteral("downloaded"), 1);
    return item;
}

QString JSCloudPackage::categoryInfo() const {
    // An absent category counts as 0 and falls to the empty default. In category 3, sp_type 2
    // gives "FREETEXT", and any other or absent sp_type gives "DIALOG".
    switch (category_id.value_or(0)) {
    case 1:
        return QStringLiteral("BG");
    case 2:
        return QStringLiteral("CHAR");
    case 3:
        return sp_type.value_or(0) == 2 ? QStringLiteral("FREETEXT") : QStringLiteral("DIALOG");
    case 4:
        return QStringLiteral("PROP");
    case 5:
        return QStringLiteral("FG");
    default:
        return {};
    }
}
