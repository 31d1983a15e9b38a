/*
 * Describes KXTask's nine fields to the JSON model layer, pairing each JSON key with the member it
 * fills, and lists those keys.
 */
#include "store/KXTask.h"

#include "net/FieldTable.h"

const ModelDescriptor& KXTask::staticDescriptor() {
    using C = KXTask;
    // A function-local static, built on the first call and returned by reference after that. The
    // keys named here are the ones getProperties reports, so a field added here appears there too.
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("KXTask", {
                                             field("name", &C::name),
                                             field("type_id", &C::type_id),
                                             field("reward_type", &C::reward_type),
                                             field("reward_num", &C::reward_num),
                                             field("status", &C::status),
                                             field("id", &C::id),
                                             field("user_id", &C::user_id),
                                             field("count", &C::count),
                                             field("mtime", &C::mtime),
                                         });
    return d;
}

QStringList KXTask::getProperties() {
    // Reads the keys from the descriptor, so the table above is their only source.
    return staticDescriptor().keys();
}
