/*
 * Loads an imported package from its table row, hides downloaded packages at sign-out, records
 * first opening through the usage count, and filters the package's resources by a store predicate.
 * The predicate is evaluated by the store, but the result follows the order of the package's own
 * `reses`.
 */
#include "store/KXPackage.h"

#include "core/KXLog.h"
#include "store/KXCoreDataController.h"
#include "store/KXRes.h"
#include "store/KXTableRow.h"

#include <QSet>

void KXPackage::loadFromDictionary(const QJsonObject& dictionary) {
    KXTableRow::created(*this, dictionary);
    KXTableRow::text(*this, dictionary, QStringLiteral("name"));
    KXTableRow::text(*this, dictionary, QStringLiteral("version"));
    KXTableRow::numeral(*this, dictionary, QStringLiteral("db_id"));
    KXTableRow::numeral(*this, dictionary, QStringLiteral("type"));
    // Purchase id and usage count are reset on every load, so a reloaded package counts as never
    // opened until alreadyOpen marks it.
    setPurchase_idValue(0);
    setUsage_countValue(0);
}

void KXPackage::clearPackages() {
    auto context = KXCoreDataController::mainContext();
    if (!context)
        return;
    KXError error;
    // Only packages that are downloaded and still visible match. Rows already hidden are skipped,
    // so a second call finds none and returns before saving.
    const QList<ManagedObjectPtr> rows =
        context->fetch(FetchRequest(entityName(), Predicate::equal(QStringLiteral("downloaded"), 1) &&
                                                      Predicate::equal(QStringLiteral("hide"), 0)),
                       &error);
    // A failed fetch is logged and leaves every package as it was.
    if (error.code != 0) {
        KXLog("clear package fail %@", error);
        return;
    }
    if (rows.isEmpty())
        return;
    for (const auto& row : rows)
        if (auto package = managed_cast<KXPackage>(row))
            package->setHideValue(1);
    if (!context->save(&error))
        KXLog("clear package fail %@", error);
}

bool KXPackage::isBasePackage() const {
    return name().contains(QLatin1String("base_addon"), Qt::CaseSensitive);
}

bool KXPackage::alreadyOpen() {
    if (usage_countValue() != 0)
        return true;
    // The first call sets the count to 1 and saves through the object's own context, so the next
    // call returns true. Without a context the mark stays in memory only.
    setUsage_countValue(1);
    if (auto context = managedObjectContext())
        context->save();
    return false;
}

QList<std::shared_ptr<KXRes>> KXPackage::resFilterWithPredicate(const Predicate& predicate) const {
    QList<std::shared_ptr<KXRes>> matches;
    auto context = managedObjectContext();
    if (!context)
        return matches;
    // The store evaluates the predicate; the package's own order decides the result's order.
    KXError error;
    // The fetch only gives the set of matching ids; walking `reses` decides order and membership.
    // For example, with reses A, B, C where B and C match, the result is B, C, and matching
    // resources of other packages are left out.
    QSet<ObjectID> matching;
    for (const auto& row : context->fetch(FetchRequest(KXRes::entityName(), predicate), &error))
        matching.insert(row->objectID());
    for (const auto& res : reses())
        if (matching.contains(res->objectID()))
            matches.append(res);
    return matches;
}
