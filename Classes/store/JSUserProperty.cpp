/*
 * Registers JSUserProperty's four fields with the model layer through one descriptor, built on
 * first use, and derives its key lists from it. encode writes the model's JSON. decode sets each
 * descriptor property name from the archive, so archive keys outside the descriptor are ignored.
 */
#include "store/JSUserProperty.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSUserProperty::staticDescriptor() {
    static const ModelDescriptor d = ModelDescriptor::of<JSUserProperty>(
        "JSUserProperty", {
                              field("p_id", &JSUserProperty::p_id),
                              field("p_score", &JSUserProperty::p_score),
                              field("max_score", &JSUserProperty::max_score),
                              field("p_name", &JSUserProperty::p_name),
                          });
    return d;
}

QStringList JSUserProperty::getProperties() {
    return staticDescriptor().keys();
}

QStringList JSUserProperty::allPropertyNames() {
    return staticDescriptor().propertyNames();
}

QJsonObject JSUserProperty::encode() const {
    return toJson();
}

// Always returns a new object, even for an empty archive.
std::shared_ptr<JSUserProperty> JSUserProperty::decode(const QJsonObject& archive) {
    auto p = std::make_shared<JSUserProperty>();
    for (const QString& key : allPropertyNames())
        p->setValue(archive.value(key), key);
    return p;
}
