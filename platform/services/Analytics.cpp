/*
 * Keeps all analytics state in one process-wide struct behind a mutex. Each public call locks it
 * and updates it; start, page and event calls then build a record that emitRecord timestamps,
 * appends to the log file as one compact JSON line and finally hands to every registered recorder
 * after the lock is released. Page timers are keyed by page name, pairing each begin with the next
 * end. Only start checks the started flag; the other calls record whether or not start ran.
 */
#include "services/Analytics.h"

#include "core/AppPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>

namespace {

struct State {
    QMutex mutex;
    bool started = false;
    bool crashReports = false;
    QString version;
    QHash<QString, QElapsedTimer> pages;
    QMap<int, Analytics::Recorder> recorders;
    // Tokens start at 1 and only grow, so a removed token is never handed out again.
    int nextToken = 1;
};

State& state() {
    // A function-local static, so it is built on first use with thread-safe initialisation.
    static State s;
    return s;
}

// Writes the line and calls the recorders outside the lock, so a recorder may call back in.
void emitRecord(AnalyticsRecord record, QMutexLocker<QMutex>& lock) {
    // The time is always set here, replacing anything the caller put in the record.
    record.time = QDateTime::currentDateTimeUtc();
    QJsonObject line{{QStringLiteral("time"), record.time.toString(Qt::ISODateWithMs)},
                     {QStringLiteral("kind"), record.kind},
                     {QStringLiteral("name"), record.name}};
    if (!record.attributes.isEmpty())
        line.insert(QStringLiteral("attributes"), QJsonObject::fromVariantMap(record.attributes));
    if (record.durationMs >= 0)
        line.insert(QStringLiteral("durationMs"), record.durationMs);
    QFile file(Analytics::logFilePath());
    // If the file cannot be opened the line is skipped, but recorders are still called.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    // A copy taken under the lock, so recorders added or removed during the callbacks do not
    // change this round.
    const QList<Analytics::Recorder> recorders = state().recorders.values();
    lock.unlock();
    for (const Analytics::Recorder& recorder : recorders)
        recorder(record);
}

} // namespace

void Analytics::setCrashReportEnabled(bool enabled) {
    QMutexLocker lock(&state().mutex);
    state().crashReports = enabled;
}

void Analytics::setAppVersion(const QString& version) {
    QMutexLocker lock(&state().mutex);
    state().version = version;
}

void Analytics::start(const QString& appKey, int reportPolicy, const QString& channelId) {
    QMutexLocker lock(&state().mutex);
    // An empty key leaves started false; a second start is ignored until reset.
    if (appKey.isEmpty() || state().started)
        return;
    state().started = true;
    // The app key identifies the app to the service; it is not written to the log.
    AnalyticsRecord record{QStringLiteral("start"),
                           state().version,
                           {{QStringLiteral("reportPolicy"), reportPolicy},
                            {QStringLiteral("channel"), channelId},
                            {QStringLiteral("crashReports"), state().crashReports}},
                           -1,
                           {}};
    emitRecord(record, lock);
}

bool Analytics::isStarted() {
    QMutexLocker lock(&state().mutex);
    return state().started;
}

void Analytics::beginLogPageView(const QString& page) {
    if (page.isEmpty())
        return;
    QMutexLocker lock(&state().mutex);
    // A second begin for the same page restarts its timer.
    state().pages[page].start();
    emitRecord({QStringLiteral("pageBegin"), page, {}, -1, {}}, lock);
}

void Analytics::endLogPageView(const QString& page) {
    if (page.isEmpty())
        return;
    QMutexLocker lock(&state().mutex);
    qint64 duration = -1;
    const auto it = state().pages.find(page);
    if (it != state().pages.end()) {
        // An end without a matching begin keeps -1, so the line carries no durationMs.
        duration = it->elapsed();
        state().pages.erase(it);
    }
    emitRecord({QStringLiteral("pageEnd"), page, {}, duration, {}}, lock);
}

void Analytics::event(const QString& eventId, const QVariantMap& attributes) {
    if (eventId.isEmpty())
        return;
    QMutexLocker lock(&state().mutex);
    emitRecord({QStringLiteral("event"), eventId, attributes, -1, {}}, lock);
}

QString Analytics::logFilePath() {
    return AppPaths::caches() + QStringLiteral("/analytics.log");
}

int Analytics::addRecorder(Recorder recorder) {
    QMutexLocker lock(&state().mutex);
    const int token = state().nextToken++;
    state().recorders.insert(token, std::move(recorder));
    return token;
}

void Analytics::removeRecorder(int token) {
    QMutexLocker lock(&state().mutex);
    state().recorders.remove(token);
}

void Analytics::reset() {
    QMutexLocker lock(&state().mutex);
    // The version, crash-report flag, recorders and token counter survive a reset.
    state().started = false;
    state().pages.clear();
}
