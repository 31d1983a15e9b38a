// The library in the store: queries, usage counts and deletion of KXResManager.
#include "core/KXLog.h"
#include "foundation/KXNumber.h"
#include "materials/KXResManager.h"
#include "store/KXBinding.h"
#include "store/KXCategory.h"
#include "store/KXCoreDataController.h"
#include "store/KXPackage.h"
#include "store/KXPackageRes.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"

#include <QJsonObject>
#include <QSet>
#include <limits>

namespace {

// Rows of T matching the predicate in the order asked for; a failed fetch is no rows.
template <typename T>
QList<std::shared_ptr<T>> libraryRows(const ManagedObjectContextPtr& context, const Predicate& predicate,
                                      const QList<SortDescriptor>& sort = {}) {
    // A null context or a failed fetch gives an empty list. Rows that managed_cast cannot turn
    // into T are dropped.
    QList<std::shared_ptr<T>> out;
    if (!context)
        return out;
    KXError error;
    const QList<ManagedObjectPtr> rows =
        context->fetch(FetchRequest(T::entityName(), predicate, sort), &error);
    // Failure is detected through error.code; the returned list is not used to tell failure from
    // no match.
    if (error.code != 0) {
        KXLog("KXResManager fetch %@ failed %@", T::entityName(), error);
        return out;
    }
    for (const auto& row : rows)
        if (auto typed = managed_cast<T>(row))
            out.append(typed);
    return out;
}

template <typename T> std::shared_ptr<T> singleLibraryRow(const QList<std::shared_ptr<T>>& rows) {
    // No match and several matches both give nullptr.
    return rows.size() == 1 ? rows.first() : nullptr;
}

Predicate libraryKey(const char* key, qint64 value) {
    return Predicate::equal(QString::fromLatin1(key), value);
}

// Ascending by db_id; getCategoryResById uses it so categories, resources, links and atoms come in
// id order.
const QList<SortDescriptor> kByLibraryId{{QStringLiteral("db_id"), true}};

// The resource ids a page block names: its effect, its background, then each element in order.
QList<qint64> blockResIds(const QJsonValue& block) {
    // A non-object block yields no ids. Duplicates are kept, so a resource named twice changes
    // usage twice.
    QList<qint64> ids;
    if (!block.isObject())
        return ids;
    const QJsonObject object = block.toObject();
    const auto add = [&ids](const QJsonValue& holder) {
        // A holder that is not an object, or has no "res_id", adds nothing; ids of 0 or below are
        // dropped as well.
        if (!holder.isObject() || !holder.toObject().contains(QLatin1String("res_id")))
            return;
        const qint64 id = KXNumber::integerValue(holder.toObject().value(QLatin1String("res_id")));
        if (id > 0)
            ids.append(id);
    };
    add(object.value(QLatin1String("effect")));
    add(object.value(QLatin1String("bg")));
    // toArray gives an empty array when "entities" is missing or not an array, so the loop then
    // does nothing.
    for (const QJsonValue& entity : object.value(QLatin1String("entities")).toArray())
        add(entity);
    return ids;
}

// Changes the usage count of every package listing the resource; saves when one does.
void changeUsage(qint64 resId, const ManagedObjectContextPtr& context, bool increment) {
    const auto links = libraryRows<KXPackageRes>(context, libraryKey("res_id", resId));
    // No package lists the resource, so nothing changes and no save is made.
    if (links.isEmpty())
        return;
    for (const auto& link : links) {
        auto package = KXResManager::getPackageById(quint64(link->package_idValue()), context);
        if (!package)
            continue;
        const qint16 count = package->usage_countValue();
        if (increment) {
            // A count at the qint16 maximum is skipped, because adding 1 would wrap to a negative
            // value.
            if (count == std::numeric_limits<qint16>::max())
                continue;
            package->setUsage_countValue(qint16(count + 1));
            KXLog("KXResManager incrementing usage %@", int(count + 1));
        } else if (count > 1) {
            package->setUsage_countValue(qint16(count - 1));
            KXLog("KXResManager decrementing usage %@", int(count - 1));
        }
    }
    KXError error;
    // One save after every link has been handled; a failure is only logged.
    if (context->hasChanges() && !context->save(&error))
        KXLog("KXResManager usage save failed %@", error);
}

void appendLibraryPackages(KXResManager::Packages& out, QSet<ObjectID>& seen,
                           const QList<std::shared_ptr<KXPackage>>& packages) {
    for (const auto& package : packages) {
        // Deduplicates by object ID, so a package keeps the position where it was first met.
        if (!seen.contains(package->objectID())) {
            seen.insert(package->objectID());
            out.append(package);
        }
    }
}

// The packages of the category's descendants, each category walked once.
void collectDescendantPackages(qint64 categoryId, const ManagedObjectContextPtr& context,
                               KXResManager::Packages& out, QSet<ObjectID>& seenPackages,
                               QSet<qint64>& walked) {
    // Depth first: a child's own packages, then its whole subtree, before the next sibling.
    for (const auto& child : KXResManager::getCategoriesByParentID(categoryId, context)) {
        const qint64 childId = qint64(child->db_idValue());
        // The walked set stops a parent loop in the tables from recursing without end.
        if (walked.contains(childId))
            continue;
        walked.insert(childId);
        appendLibraryPackages(out, seenPackages, child->packages());
        collectDescendantPackages(childId, context, out, seenPackages, walked);
    }
}

} // namespace

