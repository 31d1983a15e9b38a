/*
 * Stores text secrets by key, either in the system keyring through QtKeychain or in a JSON object
 * file under the library folder. Each public call tries the keyring first when four conditions
 * hold: it is compiled in, the environment or configuration has not chosen the file, a session bus
 * seems present, and no keyring job has failed yet in this process. Otherwise, or after a failed
 * job, the call uses the file. Keyring jobs run synchronously on the main thread with a time-out,
 * and every file access re-reads and rewrites the whole object under one mutex.
 */
#include "core/SecretStore.h"

#include "core/AppConfig.h"
#include "core/AppPaths.h"
#include "core/Dispatch.h"
#include "core/FileUtil.h"
#include "core/KXLog.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <QTimer>
#include <optional>

#ifdef TESSEL_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace {

// Serializes each read-modify-write of the secrets file within this process; other processes are
// not locked out.
QMutex fileMutex;

QString secretsPath() {
    return AppPaths::library() + QStringLiteral("/secrets.json");
}

// ---- the file store: Library/secrets.json, owner read/write only ----

QJsonObject readFileLocked() {
    // Caller holds fileMutex. A missing file reads as an empty object.
    const QString path = secretsPath();
    if (!QFileInfo::exists(path))
        return {};
    bool ok = false;
    const QByteArray data = FileUtil::readAll(path, &ok);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    // A read error, a JSON parse error or a top level that is not an object all count as damage.
    if (ok && error.error == QJsonParseError::NoError && doc.isObject())
        return doc.object();
    // Damaged: keep it aside rather than overwrite it with the next write.
    const QString aside =
        path + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    // If the rename fails, the caller still gets an empty object, and the next write replaces the
    // damaged file.
    if (QFile::rename(path, aside))
        KXLog("SecretStore: unreadable secrets file moved to %@", aside);
    return {};
}

bool writeFileLocked(const QJsonObject& secrets) {
    const QString path = secretsPath();
    if (!FileUtil::makePath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // With no direct-write fallback, QSaveFile writes only to a temporary, so any failure below
    // leaves the previous secrets file intact.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Narrow the permissions of the new file before any secret is written into it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Discards the temporary; the old file stays as it was.
        file.cancelWriting();
        return false;
    }
    // The whole object is rewritten each time as compact JSON.
    const QByteArray data = QJsonDocument(secrets).toJson(QJsonDocument::Compact);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    // Replaces the old file with the finished temporary; false if that step fails.
    return file.commit();
}

QString fileValue(const QString& key) {
    QMutexLocker lock(&fileMutex);
    // A missing key or a non-string value reads as an empty string.
    return readFileLocked().value(key).toString();
}

bool fileContains(const QString& key) {
    QMutexLocker lock(&fileMutex);
    return readFileLocked().contains(key);
}

bool fileSet(const QString& key, const QString& secret) {
    QMutexLocker lock(&fileMutex);
    // The read and the write happen under one lock, so two setters in this process cannot drop
    // each other's key.
    QJsonObject secrets = readFileLocked();
    secrets.insert(key, secret);
    return writeFileLocked(secrets);
}

bool fileRemove(const QString& key) {
    QMutexLocker lock(&fileMutex);
    QJsonObject secrets = readFileLocked();
    // Removing an absent key succeeds without writing, so no file is created just to delete from
    // it.
    if (!secrets.contains(key))
        return true;
    secrets.remove(key);
    return writeFileLocked(secrets);
}

// ---- the system keyring ----

