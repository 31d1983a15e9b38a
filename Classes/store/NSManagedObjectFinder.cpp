/*
 * Fetch helpers that return the rows when any match, and std::nullopt when none match, the fetch
 * fails or no context is given. findAllObjectWithContext and findObjectWithPredicate log an empty
 * result as well as a failure; fetchObjectsWithEqualPredicateParametes logs failures only.
 */
#include "store/NSManagedObjectFinder.h"

#include "core/KXLog.h"

namespace {
// Stands in for a fetch error when no context exists, so the log shows a cause.
KXError missingContext() {
    return KXError(QStringLiteral("TesselStoreErrorDomain"), 1, QStringLiteral("No context"));
}
} // namespace

KXFetchResult NSManagedObjectFinder::findAllObjectWithContext(const ManagedObjectContextPtr& context,
                                                              const QString& entityName) {
    // No predicate and no sorting: every row of the entity.
    return findObjectWithPredicate(std::nullopt, {}, context, entityName);
}

KXFetchResult NSManagedObjectFinder::findObjectWithPredicate(const std::optional<Predicate>& predicate,
                                                             const QList<SortDescriptor>& sortDescriptions,
                                                             const ManagedObjectContextPtr& context,
                                                             const QString& entityName) {
    FetchRequest request(entityName);
    // An empty list leaves the request's own ordering in place.
    if (!sortDescriptions.isEmpty())
        request.sortDescriptors = sortDescriptions;
    if (predicate)
        request.predicate = *predicate;
    KXError error;
    bool failed = false;
    QList<ManagedObjectPtr> rows;
    if (!context) {
        error = missingContext();
        failed = true;
    } else {
        // The code starts at 0, so failure is judged only by what fetch writes.
        error.code = 0;
        rows = context->fetch(request, &error);
        failed = error.code != 0;
    }
    // Rows win: a non-empty list is returned even if an error was also set.
    if (!rows.isEmpty())
        return rows;
    if (failed)
        KXLog("Find Entity: %@ Fail , Error:%@", entityName, error);
    else
        KXLog("Find Entity: %@ Count = 0", entityName);
    return std::nullopt;
}

KXFetchResult NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
    const QVariantMap& parameters, const QList<SortDescriptor>& sortDescriptions,
    const ManagedObjectContextPtr& context, const QString& entityName) {
    FetchRequest request(entityName);
    if (!sortDescriptions.isEmpty())
        request.sortDescriptors = sortDescriptions;
    // Builds the predicate from the map; KXRes::resFor passes {db_id: id}. An empty map sets no
    // predicate and matches every row.
    if (!parameters.isEmpty())
        request.predicate = Predicate::matching(parameters);
    KXError error;
    bool failed = false;
    QList<ManagedObjectPtr> rows;
    if (!context) {
        error = missingContext();
        failed = true;
    } else {
        rows = context->fetch(request, &error);
        failed = error.code != 0;
    }
    if (!rows.isEmpty())
        return rows;
    if (failed)
        KXLog("Fetch Entity: %@ Fail , Error:%@", entityName, error);
    // An empty result without failure is not logged here, unlike in findObjectWithPredicate.
    return std::nullopt;
}
