#pragma once
// One sqlite3 connection with a cache of prepared statements. Used by the store layer.
#include "core/KXError.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class SqliteConnection {
  public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens the file (creating it when create is true), sets busy_timeout and the per-connection
    // pragmas. False with an error when SQLite refuses.
    bool open(const QString& path, bool create, int busyTimeoutMs, KXError* error = nullptr);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }

    // A cached prepared statement, reset and with its bindings cleared; null with an error.
    sqlite3_stmt* prepare(const QByteArray& sql, KXError* error = nullptr);
    bool exec(const QByteArray& sql, KXError* error = nullptr); // no bindings, may hold several statements
    std::optional<qint64> queryInt(const QByteArray& sql, KXError* error = nullptr);
    // The first column of the first row as text; nullopt with an error when there is no row.
    std::optional<QString> queryText(const QByteArray& sql, KXError* error = nullptr);
    // The connection's last error. Damage that SQLite reports (a malformed file) also leaves the
    // store's damage mark beside the file, so the next open sets the file aside.
    KXError lastError(const QString& what) const;

    // Binds one value: invalid -> NULL, bool/integers -> INTEGER (unsigned bit-cast), string -> TEXT,
    // QDateTime -> INTEGER ms since epoch.
    static bool bind(sqlite3_stmt* stmt, int index, const QVariant& value);

  private:
    void markDamage(int code) const;
    sqlite3* m_db = nullptr;
    QHash<QByteArray, sqlite3_stmt*> m_statements;
};

// A store error with the SQLite code and message in userInfo.
KXError storeError(int code, const QString& description, const QVariantMap& info = {});
