/*
 * Keeps an in-memory database for the test server: named tables of JSON rows keyed by positive id,
 * install tokens with their device objects and signed-in users, and free-form values. All of it is
 * guarded by one mutex, and every change bumps a revision counter that a saver can compare with
 * the revision it last wrote. load seeds tables from a folder of per-table JSON files, and
 * snapshot and restore move the whole state to and from one JSON object. Passwords are kept as
 * "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>" text.
 */
#include "testserver/TestServerState.h"

#include "core/NumberCast.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

// A numeric id is saturated into qint64, so 1e30 becomes its maximum. A string id is parsed, and
// "abc" gives 0. Any other type also gives 0, which callers treat as "no id".
qint64 idOf(const QJsonObject& row) {
    const QJsonValue id = row.value(QStringLiteral("id"));
    if (id.isDouble())
        return NumberCast::saturated<qint64>(id.toDouble());
    if (id.isString())
        return id.toString().toLongLong();
    return 0;
}

// Plain-text passwords in seed files become salted hashes as they are loaded.
QJsonObject withHashedPassword(QJsonObject row) {
    // take() always removes the plain password. A hash is computed only when the row does not
    // already carry one.
    const QJsonValue plain = row.take(QStringLiteral("password"));
    if (plain.isString() && !row.contains(QStringLiteral("password_hash")))
        row.insert(QStringLiteral("password_hash"), TestServerState::hashPassword(plain.toString()));
    return row;
}

} // namespace

QStringList TestServerState::load(const QString& stateDir) {
    QMutexLocker lock(&m_mutex);
    // clear() takes m_mutex again while load holds it, and mutate's function calls locking
    // methods, so the mutex must allow recursive locking.
    clear();
    QStringList failures;
    const QDir dir(stateDir);
    // An empty or missing folder leaves the state empty and reports no failures.
    if (stateDir.isEmpty() || !dir.exists())
        return failures;
    // Files are read in name order, and each file's name before its first dot is the table name;
    // "users.json" fills "users".
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            failures << info.fileName();
            continue;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError) {
            failures << info.fileName();
            continue;
        }
        const QString table = info.completeBaseName();
        QJsonArray list;
        qint64 next = 0;
        // A file holds either a bare array of rows, or an object with "rows" and "next_id".
        if (document.isArray()) {
            list = document.array();
        } else if (document.isObject()) {
            list = document.object().value(QStringLiteral("rows")).toArray();
            next = document.object().value(QStringLiteral("next_id")).toInteger();
        } else {
            failures << info.fileName();
            continue;
        }
        // operator[] creates the table even when it has no rows, so an empty file still yields an
        // empty table.
        Table& t = m_tables[table];
        for (const QJsonValue& value : std::as_const(list)) {
            if (!value.isObject())
                continue;
            QJsonObject row = value.toObject();
            if (table == QLatin1String("users"))
                row = withHashedPassword(row);
            // Rows without a positive id take the table's next id. A row whose id repeats an
            // earlier one replaces it.
            qint64 id = idOf(row);
            if (id <= 0)
                id = t.nextId;
            row.insert(QStringLiteral("id"), id);
            t.rows.insert(id, row);
            t.nextId = std::max(t.nextId, id + 1);
        }
        // The file's next_id can raise the counter but never lower it. Rows with ids 3 and 7 give
        // 8; a next_id of 20 gives 20, and a next_id of 5 leaves 8.
        t.nextId = std::max(t.nextId, next);
    }
    ++m_revision;
    return failures;
}

void TestServerState::clear() {
    QMutexLocker lock(&m_mutex);
    m_tables.clear();
    m_devices.clear();
    m_sessionUsers.clear();
    m_values.clear();
    ++m_revision;
}

QStringList TestServerState::tables() const {
    QMutexLocker lock(&m_mutex);
    QStringList names = m_tables.keys();
    names.sort();
    return names;
}

QList<QJsonObject> TestServerState::rows(const QString& table) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_tables.constFind(table);
    // rows is ordered by id, so the rows come back in ascending id order.
    return it == m_tables.cend() ? QList<QJsonObject>() : it->rows.values();
}

