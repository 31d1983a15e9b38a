/*
 * Binds one shop column to reply keys through a descriptor built once on first use; getProperties
 * returns its keys.
 */
#include "store/JSCloudFullModel.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSCloudFullModel::staticDescriptor() {
    using C = JSCloudFullModel;
    // The reply's "id" is read into fullModel_id, which is a text field, unlike the integer
    // columns_id. package_list holds JSCloudPackage entries.
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCloudFullModel", {
                                                       field("columns_id", &C::columns_id),
                                                       field("name", &C::name),
                                                       field("cloud_category_id", &C::cloud_category_id),
                                                       field("status", &C::status),
                                                       field("created", &C::created),
                                                       field("fullModel_id", &C::fullModel_id).from("id"),
                                                       field("package_list", &C::package_list),
                                                   });
    return d;
}

QStringList JSCloudFullModel::getProperties() {
    return staticDescriptor().keys();
}
