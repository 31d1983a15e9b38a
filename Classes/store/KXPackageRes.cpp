/*
 * Loads one package-to-resource link row, reading its db_id and both joined ids as numbers.
 */
#include "store/KXPackageRes.h"

#include "store/KXTableRow.h"

void KXPackageRes::loadFromDictionary(const QJsonObject& dictionary) {
    for (const char* key : {"db_id", "package_id", "res_id"})
        KXTableRow::numeral(*this, dictionary, QLatin1String(key));
}