std::optional<QJsonObject> TestServerState::row(const QString& table, qint64 id) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_tables.constFind(table);
    if (it == m_tables.cend() || !it->rows.contains(id))
        return std::nullopt;
    return it->rows.value(id);
}

QList<QJsonObject> TestServerState::find(const QString& table,
                                         const std::function<bool(const QJsonObject&)>& match) const {
    // match runs with the lock held.
    QMutexLocker lock(&m_mutex);
    QList<QJsonObject> found;
    const auto it = m_tables.constFind(table);
    if (it == m_tables.cend())
        return found;
    for (const QJsonObject& row : it->rows) {
        if (match(row))
            found << row;
    }
    return found;
}

std::optional<QJsonObject>
TestServerState::findFirst(const QString& table, const std::function<bool(const QJsonObject&)>& match) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_tables.constFind(table);
    if (it == m_tables.cend())
        return std::nullopt;
    for (const QJsonObject& row : it->rows) {
        if (match(row))
            return row;
    }
    return std::nullopt;
}

// A row without a positive id takes the next id. For example, with nextId 8 it becomes row 8 and
// nextId becomes 9, while a row given id 20 moves nextId to 21.
qint64 TestServerState::insert(const QString& table, QJsonObject row) {
    QMutexLocker lock(&m_mutex);
    Table& t = m_tables[table];
    qint64 id = idOf(row);
    if (id <= 0)
        id = t.nextId;
    // An id already in use returns 0 and changes nothing, including the revision.
    if (t.rows.contains(id))
        return 0;
    row.insert(QStringLiteral("id"), id);
    t.rows.insert(id, row);
    t.nextId = std::max(t.nextId, id + 1);
    ++m_revision;
    return id;
}

bool TestServerState::update(const QString& table, qint64 id, const QJsonObject& fields) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_tables.find(table);
    if (it == m_tables.end() || !it->rows.contains(id))
        return false;
    QJsonObject& row = it->rows[id];
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        // "id" is skipped, so an update can never move a row to another key.
        if (field.key() != QLatin1String("id"))
            row.insert(field.key(), field.value());
    }
    ++m_revision;
    return true;
}

bool TestServerState::replace(const QString& table, qint64 id, QJsonObject row) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_tables.find(table);
    if (it == m_tables.end() || !it->rows.contains(id))
        return false;
    // The stored row always keeps its key as "id", whatever the new object says.
    row.insert(QStringLiteral("id"), id);
    it->rows[id] = row;
    ++m_revision;
    return true;
}

bool TestServerState::remove(const QString& table, qint64 id) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_tables.find(table);
    if (it == m_tables.end() || it->rows.remove(id) == 0)
        return false;
    ++m_revision;
    return true;
}

int TestServerState::removeWhere(const QString& table, const std::function<bool(const QJsonObject&)>& match) {
    QMutexLocker lock(&m_mutex);
    const auto it = m_tables.find(table);
    if (it == m_tables.end())
        return 0;
    int removed = 0;
    // erase() returns the iterator after the removed row, so the loop advances only when it keeps
    // a row.
    for (auto row = it->rows.begin(); row != it->rows.end();) {
        if (match(row.value())) {
            row = it->rows.erase(row);
            ++removed;
        } else {
            ++row;
        }
    }
    // The revision moves only when a row was actually removed.
    if (removed > 0)
        ++m_revision;
    return removed;
}

qint64 TestServerState::nextId(const QString& table) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_tables.constFind(table);
    // An unknown table reports 1 without being created.
    return it == m_tables.cend() ? 1 : it->nextId;
}

void TestServerState::setNextId(const QString& table, qint64 next) {
    QMutexLocker lock(&m_mutex);
    Table& t = m_tables[table];
    const qint64 highest = t.rows.isEmpty() ? 0 : t.rows.lastKey();
    // The counter is never set below highest id + 1. With rows up to 7, setNextId(3) gives 8. A
    // missing table is created empty.
    t.nextId = std::max(next, highest + 1);
    ++m_revision;
}

QString TestServerState::randomToken() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    // The four random words give 16 bytes, which become a 32-character hex token.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

