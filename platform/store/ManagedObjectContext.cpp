/*
 * Implements the context that owns managed objects, plus the StoreContextPrivate helpers that
 * ManagedObject uses for change tracking and relationships. Each context opens its own SQLite
 * connection to the coordinator's store. Objects are created by insertNewObject with temporary
 * IDs, or built from rows by objectFromRow and registered by ID in a weak identity map. Changed,
 * inserted and deleted objects are held strongly in m_dirty, which fetch and count consult so that
 * results reflect unsaved changes. Relationship membership is loaded per object from link tables
 * on first use and kept in step on both sides by relate and unrelate.
 */
#include "store/ManagedObjectContext.h"

#include "store/SqliteConnection.h"
#include "store/StoreContextPrivate.h"
#include "store/StoreCoordinator.h"
#include "store/StoreSql.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

KXError noStore() {
    return storeError(StoreErrorNoStore, QStringLiteral("The store is not open"));
}

} // namespace

// ---------------------------------------------------------------- StoreContextPrivate

bool StoreContextPrivate::attributesChanged(const ManagedObject& o) {
    // setValue records no bits for inserted objects, so this is false for them.
    return o.m_changed.any();
}

void StoreContextPrivate::markChanged(ManagedObject& object) {
    // m_dirty is keyed by raw pointer but holds a shared_ptr, so a changed object stays alive
    // while it is in the map even if callers drop it; repeated calls overwrite the same entry.
    object.m_anyChanged = true;
    if (auto context = object.m_context.lock())
        context->m_dirty.insert(&object, object.shared_from_this());
}

StoreContextPrivate::State* StoreContextPrivate::state(ManagedObject& object,
                                                       const RelationshipDescription& r) {
    // Sized on first use, once, so that pointers into it stay valid.
    if (object.m_relationships.empty())
        object.m_relationships.resize(size_t(object.m_entity->relationships().size()));
    State& st = object.m_relationships[size_t(r.index)];
    // Once loaded, the in-memory list is authoritative: later edits are kept here and never reread
    // from the link table.
    if (st.loaded)
        return &st;
    st.loaded = true;
    st.members.clear();
    auto context = object.m_context.lock();
    // A temporary ID has no rows yet and a closed store has nothing to read, so these objects
    // start with an empty list that still counts as loaded.
    if (!context || object.m_id.isTemporary() || !context->m_connection->isOpen())
        return &st;
    const QByteArray link = StoreSql::quote(r.linkTable);
    // The canonical side reads its members in stored position order; the other side reads the
    // owners that point at this object, in row insertion order.
    const QByteArray sql =
        r.canonical ? "SELECT \"_member\" FROM " + link + " WHERE \"_owner\" = ? ORDER BY \"_position\""
                    : "SELECT \"_owner\" FROM " + link + " WHERE \"_member\" = ? ORDER BY rowid";
    sqlite3_stmt* stmt = context->m_connection->prepare(sql);
    // A failed prepare leaves an empty list marked loaded, so the query is not tried again for
    // this object.
    if (!stmt)
        return &st;
    StatementReset reset{stmt};
    sqlite3_bind_int64(stmt, 1, object.m_id.rowId());
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const ObjectID id = ObjectID::permanent(r.destination, sqlite3_column_int64(stmt, 0));
        auto registered = context->m_registered.value(id).lock();
        // Rows for members already deleted in this context are dropped, and repeated rows are
        // added only once.
        if (registered && registered->m_deleted)
            continue;
        if (!st.members.contains(id))
            st.members.append(id);
    }
    return &st;
}

ManagedObjectPtr StoreContextPrivate::resolve(ManagedObjectContext& context, const ObjectID& id) {
    // An object found in the identity map is returned even when deleted, so callers check
    // isDeleted; otherwise existingObject may read the row from the store.
    if (auto object = context.lookup(id).lock())
        return object;
    return context.existingObject(id);
}

