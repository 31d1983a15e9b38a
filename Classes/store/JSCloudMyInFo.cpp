/*
 * Binds one group of the user's packages to reply keys through a once-built descriptor. The
 * reply's "id" goes into myPackage_id, and package_list holds JSCloudPackage entries.
 * getProperties returns the descriptor's keys.
 */
#include "store/JSCloudMyInFo.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSCloudMyInFo::staticDescriptor() {
    using C = JSCloudMyInFo;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCloudMyInFo", {
                                                    field("parent_id", &C::parent_id),
                                                    field("name", &C::name),
                                                    field("created", &C::created),
                                                    field("myPackage_id", &C::myPackage_id).from("id"),
                                                    field("package_list", &C::package_list),
                                                });
    return d;
}

QStringList JSCloudMyInFo::getProperties() {
    return staticDescriptor().keys();
}
