/*
 * Implements the app's migration chain: one step, version 1 to 2, that rebuilds three ordered
 * relationship link tables from the id columns of version 1. progressivelyMigrateURL hands the
 * chain to StoreMigration::migrate and forwards progress to the optional delegate. Each relink
 * function first checks that its source tables exist, then creates and empties its link table. For
 * each owner row it looks up members by id, drops repeats while keeping first-seen order, and
 * writes them at positions 0, 1, 2 and so on. A failed query stops the step at once and returns
 * false, with the error pointer passed down to the database wrapper.
 */
#include "store/KXMigrationManager.h"

#include "core/KXLog.h"

#include <QHash>
#include <QSet>

namespace {

// Returns false only when the query itself fails. The answer goes to *exists, which is false when
// the count row is missing or zero.
bool hasTable(MigrationDatabase& db, const QString& table, KXError* error, bool* exists) {
    const auto rows =
        db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                 {table}, error);
    if (!rows)
        return false;
    *exists = !rows->isEmpty() && rows->first().value(0).toLongLong() > 0;
    return true;
}

// *all ends true only if every listed table exists, and an empty list gives true. The first failed
// lookup returns false at once, leaving *all as computed so far.
bool tablesExist(MigrationDatabase& db, const QStringList& tables, KXError* error, bool* all) {
    *all = true;
    for (const QString& t : tables) {
        bool exists = false;
        if (!hasTable(db, t, error, &exists))
            return false;
        *all = *all && exists;
    }
    return true;
}

// The link table of an ordered relationship, as the store creates it.
bool createLinkTable(MigrationDatabase& db, const QString& table, KXError* error) {
    // IF NOT EXISTS plus the DELETE means a rerun on a partly migrated file starts from an empty
    // link table instead of adding duplicate rows.
    return db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (\"_owner\" INTEGER NOT NULL, "
                                  "\"_member\" INTEGER NOT NULL, "
                                  "\"_position\" INTEGER NOT NULL)")
                       .arg(table),
                   {}, error) &&
           db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(table), {}, error);
}

bool writeMembers(MigrationDatabase& db, const QString& table, qint64 owner, const QList<qint64>& members,
                  KXError* error) {
    // The position is the list index, so members [7, 3] of owner 5 become rows (5,7,0) and
    // (5,3,1). An empty list writes nothing, and the first failed insert stops the loop.
    for (qsizetype i = 0; i < members.size(); ++i)
        if (!db.exec(
                QStringLiteral("INSERT INTO \"%1\" (\"_owner\", \"_member\", \"_position\") VALUES (?, ?, ?)")
                    .arg(table),
                {owner, members[i], qint64(i)}, error))
            return false;
    return true;
}

// Linear search keeps the first occurrence in its place: appending 4, 2, 4 gives [4, 2].
void appendOnce(QList<qint64>& list, qint64 value) {
    if (!list.contains(value))
        list.append(value);
}

} // namespace

// Starts from the app's own chain; setSteps can replace it before migrating.
KXMigrationManager::KXMigrationManager() : m_steps(modelSteps()) {}

QList<MigrationStep> KXMigrationManager::modelSteps() {
    MigrationStep relink;
    relink.fromVersion = 1;
    relink.toVersion = 2;
    relink.name = QStringLiteral("KXModel 2");
    // && stops at the first relink that fails, so the later link tables are not built.
    relink.apply = [](MigrationDatabase& db, KXError* error) {
        // Items and atoms first, then packages, then categories: each reads only id columns.
        return relinkReses(db, error) && relinkPackages(db, error) && relinkCategories(db, error);
    };
    return {relink};
}

bool KXMigrationManager::progressivelyMigrateURL(const QString& path, int finalVersion, KXError* error) {
    // An empty chain fails before migrate is called. It uses the same domain and code as an
    // unreachable version, but a different message.
    if (m_steps.isEmpty()) {
        if (error)
            *error = KXError(QString::fromLatin1(kKXMigrationErrorDomain), kKXMigrationErrorNoMapping,
                             QStringLiteral("No models found!"));
        return false;
    }
    MigrationOptions options;
    options.steps = m_steps;
    options.unreachableError =
        KXError(QString::fromLatin1(kKXMigrationErrorDomain), kKXMigrationErrorNoMapping,
                QStringLiteral("No mapping model found in bundle"));
    // m_delegate is read at each report, so with no delegate set only the log line is written.
    options.progress = [this](float progress) {
        KXLog("progress: %f", double(progress));
        if (m_delegate)
            m_delegate->migrationProgress(this, progress);
    };
    KXError failure;
    const bool ok = StoreMigration::migrate(path, finalVersion, options, &failure);
    // On success the caller's error is reset to a default KXError; failure is copied only when
    // migrate returned false.
    if (error)
        *error = ok ? KXError() : failure;
    return ok;
}

