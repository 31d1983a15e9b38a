#pragma once
// Fetch helpers every entity class and caller uses; the entity is named by the last argument.
// "No value" (std::nullopt) stands for both an empty result and a failed fetch; a result that
// is present is never empty.
#include "store/ManagedObjectContext.h"
#include "store/Predicate.h"

#include <QList>
#include <QVariantMap>
#include <optional>

using KXFetchResult = std::optional<QList<ManagedObjectPtr>>;

class NSManagedObjectFinder {
  public:
    NSManagedObjectFinder() = delete;

    // Every row of the entity. Logs "Find Entity: %@ Count = 0" or "... Fail , Error:%@".
    static KXFetchResult findAllObjectWithContext(const ManagedObjectContextPtr& context,
                                                  const QString& entityName);
    // Rows matching the predicate (none: every row) in the order of the sort descriptors.
    static KXFetchResult findObjectWithPredicate(const std::optional<Predicate>& predicate,
                                                 const QList<SortDescriptor>& sortDescriptions,
                                                 const ManagedObjectContextPtr& context,
                                                 const QString& entityName);
    // Rows whose attributes equal every value of the map (an empty map: every row). Only a
    // failed fetch is logged ("Fetch Entity: %@ Fail , Error:%@").
    static KXFetchResult fetchObjectsWithEqualPredicateParametes(
        const QVariantMap& parameters, const QList<SortDescriptor>& sortDescriptions,
        const ManagedObjectContextPtr& context, const QString& entityName);
};
