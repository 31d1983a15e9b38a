/*
 * Binds one material item of a cloud package, including its resatom_list of JSCloudResatom
 * entries, to reply keys. A function-local static builds the descriptor once, on first use.
 * getProperties returns the descriptor's keys.
 */
#include "store/JSCloudRes.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSCloudRes::staticDescriptor() {
    using C = JSCloudRes;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCloudRes", {
                                                 field("name", &C::name),
                                                 field("code", &C::code),
                                                 field("title", &C::title),
                                                 field("tag", &C::tag),
                                                 field("thumbnail", &C::thumbnail),
                                                 field("res_id", &C::res_id),
                                                 field("resatom_list", &C::resatom_list),
                                             });
    return d;
}

QStringList JSCloudRes::getProperties() {
    return staticDescriptor().keys();
}
