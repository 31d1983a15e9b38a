#pragma once
// One coordinator per store file: the model, the file, the journal mode, and the contexts.
#include "core/KXError.h"
#include "store/ManagedObjectContext.h"
#include "store/ObjectModel.h"

#include <QMutex>
#include <atomic>
#include <memory>
#include <optional>

enum class JournalMode {
    Automatic, // DELETE when the file's version differs from the model's (migration pending), else WAL
    WAL,
    Delete,
};

struct StoreOptions {
    JournalMode journalMode = JournalMode::Automatic;
    int busyTimeoutMs = 5000;
};

// What happened when a file could not be used: it was moved aside (never deleted) and a fresh
// store opened in its place. The caller tells the user.
struct SetAsideReport {
    QString originalPath;
    QString setAsidePath; // the file's new name; companions keep their suffixes after it
    KXError reason;
};

class StoreCoordinator : public std::enable_shared_from_this<StoreCoordinator> {
  public:
    static std::shared_ptr<StoreCoordinator> create(std::shared_ptr<ObjectModel> model);
    ~StoreCoordinator();

    const ObjectModel& model() const { return *m_model; }
    std::shared_ptr<ObjectModel> sharedModel() const { return m_model; }

    // Opens (or creates) the store file. A file that is not a readable store, or whose version
    // differs from the model's, is moved aside with its -wal/-shm/-journal companions under a
    // dated name, and a fresh empty store opens: true, with setAsideReport() filled. False only
    // when no store could be opened at all (error says why). Call once, on the main thread.
    bool addStore(const QString& path, const StoreOptions& options = {}, KXError* error = nullptr);
    bool hasStore() const { return m_hasStore; }
    QString storePath() const { return m_path; }
    JournalMode journalMode() const { return m_journalMode; } // WAL or Delete once open
    const std::optional<SetAsideReport>& setAsideReport() const { return m_setAside; }

    // The context screens use: one per coordinator while somebody holds it (the application
    // delegate does), created on first call (main thread).
    ManagedObjectContextPtr mainContext();
    // A new context of the given kind on its own connection. Background contexts are used on
    // one worker thread at a time; main contexts on the main thread.
    ManagedObjectContextPtr newContext(ContextKind kind = ContextKind::Background);

    // Moves a file and its companions aside under "<base>-setaside-yyyyMMdd-HHmmss[-n].<ext>";
    // returns the new path of the main file, empty on failure. Used by addStore.
    static QString setAside(const QString& path);

  private:
    friend class ManagedObjectContext;
    friend class StoreContextPrivate;
    explicit StoreCoordinator(std::shared_ptr<ObjectModel> model);
    bool openFresh(const QString& path, KXError* error);
    void distributeChanges(ManagedObjectContext* source, const std::shared_ptr<const ChangeSet>& changes);
    quint64 nextTemporaryId() { return ++m_nextTemp; }

    std::shared_ptr<ObjectModel> m_model;
    QString m_path;
    bool m_hasStore = false;
    JournalMode m_journalMode = JournalMode::WAL;
    int m_busyTimeoutMs = 5000;
    std::optional<SetAsideReport> m_setAside;
    std::unique_ptr<class SqliteConnection> m_connection; // keeps the WAL files in place
    std::weak_ptr<ManagedObjectContext> m_mainContext;
    QMutex m_mutex;
    QList<std::weak_ptr<ManagedObjectContext>> m_mainContexts;
    std::atomic<quint64> m_nextTemp{0};
};

using StoreCoordinatorPtr = std::shared_ptr<StoreCoordinator>;
