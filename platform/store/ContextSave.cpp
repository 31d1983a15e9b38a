// Saving, rolling back, refreshing and merging of ManagedObjectContext.
#include "store/ManagedObjectContext.h"
#include "store/SqliteConnection.h"
#include "store/StoreContextPrivate.h"
#include "store/StoreCoordinator.h"
#include "store/StoreSql.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {

// Steps once and resets at once, so a cached statement can be bound and run again; SQLITE_ROW
// counts as success, like SQLITE_DONE. On failure the error takes the connection's last error,
// with name filled into the %1 of what.
bool step(SqliteConnection& db, sqlite3_stmt* stmt, KXError* error, const char* what, const QString& name) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    if (error)
        *error = db.lastError(QString::fromLatin1(what).arg(name));
    return false;
}

// One INSERT that names every attribute column in declaration order, with one ? each; save() binds
// m_values by position into it. An entity without attributes gets DEFAULT VALUES, so a row and a
// row id are still made.
QByteArray insertSql(const EntityDescription& e) {
    QByteArray columns, marks;
    for (const auto& a : e.attributes()) {
        columns += (columns.isEmpty() ? "" : ", ") + StoreSql::quote(a.name);
        marks += marks.isEmpty() ? "?" : ", ?";
    }
    return columns.isEmpty() ? "INSERT INTO " + StoreSql::quote(e.tableName()) + " DEFAULT VALUES"
                             : "INSERT INTO " + StoreSql::quote(e.tableName()) + " (" + columns +
                                   ") VALUES (" + marks + ")";
}

// Row ids given to the objects inserted by one save, by temporary id: a dense table when the
// temporary ids are close together (the usual case), else a hash.
class NewRows {
  public:
    // Dense when the span of temporary ids is below four per inserted object plus 1024: ten
    // objects with ids 100 to 130 span 30, which is under 1064, so a 31-slot vector is used. An
    // empty insert list is never dense.
    explicit NewRows(const QList<ManagedObject*>& inserted, quint64 minTemp, quint64 maxTemp)
        : m_min(minTemp),
          m_dense(!inserted.isEmpty() && maxTemp - minTemp < quint64(inserted.size()) * 4 + 1024) {
        if (m_dense)
            m_rows.assign(size_t(maxTemp - minTemp + 1), 0);
        else
            m_hash.reserve(inserted.size());
    }
    void set(quint64 temp, qint64 row) {
        if (m_dense)
            m_rows[size_t(temp - m_min)] = row;
        else
            m_hash.insert(temp, row);
    }
    // 0 means no row: the id lies outside the dense range, was never set, or is missing from the
    // hash.
    qint64 get(quint64 temp) const {
        if (m_dense)
            return temp >= m_min && temp - m_min < m_rows.size() ? m_rows[size_t(temp - m_min)] : 0;
        return m_hash.value(temp, 0);
    }

  private:
    quint64 m_min;
    bool m_dense;
    std::vector<qint64> m_rows;
    QHash<quint64, qint64> m_hash;
};

} // namespace

bool ManagedObjectContext::save(KXError* error) {
    return StoreContextPrivate::save(*this, error);
}