bool StoreContextPrivate::relate(ManagedObject& a, const RelationshipDescription& r, ManagedObject& b,
                                 qsizetype index) {
    State* sa = state(a, r);
    // Returning true for an existing member is what lets addMember and setToMany ignore
    // duplicates.
    if (sa->members.contains(b.m_id))
        return true;
    // A to-one side holds at most one member, so the old one is unlinked, with its inverse, first.
    if (!r.toMany) {
        const QList<ObjectID> current = sa->members;
        for (const auto& id : current)
            unrelate(a, r, id);
    }
    if (r.inverse) {
        State* sb = state(b, *r.inverse);
        // When b's side is to-one, b is detached from any other owner except a itself.
        if (!r.inverse->toMany) {
            const QList<ObjectID> current = sb->members;
            for (const auto& id : current) {
                if (id != a.m_id)
                    unrelate(b, *r.inverse, id);
            }
        }
        // The inverse side is always appended, never placed at a position.
        if (!sb->members.contains(a.m_id)) {
            sb->members.append(a.m_id);
            sb->dirty = true;
            markChanged(b);
        }
    }
    // A negative or too-large index appends.
    if (index < 0 || index > sa->members.size())
        sa->members.append(b.m_id);
    else
        sa->members.insert(index, b.m_id);
    sa->dirty = true;
    markChanged(a);
    return true;
}

void StoreContextPrivate::unrelate(ManagedObject& a, const RelationshipDescription& r, ObjectID id) {
    State* sa = state(a, r);
    // An ID that is not a member changes nothing, and the inverse side is not touched.
    if (!sa->members.removeOne(id))
        return;
    sa->dirty = true;
    markChanged(a);
    auto context = a.m_context.lock();
    if (!r.inverse || !context)
        return;
    // The inverse is reached only through resolve; if b cannot be resolved, its side is left as it
    // is.
    if (auto b = resolve(*context, id)) {
        State* sb = state(*b, *r.inverse);
        if (sb->members.removeOne(a.m_id)) {
            sb->dirty = true;
            markChanged(*b);
        }
    }
}

ManagedObjectPtr StoreContextPrivate::objectFromRow(ManagedObjectContext& context,
                                                    const EntityDescription& entity, sqlite3_stmt* stmt) {
    const ObjectID id = ObjectID::permanent(&entity, sqlite3_column_int64(stmt, 0));
    const auto& attributes = entity.attributes();
    // For a new ID, operator[] creates an empty slot that is filled at the end.
    std::weak_ptr<ManagedObject>& slot = context.m_registered[id]; // one lookup for both cases
    if (auto existing = slot.lock()) {
        // An object with pending changes keeps its in-memory values; a clean one is refreshed from
        // the row. Column 0 holds the key, so attribute i comes from column i + 1.
        if (!context.m_dirty.contains(existing.get())) {
            for (const auto& a : attributes)
                existing->m_values[a.index] = StoreSql::readColumn(stmt, a.index + 1, a.kind);
        }
        return existing;
    }
    ManagedObjectPtr object = entity.instantiate();
    object->m_entity = &entity;
    object->m_context = context.weak_from_this();
    object->m_contextRaw = &context;
    object->m_id = id;
    object->m_values.resize(attributes.size());
    object->m_changed.clear();
    for (const auto& a : attributes)
        object->m_values[a.index] = StoreSql::readColumn(stmt, a.index + 1, a.kind);
    slot = object;
    // Expired entries are swept only now and then: the countdown is reset to the larger of 1024
    // and the map size, so with 5000 entries the next sweep comes after 5000 new objects.
    if (--context.m_sweepCountdown <= 0) {
        // Forget objects nobody holds any more (the slot reference is not used past this point).
        for (auto it = context.m_registered.begin(); it != context.m_registered.end();)
            it = it.value().expired() ? context.m_registered.erase(it) : std::next(it);
        context.m_sweepCountdown = std::max<int>(1024, int(context.m_registered.size()));
    }
    // Only newly built objects are awakened; refreshed ones are not.
    object->awakeFromFetch();
    return object;
}

