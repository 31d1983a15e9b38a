/*
 * Copies one category row through the KXTableRow helpers: five text fields, is_group unless null,
 * and the three ids as numerals.
 */
#include "store/KXCategory.h"

#include "store/KXTableRow.h"

void KXCategory::loadFromDictionary(const QJsonObject& dictionary) {
    for (const char* key : {"name", "code", "fullpath", "thumbnail", "thumbnailx2"})
        KXTableRow::text(*this, dictionary, QLatin1String(key));
    KXTableRow::unlessNull(*this, dictionary, QStringLiteral("is_group"));
    for (const char* key : {"db_id", "parent_id", "package_id"})
        KXTableRow::numeral(*this, dictionary, QLatin1String(key));
}
