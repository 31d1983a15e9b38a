/*
 * Upgrades a SQLite store file through a chain of steps, each applied to a copy that is then
 * swapped into place. migrate reads the file's user_version through versionOfStore and picks the
 * step whose fromVersion matches. It settles the write-ahead log into the file and copies it, then
 * runs the step and the new user_version in one transaction on the copy. The old file and its
 * companions go to a backup, and the copy takes the original path. MigrationDatabase gives a step
 * plain statement access over the copy's handle, and the backups are removed only after the final
 * file opens at the target version.
 */
#include "store/StoreMigration.h"

#include "core/AppPaths.h"
#include "core/KXLog.h"
#include "store/ObjectModel.h"
#include "store/SqliteConnection.h"
#include "store/StoreSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <sqlite3.h>

namespace {

using StoreSql::kCompanions;

// A missing file is not an error here; each companion name is the path with a suffix from
// kCompanions appended.
void removeWithCompanions(const QString& path) {
    QFile::remove(path);
    for (const char* c : kCompanions)
        QFile::remove(path + QLatin1String(c));
}

// Moves a file and whatever companions it has; on failure moves back what was moved.
bool moveWithCompanions(const QString& from, const QString& to) {
    if (!QFile::rename(from, to))
        return false;
    for (const char* c : kCompanions) {
        const QString companion = from + QLatin1String(c);
        // Absent companions are skipped, so a file in DELETE mode with no leftovers moves with a
        // single rename.
        if (QFileInfo::exists(companion) && !QFile::rename(companion, to + QLatin1String(c))) {
            QFile::rename(to, from);
            return false;
        }
    }
    return true;
}

// Checkpoints the write-ahead log into the file and leaves it in DELETE mode, so that the
// file alone holds the whole store. Returns its version.
std::optional<int> settle(const QString& path, KXError* error) {
    SqliteConnection db;
    if (!db.open(path, false, 5000, error))
        return std::nullopt;
    if (!db.queryInt("SELECT count(*) FROM sqlite_master", error))
        return std::nullopt;
    // The checkpoint result is not checked; only the journal mode switch below must succeed.
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!db.exec("PRAGMA journal_mode = DELETE", error))
        return std::nullopt;
    const auto version = db.queryInt("PRAGMA user_version", error);
    return version ? std::optional<int>(int(*version)) : std::nullopt;
}

} // namespace

// Any rows are gathered and dropped; success means the statement ran to SQLITE_DONE.
bool MigrationDatabase::exec(const QString& sql, const QVariantList& values, KXError* error) {
    return query(sql, values, error).has_value();
}

std::optional<QList<QVariantList>> MigrationDatabase::query(const QString& sql, const QVariantList& values,
                                                            KXError* error) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    auto failure = [this, error](const QString& what) {
        if (error) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
            *error = storeError(StoreErrorMigration, QStringLiteral("%1: %2").arg(what, message),
                                {{QStringLiteral("sqliteCode"), sqlite3_extended_errcode(m_db)}});
        }
        return std::nullopt;
    };
    // sqlite3_prepare_v2 compiles only the first statement of the text, so anything after it is
    // not run. On failure stmt stays null, so there is nothing to finalize.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        return failure(QStringLiteral("Cannot prepare migration statement"));
    // SQLite parameters are 1-based, so values[0] binds to the first ?.
    for (int i = 0; i < values.size(); ++i)
        SqliteConnection::bind(stmt, i + 1, values[i]);
    QList<QVariantList> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL:
                row.append(QVariant());
                break;
            case SQLITE_INTEGER:
                row.append(qlonglong(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(stmt, c));
                break;
            // BLOB columns also land here and are read as UTF-8 text.
            default:
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                             sqlite3_column_bytes(stmt, c)));
            }
        }
        rows.append(row);
    }
    if (rc != SQLITE_DONE) {
        // The error is built before finalizing, so sqlite3_errmsg still describes the failing
        // step.
        auto result = failure(QStringLiteral("Migration statement failed"));
        sqlite3_finalize(stmt);
        return result;
    }
    sqlite3_finalize(stmt);
    return rows;
}

namespace StoreMigration {

bool looksLikeSqlite(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(16);
    // An empty file passes because SQLite treats it as an empty database; a non-empty file shorter
    // than 16 bytes fails.
    return header.isEmpty() || header == QByteArray("SQLite format 3\0", 16);
}

std::optional<int> versionOfStore(const QString& path, KXError* error) {
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = storeError(StoreErrorNoStore, QStringLiteral("No store file at %1").arg(path));
        return std::nullopt;
    }
    // SQLite is not let near a file of another kind: it could discard the companions.
    if (!looksLikeSqlite(path)) {
        if (error)
            *error = storeError(StoreErrorSetAside, QStringLiteral("The file is not a store"));
        return std::nullopt;
    }
    SqliteConnection db;
    if (!db.open(path, false, 5000, error) || !db.queryInt("SELECT count(*) FROM sqlite_master", error))
        return std::nullopt;
    const auto version = db.queryInt("PRAGMA user_version", error);
    return version ? std::optional<int>(int(*version)) : std::nullopt;
}

