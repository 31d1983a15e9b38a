/*
 * Binds a clothes column's name, column id and package list to reply keys through a once-built
 * descriptor, with package_list holding JSCloudPackage entries; getProperties returns the
 * descriptor's keys.
 */
#include "store/JSCloudClothesModel.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSCloudClothesModel::staticDescriptor() {
    using C = JSCloudClothesModel;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCloudClothesModel", {
                                                          field("name", &C::name),
                                                          field("columns_id", &C::columns_id),
                                                          field("package_list", &C::package_list),
                                                      });
    return d;
}

QStringList JSCloudClothesModel::getProperties() {
    return staticDescriptor().keys();
}
