/*
 * Wraps one sqlite3 handle: opening and closing it, running SQL, binding Qt values and turning
 * failures into store errors. prepare hands out statements from a cache keyed by the exact SQL
 * bytes, and queryInt and queryText step such a statement once for a single value and reset it
 * afterwards. Most failures after a handle exists are built by lastError, which also calls
 * markDamage, so a corrupt-file code seen there leaves a mark file beside the database that the
 * coordinator checks on its next addStore.
 */
#include "store/SqliteConnection.h"

#include "core/KXLog.h"
#include "store/ObjectModel.h"
#include "store/StoreSql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {
// Once the cache holds this many statements, the next new one finalizes and drops all of them, so
// a statement from an earlier prepare is no longer valid after such a flush.
constexpr int kStatementCacheLimit = 256;
}

// Every store error shares kStoreErrorDomain; the code tells the causes apart.
KXError storeError(int code, const QString& description, const QVariantMap& info) {
    return KXError(QString::fromLatin1(kStoreErrorDomain), code, description, info);
}

SqliteConnection::~SqliteConnection() {
    close();
}

bool SqliteConnection::open(const QString& path, bool create, int busyTimeoutMs, KXError* error) {
    // Closing first releases a previous handle and its cached statements, so open can be called
    // again on the same object.
    close();
    // NOMUTEX drops SQLite's own locking on this handle, so only one thread at a time may use it.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The error is read before close, while the handle SQLite returns on a failed open still
        // holds the message.
        if (error)
            *error = lastError(QStringLiteral("Cannot open %1").arg(path));
        close();
        return false;
    }
    // Extended codes let lastError report the specific cause; markDamage masks them back to the
    // primary code.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    // LIKE is case-sensitive here, as string predicates are; the ASCII-folding form uses lower().
    exec("PRAGMA case_sensitive_like = ON");
    return true;
}

void SqliteConnection::close() {
    // Statements are finalized before the handle closes, so sqlite3_close_v2 has nothing
    // outstanding to wait on.
    for (auto* stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

KXError SqliteConnection::lastError(const QString& what) const {
    // Without a handle the error reports SQLITE_CANTOPEN with the message "no connection".
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no connection");
    markDamage(code);
    return storeError(StoreErrorSQLite, QStringLiteral("%1: %2").arg(what, message),
                      {{QStringLiteral("sqliteCode"), code}, {QStringLiteral("sqliteMessage"), message}});
}

void SqliteConnection::markDamage(int code) const {
    // The low byte is the primary code, so extended codes such as SQLITE_CORRUPT_INDEX also count
    // as corruption.
    const int primary = code & 0xff;
    if (!m_db || (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB))
        return;
    const char* file = sqlite3_db_filename(m_db, "main");
    if (!file || !*file)
        return; // a store in memory
    const QString mark = QString::fromUtf8(file) + QLatin1String(StoreSql::kDamageMark);
    // An existing mark is left as it is, so repeated errors log once per mark.
    if (QFileInfo::exists(mark))
        return;
    QFile out(mark);
    // The mark is an empty file: only its existence matters, and the log line is written only when
    // it was created.
    if (out.open(QIODevice::WriteOnly))
        KXLog("store damage reported in use: %@ (%@)", QString::fromUtf8(file),
              QString::fromUtf8(sqlite3_errmsg(m_db)));
}

std::optional<QString> SqliteConnection::queryText(const QByteArray& sql, KXError* error) {
    sqlite3_stmt* stmt = prepare(sql, error);
    if (!stmt)
        return std::nullopt;
    // Only the first row is read; SQLITE_DONE from an empty result counts as failure, like any
    // error code.
    const int rc = sqlite3_step(stmt);
    std::optional<QString> result;
    if (rc == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    else if (error)
        *error = lastError(QStringLiteral("Query failed"));
    // Resetting ends the read, so the statement does not keep a read open on the connection.
    sqlite3_reset(stmt);
    return result;
}

sqlite3_stmt* SqliteConnection::prepare(const QByteArray& sql, KXError* error) {
    if (!m_db) {
        if (error)
            *error = storeError(StoreErrorNoStore, QStringLiteral("The store is not open"));
        return nullptr;
    }
    // A cached statement may still hold a step position and bindings from its last use, so both
    // are cleared before it is handed out again.
    if (auto* cached = m_statements.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    sqlite3_stmt* stmt = nullptr;
    // PERSISTENT tells SQLite the statement will be kept and reused, as the cache does.
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
        if (error)
            *error = lastError(QStringLiteral("Cannot prepare statement"));
        return nullptr;
    }
    if (m_statements.size() >= kStatementCacheLimit) {
        for (auto* old : std::as_const(m_statements))
            sqlite3_finalize(old);
        m_statements.clear();
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

bool SqliteConnection::exec(const QByteArray& sql, KXError* error) {
    if (!m_db) {
        if (error)
            *error = storeError(StoreErrorNoStore, QStringLiteral("The store is not open"));
        return false;
    }
    char* message = nullptr;
    // sqlite3_exec runs each statement of the text in turn and stops at the first failure; its
    // message is freed unread because lastError takes the text from the handle.
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
        if (error)
            *error = lastError(QStringLiteral("Statement failed"));
        return false;
    }
    return true;
}

std::optional<qint64> SqliteConnection::queryInt(const QByteArray& sql, KXError* error) {
    sqlite3_stmt* stmt = prepare(sql, error);
    if (!stmt)
        return std::nullopt;
    const int rc = sqlite3_step(stmt);
    std::optional<qint64> result;
    if (rc == SQLITE_ROW)
        result = sqlite3_column_int64(stmt, 0);
    else if (error)
        *error = lastError(QStringLiteral("Query failed"));
    sqlite3_reset(stmt);
    return result;
}

bool SqliteConnection::bind(sqlite3_stmt* stmt, int index, const QVariant& value) {
    // Invalid and null variants both bind SQL NULL before the type is looked at.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, index, value.toBool() ? 1 : 0) == SQLITE_OK;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt:
        // Unsigned values keep their bits: 2^64 - 1 binds as -1, so equality survives but ordering
        // does not.
        return sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(value.toULongLong())) == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QDateTime:
        // Dates bind as the integer StoreSql::epochMs returns.
        return sqlite3_bind_int64(stmt, index, StoreSql::epochMs(value.toDateTime())) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local array is
        // destroyed when bind returns.
        return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    default: {
        // Every other type, QString included, binds as its UTF-8 string form.
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    }
}
