/*
 * Support functions for the entity macros: a dependent-key lookup against the current model, and
 * ordered-set edits on a member list. Each edit takes the list by value and returns the changed
 * copy for the caller to store. Null objects and out-of-range indexes are skipped rather than
 * treated as errors.
 */
#include "store/KXEntity.h"

#include "store/KXModelSchema.h"

namespace KXEntitySupport {

// For "countValue" the suffix is chopped to "count". If the entity has that attribute and it is
// neither a string nor a date, {"count"} is returned. A key without the suffix, an unknown entity
// or an unknown attribute gives an empty set.
QSet<QString> keyPathsForValuesAffectingValueForKey(const QString& entityName, const QString& key) {
    QSet<QString> paths;
    if (!key.endsWith(QLatin1String("Value")))
        return paths;
    const QString attribute = key.chopped(5);
    const EntityDescription* entity = KXModelSchema::currentModel()->entity(entityName);
    const AttributeDescription* a = entity ? entity->attribute(attribute) : nullptr;
    if (a && a->kind != AttributeKind::String && a->kind != AttributeKind::Date)
        paths.insert(attribute);
    return paths;
}

namespace {
bool holds(const QList<ManagedObjectPtr>& list, const ManagedObjectPtr& object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}
// Sorts and drops repeats, e.g. [3,1,3] becomes [1,3].
QList<qsizetype> sortedUnique(QList<qsizetype> indexes) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}
} // namespace

// The list grows as the loop runs, so repeats within added are dropped too: [A,B] with [B,C,C]
// gives [A,B,C].
QList<ManagedObjectPtr> orderedUnion(QList<ManagedObjectPtr> current, const QList<ManagedObjectPtr>& added) {
    for (const auto& o : added)
        if (o && !holds(current, o))
            current.append(o);
    return current;
}

QList<ManagedObjectPtr> orderedMinus(QList<ManagedObjectPtr> current,
                                     const QList<ManagedObjectPtr>& removed) {
    current.removeIf([&removed](const ManagedObjectPtr& o) { return holds(removed, o); });
    return current;
}

// An index equal to the size appends; an object already held is not moved.
QList<ManagedObjectPtr> orderedInsert(QList<ManagedObjectPtr> current, const ManagedObjectPtr& object,
                                      qsizetype index) {
    if (object && !holds(current, object) && index >= 0 && index <= current.size())
        current.insert(index, object);
    return current;
}

QList<ManagedObjectPtr> orderedInsert(QList<ManagedObjectPtr> current, const QList<ManagedObjectPtr>& objects,
                                      QList<qsizetype> indexes) {
    // Each object ends at its index, taken in ascending order, as an index set does it.
    indexes = sortedUnique(indexes);
    // The i-th sorted index is paired with the i-th object, and extras on either side are ignored.
    // For example, [A,B] with objects [X,Y] and indexes [2,0] sorts to [0,2], giving [X,A,B] and
    // then [X,A,Y,B].
    for (qsizetype i = 0; i < indexes.size() && i < objects.size(); ++i)
        current = orderedInsert(current, objects[i], indexes[i]);
    return current;
}

QList<ManagedObjectPtr> orderedRemove(QList<ManagedObjectPtr> current, QList<qsizetype> indexes) {
    indexes = sortedUnique(indexes);
    // Removing from the highest index down keeps the lower indexes valid: [A,B,C] with {2,0}
    // removes C first, then A, leaving [B].
    for (auto it = indexes.crbegin(); it != indexes.crend(); ++it)
        if (*it >= 0 && *it < current.size())
            current.removeAt(*it);
    return current;
}

QList<ManagedObjectPtr> orderedReplace(QList<ManagedObjectPtr> current, QList<qsizetype> indexes,
                                       const QList<ManagedObjectPtr>& objects) {
    indexes = sortedUnique(indexes);
    for (qsizetype i = 0; i < indexes.size() && i < objects.size(); ++i) {
        const qsizetype at = indexes[i];
        const ManagedObjectPtr& o = objects[i];
        if (!o || at < 0 || at >= current.size())
            continue;
        if (current[at] == o)
            continue;
        if (holds(current, o)) // already elsewhere in the set: an ordered set keeps it there
            continue;
        current[at] = o;
    }
    return current;
}

} // namespace KXEntitySupport