// With nothing dirty this returns true without touching the store, even when the store is closed.
bool StoreContextPrivate::save(ManagedObjectContext& context, KXError* error) {
    if (context.m_dirty.isEmpty())
        return true;
    SqliteConnection& db = *context.m_connection;
    if (!db.isOpen()) {
        if (error)
            *error = storeError(StoreErrorNoStore, QStringLiteral("The store is not open"));
        return false;
    }
    // Each dirty object goes to exactly one list: deleted takes precedence over inserted, and
    // inserted over changed.
    QList<ManagedObject*> inserted, changed, deleted;
    for (auto it = context.m_dirty.cbegin(); it != context.m_dirty.cend(); ++it) {
        ManagedObject* o = it.key();
        if (o->m_deleted)
            deleted.append(o);
        else if (o->m_inserted)
            inserted.append(o);
        else
            changed.append(o);
    }
    auto bySequence = [](const ManagedObject* a, const ManagedObject* b) {
        return a->m_sequence < b->m_sequence;
    };
    // Rows are inserted in ascending m_sequence order; the changed and deleted lists keep hash
    // order.
    std::sort(inserted.begin(), inserted.end(), bySequence);

    // BEGIN IMMEDIATE takes the write lock up front, so all the writes below either commit
    // together or are rolled back by fail().
    if (!db.exec("BEGIN IMMEDIATE", error))
        return false;
    quint64 minTemp = std::numeric_limits<quint64>::max(), maxTemp = 0;
    for (const ManagedObject* o : std::as_const(inserted)) {
        minTemp = std::min(minTemp, o->m_id.temporaryId());
        maxTemp = std::max(maxTemp, o->m_id.temporaryId());
    }
    // Row ids are only collected here; objects keep their temporary ids until COMMIT succeeds, so
    // a failed save leaves them unchanged.
    NewRows newRows(inserted, minTemp, maxTemp); // applied to the objects only after COMMIT
    // Temporary ids resolve through this save's new rows, and are 0 when not inserted in this
    // save; permanent ids give their own row.
    auto rowOf = [&newRows](const ObjectID& id) -> qint64 {
        return id.isTemporary() ? newRows.get(id.temporaryId()) : id.rowId();
    };
    // Every failure after BEGIN goes through fail(), which rolls back; the error was already set
    // by the call that failed.
    auto fail = [&db]() {
        db.exec("ROLLBACK");
        return false;
    };

    // Rows of inserted objects.
    QHash<const EntityDescription*, QByteArray> insertSqls;
    // The INSERT text is built once per entity and cached; db.prepare is still called for each
    // object.
    for (ManagedObject* o : std::as_const(inserted)) {
        const EntityDescription& e = *o->m_entity;
        auto sql = insertSqls.constFind(&e);
        if (sql == insertSqls.cend())
            sql = insertSqls.insert(&e, insertSql(e));
        sqlite3_stmt* stmt = db.prepare(*sql, error);
        if (!stmt)
            return fail();
        for (qsizetype i = 0; i < o->m_values.size(); ++i)
            SqliteConnection::bind(stmt, int(i) + 1, o->m_values.at(i));
        if (!step(db, stmt, error, "Cannot insert into %1", e.name()))
            return fail();
        // The row id is read right after this object's step, before any other insert runs on the
        // connection.
        newRows.set(o->m_id.temporaryId(), sqlite3_last_insert_rowid(db.handle()));
    }
    // Changed columns of updated objects.
    for (ManagedObject* o : std::as_const(changed)) {
        const EntityDescription& e = *o->m_entity;
        QByteArray sets;
        QVariantList values;
        for (const auto& a : e.attributes()) {
            // Only attributes flagged in m_changed are written, so an object with only
            // relationship changes builds no SET and skips the UPDATE.
            if (!o->m_changed.test(size_t(a.index)))
                continue;
            sets += (sets.isEmpty() ? "" : ", ") + StoreSql::quote(a.name) + " = ?";
            values.append(o->m_values.at(a.index));
        }
        if (sets.isEmpty())
            continue;
        sqlite3_stmt* stmt = db.prepare(
            "UPDATE " + StoreSql::quote(e.tableName()) + " SET " + sets + " WHERE \"_pk\" = ?", error);
        if (!stmt)
            return fail();
        for (int i = 0; i < values.size(); ++i)
            SqliteConnection::bind(stmt, i + 1, values[i]);
        // The row id binds after the values, at the last ?, which belongs to WHERE "_pk".
        sqlite3_bind_int64(stmt, int(values.size()) + 1, o->m_id.rowId());
        if (!step(db, stmt, error, "Cannot update %1", e.name()))
            return fail();
    }
    // Links: each changed relationship is written whole from the side that owns its table.
    QHash<const RelationshipDescription*, std::pair<QByteArray, QByteArray>> linkSql;
    // Links are written after all inserts, so rowOf can resolve owners and members that are new in
    // this save.
    for (const QList<ManagedObject*>* group : {&inserted, &changed}) {
        for (ManagedObject* o : *group) {
            if (o->m_relationships.empty())
                continue;
            const auto& relationships = o->m_entity->relationships();
            for (const auto& r : relationships) {
                const State& st = o->m_relationships[size_t(r.index)];
                // Written only for relationships that changed, are loaded (so the whole member
                // list is known) and are canonical (so each link table is written from one side).
                if (!st.dirty || !st.loaded || !r.canonical)
                    continue;
                auto cached = linkSql.constFind(&r);
                if (cached == linkSql.cend()) {
                    const QByteArray link = StoreSql::quote(r.linkTable);
                    cached = linkSql.insert(
                        &r, {"DELETE FROM " + link + " WHERE \"_owner\" = ?",
                             "INSERT INTO " + link +
                                 " (\"_owner\", \"_member\", \"_position\") VALUES (?, ?, ?)"});
                }
                const qint64 owner = rowOf(o->m_id);
                // A new owner has no old links; for an existing owner, its rows are deleted first
                // and the list is rewritten whole.
                if (!o->m_inserted) {
                    sqlite3_stmt* del = db.prepare(cached->first, error);
                    if (!del)
                        return fail();
                    sqlite3_bind_int64(del, 1, owner);
                    if (!step(db, del, error, "Cannot write %1", r.name))
                        return fail();
                }
                sqlite3_stmt* ins = db.prepare(cached->second, error);
                if (!ins)
                    return fail();
                // _position counts only the members written, from 0, so skipped members leave no
                // gap.
                qint64 position = 0;
                for (const auto& id : st.members) {
                    const qint64 member = rowOf(id);
                    // A member with no row, a temporary id not inserted in this save, is skipped
                    // rather than linked to row 0.
                    if (member == 0)
                        continue;
                    sqlite3_bind_int64(ins, 1, owner);
                    sqlite3_bind_int64(ins, 2, member);
                    sqlite3_bind_int64(ins, 3, position++);
                    if (!step(db, ins, error, "Cannot write %1", r.name))
                        return fail();
                }
            }
        }
    }
    // Deleted rows and every link that names them.
    const auto entities = context.m_coordinator->model().entities();
    for (ManagedObject* o : std::as_const(deleted)) {
        const EntityDescription& e = *o->m_entity;
        sqlite3_stmt* stmt =
            db.prepare("DELETE FROM " + StoreSql::quote(e.tableName()) + " WHERE \"_pk\" = ?", error);
        if (!stmt)
            return fail();
        sqlite3_bind_int64(stmt, 1, o->m_id.rowId());
        if (!step(db, stmt, error, "Cannot delete from %1", e.name()))
            return fail();
        for (const EntityDescription* other : entities) {
            for (const auto& r : other->relationships()) {
                if (!r.canonical)
                    continue;
                for (const char* column : {"_owner", "_member"}) {
                    // The column's second letter decides: "_owner" rows go when this entity owns
                    // the relationship, "_member" rows when it is the destination. A relationship
                    // from an entity to itself clears both.
                    const bool applies = column[1] == 'o' ? other == &e : r.destination == &e;
                    if (!applies)
                        continue;
                    sqlite3_stmt* del = db.prepare("DELETE FROM " + StoreSql::quote(r.linkTable) +
                                                       " WHERE \"" + column + "\" = ?",
                                                   error);
                    if (!del)
                        return fail();
                    sqlite3_bind_int64(del, 1, o->m_id.rowId());
                    if (!step(db, del, error, "Cannot delete links of %1", e.name()))
                        return fail();
                }
            }
        }
    }
    // If COMMIT fails, ROLLBACK is still sent and none of the object state below changes.
    if (!db.exec("COMMIT", error))
        return fail();

    // Committed: the objects take their permanent ids and forget their changes.
    auto changes = std::make_shared<ChangeSet>();
    // One shared list per entity and set of changed relationships.
    QHash<std::pair<const EntityDescription*, quint64>, QStringList> nameLists;
    // Names of the dirty relationships, cached by entity and a bitmask of dirty indexes, so
    // objects with the same pattern share one QStringList.
    auto relationshipNames = [&nameLists](const ManagedObject& o) {
        quint64 mask = 0;
        for (size_t i = 0; i < o.m_relationships.size() && i < 64; ++i) {
            if (o.m_relationships[i].dirty)
                mask |= quint64(1) << i;
        }
        if (!mask)
            return QStringList();
        auto it = nameLists.constFind({o.m_entity, mask});
        if (it == nameLists.cend()) {
            QStringList names;
            for (const auto& r : o.m_entity->relationships()) {
                if (o.m_relationships[size_t(r.index)].dirty)
                    names.append(r.name);
            }
            it = nameLists.insert({o.m_entity, mask}, names);
        }
        return *it;
    };
    context.m_registered.reserve(context.m_registered.size() + inserted.size());
    changes->inserted.reserve(inserted.size());
    for (ManagedObject* o : std::as_const(inserted)) {
        const ObjectID old = o->m_id;
        // The permanent id takes the row recorded under the old temporary id, and the object is
        // registered under that id.
        o->m_id = ObjectID::permanent(o->m_entity, newRows.get(old.temporaryId()));
        context.m_registered.insert(o->m_id, o->weak_from_this());
        ObjectChange& change = changes->inserted.emplaceBack();
        change.id = o->m_id;
        change.values = o->m_values;
        change.changedRelationships = relationshipNames(*o);
    }
    context.m_temporary.clear(); // every inserted object was saved (dropped ones left it at deletion)
    if (!inserted.isEmpty()) {
        // Members that were temporary take their permanent ids too. Only changed objects can
        // hold them: every edit marks both sides.
        for (const QList<ManagedObject*>* group : {&inserted, &changed}) {
            for (ManagedObject* o : *group) {
                for (auto& st : o->m_relationships) {
                    for (auto& id : st.members) {
                        if (id.isTemporary()) {
                            // A temporary member not inserted in this save keeps its temporary id.
                            if (const qint64 row = newRows.get(id.temporaryId()))
                                id = ObjectID::permanent(id.entity(), row);
                        }
                    }
                }
            }
        }
    }
    // An update entry carries the changed attribute indexes with their values, in index order; an
    // object with neither kind of change produces no entry.
    for (ManagedObject* o : std::as_const(changed)) {
        ObjectChange change;
        change.id = o->m_id;
        for (qsizetype i = 0; i < o->m_values.size(); ++i) {
            if (o->m_changed.test(size_t(i))) {
                change.attributeIndexes.push_back(int(i));
                change.values.push_back(o->m_values.at(i));
            }
        }
        change.changedRelationships = relationshipNames(*o);
        if (!change.values.empty() || !change.changedRelationships.isEmpty())
            changes->updated.append(std::move(change));
    }
    for (ManagedObject* o : std::as_const(deleted)) {
        changes->deleted.append(o->m_id);
        context.m_registered.remove(o->m_id);
    }
    // Flags are cleared only after both change lists were built, because building them reads
    // m_changed and the dirty flags.
    for (ManagedObject* o : std::as_const(inserted) + changed) {
        o->m_inserted = false;
        o->m_anyChanged = false;
        o->m_changed.clear();
        for (auto& st : o->m_relationships)
            st.dirty = false;
    }
    // Moving m_dirty out empties it before observers run, so an observer that edits or saves
    // starts from an empty dirty set; clear() gives a defined state after the move.
    const auto keepAlive = std::move(context.m_dirty); // objects stay alive until observers ran
    context.m_dirty.clear();
    const auto observers = context.m_observers;
    for (const auto& observer : observers)
        observer(*changes, false);
    // The coordinator receives the same shared ChangeSet, with this context passed as its source.
    context.m_coordinator->distributeChanges(&context, changes);
    return true;
}

