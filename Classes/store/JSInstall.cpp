/*
 * Defines the field table of a device record: five text fields, each read under its own name.
 * There is no key list or fill method, so every field keeps whatever the reply or the caller sets.
 */
#include "store/JSInstall.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSInstall::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<JSInstall>("JSInstall", {
                                                        field("device_brand", &JSInstall::device_brand),
                                                        field("device_token", &JSInstall::device_token),
                                                        field("device_type", &JSInstall::device_type),
                                                        field("device_model", &JSInstall::device_model),
                                                        field("language", &JSInstall::language),
                                                    });
    return d;
}