QString TestServerState::createInstall(const QJsonObject& device) {
    QMutexLocker lock(&m_mutex);
    QString token;
    // A new token is drawn until it is unused, so an install never takes over another's entry.
    do {
        token = randomToken();
    } while (m_devices.contains(token));
    m_devices.insert(token, device);
    ++m_revision;
    return token;
}

bool TestServerState::hasInstall(const QString& token) const {
    QMutexLocker lock(&m_mutex);
    return !token.isEmpty() && m_devices.contains(token);
}

QJsonObject TestServerState::device(const QString& token) const {
    QMutexLocker lock(&m_mutex);
    return m_devices.value(token);
}

void TestServerState::setSessionUser(const QString& token, qint64 userId) {
    QMutexLocker lock(&m_mutex);
    // Tokens that were never created are ignored, without a revision change. A user id of 0 or
    // below ends the session.
    if (!m_devices.contains(token))
        return;
    if (userId > 0)
        m_sessionUsers.insert(token, userId);
    else
        m_sessionUsers.remove(token);
    ++m_revision;
}

qint64 TestServerState::sessionUser(const QString& token) const {
    QMutexLocker lock(&m_mutex);
    return m_sessionUsers.value(token, 0);
}

QStringList TestServerState::installTokens() const {
    QMutexLocker lock(&m_mutex);
    return m_devices.keys();
}

QJsonValue TestServerState::value(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    // A missing key gives Undefined, so callers can tell it from a stored null.
    return m_values.value(key, QJsonValue(QJsonValue::Undefined));
}

void TestServerState::setValue(const QString& key, const QJsonValue& value) {
    QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
    ++m_revision;
}

void TestServerState::mutate(const std::function<void(TestServerState&)>& fn) {
    QMutexLocker lock(&m_mutex);
    // fn runs entirely under the lock, so its sequence of calls appears as one step to other
    // threads. Only the calls it makes move the revision.
    fn(*this);
}

QJsonObject TestServerState::snapshot() const {
    QMutexLocker lock(&m_mutex);
    QJsonObject tables;
    for (auto table = m_tables.cbegin(); table != m_tables.cend(); ++table) {
        QJsonArray rows;
        for (const QJsonObject& row : table->rows)
            rows.append(row);
        // Each table is written as {"next_id", "rows"}, the shape restore expects.
        tables.insert(table.key(), QJsonObject{{"next_id", table->nextId}, {"rows", rows}});
    }
    QJsonArray installs;
    QStringList tokens = m_devices.keys();
    // Tokens are sorted so the same state always gives the same list. A token without a session is
    // written with user_id 0.
    tokens.sort();
    for (const QString& token : std::as_const(tokens)) {
        installs.append(QJsonObject{{"token", token},
                                    {"device", m_devices.value(token)},
                                    {"user_id", m_sessionUsers.value(token, 0)}});
    }
    QJsonObject values;
    for (auto value = m_values.cbegin(); value != m_values.cend(); ++value)
        values.insert(value.key(), value.value());
    return QJsonObject{{"tables", tables}, {"installs", installs}, {"values", values}};
}