void ManagedObjectContext::rollback() {
    // Taken out first, so refreshObject and anything it triggers do not see the old dirty set.
    const auto dirty = std::move(m_dirty);
    m_dirty.clear();
    for (const auto& o : dirty) {
        // An unsaved insert is not restored to a clean state: it gives up its temporary id entry
        // and is marked deleted.
        if (o->m_inserted) {
            m_temporary.remove(o->m_id.temporaryId());
            o->m_deleted = true;
            continue;
        }
        // Saved objects drop pending deletion and changes before the refresh, so refreshObject
        // rereads every attribute.
        o->m_deleted = false;
        o->m_anyChanged = false;
        o->m_changed.clear();
        for (auto& st : o->m_relationships) {
            st = ManagedObject::RelationshipState();
        }
        refreshObject(o);
    }
    // Clean objects never hold temporary members (every edit marks both sides), but a list
    // loaded after a pending delete left the deleted member out: reload those lazily.
    for (auto it = m_registered.begin(); it != m_registered.end(); ++it) {
        if (auto o = it.value().lock()) {
            for (auto& st : o->m_relationships)
                if (!st.dirty)
                    st = ManagedObject::RelationshipState();
        }
    }
}

void ManagedObjectContext::refreshObject(const ManagedObjectPtr& object) {
    // Does nothing for an object of another context, an unsaved or deleted object, or a closed
    // store; a missing row leaves the object as it is.
    if (!object || object->m_contextRaw != this || object->m_inserted || object->m_deleted ||
        !m_connection->isOpen())
        return;
    const EntityDescription& e = *object->m_entity;
    sqlite3_stmt* stmt = m_connection->prepare("SELECT " + StoreSql::selectColumns(e) + " FROM " +
                                               StoreSql::quote(e.tableName()) + " WHERE \"_pk\" = ?");
    if (!stmt)
        return;
    // Resets the statement on every return from here on.
    StatementReset reset{stmt};
    sqlite3_bind_int64(stmt, 1, object->m_id.rowId());
    if (sqlite3_step(stmt) != SQLITE_ROW)
        return;
    for (const auto& a : e.attributes()) {
        // Attributes with unsaved changes keep their local values.
        if (!object->m_changed.test(size_t(a.index)))
            object->m_values[a.index] = StoreSql::readColumn(stmt, a.index + 1, a.kind);
    }
    // Clean relationship states go back to default, and dirty ones keep their members.
    for (auto& st : object->m_relationships) {
        if (!st.dirty)
            st = ManagedObject::RelationshipState();
    }
}