// ---------------------------------------------------------------- ManagedObjectContext

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<StoreCoordinator> coordinator, ContextKind kind)
    : m_coordinator(std::move(coordinator)), m_kind(kind),
      m_connection(std::make_unique<SqliteConnection>()) {
    // Without a store the connection stays closed, and fetch, count and existingObject report the
    // no-store error.
    if (m_coordinator->hasStore()) {
        // synchronous = NORMAL is set only when the coordinator uses WAL journaling.
        if (m_connection->open(m_coordinator->storePath(), false, m_coordinator->m_busyTimeoutMs) &&
            m_coordinator->journalMode() == JournalMode::WAL)
            m_connection->exec("PRAGMA synchronous = NORMAL");
    }
}

ManagedObjectContext::~ManagedObjectContext() = default;

ManagedObjectPtr ManagedObjectContext::insertNewObject(const QString& entityName) {
    const EntityDescription* entity = m_coordinator->model().entity(entityName);
    if (!entity)
        return nullptr;
    ManagedObjectPtr object = entity->instantiate();
    const auto& attributes = entity->attributes();
    object->m_entity = entity;
    object->m_context = weak_from_this();
    object->m_contextRaw = this;
    object->m_id = ObjectID::temporary(entity, m_coordinator->nextTemporaryId());
    object->m_values.resize(attributes.size());
    object->m_changed.clear();
    // Only valid defaults are applied, converted to the attribute's kind.
    for (const auto& a : attributes) {
        if (a.options.defaultValue.isValid())
            StoreSql::convert(a.kind, a.options.defaultValue, &object->m_values[a.index]);
    }
    object->m_inserted = true;
    // m_sequence orders unsaved objects among themselves when fetch sorts merged results.
    object->m_sequence = m_nextSequence++;
    m_temporary.insert(object->m_id.temporaryId(), object);
    m_dirty.insert(object.get(), object);
    object->awakeFromInsert();
    return object;
}

void ManagedObjectContext::deleteObject(const ManagedObjectPtr& object) {
    // The m_deleted check also ends cascades that loop back, since an object is marked deleted
    // before its cascade targets are visited.
    if (!object || object->m_contextRaw != this || object->m_deleted)
        return;
    QList<ManagedObjectPtr> cascade;
    for (const auto& r : object->entity()->relationships()) {
        // The list is copied because unrelate edits it. Every member is unlinked on both sides,
        // including members that cannot be resolved; resolved ones are collected when the rule is
        // Cascade.
        const QList<ObjectID> members = StoreContextPrivate::state(*object, r)->members;
        for (const auto& id : members) {
            auto member = StoreContextPrivate::resolve(*this, id);
            if (member && r.options.deleteRule == DeleteRule::Cascade)
                cascade.append(member);
            StoreContextPrivate::unrelate(*object, r, id);
        }
    }
    object->m_deleted = true;
    // An inserted object has no row, so it is simply forgotten; a saved one stays in m_dirty so
    // its deletion is saved.
    if (object->m_inserted) {
        m_temporary.remove(object->m_id.temporaryId());
        m_dirty.remove(object.get());
    } else {
        m_dirty.insert(object.get(), object);
    }
    for (const auto& member : cascade)
        deleteObject(member);
}

ManagedObjectPtr ManagedObjectContext::registeredObject(const ObjectID& id) const {
    // Reads only the identity map and never queries the store.
    auto object = lookup(id).lock();
    return (object && !object->m_deleted) ? object : nullptr;
}