KXResManager::Packages KXResManager::getPackagesById(qint64 categoryId,
                                                     const ManagedObjectContextPtr& context) {
    const auto categories = libraryRows<KXCategory>(context, libraryKey("db_id", categoryId));
    // Zero or duplicate categories with this id give an empty list.
    if (categories.size() != 1)
        return {};
    Packages out;
    QSet<ObjectID> seen;
    // Seeding walked with the root means a child that names the root as its child is not walked
    // again.
    QSet<qint64> walked{categoryId};
    appendLibraryPackages(out, seen, categories.first()->packages());
    collectDescendantPackages(categoryId, context, out, seen, walked);
    return out;
}

KXResManager::Packages KXResManager::getPackagesByParentID(qint64 categoryId,
                                                           const ManagedObjectContextPtr& context) {
    Packages out;
    QSet<ObjectID> seen;
    QSet<qint64> walked{categoryId};
    // Only descendants are collected; the category's own packages are left out.
    collectDescendantPackages(categoryId, context, out, seen, walked);
    return out;
}

KXResManager::Categories KXResManager::getCategoriesByParentID(qint64 categoryId,
                                                               const ManagedObjectContextPtr& context) {
    return libraryRows<KXCategory>(context, libraryKey("parent_id", categoryId));
}

KXResManager::Categories KXResManager::getMixContentByID(qint64 categoryId,
                                                         const ManagedObjectContextPtr& context) {
    const Categories children = getCategoriesByParentID(categoryId, context);
    // A single child gives an empty list, the same as none.
    return children.size() >= 2 ? children : Categories();
}

bool KXResManager::decrementFromJSONBlock(const QJsonValue& block, const ManagedObjectContextPtr& context) {
    for (const qint64 id : blockResIds(block))
        decrementPackageUsageByResId(id, context);
    // The result is true whatever the fetches and saves did.
    return true;
}

bool KXResManager::decrementFromJSONBlocks(const QJsonArray& blocks, const ManagedObjectContextPtr& context) {
    for (const QJsonValue& block : blocks)
        decrementFromJSONBlock(block, context);
    return true;
}

bool KXResManager::incrementFromJSONBlock(const QJsonValue& block, const ManagedObjectContextPtr& context) {
    for (const qint64 id : blockResIds(block))
        incrementPackageUsageByResId(id, context);
    return true;
}

bool KXResManager::decrementPackageUsageByResId(qint64 resId, const ManagedObjectContextPtr& context) {
    changeUsage(resId, context, false);
    return true;
}

bool KXResManager::incrementPackageUsageByResId(qint64 resId, const ManagedObjectContextPtr& context) {
    changeUsage(resId, context, true);
    return true;
}

