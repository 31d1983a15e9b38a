/*
 * Binds a shop banner's image, target package id and category id to reply keys through a
 * descriptor that a function-local static builds once; getProperties returns that descriptor's
 * keys.
 */
#include "store/JSCloudBanner.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSCloudBanner::staticDescriptor() {
    using C = JSCloudBanner;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCloudBanner", {
                                                    field("banner_image", &C::banner_image),
                                                    field("cloud_package_id", &C::cloud_package_id),
                                                    field("category_id", &C::category_id),
                                                });
    return d;
}

QStringList JSCloudBanner::getProperties() {
    return staticDescriptor().keys();
}
