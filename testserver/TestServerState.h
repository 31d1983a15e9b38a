#pragma once
// The test server's state: tables of JSON objects keyed by a numeric "id" (each table with its next id),
// install sessions (install token -> device, install token -> signed-in user), and a few loose values.
// Handlers use it on the server thread while tests read it from the main thread: every call locks,
// and mutate() runs several steps under one lock. snapshot() and restore() carry the whole of it as
// one JSON object (the state file of TestServerStateFile.h); revision() tells a writer what changed.
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TestServerState {
  public:
    TestServerState() = default;
    TestServerState(const TestServerState&) = delete;
    TestServerState& operator=(const TestServerState&) = delete;

    // Drops everything, then seeds the tables from <dir>/<table>.json. A file that cannot be read or
    // parsed is skipped and named in the returned list.
    QStringList load(const QString& stateDir);
    // Seeds from <dir>/<table>.json only the tables this state does not hold yet (a state kept from
    // before a table was added to the seeds); the tables it holds stay as they are, emptied ones
    // included. Returns the names of the tables added.
    QStringList addMissingTables(const QString& stateDir);
    void clear();

    // ---- tables ----
    QStringList tables() const;
    QList<QJsonObject> rows(const QString& table) const; // ascending id
    std::optional<QJsonObject> row(const QString& table, qint64 id) const;
    QList<QJsonObject> find(const QString& table, const std::function<bool(const QJsonObject&)>& match) const;
    std::optional<QJsonObject> findFirst(const QString& table,
                                         const std::function<bool(const QJsonObject&)>& match) const;
    // Inserts a row; a row without a positive "id" gets the table's next id. Returns the id
    // (0 when the row's id is already taken).
    qint64 insert(const QString& table, QJsonObject row);
    // Merges the fields into the row (the id stays); false when there is no such row.
    bool update(const QString& table, qint64 id, const QJsonObject& fields);
    bool replace(const QString& table, qint64 id, QJsonObject row);
    bool remove(const QString& table, qint64 id);
    int removeWhere(const QString& table, const std::function<bool(const QJsonObject&)>& match);
    qint64 nextId(const QString& table) const;
    void setNextId(const QString& table, qint64 next);

    // ---- sessions ----
    // A new install: a fresh token for the device description; returns the token.
    QString createInstall(const QJsonObject& device);
    bool hasInstall(const QString& token) const;
    QJsonObject device(const QString& token) const;
    void setSessionUser(const QString& token, qint64 userId); // 0 signs the session out
    qint64 sessionUser(const QString& token) const;           // 0 when none or unknown token
    QStringList installTokens() const;

    // ---- loose values (counters, last check codes, ...) ----
    QJsonValue value(const QString& key) const;
    void setValue(const QString& key, const QJsonValue& value);

    // Runs fn under the state's lock (the calls above lock again, which is allowed).
    void mutate(const std::function<void(TestServerState&)>& fn);

    // ---- the whole state as one object ----
    // {"tables": {<name>: {"next_id": N, "rows": [...]}}, "installs": [{"token", "device", "user_id"}],
    //  "values": {...}}
    QJsonObject snapshot() const;
    // Replaces everything with a snapshot. A snapshot of the wrong shape changes nothing: false, with
    // what is wrong in *error.
    bool restore(const QJsonObject& snapshot, QString* error = nullptr);
    // Grows with every change (a writer compares it with the revision it wrote last).
    quint64 revision() const;

    // ---- passwords: only salted hashes are kept ----
    static QString hashPassword(const QString& password, const QByteArray& salt = {}, int iterations = 1000);
    static bool checkPassword(const QString& password, const QString& stored);
    static QString randomToken(); // 32 hex digits from the system's random source

  private:
    struct Table {
        QMap<qint64, QJsonObject> rows;
        qint64 nextId = 1;
    };

    mutable QRecursiveMutex m_mutex;
    QHash<QString, Table> m_tables;
    QHash<QString, QJsonObject> m_devices;
    QHash<QString, qint64> m_sessionUsers;
    QHash<QString, QJsonValue> m_values;
    quint64 m_revision = 0;
};
