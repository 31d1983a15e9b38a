#pragma once
// Brings a store file written by an older version of the model up to the current one, step by
// step. The file layout of every version: one table per entity named after it with the primary
// key "_pk" and one column per attribute. Version 1 has no relationship tables: a package's
// resources, a category's packages and an item's atoms are found through id columns
// (PackageRes rows, `category_id`, `res_id`). Step 1 → 2 fills the ordered relationships from
// those columns (relinkPackages, relinkCategories, relinkReses).
#include "core/KXError.h"
#include "store/StoreMigration.h"

#include <memory>

class KXMigrationManager;

inline constexpr const char kKXMigrationErrorDomain[] = "KXMigrationErrorDomain";
inline constexpr int kKXMigrationErrorNoMapping = 8001;

// Both optional.
class KXMigrationManagerDelegate {
  public:
    virtual ~KXMigrationManagerDelegate() = default;
    virtual void migrationProgress(KXMigrationManager* manager, float progress) {
        Q_UNUSED(manager);
        Q_UNUSED(progress);
    }
};

class KXMigrationManager {
  public:
    KXMigrationManager();

    // Migrates the store at the path until its version is finalVersion. True when it is there
    // at the end (also when it already was, or there is no file). A file whose version no step
    // leads on from fails with KXMigrationErrorDomain 8001 and is left as it was.
    bool progressivelyMigrateURL(const QString& path, int finalVersion, KXError* error = nullptr);

    // The chain of steps of the app (1 → 2).
    static QList<MigrationStep> modelSteps();
    // The steps this manager walks (tests may give their own chain).
    QList<MigrationStep> steps() const { return m_steps; }
    void setSteps(QList<MigrationStep> steps) { m_steps = std::move(steps); }

    KXMigrationManagerDelegate* delegate() const { return m_delegate; }
    void setDelegate(KXMigrationManagerDelegate* delegate) { m_delegate = delegate; }

    // The relinking of step 1 → 2, on the file being migrated. Lookups by a value take the
    // rows with the highest db_id first; a missing row is skipped.
    static bool relinkPackages(MigrationDatabase& db, KXError* error);
    static bool relinkCategories(MigrationDatabase& db, KXError* error);
    static bool relinkReses(MigrationDatabase& db, KXError* error);

  private:
    QList<MigrationStep> m_steps;
    KXMigrationManagerDelegate* m_delegate = nullptr; // not owned: the store stack lives for the process
};
