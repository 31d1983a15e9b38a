/*
 * Maps a profile tag's three JSON keys onto its fields through one descriptor, and round-trips the
 * tag through a keyed JSON archive: encode writes the fields out and decode rebuilds a new tag
 * from every named property.
 */
#include "store/JSSystemTag.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSSystemTag::staticDescriptor() {
    static const ModelDescriptor d =
        ModelDescriptor::of<JSSystemTag>("JSSystemTag", {
                                                            field("t_flag", &JSSystemTag::t_flag),
                                                            field("t_id", &JSSystemTag::t_id),
                                                            field("t_name", &JSSystemTag::t_name),
                                                        });
    return d;
}

QStringList JSSystemTag::allPropertyNames() {
    return staticDescriptor().propertyNames();
}

QJsonObject JSSystemTag::encode() const {
    return toJson();
}

std::shared_ptr<JSSystemTag> JSSystemTag::decode(const QJsonObject& archive) {
    auto t = std::make_shared<JSSystemTag>();
    // Walks the descriptor's property names, not the archive's keys, so extra keys in the archive
    // are never read.
    for (const QString& key : allPropertyNames())
        t->setValue(archive.value(key), key);
    return t;
}