void ManagedObjectContext::mergeChanges(const ChangeSet& changes) {
    // Deleted objects are marked deleted and removed from the dirty set and the registry, so their
    // pending local edits are dropped; then every registered object's member lists lose the
    // deleted ids.
    if (!changes.deleted.isEmpty()) {
        QSet<ObjectID> gone;
        for (const auto& id : changes.deleted) {
            gone.insert(id);
            if (auto o = m_registered.value(id).lock()) {
                o->m_deleted = true;
                m_dirty.remove(o.get());
            }
            m_registered.remove(id);
        }
        for (auto it = m_registered.begin(); it != m_registered.end(); ++it) {
            if (auto o = it.value().lock()) {
                for (auto& st : o->m_relationships)
                    st.members.removeIf([&gone](const ObjectID& id) { return gone.contains(id); });
            }
        }
    }
    for (const auto& change : changes.updated) {
        auto o = m_registered.value(change.id).lock();
        // Ids not registered here, expired objects and deleted objects are skipped.
        if (!o || o->m_deleted)
            continue;
        for (qsizetype i = 0; i < change.values.size(); ++i) {
            const int index = change.attributeIndex(i);
            // An incoming value applies only when the attribute has no unsaved local change;
            // indexes beyond the object's values are ignored.
            if (index < o->m_values.size() && !o->m_changed.test(size_t(index)))
                o->m_values[index] = change.values.at(i);
        }
        // A changed relationship is reset unless it is dirty locally; names the entity does not
        // know (index below 0) are ignored.
        for (const auto& name : change.changedRelationships) {
            const int index = o->m_entity->relationshipIndex(name);
            if (index >= 0 && size_t(index) < o->m_relationships.size() &&
                !o->m_relationships[size_t(index)].dirty)
                o->m_relationships[size_t(index)] = ManagedObject::RelationshipState();
        }
    }
    // Observers are copied first, so one that adds or removes observers does not disturb the loop;
    // true marks a merge, where save passes false.
    const auto observers = m_observers;
    for (const auto& observer : observers)
        observer(changes, true);
}
