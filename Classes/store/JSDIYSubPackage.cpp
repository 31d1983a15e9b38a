/*
 * Defines the field table of a cloud package's downloadable archive record. diy_id is read from
 * the reply key "id" rather than from its own name. getProperties returns the table's keys, so
 * adding a field here also adds it to that list.
 */
#include "store/JSDIYSubPackage.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSDIYSubPackage::staticDescriptor() {
    using C = JSDIYSubPackage;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSDIYSubPackage", {
                                                      field("cloud_package_id", &C::cloud_package_id),
                                                      field("created", &C::created),
                                                      field("package_location", &C::package_location),
                                                      field("intro_image", &C::intro_image),
                                                      field("intro", &C::intro),
                                                      field("downloads", &C::downloads),
                                                      field("diy_id", &C::diy_id).from("id"),
                                                  });
    return d;
}

QStringList JSDIYSubPackage::getProperties() {
    return staticDescriptor().keys();
}
