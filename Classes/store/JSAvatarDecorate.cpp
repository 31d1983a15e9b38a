/*
 * Binds the pendant model's six reply keys to its fields through a descriptor. A function-local
 * static builds that descriptor once, on first use, and the language makes that initialization
 * thread-safe. getProperties reports the descriptor's keys.
 */
#include "store/JSAvatarDecorate.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSAvatarDecorate::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSAvatarDecorate>(
        "JSAvatarDecorate", {
                                field("p_id", &JSAvatarDecorate::p_id),
                                field("p_name", &JSAvatarDecorate::p_name),
                                field("pay_type", &JSAvatarDecorate::pay_type),
                                field("pay_price", &JSAvatarDecorate::pay_price),
                                field("p_url", &JSAvatarDecorate::p_url),
                                field("have_flag", &JSAvatarDecorate::have_flag),
                            });
    return d;
}

QStringList JSAvatarDecorate::getProperties() {
    return staticDescriptor().keys();
}