bool isMigrationNeeded(const QString& path, const ObjectModel& model) {
    const auto version = versionOfStore(path);
    // A missing or unreadable file yields no version and so counts as not needing migration.
    const bool needed = version && *version != model.version();
    KXLog("isMigrationNeeded: %d", needed ? 1 : 0);
    return needed;
}

bool migrate(const QString& path, int targetVersion, const MigrationOptions& options, KXError* error) {
    if (!QFileInfo::exists(path))
        return true;
    const QString backupFolder = options.backupFolder.isEmpty() ? AppPaths::tmp() : options.backupFolder;
    QDir().mkpath(backupFolder);
    QStringList backups;
    int done = 0;
    // The guard allows at most steps.size() + 1 passes, so steps that lead back to an earlier
    // version cannot loop forever; the version reached is checked after the loop.
    for (int guard = 0; guard <= options.steps.size(); ++guard) {
        const auto version = versionOfStore(path, error);
        if (!version)
            return false;
        if (*version == targetVersion)
            break;
        const MigrationStep* step = nullptr;
        for (const auto& s : options.steps) {
            // The first step in list order that starts at the current version and has an apply
            // function is used.
            if (s.fromVersion == *version && s.apply) {
                step = &s;
                break;
            }
        }
        if (!step) {
            if (error)
                *error = options.unreachableError;
            return false;
        }
        if (!settle(path, error))
            return false;
        // The step works on a copy; the file itself is untouched until the copy is complete.
        const QFileInfo info(path);
        // For the path "Store.sqlite" and the step name "v3", the copy is "Store.v3.sqlite" beside
        // it. completeBaseName keeps inner dots, so "a.b.sqlite" gives "a.b.v3.sqlite".
        const QString destination = info.dir().filePath(
            QStringLiteral("%1.%2.%3").arg(info.completeBaseName(), step->name, info.suffix()));
        // Leftovers from an earlier attempt are removed first, because QFile::copy does not
        // overwrite an existing file.
        removeWithCompanions(destination);
        if (!QFile::copy(path, destination)) {
            if (error)
                *error =
                    storeError(StoreErrorMigration, QStringLiteral("Cannot copy the store for migration"));
            return false;
        }
        bool ok = false;
        {
            SqliteConnection db;
            // The error is filled in beforehand, so a step that returns false without setting it
            // still reports which step failed.
            KXError stepError =
                storeError(StoreErrorMigration, QStringLiteral("Migration step %1 failed").arg(step->name));
            // The copy is kept in DELETE mode before the transaction, so the step's changes and
            // the new version commit into the single file.
            if (db.open(destination, false, 5000, &stepError) &&
                db.exec("PRAGMA journal_mode = DELETE", &stepError) &&
                db.exec("BEGIN IMMEDIATE", &stepError)) {
                MigrationDatabase mdb(db.handle());
                // user_version is set inside the same transaction, so the copy's version changes
                // only if the step's work commits too.
                ok = step->apply(mdb, &stepError) &&
                     db.exec("PRAGMA user_version = " + QByteArray::number(step->toVersion), &stepError) &&
                     db.exec("COMMIT", &stepError);
                if (!ok)
                    db.exec("ROLLBACK");
            }
            if (!ok && error)
                *error = stepError;
        }
        if (!ok) {
            removeWithCompanions(destination);
            KXLog("migration step %@ failed", step->name);
            return false;
        }
        // Swap: the old file (with any companion) goes to the backup, the copy takes its place.
        const QString backup = QDir(backupFolder)
                                   .filePath(info.completeBaseName() + QLatin1Char('-') +
                                             QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                             QLatin1Char('.') + info.suffix());
        // A fresh UUID in each backup name keeps the backups of successive steps from colliding in
        // the backup folder.
        if (!moveWithCompanions(path, backup)) {
            removeWithCompanions(destination);
            if (error)
                *error =
                    storeError(StoreErrorMigration, QStringLiteral("Cannot move the store to its backup"));
            return false;
        }
        if (!moveWithCompanions(destination, path)) {
            // The migrated copy could not take the path, so the old file is moved back from its
            // backup.
            moveWithCompanions(backup, path);
            if (error)
                *error = storeError(StoreErrorMigration,
                                    QStringLiteral("Cannot move the migrated store into place"));
            return false;
        }
        backups.append(backup);
        ++done;
        // Inside the loop the fraction stays below 1: one step gives 0.5, two give 0.667, three
        // give 0.75.
        if (options.progress)
            options.progress(float(done) / float(done + 1));
    }
    // The backups are kept until the migrated file opens at the target version.
    KXError openError;
    const auto final = versionOfStore(path, &openError);
    if (!final || *final != targetVersion) {
        // The first backup is the file as it was before any step, so the path returns to its
        // starting version.
        if (!backups.isEmpty()) {
            removeWithCompanions(path);
            moveWithCompanions(backups.first(), path);
        }
        // When the file opened but at another version, the chain did not reach the target and
        // unreachableError is reported.
        if (error)
            *error = final ? options.unreachableError : openError;
        return false;
    }
    for (const auto& backup : std::as_const(backups))
        removeWithCompanions(backup);
    if (options.progress)
        options.progress(1.0f);
    return true;
}

} // namespace StoreMigration
