/*
 * Loads a material atom from its table row and turns it back into the atom dictionary the editor
 * uses. getProperties fixes both the keys and the order that toDictionary walks.
 */
#include "store/KXResatom.h"

#include "store/KXStoreValues.h"
#include "store/KXTableRow.h"

void KXResatom::loadFromDictionary(const QJsonObject& dictionary) {
    KXTableRow::created(*this, dictionary);
    for (const char* key : {"name", "code", "data", "filename"})
        KXTableRow::text(*this, dictionary, QLatin1String(key));
    for (const char* key : {"db_id", "category_id", "res_id"})
        KXTableRow::numeral(*this, dictionary, QLatin1String(key));
    // The animation flag, bounds, default position, fps and frames start at false or 0. They keep
    // that value for a JSON null and lose it for a missing key, following withDefault's rules.
    KXTableRow::withDefault(*this, dictionary, QStringLiteral("is_animated"), false);
    for (const char* key : {"bound_x", "bound_y", "default_x", "default_y", "fps", "frames"})
        KXTableRow::withDefault(*this, dictionary, QLatin1String(key), 0);
    KXTableRow::withDefault(*this, dictionary, QStringLiteral("publish_type"), 1);
}

QStringList KXResatom::getProperties() {
    return {"db_id",       "name",   "code",        "data",        "filename", "created",
            "category_id", "res_id", "is_animated", "bound_x",     "bound_y",  "default_x",
            "default_y",   "fps",    "frames",      "publish_type"};
}

QVariantMap KXResatom::toDictionary() const {
    QVariantMap dictionary;
    for (const QString& key : getProperties()) {
        const QVariant v = value(key);
        // An unset attribute is written as the null marker rather than left out. Every dictionary
        // therefore holds all sixteen keys plus "iscloud".
        dictionary.insert(key, v.isValid() ? v : KXStoreValues::null());
    }
    dictionary.insert(QStringLiteral("iscloud"), false);
    return dictionary;
}
