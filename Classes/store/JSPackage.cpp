/*
 * Describes the sixteen JSON fields of a material package of the store. The table is built once,
 * and getProperties returns its keys, so the two stay in step.
 */
#include "store/JSPackage.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSPackage::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSPackage>(
        "JSPackage", {
                         field("packageId", &JSPackage::packageId).from("id"),
                         field("name", &JSPackage::name),
                         field("state", &JSPackage::state),
                         field("downloads", &JSPackage::downloads),
                         field("target_version", &JSPackage::target_version),
                         field("package_location", &JSPackage::package_location),
                         field("thumb", &JSPackage::thumb),
                         field("detail_image", &JSPackage::detail_image),
                         field("intro", &JSPackage::intro),
                         field("created", &JSPackage::created),
                         field("my_downloads", &JSPackage::my_downloads),
                         field("item_id", &JSPackage::item_id),
                         field("type", &JSPackage::type),
                         field("sort", &JSPackage::sort),
                         field("banner", &JSPackage::banner),
                         field("has_buy", &JSPackage::has_buy),
                     });
    return d;
}

QStringList JSPackage::getProperties() {
    return staticDescriptor().keys();
}
