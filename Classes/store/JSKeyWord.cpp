/*
 * Defines the keyword field table. key_id is read from the reply key "id". getProperties and
 * checkValueNull both take their keys from the table.
 */
#include "store/JSKeyWord.h"

#include "net/FieldTable.h"

const ModelDescriptor& JSKeyWord::staticDescriptor() {
    using C = JSKeyWord;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSKeyWord", {
                                                field("hot", &C::hot),
                                                field("keyword", &C::keyword),
                                                field("count", &C::count),
                                                field("toped", &C::toped),
                                                field("created", &C::created),
                                                field("key_id", &C::key_id).from("id"),
                                            });
    return d;
}

QStringList JSKeyWord::getProperties() {
    return staticDescriptor().keys();
}

// Only renames "id" to key_id; every other key passes through as sent.
QMap<QString, QString> JSKeyWord::getKeyWordLiteMap() {
    return {{"id", "key_id"}};
}

void JSKeyWord::checkValueNull() {
    fillAbsentValues(getProperties());
}
