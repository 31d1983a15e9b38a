#pragma once
// A scratch pad of objects on one SQLite connection of its own, confined to one thread.
// Main contexts are used on the main thread (the one every screen takes); background contexts
// are created and used on a worker (importers). Every save of any context is merged into the
// main contexts of the coordinator: at once when the save runs on the main thread, else through
// Dispatch::main (neither side ever waits for the other).
#include "store/ChangeSet.h"
#include "store/ManagedObject.h"
#include "store/Predicate.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

class StoreCoordinator;
class SqliteConnection;
struct KXError;

enum class ContextKind { Main, Background };

class ManagedObjectContext : public std::enable_shared_from_this<ManagedObjectContext> {
  public:
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    ContextKind kind() const { return m_kind; }
    std::shared_ptr<StoreCoordinator> coordinator() const { return m_coordinator; }

    // --- Objects
    // A new object of the entity (its class from the entity's factory), with its attribute
    // defaults, registered as inserted. Null for an unknown entity name.
    ManagedObjectPtr insertNewObject(const QString& entityName);
    // Typed form: insertNewObject<KXComic>("Comic").
    template <typename T> std::shared_ptr<T> insertNewObject(const QString& entityName) {
        return std::dynamic_pointer_cast<T>(insertNewObject(entityName));
    }
    // Marks the object deleted (applies the delete rules of its relationships). An object
    // inserted and not saved is simply dropped.
    void deleteObject(const ManagedObjectPtr& object);
    // The registered object for the id, or one loaded from the file; null when there is no row.
    ManagedObjectPtr existingObject(const ObjectID& id, KXError* error = nullptr);
    // Only the registered object, or null.
    ManagedObjectPtr registeredObject(const ObjectID& id) const;

    // --- Fetching. Results include this context's pending changes: inserted objects that
    // match, updated objects by their new values, deleted objects left out.
    QList<ManagedObjectPtr> fetch(const FetchRequest& request, KXError* error = nullptr);
    // -1 on error.
    qint64 count(const FetchRequest& request, KXError* error = nullptr);

    // --- Changes
    bool hasChanges() const;
    QList<ManagedObjectPtr> insertedObjects() const;
    QList<ManagedObjectPtr> updatedObjects() const;
    QList<ManagedObjectPtr> deletedObjects() const;
    // Writes every pending change in one transaction. On failure nothing is written, the
    // pending changes stay as they were and the error says why; a later save can succeed.
    bool save(KXError* error = nullptr);
    // Forgets every pending change: inserted objects are dropped, updated ones reloaded,
    // deleted ones restored.
    void rollback();
    // Rereads an object's unchanged attributes from the file and forgets loaded relationships
    // that are not changed.
    void refreshObject(const ManagedObjectPtr& object);

    // Applies another context's saved changes: unchanged registered objects take the new
    // values; this context's own pending changes are kept; deleted rows are dropped.
    // Call on this context's thread (the coordinator does so for main contexts).
    void mergeChanges(const ChangeSet& changes);

    // Observers: after every successful save of this context (merged = false) and after every
    // merge into it (merged = true). Returns a token for removeObserver.
    using Observer = std::function<void(const ChangeSet& changes, bool merged)>;
    int addObserver(Observer observer);
    void removeObserver(int token);

    // The connection of this context (for the store layer and for tests).
    SqliteConnection* connection() const { return m_connection.get(); }

  private:
    friend class StoreCoordinator;
    friend class ManagedObject;
    friend class StoreContextPrivate;
    ManagedObjectContext(std::shared_ptr<StoreCoordinator> coordinator, ContextKind kind);

    std::shared_ptr<StoreCoordinator> m_coordinator;
    ContextKind m_kind;
    std::unique_ptr<SqliteConnection> m_connection;
    // Unchanged objects are held weakly; changed (inserted, updated, deleted) ones strongly.
    QHash<ObjectID, std::weak_ptr<ManagedObject>> m_registered; // permanent ids
    QHash<quint64, std::weak_ptr<ManagedObject>> m_temporary;   // inserted, not saved yet
    std::weak_ptr<ManagedObject> lookup(const ObjectID& id) const {
        return id.isTemporary() ? m_temporary.value(id.temporaryId()) : m_registered.value(id);
    }
    QHash<ManagedObject*, ManagedObjectPtr> m_dirty;
    quint64 m_nextSequence = 1;
    int m_sweepCountdown = 1024;
    QHash<int, Observer> m_observers;
    int m_nextObserver = 1;
};

using ManagedObjectContextPtr = std::shared_ptr<ManagedObjectContext>;
