/*
 * Opens one store file for a model and hands out contexts that share it. addStore first probes an
 * existing file on a separate connection opened without create: a damage mark, an unreadable file,
 * a failed quick check or a foreign version makes it unusable, and then setAside renames the file
 * and its companions before openFresh creates an empty store at the same path. openFresh runs the
 * version check, schema creation and version stamp inside one immediate transaction and keeps that
 * connection. Main contexts are tracked by weak pointers under m_mutex, and distributeChanges
 * forwards each saved change set to every live main context except the one that saved it.
 */
#include "store/StoreCoordinator.h"

#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "store/SqliteConnection.h"
#include "store/StoreMigration.h"
#include "store/StoreSql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

using StoreSql::kCompanions;

} // namespace

// The constructor is private, so create uses new directly; ownership through shared_ptr is what
// lets newContext call shared_from_this.
std::shared_ptr<StoreCoordinator> StoreCoordinator::create(std::shared_ptr<ObjectModel> model) {
    return std::shared_ptr<StoreCoordinator>(new StoreCoordinator(std::move(model)));
}

StoreCoordinator::StoreCoordinator(std::shared_ptr<ObjectModel> model) : m_model(std::move(model)) {}

StoreCoordinator::~StoreCoordinator() = default;

QString StoreCoordinator::setAside(const QString& path) {
    const QFileInfo info(path);
    // Local time to the second; set-asides within the same second are told apart by the -n counter
    // below.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Only the last extension is kept apart: app.v1.sqlite becomes app.v1-setaside-<stamp>.sqlite.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString target;
    // A name is free only if neither it nor any companion name built from it exists; tries
    // <stamp>, then <stamp>-1, <stamp>-2 and so on.
    for (int n = 0;; ++n) {
        target = info.dir().filePath(info.completeBaseName() + QStringLiteral("-setaside-") + stamp +
                                     (n ? QStringLiteral("-%1").arg(n) : QString()) + suffix);
        bool free = !QFileInfo::exists(target);
        for (const char* c : kCompanions)
            free = free && !QFileInfo::exists(target + QLatin1String(c));
        if (free)
            break;
    }
    // A missing main file is not an error and its companions are still moved; only a failed rename
    // of an existing main file makes the result empty.
    if (QFileInfo::exists(path) && !QFile::rename(path, target))
        return QString();
    for (const char* c : kCompanions) {
        const QString companion = path + QLatin1String(c);
        // Companion renames are not checked and do not change the returned path.
        if (QFileInfo::exists(companion))
            QFile::rename(companion, target + QLatin1String(c));
    }
    return target;
}

bool StoreCoordinator::addStore(const QString& path, const StoreOptions& options, KXError* error) {
    // The model is finalized before any file is touched, so a model that fails to finalize leaves
    // the file where it is.
    if (!m_model->finalize(error))
        return false;
    m_path = QFileInfo(path).absoluteFilePath();
    m_busyTimeoutMs = options.busyTimeoutMs;
    QDir().mkpath(QFileInfo(m_path).absolutePath());

    // Is the existing file a store of this model?
    std::optional<KXError> unusable;
    bool versionDiffers = false;
    const QString damageMark = m_path + QLatin1String(StoreSql::kDamageMark);
    // A mark left for a file that no longer exists is removed, so a new file at this path is not
    // set aside because of it.
    if (!QFileInfo::exists(m_path) && QFileInfo::exists(damageMark))
        QFile::remove(damageMark); // the file it was about is gone
    if (QFileInfo::exists(m_path) && QFileInfo::exists(damageMark)) {
        // SQLite found the file malformed while it was in use: a quick check need not see every fault.
        unusable = storeError(StoreErrorSetAside,
                              QStringLiteral("The store file was found damaged while it was in use."));
    } else if (QFileInfo::exists(m_path)) {
        SqliteConnection probe;
        KXError e = storeError(StoreErrorSetAside, QStringLiteral("not a store file"));
        std::optional<qint64> version, tables;
        std::optional<QString> check;
        // Each query runs only if the previous one succeeded, so e holds the latest failure; the
        // probe opens without create, so it never makes a file.
        if (StoreMigration::looksLikeSqlite(m_path) && probe.open(m_path, false, m_busyTimeoutMs, &e)) {
            tables = probe.queryInt("SELECT count(*) FROM sqlite_master", &e);
            if (tables)
                version = probe.queryInt("PRAGMA user_version", &e);
            // The schema and the version live on the first page; damage further in shows only here.
            if (version)
                check = probe.queryText("PRAGMA quick_check(1)", &e);
        }
        probe.close();
        // A failed quick_check query leaves check empty, which differs from "ok", and the message
        // then comes from e.
        if (version && check != QStringLiteral("ok")) {
            unusable = storeError(
                StoreErrorSetAside,
                QStringLiteral("The store file is damaged: %1").arg(check ? *check : e.localizedDescription));
        } else if (!version) {
            unusable = storeError(
                StoreErrorSetAside,
                QStringLiteral("The store file could not be read: %1").arg(e.localizedDescription));
        } else if (*version != m_model->version() && !(*version == 0 && *tables == 0)) {
            versionDiffers = true;
            unusable = storeError(
                StoreErrorSetAside,
                *version > m_model->version()
                    ? QStringLiteral("The store file was written by a newer version (%1).").arg(*version)
                    : QStringLiteral("The store file has version %1, which this version cannot open.")
                          .arg(*version));
        }
    }
    switch (options.journalMode) {
    case JournalMode::Automatic:
        // versionDiffers is set only when the file is also unusable, so Delete applies to the
        // fresh store opened after the file is set aside.
        m_journalMode = versionDiffers ? JournalMode::Delete : JournalMode::WAL;
        break;
    case JournalMode::WAL:
        m_journalMode = JournalMode::WAL;
        break;
    case JournalMode::Delete:
        m_journalMode = JournalMode::Delete;
        break;
    }

    KXError openError;
    // A file that passed the probe can still fail in openFresh; that failure then becomes the
    // set-aside reason.
    if (!unusable && openFresh(m_path, &openError))
        return true;
    if (!unusable)
        unusable = storeError(
            StoreErrorSetAside,
            QStringLiteral("The store file could not be opened: %1").arg(openError.localizedDescription));
    // Any connection from an earlier open is dropped before the file is renamed.
    m_connection.reset();
    const QString moved = setAside(m_path);
    if (moved.isEmpty()) {
        if (error)
            *error = storeError(StoreErrorSetAside,
                                QStringLiteral("The store file could not be opened nor moved aside."));
        return false;
    }
    KXLog("store set aside: %@ -> %@ (%@)", m_path, moved, unusable->localizedDescription);
    // The report stays filled even if the fresh open below fails.
    m_setAside = SetAsideReport{m_path, moved, *unusable};
    if (!openFresh(m_path, error))
        return false;
    return true;
}

