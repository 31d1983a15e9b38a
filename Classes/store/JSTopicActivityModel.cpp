/*
 * Holds a topic's activity or news entry as ten JSON-mapped fields described by one descriptor
 * that is built once. getProperties returns that descriptor's keys, and checkValueNull uses the
 * same list to give each of those keys a value.
 */
#include "store/JSTopicActivityModel.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSTopicActivityModel::staticDescriptor() {
    using C = JSTopicActivityModel;
    // Static local: built on the first call and shared by every later call and instance.
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSTopicActivityModel", {
                                                           field("id", &C::id),
                                                           field("title", &C::title),
                                                           field("thumb", &C::thumb),
                                                           field("featured", &C::featured),
                                                           field("body", &C::body),
                                                           field("device_type", &C::device_type),
                                                           field("comet", &C::comet),
                                                           field("language", &C::language),
                                                           field("created", &C::created),
                                                           field("news_id", &C::news_id),
                                                       });
    return d;
}

QStringList JSTopicActivityModel::getProperties() {
    return staticDescriptor().keys();
}

void JSTopicActivityModel::checkValueNull() {
    // Fills only the keys that getProperties returns, so the descriptor above decides which fields
    // get defaults.
    fillAbsentValues(getProperties());
}