ManagedObjectPtr ManagedObjectContext::existingObject(const ObjectID& id, KXError* error) {
    if (id.isNull())
        return nullptr;
    // A deleted object in the map gives null rather than being read again from the store.
    if (auto object = lookup(id).lock())
        return object->m_deleted ? nullptr : object;
    // Temporary IDs exist only in memory, so one not found in the map has no row to read.
    if (id.isTemporary())
        return nullptr;
    if (!m_connection->isOpen()) {
        if (error)
            *error = noStore();
        return nullptr;
    }
    const EntityDescription& entity = *id.entity();
    sqlite3_stmt* stmt = m_connection->prepare("SELECT " + StoreSql::selectColumns(entity) + " FROM " +
                                                   StoreSql::quote(entity.tableName()) + " WHERE \"_pk\" = ?",
                                               error);
    if (!stmt)
        return nullptr;
    StatementReset reset{stmt};
    sqlite3_bind_int64(stmt, 1, id.rowId());
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return StoreContextPrivate::objectFromRow(*this, entity, stmt);
    // A missing row (SQLITE_DONE) gives null without setting the error.
    if (rc != SQLITE_DONE && error)
        *error = m_connection->lastError(QStringLiteral("Fetch failed"));
    return nullptr;
}

QList<ManagedObjectPtr> ManagedObjectContext::fetch(const FetchRequest& request, KXError* error) {
    QList<ManagedObjectPtr> result;
    const EntityDescription* entity = m_coordinator->model().entity(request.entityName);
    if (!entity) {
        if (error)
            *error = storeError(StoreErrorInvalidRequest,
                                QStringLiteral("Unknown entity \"%1\"").arg(request.entityName));
        return result;
    }
    QByteArray where, order;
    QVariantList values;
    // The request is compiled before the store is checked, so a bad predicate or sort is reported
    // even without a store.
    if (!StoreSql::compile(request.predicate, *entity, &where, &values, error) ||
        !StoreSql::compileSort(request.sortDescriptors, *entity, &order, error))
        return result;
    if (!m_connection->isOpen()) {
        if (error)
            *error = noStore();
        return result;
    }
    // Pending changes of this entity that can change the answer.
    QList<ManagedObject*> pending;
    // Objects dirty only through relationship edits are not pending, since no attribute bit is set
    // for them.
    for (auto it = m_dirty.cbegin(); it != m_dirty.cend(); ++it) {
        ManagedObject* o = it.key();
        if (o->m_entity == entity &&
            (o->m_inserted || o->m_deleted || StoreContextPrivate::attributesChanged(*o)))
            pending.append(o);
    }
    QByteArray sql = "SELECT " + StoreSql::selectColumns(*entity) + " FROM " +
                     StoreSql::quote(entity->tableName()) + " WHERE " + where + " ORDER BY " + order;
    // SQL LIMIT/OFFSET is used only when nothing pending can change the answer; otherwise both are
    // applied in memory after merging. An offset of 10 with no limit gives LIMIT -1 OFFSET 10, and
    // SQLite reads -1 as no limit.
    const bool sqlLimits = pending.isEmpty() && (request.fetchLimit > 0 || request.fetchOffset > 0);
    if (sqlLimits)
        sql += " LIMIT " + QByteArray::number(request.fetchLimit > 0 ? request.fetchLimit : -1) + " OFFSET " +
               QByteArray::number(std::max(0, request.fetchOffset));
    sqlite3_stmt* stmt = m_connection->prepare(sql, error);
    if (!stmt)
        return result;
    StatementReset reset{stmt};
    for (int i = 0; i < values.size(); ++i)
        SqliteConnection::bind(stmt, i + 1, values[i]);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto object = StoreContextPrivate::objectFromRow(*this, *entity, stmt);
        // With pending changes, rows of objects in m_dirty are skipped here; pending objects are
        // judged below by their in-memory values.
        if (!pending.isEmpty() && m_dirty.contains(object.get()))
            continue; // judged below by its pending values
        result.append(std::move(object));
    }
    if (rc != SQLITE_DONE) {
        if (error)
            *error = m_connection->lastError(QStringLiteral("Fetch failed"));
        // A step error discards any rows already collected.
        return {};
    }
    if (pending.isEmpty())
        return result;
    for (ManagedObject* o : pending) {
        // Pending objects are matched against the predicate using their in-memory values.
        if (!o->m_deleted && StoreSql::evaluate(request.predicate, *o))
            result.append(o->shared_from_this());
    }
    const auto& sort = request.sortDescriptors;
    // The merged list is sorted again in memory. Ties put saved objects before unsaved ones, saved
    // ones by row id and unsaved ones by insertion order.
    std::stable_sort(
        result.begin(), result.end(), [entity, &sort](const ManagedObjectPtr& x, const ManagedObjectPtr& y) {
            for (const auto& s : sort) {
                const auto* a = entity->attribute(s.key);
                const int c =
                    StoreSql::compare(a->kind, x->value(a->index), y->value(a->index), s.caseInsensitive);
                if (c != 0)
                    return s.ascending ? c < 0 : c > 0;
            }
            const bool xt = x->m_id.isTemporary(), yt = y->m_id.isTemporary();
            if (xt != yt)
                return yt;
            return xt ? x->m_sequence < y->m_sequence : x->m_id.rowId() < y->m_id.rowId();
        });
    // Offset comes before limit: 12 merged results with offset 10 and limit 5 leave 2.
    const qsizetype offset = std::max(0, request.fetchOffset);
    if (offset > 0)
        result = offset >= result.size() ? QList<ManagedObjectPtr>() : result.mid(offset);
    if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
        result.resize(request.fetchLimit);
    return result;
}

