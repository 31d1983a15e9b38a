/*
 * Binds one comic picture's image, width and height to reply keys through a descriptor that a
 * function-local static builds once; getProperties returns that descriptor's keys.
 */
#include "store/JSCloundPhoto.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSCloundPhoto::staticDescriptor() {
    using C = JSCloundPhoto;
    static const ModelDescriptor d = ModelDescriptor::of<C>("JSCloundPhoto", {
                                                                                 field("image", &C::image),
                                                                                 field("width", &C::width),
                                                                                 field("height", &C::height),
                                                                             });
    return d;
}

QStringList JSCloundPhoto::getProperties() {
    return staticDescriptor().keys();
}
