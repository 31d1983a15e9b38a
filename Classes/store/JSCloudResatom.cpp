/*
 * Reads one material atom from replies through a once-built descriptor and converts it into the
 * dictionary the editor places. toDictionary walks the descriptor's keys and then adds the fixed
 * editor keys on top.
 */
#include "store/JSCloudResatom.h"

#include "net/FieldTable.h"
#include "store/KXStoreValues.h"

const ModelDescriptor& JSCloudResatom::staticDescriptor() {
    using C = JSCloudResatom;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCloudResatom", {
                                                     field("resatom_id", &C::resatom_id),
                                                     field("name", &C::name),
                                                     field("code", &C::code),
                                                     field("filename", &C::filename),
                                                     field("data", &C::data),
                                                     field("is_animated", &C::is_animated),
                                                     field("frames", &C::frames),
                                                     field("fps", &C::fps),
                                                     field("bound_x", &C::bound_x),
                                                     field("bound_y", &C::bound_y),
                                                     field("default_x", &C::default_x),
                                                     field("default_y", &C::default_y),
                                                     field("resman_res_id", &C::resman_res_id),
                                                     field("resman_category_id", &C::resman_category_id),
                                                 });
    return d;
}

QStringList JSCloudResatom::getProperties() {
    return staticDescriptor().keys();
}

QVariantMap JSCloudResatom::toDictionary() const {
    QVariantMap out;
    // A JSON null becomes the store's null marker instead of a converted value; any other value
    // goes through QJsonValue's own conversion.
    for (const QString& key : getProperties()) {
        const QJsonValue v = valueForKey(key);
        out.insert(key, v.isNull() ? KXStoreValues::null() : v.toVariant());
    }
    // These inserts run after the loop, so they overwrite any same-named key it wrote. An atom
    // without resatom_id, resman_res_id or resman_category_id gets 0 in the matching slot. The
    // resman ids go out under the plain "res_id" and "category_id" keys.
    out.insert(QStringLiteral("db_id"), resatom_id.value_or(0));
    out.insert(QStringLiteral("res_id"), resman_res_id.value_or(0));
    out.insert(QStringLiteral("category_id"), resman_category_id.value_or(0));
    out.insert(QStringLiteral("publish_type"), QString(QLatin1String("")));
    out.insert(QStringLiteral("iscloud"), true);
    return out;
}
