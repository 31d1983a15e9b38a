/*
 * Fills a binding row from one JSON table row and finds rows by subject atom and item. Loading
 * copies the three ids as numerals, the two res ids unless null, and "description" into desc, all
 * through KXTableRow helpers. The lookup matches subject_id and dependant_res_id by equality in
 * the given context and casts the rows to KXBinding.
 */
#include "store/KXBinding.h"

#include "store/KXTableRow.h"
#include "store/NSManagedObjectFinder.h"

void KXBinding::loadFromDictionary(const QJsonObject& dictionary) {
    KXTableRow::unlessNull(*this, dictionary, QStringLiteral("description"), QStringLiteral("desc"));
    for (const char* key : {"db_id", "dependant_id", "subject_id"})
        KXTableRow::numeral(*this, dictionary, QLatin1String(key));
    KXTableRow::unlessNull(*this, dictionary, QStringLiteral("subject_res_id"));
    KXTableRow::unlessNull(*this, dictionary, QStringLiteral("dependant_res_id"));
}

QList<std::shared_ptr<KXBinding>> KXBinding::fetchBindingBySubjectID(const QVariant& subjectId,
                                                                     const QVariant& dependantResId,
                                                                     const ManagedObjectContextPtr& context) {
    // An invalid QVariant for either id returns empty without querying.
    if (!subjectId.isValid() || !dependantResId.isValid())
        return {};
    auto rows = NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
        {{QStringLiteral("subject_id"), subjectId}, {QStringLiteral("dependant_res_id"), dependantResId}}, {},
        context, entityName());
    // A failed fetch gives an empty list, the same as no match.
    return rows ? KXEntitySupport::typed<KXBinding>(*rows) : QList<std::shared_ptr<KXBinding>>();
}
