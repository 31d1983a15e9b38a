/*
 * Encodes a profile tag to JSON through toJson, and decode rebuilds one by reading each property
 * name back from the archive. Each property must keep the same key in both directions, or decoding
 * drops its value.
 */
#include "store/JSLabel.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSLabel::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<JSLabel>("JSLabel", {
                                                    field("t_id", &JSLabel::t_id),
                                                    field("t_name", &JSLabel::t_name),
                                                    field("t_flag", &JSLabel::t_flag),
                                                });
    return d;
}

QStringList JSLabel::getProperties() {
    return staticDescriptor().keys();
}

QJsonObject JSLabel::encode() const {
    return toJson();
}

std::shared_ptr<JSLabel> JSLabel::decode(const QJsonObject& archive) {
    auto t = std::make_shared<JSLabel>();
    // A key missing from the archive comes back as an undefined JSON value, which setValue
    // receives like any other value.
    for (const QString& key : staticDescriptor().propertyNames())
        t->setValue(archive.value(key), key);
    return t;
}
