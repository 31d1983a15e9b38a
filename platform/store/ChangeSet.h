#pragma once
// What one save changed, in permanent ids: handed to the main contexts to merge and to observers.
#include "store/ObjectID.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <vector>

struct ObjectChange {
    ObjectID id;
    // Attribute index -> new value (invalid QVariant = absent). Inserted objects carry every
    // attribute; updated ones only the changed attributes.
    std::vector<std::pair<int, QVariant>> values;
    QStringList changedRelationships;  // names whose members changed
};

struct ChangeSet {
    QList<ObjectChange> inserted;
    QList<ObjectChange> updated;
    QList<ObjectID> deleted;
    bool isEmpty() const { return inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty(); }
};
