/*
 * Loads a material item from its table row and looks one up by db_id in a given context.
 */
#include "store/KXRes.h"

#include "store/KXTableRow.h"
#include "store/NSManagedObjectFinder.h"

void KXRes::loadFromDictionary(const QJsonObject& dictionary) {
    KXTableRow::created(*this, dictionary);
    for (const char* key : {"name", "code", "thumbnail", "thumbnailx2"})
        KXTableRow::text(*this, dictionary, QLatin1String(key));
    KXTableRow::numeral(*this, dictionary, QStringLiteral("db_id"));
    KXTableRow::numeral(*this, dictionary, QStringLiteral("category_id"));
    // publish_type starts at 1 and keeps it when the table gives JSON null.
    KXTableRow::withDefault(*this, dictionary, QStringLiteral("publish_type"), 1);
}

std::shared_ptr<KXRes> KXRes::resFor(const QVariant& resId, const ManagedObjectContextPtr& context) {
    if (!resId.isValid())
        return nullptr;
    // The finder returns std::nullopt when nothing matches or the fetch fails, so `rows` is never
    // an empty list here. When several rows match, the first one in fetch order is taken.
    auto rows = NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
        {{QStringLiteral("db_id"), resId}}, {}, context, entityName());
    return rows ? managed_cast<KXRes>(rows->first()) : nullptr;
}
