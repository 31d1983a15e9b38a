/*
 * Describes the task alert's six fields to the JSON model layer, pairing each key with its member,
 * and lists those keys.
 */
#include "store/KXTaskAlerts.h"

#include "net/FieldTable.h"

const ModelDescriptor& KXTaskAlerts::staticDescriptor() {
    // Built once on first use and shared by every later call. Each key here must name the member
    // it fills, because the JSON model layer reads the table by key.
    static const ModelDescriptor d =
        ModelDescriptor::of<KXTaskAlerts>("KXTaskAlerts", {
                                                              field("type", &KXTaskAlerts::type),
                                                              field("id", &KXTaskAlerts::id),
                                                              field("coins", &KXTaskAlerts::coins),
                                                              field("gems", &KXTaskAlerts::gems),
                                                              field("message", &KXTaskAlerts::message),
                                                              field("created", &KXTaskAlerts::created),
                                                          });
    return d;
}

QStringList KXTaskAlerts::getProperties() {
    // The keys come straight from the descriptor above.
    return staticDescriptor().keys();
}
