#pragma once
// Schema versions and the chain of migration steps.
// A file's version is PRAGMA user_version. A step brings a file from one version to the next
// by SQL run on a copy of the file in one transaction; the copy replaces the file only when the
// step succeeded (the old file is kept as a backup until the migrated file opens).
#include "core/KXError.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct sqlite3;
class ObjectModel;

// The open copy a step works on. Table layout of a store file: one table per entity named after
// it, the primary key "_pk" (the rowid), one column per attribute; each relationship with its
// inverse in a table "_link_<Entity>_<relationship>" (_owner, _member, _position). Tables,
// columns and indexes that the current model has and the file lacks are added when it opens.
class MigrationDatabase {
  public:
    explicit MigrationDatabase(sqlite3* db) : m_db(db) {}
    // Runs one statement with bound values. Statements are the step's own SQL, never outside text.
    bool exec(const QString& sql, const QVariantList& values = {}, KXError* error = nullptr);
    // Rows of a query, each a list of column values (NULL as an invalid QVariant).
    std::optional<QList<QVariantList>> query(const QString& sql, const QVariantList& values = {},
                                             KXError* error = nullptr);
    sqlite3* handle() const { return m_db; }

  private:
    sqlite3* m_db;
};

struct MigrationStep {
    int fromVersion = 0;
    int toVersion = 0;
    QString name; // names the step's destination file "<store>.<name>.sqlite"
    std::function<bool(MigrationDatabase& db, KXError* error)> apply;
};

struct MigrationOptions {
    QList<MigrationStep> steps;
    // Error when no step leads on from the file's version (the app passes its own domain/code).
    KXError unreachableError{QStringLiteral("TesselStoreErrorDomain"), 5,
                             QStringLiteral("No migration step found")};
    QString backupFolder;                         // default: AppPaths::tmp()
    std::function<void(float progress)> progress; // 0..1 over the chain, on the calling thread
};

namespace StoreMigration {

// True for an empty file or one that starts with the SQLite header.
bool looksLikeSqlite(const QString& path);
// PRAGMA user_version of the file; nullopt when it is missing or not a readable SQLite file.
std::optional<int> versionOfStore(const QString& path, KXError* error = nullptr);
// The file exists, is readable and its version differs from the model's.
bool isMigrationNeeded(const QString& path, const ObjectModel& model);
// Brings the file step by step to targetVersion. True when it is there at the end (also when it
// already was, or the file does not exist). Stops at the first failing step: the file then stays
// at the last completed version, untouched by the failed step.
bool migrate(const QString& path, int targetVersion, const MigrationOptions& options,
             KXError* error = nullptr);

} // namespace StoreMigration
