/*
 * Builds and caches, for one sqlite file, the object model, a store coordinator and a context on
 * that coordinator. The shared instance points at KXModel.sqlite in the documents directory.
 * Opening the coordinator checks migration state before adding the store, then records any open
 * failure and reports it through a process-wide handler. The installed main context and that
 * handler are process-wide slots guarded by one mutex. Migration passes the file path and the
 * model's version to a migration manager, which reports progress back through the delegate method.
 */
#include "store/KXCoreDataController.h"

#include "core/AppPaths.h"
#include "core/KXLog.h"
#include "store/KXModelSchema.h"
#include "store/StoreMigration.h"

#include <QDir>
#include <QMutex>

namespace {
// Function-local statics are built on their first call, so the mutex and the two slots below exist
// before any caller uses them, whatever order other files' statics are initialized in.
QMutex& stateMutex() {
    static QMutex mutex;
    return mutex;
}
// Empty until setMainContext installs one; while empty, mainContext falls back to the shared
// coordinator.
ManagedObjectContextPtr& installedMainContext() {
    static ManagedObjectContextPtr context;
    return context;
}
// An empty function by default; in that case open failures are only logged.
KXCoreDataController::FailureHandler& failureHandler() {
    static KXCoreDataController::FailureHandler handler;
    return handler;
}
} // namespace

KXCoreDataController::KXCoreDataController(QString storePath) : m_storePath(std::move(storePath)) {}

KXCoreDataController& KXCoreDataController::sharedInstance() {
    static KXCoreDataController instance(
        QDir(AppPaths::documents()).filePath(QStringLiteral("KXModel.sqlite")));
    return instance;
}

std::shared_ptr<ObjectModel> KXCoreDataController::managedObjectModel() {
    if (!m_model)
        m_model = KXModelSchema::makeCurrentModel();
    return m_model;
}

// m_coordinator is assigned before addStore runs and is kept even when opening fails, so the
// failure path runs once per instance and later calls return the same coordinator.
StoreCoordinatorPtr KXCoreDataController::persistentStoreCoordinator() {
    if (m_coordinator)
        return m_coordinator;
    StoreOptions options;
    options.journalMode = isMigrationNeeded() ? JournalMode::Delete : JournalMode::WAL;
    m_coordinator = StoreCoordinator::create(managedObjectModel());
    // The parent directory is created first so that addStore can create the file on a first
    // launch.
    QDir().mkpath(QFileInfo(m_storePath).absolutePath());
    KXError error;
    const bool opened = m_coordinator->addStore(m_storePath, options, &error);
    // There are two failure shapes: addStore returned false and error holds the reason, or it
    // returned true but the coordinator set the original file aside and reports why.
    if (!opened || m_coordinator->setAsideReport()) {
        // The file could not be used: it is kept aside (never deleted) and, when possible, an
        // empty store opened in its place.
        const KXError reason = opened ? m_coordinator->setAsideReport()->reason : error;
        KXLog("error: %@", reason);
        m_openFailure = reason;
        // The handler is copied under the lock and called after the lock is released, so a handler
        // that calls setOpenFailureHandler or setMainContext does not block on the same mutex.
        FailureHandler handler;
        {
            QMutexLocker lock(&stateMutex());
            handler = failureHandler();
        }
        if (handler)
            handler(reason);
    }
    return m_coordinator;
}

ManagedObjectContextPtr KXCoreDataController::managedObjectContext() {
    if (!m_context)
        m_context = persistentStoreCoordinator()->newContext(ContextKind::Main);
    return m_context;
}

std::optional<int> KXCoreDataController::sourceMetadata(KXError* error) const {
    return StoreMigration::versionOfStore(m_storePath, error);
}

bool KXCoreDataController::isMigrationNeeded() const {
    // The model's version is all the check needs; the store layer logs the answer.
    static const int version = KXModelSchema::kCurrentVersion;
    ObjectModel probe(version);
    return StoreMigration::isMigrationNeeded(m_storePath, probe);
}

// A temporary manager reports progress to this controller through migrationProgress and brings the
// file to the current model's version.
bool KXCoreDataController::migrate(KXError* error) {
    KXMigrationManager manager;
    manager.setDelegate(this);
    const bool ok = manager.progressivelyMigrateURL(m_storePath, managedObjectModel()->version(), error);
    if (ok)
        KXLog("migration complete");
    return ok;
}

void KXCoreDataController::migrationProgress(KXMigrationManager*, float progress) {
    KXLog("migration progress: %f", double(progress));
}

// An installed context takes precedence. Otherwise the shared coordinator is built on demand,
// which may run the open-failure path, and its main context is returned only when a store is
// attached; in every other case the result is null.
ManagedObjectContextPtr KXCoreDataController::mainContext() {
    {
        QMutexLocker lock(&stateMutex());
        if (installedMainContext())
            return installedMainContext();
    }
    auto coordinator = sharedInstance().persistentStoreCoordinator();
    return coordinator && coordinator->hasStore() ? coordinator->mainContext() : nullptr;
}

void KXCoreDataController::setMainContext(ManagedObjectContextPtr context) {
    QMutexLocker lock(&stateMutex());
    installedMainContext() = std::move(context);
}

void KXCoreDataController::setOpenFailureHandler(FailureHandler handler) {
    QMutexLocker lock(&stateMutex());
    failureHandler() = std::move(handler);
}
