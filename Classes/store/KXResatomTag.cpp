/*
 * Loads a tag row of an atom: the tag is kept unless it is null or missing, and db_id and
 * resatom_id are read as numbers.
 */
#include "store/KXResatomTag.h"

#include "store/KXTableRow.h"

void KXResatomTag::loadFromDictionary(const QJsonObject& dictionary) {
    KXTableRow::unlessNull(*this, dictionary, QStringLiteral("tag"));
    KXTableRow::numeral(*this, dictionary, QStringLiteral("db_id"));
    KXTableRow::numeral(*this, dictionary, QStringLiteral("resatom_id"));
}