std::shared_ptr<KXPackage> KXResManager::getPackageById(quint64 dbId,
                                                        const ManagedObjectContextPtr& context) {
    return singleLibraryRow(libraryRows<KXPackage>(
        context, Predicate::equal(QStringLiteral("db_id"), QVariant::fromValue(dbId))));
}

std::shared_ptr<KXPackage> KXResManager::getPackageByItemId(qint64 itemId,
                                                            const ManagedObjectContextPtr& context) {
    return singleLibraryRow(libraryRows<KXPackage>(context, libraryKey("item_id", itemId)));
}

std::shared_ptr<KXCategory> KXResManager::getCategoryById(quint64 dbId,
                                                          const ManagedObjectContextPtr& context) {
    // Unlike the other single lookups, duplicates still return the first match; all of them are
    // logged first.
    const auto matches = libraryRows<KXCategory>(
        context, Predicate::equal(QStringLiteral("db_id"), QVariant::fromValue(dbId)));
    if (matches.size() != 1) {
        KXLog("KXResManager getCategoryById found %d categories", int(matches.size()));
        for (const auto& match : matches)
            KXLog("KXResManager category %@ %@", match->name(), QString::number(match->db_idValue()));
    }
    return matches.isEmpty() ? nullptr : matches.first();
}

std::shared_ptr<KXCategory> KXResManager::getCategoryByParentId(qint64 parentId,
                                                                const ManagedObjectContextPtr& context) {
    // All child names are logged, but a category is returned only when exactly one child exists.
    const auto matches = libraryRows<KXCategory>(context, libraryKey("parent_id", parentId));
    QStringList names;
    for (const auto& match : matches)
        names.append(match->name());
    KXLog("KXResManager getCategoryByParentId %@", names);
    return singleLibraryRow(matches);
}

std::shared_ptr<KXRes> KXResManager::getResById(quint64 dbId, const ManagedObjectContextPtr& context) {
    return singleLibraryRow(
        libraryRows<KXRes>(context, Predicate::equal(QStringLiteral("db_id"), QVariant::fromValue(dbId))));
}

std::shared_ptr<KXResatom> KXResManager::getResatomById(qint64 resId,
                                                        const ManagedObjectContextPtr& context) {
    return singleLibraryRow(libraryRows<KXResatom>(context, libraryKey("res_id", resId)));
}

std::shared_ptr<KXBinding> KXResManager::getBindingsById(qint64 atomId,
                                                         const ManagedObjectContextPtr& context) {
    return singleLibraryRow(libraryRows<KXBinding>(context, libraryKey("dependant_id", atomId)));
}

QList<std::shared_ptr<KXRes>> KXResManager::getResByID(qint64 categoryId,
                                                       const ManagedObjectContextPtr& context) {
    return libraryRows<KXRes>(context, libraryKey("category_id", categoryId));
}

QList<std::shared_ptr<KXResatom>> KXResManager::getResatomsByID(qint64 categoryId,
                                                                const ManagedObjectContextPtr& context) {
    return libraryRows<KXResatom>(context, libraryKey("category_id", categoryId));
}

QList<std::shared_ptr<KXPackageRes>> KXResManager::getPackageResById(qint64 packageId,
                                                                     const ManagedObjectContextPtr& context) {
    return libraryRows<KXPackageRes>(context, libraryKey("package_id", packageId));
}

QList<ManagedObjectPtr> KXResManager::fetchAllenity(const QString& entityName,
                                                    const ManagedObjectContextPtr& context) {
    if (!context)
        return {};
    KXError error;
    // With no predicate, every row of the entity is fetched; a failed fetch is logged and gives an
    // empty list.
    const auto rows = context->fetch(FetchRequest(entityName), &error);
    if (error.code != 0)
        KXLog("KXResManager fetch %@ failed %@", entityName, error);
    return error.code != 0 ? QList<ManagedObjectPtr>() : rows;
}