bool StoreCoordinator::openFresh(const QString& path, KXError* error) {
    auto db = std::make_unique<SqliteConnection>();
    if (!db->open(path, true, m_busyTimeoutMs, error))
        return false;
    // The journal mode is set before BEGIN, since SQLite does not switch into or out of WAL inside
    // a transaction.
    const QByteArray mode =
        m_journalMode == JournalMode::WAL ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE";
    // BEGIN IMMEDIATE takes the write lock at once, so the version read, schema creation and
    // version stamp below see no other writer in between.
    if (!db->exec(mode, error) || !db->exec("BEGIN IMMEDIATE", error))
        return false;
    const auto version = db->queryInt("PRAGMA user_version", error);
    const auto tables = db->queryInt("SELECT count(*) FROM sqlite_master", error);
    // The version is checked again inside the transaction, with the same blank-file rule as
    // addStore.
    bool ok = version && tables && (*version == m_model->version() || (*version == 0 && *tables == 0));
    if (version && !ok && error)
        *error = storeError(StoreErrorSetAside, QStringLiteral("The store file has another version"));
    ok = ok && StoreSql::ensureSchema(*db, *m_model, error) &&
         db->exec("PRAGMA user_version = " + QByteArray::number(m_model->version()), error) &&
         db->exec("COMMIT", error);
    if (!ok) {
        // On any failure the transaction is rolled back and db is destroyed on return, closing its
        // connection, while m_connection stays as it was.
        db->exec("ROLLBACK");
        return false;
    }
    // This connection is held until the coordinator is destroyed or a later addStore replaces it.
    m_connection = std::move(db);
    m_hasStore = true;
    return true;
}

ManagedObjectContextPtr StoreCoordinator::mainContext() {
    QMutexLocker lock(&m_mutex);
    if (auto existing = m_mainContext.lock())
        return existing;
    // The lock is released around newContext, which takes m_mutex itself for a main context;
    // QMutex is not recursive.
    lock.unlock();
    auto context = newContext(ContextKind::Main);
    lock.relock();
    m_mainContext = context;
    return context;
}

ManagedObjectContextPtr StoreCoordinator::newContext(ContextKind kind) {
    ManagedObjectContextPtr context(new ManagedObjectContext(shared_from_this(), kind));
    if (kind == ContextKind::Main) {
        QMutexLocker lock(&m_mutex);
        // Expired entries are pruned on each registration so the list does not fill with dead
        // contexts; background contexts are never registered and receive no merges.
        m_mainContexts.removeIf([](const std::weak_ptr<ManagedObjectContext>& w) { return w.expired(); });
        m_mainContexts.append(context);
    }
    return context;
}

void StoreCoordinator::distributeChanges(ManagedObjectContext* source,
                                         const std::shared_ptr<const ChangeSet>& changes) {
    if (changes->isEmpty())
        return;
    QList<std::weak_ptr<ManagedObjectContext>> targets;
    {
        // The list is copied under the lock and merged outside it, so no merge runs while m_mutex
        // is held.
        QMutexLocker lock(&m_mutex);
        targets = m_mainContexts;
    }
    const bool onMain = Dispatch::isMainThread();
    for (const auto& weak : targets) {
        auto target = weak.lock();
        if (!target || target.get() == source)
            continue;
        if (onMain) {
            // On the main thread each merge finishes before distributeChanges returns.
            target->mergeChanges(*changes);
        } else {
            // The worker never waits for the main thread: the change set is queued.
            Dispatch::main([weak, changes]() {
                // The task holds only a weak pointer, so a queued merge does not keep a context
                // alive, while the shared change set lives until the task runs.
                if (auto context = weak.lock())
                    context->mergeChanges(*changes);
            });
        }
    }
}
