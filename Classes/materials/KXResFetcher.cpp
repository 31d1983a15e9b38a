/*
 * Builds the sections of a material kind from the store: the kind maps to root category ids, each
 * root's packages and those of every descendant category are gathered depth first, then sorted
 * newest first and grouped. The fetcher keeps the visited category ids and the kind between calls.
 * resourcesArrayWithInfo clears the visited set, while getResourcesById and getResourcesByParentID
 * add to it without clearing, and the set doubles as the guard that stops the walk.
 */
#include "materials/KXResFetcher.h"

#include "materials/KXResManager.h"
#include "store/KXCategory.h"
#include "store/KXPackage.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace {

// Newest first; a package without a date counts as the oldest.
qint64 fetcherCreated(const KXPackage& package) {
    const QDateTime created = package.created();
    // The minimum makes an undated package sort last under the descending comparison.
    return created.isValid() ? created.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

std::optional<QStringList> KXResFetcher::categoryIDForInfo(const QString& info) {
    // PROP has two roots, searched in the listed order.
    static const QHash<QString, QStringList> roots{
        {QStringLiteral("BG"), {QStringLiteral("24")}},
        {QStringLiteral("CHAR"), {QStringLiteral("91")}},
        {QStringLiteral("PROP"), {QStringLiteral("23"), QStringLiteral("22")}},
        {QStringLiteral("DIALOG"), {QStringLiteral("72")}},
        {QStringLiteral("FREETEXT"), {QStringLiteral("111")}},
        {QStringLiteral("FG"), {QStringLiteral("110")}},
    };
    const auto it = roots.constFind(info);
    if (it == roots.cend())
        return std::nullopt;
    return *it;
}

KXResFetcher::Sections KXResFetcher::resourcesArrayWithInfo(const QString& info,
                                                            const ManagedObjectContextPtr& context) {
    m_categoryIDs.clear();
    m_info = info;
    Packages packages;
    // An unknown kind gives no roots and so no sections; each root keeps its own set of seen
    // packages.
    for (const QString& root : categoryIDForInfo(info).value_or(QStringList()))
        packages += getResourcesById(root.toLongLong(), context);
    return mergeBasePackage(packages);
}

void KXResFetcher::collect(qint64 categoryId, const ManagedObjectContextPtr& context, Packages& out,
                           QSet<ObjectID>& seenPackages) {
    for (const auto& child : KXResManager::getCategoriesByParentID(categoryId, context)) {
        const qint64 childId = qint64(child->db_idValue());
        // Because the set is not cleared between fetch calls, a child walked by an earlier call
        // since the last reset is skipped as well.
        if (m_categoryIDs.contains(childId))
            continue; // walked already (or a loop in the tables)
        m_categoryIDs.insert(childId);
        for (const auto& package : child->packages()) {
            if (!seenPackages.contains(package->objectID())) {
                seenPackages.insert(package->objectID());
                out.append(package);
            }
        }
        // The child's packages come before its descendants', so the order is depth first, parent
        // first.
        collect(childId, context, out, seenPackages);
    }
}

KXResFetcher::Packages KXResFetcher::getResourcesById(qint64 categoryId,
                                                      const ManagedObjectContextPtr& context) {
    Packages out;
    if (!context)
        return out;
    const auto matches = context->fetch(
        FetchRequest(KXCategory::entityName(), Predicate::equal(QStringLiteral("db_id"), categoryId)));
    // Exactly one category must match the id; none or several give no packages.
    const auto category = matches.size() == 1 ? managed_cast<KXCategory>(matches.first()) : nullptr;
    if (!category)
        return out;
    // The root is recorded before the walk so a loop back to it stops.
    m_categoryIDs.insert(categoryId);
    QSet<ObjectID> seen;
    for (const auto& package : category->packages()) {
        if (!seen.contains(package->objectID())) {
            seen.insert(package->objectID());
            out.append(package);
        }
    }
    collect(categoryId, context, out, seen);
    return out;
}

KXResFetcher::Packages KXResFetcher::getResourcesByParentID(qint64 categoryId,
                                                            const ManagedObjectContextPtr& context) {
    Packages out;
    QSet<ObjectID> seen;
    collect(categoryId, context, out, seen);
    return out;
}

KXResFetcher::Sections KXResFetcher::mergeBasePackage(Packages packages) {
    // The stable sort keeps collection order among packages with equal dates.
    std::stable_sort(packages.begin(), packages.end(),
                     [](const std::shared_ptr<KXPackage>& a, const std::shared_ptr<KXPackage>& b) {
                         return fetcherCreated(*a) > fetcherCreated(*b);
                     });
    // The visited ids go ascending into every section, giving each the same list.
    QList<qint64> categories(m_categoryIDs.cbegin(), m_categoryIDs.cend());
    std::sort(categories.begin(), categories.end());
    Sections sections;
    Packages base;
    for (const auto& package : std::as_const(packages)) {
        if (package->isBasePackage())
            base.append(package);
        else
            sections.append(KXResourceData::resourceDataWithData(package, m_info, categories));
    }
    // Base packages, already newest first, form one section in front: with A (base), B, C (base),
    // the sections are A+C, then B.
    if (!base.isEmpty())
        sections.prepend(KXResourceData::resourceDataWithData(base, m_info, categories));
    return sections;
}