qint64 ManagedObjectContext::count(const FetchRequest& request, KXError* error) {
    const EntityDescription* entity = m_coordinator->model().entity(request.entityName);
    bool pending = false;
    for (auto it = m_dirty.cbegin(); it != m_dirty.cend() && !pending; ++it)
        pending = it.key()->m_entity == entity;
    // An unknown entity or a limit/offset also goes through fetch, whose error is passed on as -1.
    if (!entity || pending || request.fetchLimit > 0 || request.fetchOffset > 0) {
        KXError e;
        e.code = 0;
        const auto rows = fetch(request, &e);
        if (e.code != 0) {
            if (error)
                *error = e;
            return -1;
        }
        return rows.size();
    }
    QByteArray where;
    QVariantList values;
    if (!StoreSql::compile(request.predicate, *entity, &where, &values, error))
        return -1;
    if (!m_connection->isOpen()) {
        if (error)
            *error = noStore();
        return -1;
    }
    sqlite3_stmt* stmt = m_connection->prepare(
        "SELECT count(*) FROM " + StoreSql::quote(entity->tableName()) + " WHERE " + where, error);
    if (!stmt)
        return -1;
    StatementReset reset{stmt};
    for (int i = 0; i < values.size(); ++i)
        SqliteConnection::bind(stmt, i + 1, values[i]);
    if (sqlite3_step(stmt) != SQLITE_ROW) {
        if (error)
            *error = m_connection->lastError(QStringLiteral("Count failed"));
        return -1;
    }
    return sqlite3_column_int64(stmt, 0);
}

bool ManagedObjectContext::hasChanges() const {
    // Relationship-only edits count too, since markChanged puts those objects in m_dirty.
    return !m_dirty.isEmpty();
}

QList<ManagedObjectPtr> ManagedObjectContext::insertedObjects() const {
    QList<ManagedObjectPtr> list;
    for (const auto& o : m_dirty)
        if (o->m_inserted)
            list.append(o);
    return list;
}

QList<ManagedObjectPtr> ManagedObjectContext::updatedObjects() const {
    QList<ManagedObjectPtr> list;
    // isUpdated leaves out inserted and deleted objects, so the three lists do not overlap.
    for (const auto& o : m_dirty)
        if (o->isUpdated())
            list.append(o);
    return list;
}

QList<ManagedObjectPtr> ManagedObjectContext::deletedObjects() const {
    QList<ManagedObjectPtr> list;
    for (const auto& o : m_dirty)
        if (o->m_deleted)
            list.append(o);
    return list;
}

int ManagedObjectContext::addObserver(Observer observer) {
    // Tokens come from a counter that only grows, so a removed token is not handed out again.
    const int token = m_nextObserver++;
    m_observers.insert(token, std::move(observer));
    return token;
}

void ManagedObjectContext::removeObserver(int token) {
    m_observers.remove(token);
}