bool TestServerState::restore(const QJsonObject& snapshot, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QJsonValue tablesValue = snapshot.value(QStringLiteral("tables"));
    const QJsonValue installsValue = snapshot.value(QStringLiteral("installs"));
    const QJsonValue valuesValue = snapshot.value(QStringLiteral("values"));
    if (!tablesValue.isObject() || !installsValue.isArray() || !valuesValue.isObject())
        return fail(QStringLiteral("no tables, installs and values"));

    // Everything is checked before anything is replaced.
    QHash<QString, Table> tables;
    const QJsonObject tablesObject = tablesValue.toObject();
    for (auto it = tablesObject.begin(); it != tablesObject.end(); ++it) {
        const QJsonObject table = it.value().toObject();
        const QJsonValue next = table.value(QStringLiteral("next_id"));
        // A table must be an object with a numeric next_id and a rows array.
        if (!it.value().isObject() || !next.isDouble() || !table.value(QStringLiteral("rows")).isArray())
            return fail(QStringLiteral("table \"%1\" is malformed").arg(it.key()));
        Table& t = tables[it.key()];
        for (const QJsonValue& value : table.value(QStringLiteral("rows")).toArray()) {
            const qint64 id = idOf(value.toObject());
            // Unlike load, restore assigns no ids: every row must be an object with a positive id
            // found nowhere else in its table.
            if (!value.isObject() || id <= 0 || t.rows.contains(id))
                return fail(QStringLiteral("table \"%1\" has a row without a unique id").arg(it.key()));
            QJsonObject row = value.toObject();
            row.insert(QStringLiteral("id"), id);
            t.rows.insert(id, row);
        }
        const qint64 highest = t.rows.isEmpty() ? 0 : t.rows.lastKey();
        // The saved next_id is raised above the highest id if it falls behind.
        t.nextId = std::max(next.toInteger(), highest + 1);
    }
    QHash<QString, QJsonObject> devices;
    QHash<QString, qint64> sessionUsers;
    for (const QJsonValue& value : installsValue.toArray()) {
        const QJsonObject install = value.toObject();
        const QString token = install.value(QStringLiteral("token")).toString();
        // Each install needs a non-empty token and a device object. A missing or non-positive
        // user_id restores no session, and a repeated token replaces the earlier one.
        if (token.isEmpty() || !install.value(QStringLiteral("device")).isObject())
            return fail(QStringLiteral("an install without a token or device"));
        devices.insert(token, install.value(QStringLiteral("device")).toObject());
        const qint64 userId = install.value(QStringLiteral("user_id")).toInteger();
        if (userId > 0)
            sessionUsers.insert(token, userId);
    }
    QHash<QString, QJsonValue> values;
    const QJsonObject valuesObject = valuesValue.toObject();
    for (auto it = valuesObject.begin(); it != valuesObject.end(); ++it)
        values.insert(it.key(), it.value());

    // The lock is taken only to swap in the checked data, so a failed restore leaves the current
    // state whole.
    QMutexLocker lock(&m_mutex);
    m_tables = std::move(tables);
    m_devices = std::move(devices);
    m_sessionUsers = std::move(sessionUsers);
    m_values = std::move(values);
    ++m_revision;
    return true;
}

QStringList TestServerState::addMissingTables(const QString& stateDir) {
    TestServerState seeds;
    // The seeds are loaded into a separate state. Tables that already exist are kept as they are,
    // even when the seeds hold other rows for them.
    seeds.load(stateDir);
    QStringList added;
    QMutexLocker lock(&m_mutex);
    for (auto it = seeds.m_tables.cbegin(); it != seeds.m_tables.cend(); ++it) {
        if (m_tables.contains(it.key()))
            continue;
        m_tables.insert(it.key(), it.value());
        added << it.key();
    }
    if (!added.isEmpty())
        ++m_revision;
    // The names of the added tables are returned sorted, and the revision moves only when at least
    // one was added.
    added.sort();
    return added;
}

quint64 TestServerState::revision() const {
    QMutexLocker lock(&m_mutex);
    return m_revision;
}

QString TestServerState::hashPassword(const QString& password, const QByteArray& salt, int iterations) {
    QByteArray s = salt;
    // An empty salt is replaced by 16 random bytes, filled as 4 words.
    if (s.isEmpty()) {
        s.resize(16);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(s.data()), 4);
    }
    const QByteArray hash =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), s, iterations, 32);
    return QStringLiteral("pbkdf2_sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(s.toHex()), QString::fromLatin1(hash.toHex()));
}

bool TestServerState::checkPassword(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    // The stored text must have exactly four "$" parts, starting with the scheme name.
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2_sha256"))
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // The iteration count must lie between 1 and 1000000, which bounds the work one check can
    // cost.
    if (!ok || iterations < 1 || iterations > 1000000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    // The key is derived at the stored hash's length, so stored hashes of any length can be
    // checked.
    const QByteArray actual = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, expected.size());
    // Compare without an early exit.
    if (actual.size() != expected.size())
        return false;
    // diff collects the XOR of every byte pair, and it is zero only if all bytes match.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual.at(i) ^ expected.at(i));
    return diff == 0;
}
