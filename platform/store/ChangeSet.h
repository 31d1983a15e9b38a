#pragma once
// What one save changed, in permanent ids: handed to the main contexts to merge and to observers.
#include "store/ObjectID.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <vector>

struct ObjectChange {
    ObjectID id;
    // New values (invalid QVariant = absent). With attributeIndexes empty, values holds every
    // attribute in declaration order (inserted objects); else values[i] belongs to the attribute
    // attributeIndexes[i] (the changed attributes of updated objects).
    QList<QVariant> values;
    std::vector<int> attributeIndexes;
    int attributeIndex(qsizetype i) const {
        return attributeIndexes.empty() ? int(i) : attributeIndexes[size_t(i)];
    }
    QStringList changedRelationships; // names whose members changed
};

struct ChangeSet {
    QList<ObjectChange> inserted;
    QList<ObjectChange> updated;
    QList<ObjectID> deleted;
    bool isEmpty() const { return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty(); }
};