bool fileChosen() {
    // The environment is checked first; "file" in any letter case in either place picks the file
    // store.
    const QString fromEnvironment = qEnvironmentVariable("TESSEL_SECRETS");
    if (fromEnvironment.compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return true;
    return AppConfig::value(QStringLiteral("secrets/backend"))
               .compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

#ifdef TESSEL_HAVE_KEYCHAIN
constexpr int kKeychainTimeoutMs = 3000;
const QString kService = QStringLiteral("tessel");

QMutex keychainMutex;
bool keychainFailed = false; // after one failure the session stays on the file store

// Judges whether a session bus is reachable without contacting it. No address means no bus. For a
// unix:path address, only the part before the first comma is taken as the socket, and that socket
// must exist; any other address form is assumed reachable. For example,
// unix:path=/run/user/1/bus,guid=x checks /run/user/1/bus.
bool sessionBusPresent() {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return false;
    const QString prefix = QStringLiteral("unix:path=");
    if (address.startsWith(prefix)) {
        const QString socket = address.mid(prefix.size()).section(QLatin1Char(','), 0, 0);
        return QFileInfo::exists(socket);
    }
    return true;
}

enum class Outcome { Ok, NotFound, Failed };

// Runs one keychain job to its end or the time-out on a local event loop, on the main thread.
// A job that times out is left to finish and delete itself.
Outcome runJob(QKeychain::Job* job, QString* text) {
    // Stays Failed if the job never reports before the time-out.
    Outcome outcome = Outcome::Failed;
    Dispatch::mainSync([job, text, &outcome]() {
        auto result = std::make_shared<std::optional<Outcome>>();
        auto data = std::make_shared<QString>();
        QEventLoop loop;
        QObject::connect(job, &QKeychain::Job::finished, &loop,
                         [result, data, &loop](QKeychain::Job* finished) {
                             if (finished->error() == QKeychain::NoError) {
                                 *result = Outcome::Ok;
                                 if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                                     *data = read->textData();
                             } else {
                                 *result = finished->error() == QKeychain::EntryNotFound ? Outcome::NotFound
                                                                                         : Outcome::Failed;
                             }
                             loop.quit();
                         });
        // The loop is the timer's context, so the timer cannot fire after this call returns.
        QTimer::singleShot(kKeychainTimeoutMs, &loop, &QEventLoop::quit);
        // The job deletes itself once it finishes, including after a time-out.
        job->setAutoDelete(true);
        job->start();
        // If finished was already emitted during start, the loop is not entered.
        if (!result->has_value())
            loop.exec();
        // An empty result means the time-out ended the loop, which counts as Failed.
        outcome = result->value_or(Outcome::Failed);
        if (text)
            *text = *data;
    });
    return outcome;
}

// Environment, configuration and bus are checked on every call; the failure flag is read under
// keychainMutex.
bool keychainUsable() {
    if (fileChosen() || !sessionBusPresent())
        return false;
    QMutexLocker lock(&keychainMutex);
    return !keychainFailed;
}

void markKeychainFailed() {
    QMutexLocker lock(&keychainMutex);
    if (!keychainFailed)
        KXLog("SecretStore: the keyring did not answer; using the file store");
    keychainFailed = true;
}
#endif

} // namespace

namespace SecretStore {

// Names the store the next call would use; this can change to file after a keyring failure.
QString backendName() {
#ifdef TESSEL_HAVE_KEYCHAIN
    if (keychainUsable())
        return QStringLiteral("keychain");
#endif
    return QStringLiteral("file");
}

QString value(const QString& key) {
#ifdef TESSEL_HAVE_KEYCHAIN
    if (keychainUsable()) {
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(key);
        QString text;
        switch (runJob(job, &text)) {
        case Outcome::Ok:
            return text;
        case Outcome::NotFound:
            break; // may have been kept in the file while the keyring was away
        case Outcome::Failed:
            markKeychainFailed();
            break;
        }
    }
#endif
    return fileValue(key);
}

bool contains(const QString& key) {
#ifdef TESSEL_HAVE_KEYCHAIN
    if (keychainUsable()) {
        auto* job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(key);
        // NotFound falls through to the file without marking the keyring failed.
        const Outcome outcome = runJob(job, nullptr);
        if (outcome == Outcome::Ok)
            return true;
        if (outcome == Outcome::Failed)
            markKeychainFailed();
    }
#endif
    return fileContains(key);
}

bool setValue(const QString& key, const QString& secret) {
#ifdef TESSEL_HAVE_KEYCHAIN
    if (keychainUsable()) {
        auto* job = new QKeychain::WritePasswordJob(kService);
        job->setKey(key);
        job->setTextData(secret);
        // Any outcome other than Ok marks the keyring failed for the rest of the process, and the
        // secret goes to the file instead.
        if (runJob(job, nullptr) == Outcome::Ok) {
            fileRemove(key); // no stale copy left in the file
            return true;
        }
        markKeychainFailed();
    }
#endif
    return fileSet(key, secret);
}

bool remove(const QString& key) {
    bool removed = true;
#ifdef TESSEL_HAVE_KEYCHAIN
    if (keychainUsable()) {
        auto* job = new QKeychain::DeletePasswordJob(kService);
        job->setKey(key);
        const Outcome outcome = runJob(job, nullptr);
        // NotFound counts as removed; only Failed makes the result false.
        if (outcome == Outcome::Failed) {
            markKeychainFailed();
            removed = false;
        }
    }
#endif
    // Always clear the file too: a value may have been kept there while the keyring was away.
    return fileRemove(key) && removed;
}

} // namespace SecretStore