bool KXMigrationManager::relinkPackages(MigrationDatabase& db, KXError* error) {
    bool present = false;
    if (!tablesExist(db, {QStringLiteral("Package"), QStringLiteral("PackageRes"), QStringLiteral("Res")},
                     error, &present))
        return false;
    // A file lacking any of the three tables has nothing to relink, so the step succeeds without
    // creating the link table.
    if (!present)
        return true;
    const QString link = QStringLiteral("_link_Package_reses");
    if (!createLinkTable(db, link, error))
        return false;
    const auto packages = db.query(
        QStringLiteral("SELECT \"_pk\", \"db_id\" FROM \"Package\" WHERE \"db_id\" IS NOT NULL"), {}, error);
    if (!packages)
        return false;
    // package[1] is the db_id matched against PackageRes.package_id; package[0] is the _pk written
    // as the owner.
    for (const QVariantList& package : *packages) {
        const auto links =
            db.query(QStringLiteral("SELECT \"res_id\" FROM \"PackageRes\" WHERE \"package_id\" = ? "
                                    "ORDER BY \"db_id\" DESC, \"_pk\" ASC"),
                     {package[1]}, error);
        if (!links)
            return false;
        QList<qint64> members;
        for (const QVariantList& l : *links) {
            // Each PackageRes row names a Res by db_id, and this lookup turns it into that Res
            // row's _pk, the value the link table stores.
            const auto res =
                db.query(QStringLiteral("SELECT \"_pk\" FROM \"Res\" WHERE \"db_id\" = ?"), {l[0]}, error);
            if (!res)
                return false;
            if (res->size() == 1) // exactly one resource: anything else is skipped
                appendOnce(members, res->first()[0].toLongLong());
        }
        if (!writeMembers(db, link, package[0].toLongLong(), members, error))
            return false;
    }
    return true;
}

bool KXMigrationManager::relinkCategories(MigrationDatabase& db, KXError* error) {
    bool present = false;
    if (!tablesExist(db,
                     {QStringLiteral("Category"), QStringLiteral("Package"), QStringLiteral("PackageRes"),
                      QStringLiteral("Res")},
                     error, &present))
        return false;
    if (!present)
        return true;
    const QString link = QStringLiteral("_link_Category_packages");
    if (!createLinkTable(db, link, error))
        return false;
    // Every package by db_id (a later row of the same db_id wins).
    const auto packages = db.query(
        QStringLiteral(
            "SELECT \"_pk\", \"db_id\" FROM \"Package\" WHERE \"db_id\" IS NOT NULL ORDER BY \"_pk\""),
        {}, error);
    if (!packages)
        return false;
    // insert replaces, so with rows read in _pk order the largest _pk per db_id is kept. For
    // example, packages (_pk 3, db_id 10) and (_pk 8, db_id 10) map 10 to 8.
    QHash<qint64, qint64> packageByDbId;
    for (const QVariantList& p : *packages)
        packageByDbId.insert(p[1].toLongLong(), p[0].toLongLong());
    const auto categories = db.query(
        QStringLiteral("SELECT \"_pk\", \"db_id\" FROM \"Category\" WHERE \"db_id\" IS NOT NULL"), {}, error);
    if (!categories)
        return false;
    // Members are reached in two hops. First come the category's Res rows by category_id, then
    // each Res's PackageRes rows, whose package_id is resolved through packageByDbId. The order is
    // Res by descending db_id, then links by descending db_id.
    for (const QVariantList& category : *categories) {
        const auto reses = db.query(QStringLiteral("SELECT \"db_id\" FROM \"Res\" WHERE \"category_id\" = ? "
                                                   "ORDER BY \"db_id\" DESC, \"_pk\" ASC"),
                                    {category[1]}, error);
        if (!reses)
            return false;
        QList<qint64> members;
        for (const QVariantList& res : *reses) {
            const auto links =
                db.query(QStringLiteral("SELECT \"package_id\" FROM \"PackageRes\" WHERE \"res_id\" = ? "
                                        "ORDER BY \"db_id\" DESC, \"_pk\" ASC"),
                         {res[0]}, error);
            if (!links)
                return false;
            for (const QVariantList& l : *links)
                if (l[0].isValid() && packageByDbId.contains(l[0].toLongLong()))
                    appendOnce(members, packageByDbId.value(l[0].toLongLong()));
        }
        if (!writeMembers(db, link, category[0].toLongLong(), members, error))
            return false;
    }
    return true;
}

bool KXMigrationManager::relinkReses(MigrationDatabase& db, KXError* error) {
    bool present = false;
    if (!tablesExist(db, {QStringLiteral("Res"), QStringLiteral("Resatom")}, error, &present))
        return false;
    if (!present)
        return true;
    const QString link = QStringLiteral("_link_Res_resatoms");
    if (!createLinkTable(db, link, error))
        return false;
    const auto reses = db.query(
        QStringLiteral("SELECT \"_pk\", \"db_id\" FROM \"Res\" WHERE \"db_id\" IS NOT NULL"), {}, error);
    if (!reses)
        return false;
    // Atoms are matched on res_id against the Res db_id (res[1]). Members are Resatom _pk values,
    // ordered by descending Resatom db_id with _pk breaking ties.
    for (const QVariantList& res : *reses) {
        const auto atoms = db.query(
            QStringLiteral(
                "SELECT \"_pk\" FROM \"Resatom\" WHERE \"res_id\" = ? ORDER BY \"db_id\" DESC, \"_pk\" ASC"),
            {res[1]}, error);
        if (!atoms)
            return false;
        QList<qint64> members;
        for (const QVariantList& a : *atoms)
            appendOnce(members, a[0].toLongLong());
        if (!writeMembers(db, link, res[0].toLongLong(), members, error))
            return false;
    }
    return true;
}
