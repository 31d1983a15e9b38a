/*
 * Binds a region's code, name and level to their reply keys through a descriptor built once on
 * first use; getProperties reports its keys.
 */
#include "store/JSCity.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSCity::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<JSCity>("JSCity", {
                                                  field("city_code", &JSCity::city_code),
                                                  field("city_name", &JSCity::city_name),
                                                  field("city_level", &JSCity::city_level),
                                              });
    return d;
}

QStringList JSCity::getProperties() {
    return staticDescriptor().keys();
}
