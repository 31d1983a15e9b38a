#pragma once
// The process-wide store stack: the model "KXModel", the coordinator of Documents/KXModel.sqlite
// and the check and migration of a file written by an older model version.
//
// Launch order (main thread): isMigrationNeeded(); when true, migrate(); then the application
// delegate takes persistentStoreCoordinator()->mainContext() and hands it to setMainContext().
#include "store/KXMigrationManager.h"
#include "store/StoreCoordinator.h"

#include <functional>
#include <memory>
#include <optional>

class KXCoreDataController : public KXMigrationManagerDelegate {
  public:
    // A stack for the store file at the path (the shared instance uses Documents/KXModel.sqlite).
    explicit KXCoreDataController(QString storePath);

    static KXCoreDataController& sharedInstance();

    std::shared_ptr<ObjectModel> managedObjectModel();
    // Built on first call: migration state decides the journal mode (DELETE while the file does
    // not fit, else WAL). A file that cannot be opened is set aside and the failure handler runs.
    StoreCoordinatorPtr persistentStoreCoordinator();
    // A context of its own on the coordinator (screens use the main context).
    ManagedObjectContextPtr managedObjectContext();

    QString sourceStoreURL() const { return m_storePath; }
    // The file's model version; no value when it is missing or unreadable (error filled then).
    std::optional<int> sourceMetadata(KXError* error = nullptr) const;
    bool isMigrationNeeded() const;
    bool migrate(KXError* error = nullptr);
    void migrationProgress(KXMigrationManager* manager, float progress) override;

    // Why the store could not be used at the last open (the file was moved aside), if it could not.
    std::optional<KXError> openFailure() const { return m_openFailure; }

    // The main-queue context of the app: owned by the application delegate, which sets it at
    // launch; until then the shared coordinator's main context.
    static ManagedObjectContextPtr mainContext();
    static void setMainContext(ManagedObjectContextPtr context);

    // Shows the failure to the user (title "Ouch", the error's text, one button "OK"); the
    // application installs it. Without one the failure is only logged.
    using FailureHandler = std::function<void(const KXError& error)>;
    static void setOpenFailureHandler(FailureHandler handler);

  private:
    QString m_storePath;
    std::shared_ptr<ObjectModel> m_model;
    StoreCoordinatorPtr m_coordinator;
    ManagedObjectContextPtr m_context;
    std::optional<KXError> m_openFailure;
};