QMap<quint64, KXResManager::PackageAtoms>
KXResManager::getCategoryResById(qint64 categoryId, const ManagedObjectContextPtr& context) {
    QList<std::shared_ptr<KXRes>> reses;
    const auto categories =
        libraryRows<KXCategory>(context, libraryKey("parent_id", categoryId), kByLibraryId);
    for (const auto& category : categories) {
        KXLog("KXResManager getCategoryResById %@, %@", QString::number(category->db_idValue()),
              category->name());
        reses += libraryRows<KXRes>(context, libraryKey("category_id", qint64(category->db_idValue())),
                                    kByLibraryId);
    }
    KXLog("KXResManager getCategoryResById categories %ld reses %ld", long(categories.size()),
          long(reses.size()));

    QHash<qint64, std::shared_ptr<KXPackage>> packageOfRes;
    // Builds a map from resource id to package from every link. A link whose package id does not
    // match exactly one package is skipped. When several packages list a resource, insert keeps
    // the last link in db_id order.
    for (const auto& link : libraryRows<KXPackageRes>(context, Predicate(), kByLibraryId)) {
        const auto packages = libraryRows<KXPackage>(context, libraryKey("db_id", link->package_idValue()));
        if (packages.size() == 1)
            packageOfRes.insert(link->res_idValue(), packages.first());
    }
    QMap<quint64, PackageAtoms> out;
    for (const auto& res : reses) {
        for (const auto& atom :
             libraryRows<KXResatom>(context, libraryKey("res_id", qint64(res->db_idValue())), kByLibraryId)) {
            // The atom's res_id equals res's db_id through the fetch predicate, so this finds the
            // package that lists the atom's resource.
            const auto package = packageOfRes.value(atom->res_idValue());
            // An atom whose resource no package lists, or whose package has hide equal to 1, is
            // left out.
            if (!package || package->hideValue() == 1)
                continue;
            // operator[] creates the entry on the package's first atom. Being a QMap, the result
            // is ordered by package db_id.
            PackageAtoms& entry = out[package->db_idValue()];
            entry.package = package;
            entry.atoms.append(atom);
        }
    }
    return out;
}

void KXResManager::deletePackageWithId(quint64 dbId, const ManagedObjectContextPtr& given) {
    // With no context given, the main context is used; if that is null too, nothing is deleted.
    const ManagedObjectContextPtr context = given ? given : KXCoreDataController::mainContext();
    if (!context)
        return;
    // A package that cannot be found does not stop its link rows from being deleted.
    if (auto package = getPackageById(dbId, context))
        context->deleteObject(package);
    QList<std::shared_ptr<KXRes>> deletedReses;
    for (const auto& link : getPackageResById(qint64(dbId), context)) {
        const qint64 resId = link->res_idValue();
        context->deleteObject(link);
        // A resource another package still lists stays, with everything that hangs on it.
        bool listedElsewhere = false;
        // A link already marked deleted, or one that belongs to this same package, does not count
        // as another package listing the resource.
        for (const auto& other : libraryRows<KXPackageRes>(context, libraryKey("res_id", resId)))
            listedElsewhere =
                listedElsewhere || (!other->isDeleted() && other->package_idValue() != qint64(dbId));
        if (listedElsewhere)
            continue;
        if (auto res = getResById(quint64(resId), context)) {
            context->deleteObject(res);
            deletedReses.append(res);
        }
    }
    // Atoms and bindings are removed in a second pass, after every resource to delete has been
    // chosen.
    for (const auto& res : deletedReses) {
        QList<std::shared_ptr<KXResatom>> atoms =
            libraryRows<KXResatom>(context, libraryKey("res_id", qint64(res->db_idValue())));
        for (const auto& atom : atoms) {
            context->deleteObject(atom);
            const qint64 atomId = qint64(atom->db_idValue());
            // A binding is deleted when the atom is either its dependant or its subject.
            for (const auto& binding :
                 libraryRows<KXBinding>(context, Predicate::anyOf({libraryKey("dependant_id", atomId),
                                                                   libraryKey("subject_id", atomId)})))
                context->deleteObject(binding);
        }
    }
    KXError error;
    // The save runs even when nothing was deleted; a failure is only logged.
    if (!context->save(&error))
        KXLog("KXResManager deletePackageWithId %@", error);
}
