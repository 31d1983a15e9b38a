/*
 * Runs the test server's main-thread side and holds the helpers for requests and replies. The
 * constructor resolves the folders, loads the kept or seeded state and the demo texts, then
 * registers every handler group. start() moves a worker onto its own thread and blocks until it
 * listens; stop() deletes the worker on that thread, joins the thread and writes the state.
 * Handlers, overrides, recorded requests, the configuration document and the base URL live in
 * Shared under its mutex, so a test can change them while the worker answers. Saving compares
 * revisions with the last written ones and skips state that has not changed.
 */
#include "testserver/TestServer.h"

#include "core/Device.h"
#include "testserver/DemoTexts.h"
#include "testserver/TestServerShared.h"
#include "testserver/TestServerStateFile.h"
#include "testserver/TestServerWorker.h"
#include "testserver/handlers/Handlers.h"
#include "testserver/handlers/TaskState.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QThread>

#ifndef TESSEL_TESTSERVER_FIXTURES
// A build that does not define the fixture folder still compiles, and defaultDataDir() then
// returns an empty string.
#define TESSEL_TESTSERVER_FIXTURES ""
#endif

// ---- RecordedRequest / ApiRequest ----------------------------------------------------------------

QByteArray RecordedRequest::header(const QByteArray& name) const {
    // Returns the first match only, and an empty array when the header is absent, so an absent
    // header and an empty one look alike; hasHeader() tells them apart.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {
QString lastValue(const QList<QPair<QString, QString>>& items, const QString& key,
                  const QString& fallback = {}) {
    // Scans backwards so the last duplicate wins: for "?a=1&a=2", lastValue(query, "a") gives "2".
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items.at(i).first == key)
            return items.at(i).second;
    }
    return fallback;
}
} // namespace

QString RecordedRequest::queryValue(const QString& key) const {
    return lastValue(query, key);
}
QString RecordedRequest::formValue(const QString& key) const {
    return lastValue(form, key);
}

// True for any occurrence of the key, even one whose value is empty.
bool ApiRequest::has(const QString& key) const {
    for (const auto& item : params) {
        if (item.first == key)
            return true;
    }
    return false;
}

QString ApiRequest::value(const QString& key, const QString& fallback) const {
    return lastValue(params, key, fallback);
}

QString ApiRequest::asRead(const QString& text) const {
    // english is null unless the request asked for English, and the text then comes back
    // unchanged.
    return english ? english->english(text) : text;
}

QJsonObject ApiRequest::paramsObject() const {
    QJsonObject object;
    // QJsonObject::insert replaces an existing key, so a later duplicate overwrites an earlier
    // one, the same rule value() follows.
    for (const auto& [key, value] : params)
        object.insert(key, value);
    return object;
}

// ---- TestReply ---------------------------------------------------------------------------------------

TestReply TestReply::json(const QJsonObject& envelope, int status) {
    TestReply reply;
    reply.status = status;
    reply.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return reply;
}

TestReply TestReply::ok(const QJsonValue& data, const QString& message) {
    return json(QJsonObject{{"status", "ok"}, {"message", message}, {"data", data}});
}

TestReply TestReply::error(const QString& key, const QString& message) {
    // The message is a nested object carrying the error key, not a plain string as in ok().
    return json(QJsonObject{{"status", "error"},
                            {"message", QJsonObject{{"message", message}, {"key", key}}},
                            {"data", QJsonValue::Null}});
}

TestReply TestReply::raw(int status, const QByteArray& body, const QByteArray& contentType) {
    TestReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

TestReply TestReply::html(const QByteArray& body, int status) {
    return raw(status, body, "text/html; charset=utf-8");
}

TestReply TestReply::silence() {
    TestReply reply;
    // Keeps the default status and body; only the never flag tells the worker to hold the
    // connection open without answering.
    reply.never = true;
    return reply;
}

TestReply TestReply::delayed(int ms) const {
    // The modifiers return changed copies, so they chain, e.g.
    // TestReply::ok().delayed(500).heldBack().
    TestReply copy = *this;
    copy.delayMs = ms;
    return copy;
}

TestReply TestReply::heldBack() const {
    TestReply copy = *this;
    copy.held = true;
    return copy;
}

TestReply TestReply::cut(qsizetype bytes) const {
    TestReply copy = *this;
    // A negative count clamps to 0: cut(-5) sends the head and no body bytes, while the default of
    // -1 means the reply is not cut.
    copy.cutAfter = std::max<qsizetype>(0, bytes);
    return copy;
}

// ---- Shared --------------------------------------------------------------------------------------

std::optional<TestReply> TestServer::Shared::takeOverride(QHash<QString, Override>& table,
                                                          const QString& key) {
    // remaining is -1 for a persistent override and a positive count otherwise. With times 2 the
    // first call takes it from 2 to 1 and keeps it, the second takes it to 0 and erases it, and
    // the third finds nothing. The reply is copied out before the erase.
    QMutexLocker lock(&mutex);
    const auto it = table.find(key);
    if (it == table.end())
        return std::nullopt;
    TestReply reply = it->reply;
    if (it->remaining > 0 && --it->remaining == 0)
        table.erase(it);
    return reply;
}

quint64 TestServer::Shared::record(RecordedRequest request) {
    QMutexLocker lock(&mutex);
    // The serial is assigned under the same lock as the append, so serials follow the order in the
    // list.
    request.serial = nextSerial++;
    requests.append(request);
    return request.serial;
}

// If clearRequests() has dropped the request in the meantime, no entry matches and nothing
// changes.
void TestServer::Shared::markClosedUnanswered(quint64 serial) {
    QMutexLocker lock(&mutex);
    for (RecordedRequest& request : requests)
        if (request.serial == serial)
            request.closedUnanswered = true;
}

void TestServer::Shared::loadState() {
    const QString seeds = dataDir + QStringLiteral("/_state");
    // Without a state file the state lives in memory only and always starts from the seeds.
    if (stateFile.isEmpty()) {
        state.load(seeds);
        return;
    }
    using Outcome = TestServerStateFile::ReadResult::Outcome;
    const TestServerStateFile::ReadResult kept = TestServerStateFile::read(stateFile);
    QString error = kept.error;
    // restore() can overwrite error, so a warning below reports either the read failure or the
    // restore failure.
    if (kept.outcome == Outcome::Read && state.restore(kept.contents, &error)) {
        // Before the server thread runs: nothing else holds these yet.
        for (const QJsonValue& key : kept.contents.value(QStringLiteral("removed_demo_files")).toArray()) {
            // Keys in the kept file that fail the safety check are dropped rather than loaded.
            if (TestFileStore::isSafeKey(key.toString()))
                removedDemoKeys.insert(key.toString());
        }
        // The seeds may have grown tables since the state was kept: those start from their seeds.
        const QStringList added = state.addMissingTables(seeds);
        // When tables were added from the seeds, the saved revision is reset to 0 so the merged
        // tables count as unsaved and get written.
        savedStateRevision = added.isEmpty() ? state.revision() : 0;
        // The removed demo keys just loaded match the file, so they count as saved.
        savedDemoRevision = removedDemoRevision;
        qInfo().noquote() << QStringLiteral("Test server: state from %1").arg(stateFile);
        if (!added.isEmpty())
            qInfo().noquote() << QStringLiteral(
                                     "Test server: tables new to the kept state, from the seeds: %1")
                                     .arg(added.join(QStringLiteral(", ")));
        return;
    }
    // A missing file is the normal first run and stays silent. Any other failure moves the file
    // aside, or removes it, before seeding.
    if (kept.outcome != Outcome::Absent) {
        const QString aside = TestServerStateFile::setAside(stateFile);
        qWarning().noquote() << QStringLiteral("Test server: the state file %1 is damaged (%2); %3, starting "
                                               "from the seeds")
                                    .arg(stateFile, error,
                                         aside.isEmpty() ? QStringLiteral("removed it")
                                                         : QStringLiteral("set it aside as %1").arg(aside));
    }
    state.load(seeds);
}

// Reads both revisions first and then compares them with the saved ones under the save lock. It
// never waits for saveMutex while holding mutex, whereas saveState() takes saveMutex first and
// mutex inside it.
bool TestServer::Shared::stateChanged() const {
    if (stateFile.isEmpty())
        return false;
    // One lock at a time: saveState() takes the save lock first and this one's after it.
    const quint64 stateRevision = state.revision();
    quint64 demoRevision = 0;
    {
        QMutexLocker lock(&mutex);
        demoRevision = removedDemoRevision;
    }
    QMutexLocker saving(&saveMutex);
    return stateRevision != savedStateRevision || demoRevision != savedDemoRevision;
}

bool TestServer::Shared::saveState() {
    if (stateFile.isEmpty())
        return true;
    QMutexLocker saving(&saveMutex);
    quint64 stateRevision = 0;
    QJsonObject contents;
    // The revision and the snapshot are taken in one mutate call so they describe the same state.
    state.mutate([&](TestServerState& s) {
        stateRevision = s.revision();
        contents = s.snapshot();
    });
    quint64 demoRevision = 0;
    QStringList removed;
    {
        QMutexLocker lock(&mutex);
        demoRevision = removedDemoRevision;
        removed = removedDemoKeys.values();
    }
    // Returns early when neither the tables nor the removed demo keys changed since the last
    // write.
    if (stateRevision == savedStateRevision && demoRevision == savedDemoRevision)
        return true;
    // Sorting keeps the file's list stable across runs, whatever the set's order.
    removed.sort();
    contents.insert(QStringLiteral("removed_demo_files"), QJsonArray::fromStringList(removed));
    // On failure the saved revisions are left as they were, so a later save tries again.
    if (!TestServerStateFile::write(stateFile, contents)) {
        qWarning().noquote() << QStringLiteral("Test server: cannot write the state file %1").arg(stateFile);
        return false;
    }
    savedStateRevision = stateRevision;
    savedDemoRevision = demoRevision;
    return true;
}

// ---- TestServer ----------------------------------------------------------------------------------

TestServer::TestServer() : TestServer(Options{}) {}

TestServer::TestServer(Options options) : m_shared(std::make_shared<Shared>()) {
    m_shared->options = options;
    // Given folders are made absolute so the paths do not depend on the later working directory.
    m_shared->dataDir = options.dataDir.isEmpty() ? defaultDataDir() : QDir(options.dataDir).absolutePath();
    if (options.filesDir.isEmpty()) {
        // The temporary folder is owned by Shared and goes away with it.
        m_shared->tempFiles = std::make_unique<QTemporaryDir>();
        m_shared->filesDir = m_shared->tempFiles->path();
    } else {
        m_shared->filesDir = QDir(options.filesDir).absolutePath();
        QDir().mkpath(m_shared->filesDir);
    }
    m_shared->demoDir = options.demoDir.isEmpty() ? defaultDemoDir() : QDir(options.demoDir).absolutePath();
    if (!options.stateFile.isEmpty())
        m_shared->stateFile = QFileInfo(options.stateFile).absoluteFilePath();
    // The state is loaded before any handler is registered.
    m_shared->loadState();
    // A data folder without the table (a test's own fixtures) answers every locale alike.
    const QString texts = DemoTexts::tablePath(m_shared->dataDir);
    QString why;
    // A missing table is accepted silently; only a table that exists and fails to load is logged.
    if (QFileInfo::exists(texts) && !m_shared->demoTexts.load(texts, &why))
        qWarning().noquote() << QStringLiteral("Test server: the demo texts are not used: %1").arg(why);
    registerCoreHandlers(*this);
    registerAccountHandlers(*this);
    registerComicHandlers(*this);
    registerSeriesHandlers(*this);
    registerCharacterHandlers(*this);
    registerShopHandlers(*this);
    registerMallHandlers(*this);
    registerMallOrderHandlers(*this);
    registerFeedHandlers(*this);
    registerAccountLinkHandlers(*this);
    registerReaderHandlers(*this);
    registerCloudShopHandlers(*this);
    registerBeautyHandlers(*this);
    registerDiscoveryHandlers(*this);
    registerSettingsHandlers(*this);
    registerWalletHandlers(*this);
    registerGameHandlers(*this);
    registerProfileHandlers(*this);
    // Last: it wraps actions the files above registered.
    registerTaskHandlers(*this);
}

TestServer::~TestServer() {
    // Stopping here also writes the state once more.
    stop();
}

QString TestServer::defaultDataDir() {
    return QStringLiteral(TESSEL_TESTSERVER_FIXTURES);
}

bool TestServer::start() {
    // Calling start() again while it is running changes nothing and reports success.
    if (m_thread)
        return true;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("TestServer"));
    m_worker = new TestServerWorker(m_shared, this);
    // The worker is moved before the thread starts, so its events and sockets are handled on the
    // server thread.
    m_worker->moveToThread(m_thread);
    m_thread->start();
    bool listening = false;
    QString error;
    quint16 port = 0;
    TestServerWorker* worker = m_worker;
    const quint16 wanted = m_shared->options.port;
    // BlockingQueuedConnection makes this thread wait until listen() has run on the server thread,
    // which keeps the references captured by the lambda valid. It must not be called from the
    // server thread itself.
    QMetaObject::invokeMethod(
        m_worker,
        [worker, wanted, &listening, &error, &port] {
            listening = worker->listen(wanted, &error);
            port = worker->port();
        },
        Qt::BlockingQueuedConnection);
    // On failure the error is kept for errorString(), and stop() tears the thread down again.
    if (!listening) {
        m_error = error;
        stop();
        return false;
    }
    m_port = port;
    {
        QMutexLocker lock(&m_shared->mutex);
        // Set under the mutex because the worker reads base while it answers.
        m_shared->base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }
    return true;
}

void TestServer::stop() {
    if (m_thread) {
        TestServerWorker* worker = m_worker;
        // The worker is deleted on its own thread, blocking, so its sockets close there before the
        // thread quits and is joined.
        QMetaObject::invokeMethod(
            worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
        m_worker = nullptr;
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    // Runs even when the server never started or was already stopped; saveState() itself skips
    // unchanged state.
    m_shared->saveState();
}

void TestServer::releaseHeld() {
    // Does nothing when the server is not running.
    if (!m_thread)
        return;
    TestServerWorker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->releaseHeld(); }, Qt::BlockingQueuedConnection);
}

bool TestServer::isRunning() const {
    return m_thread != nullptr;
}
QString TestServer::errorString() const {
    return m_error;
}
quint16 TestServer::port() const {
    return m_port;
}
QString TestServer::baseUrl() const {
    // Built from m_port, so before a successful start() this yields port 0.
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}
QString TestServer::apiBase() const {
    return baseUrl() + QStringLiteral("secure/");
}
QString TestServer::configHost() const {
    return baseUrl();
}
QString TestServer::userFilesBase() const {
    return baseUrl() + QStringLiteral("files/");
}
QString TestServer::publicFilesBase() const {
    return baseUrl() + QStringLiteral("resources/");
}
QString TestServer::uploadUrl() const {
    return baseUrl() + QStringLiteral("upload");
}
QString TestServer::shareBase() const {
    return baseUrl();
}
QString TestServer::dataDir() const {
    return m_shared->dataDir;
}
QString TestServer::filesDir() const {
    return m_shared->filesDir;
}

void TestServer::addHandler(const QString& controller, const QString& action, ApiHandler handler) {
    QMutexLocker lock(&m_shared->mutex);
    // Inserting again under the same controller and action replaces the earlier handler, so the
    // later registration wins.
    m_shared->handlers.insert(Shared::key(controller, action), std::move(handler));
}

ApiHandler TestServer::handler(const QString& controller, const QString& action) const {
    QMutexLocker lock(&m_shared->mutex);
    // Returns an empty std::function when no handler is registered for the action.
    return m_shared->handlers.value(Shared::key(controller, action));
}

void TestServer::setSignedKeys(const QString& controller, const QString& action, const QStringList& keys) {
    QMutexLocker lock(&m_shared->mutex);
    m_shared->signedKeys.insert(Shared::key(controller, action), keys);
}

void TestServer::setOverride(const QString& controller, const QString& action, const TestReply& reply,
                             int times) {
    QMutexLocker lock(&m_shared->mutex);
    // A times of 0 or less becomes -1, a persistent override, and replaces any override already
    // set for the action.
    m_shared->overrides.insert(Shared::key(controller, action),
                               Shared::Override{reply, times > 0 ? times : -1});
}

void TestServer::setPathOverride(const QString& path, const TestReply& reply, int times) {
    QMutexLocker lock(&m_shared->mutex);
    m_shared->pathOverrides.insert(path, Shared::Override{reply, times > 0 ? times : -1});
}

void TestServer::clearOverrides() {
    QMutexLocker lock(&m_shared->mutex);
    m_shared->overrides.clear();
    m_shared->pathOverrides.clear();
}

QJsonObject TestServer::defaultConfigDocument() const {
    const QString base = baseUrl();
    const QJsonObject entry{{"version", Device::appVersion()},
                            {"environment", "production"},
                            {"api", apiBase()},
                            {"queue", base.chopped(1)},
                            {"qiniu_public", publicFilesBase()},
                            {"qiniu_server", userFilesBase()},
                            {"share_external", shareBase()}};
    return QJsonObject{{"config", QJsonObject{{"versions", QJsonArray{entry}}}}};
}

void TestServer::setConfigDocument(const QJsonObject& document) {
    QMutexLocker lock(&m_shared->mutex);
    m_shared->configDocument = document;
}

void TestServer::resetConfigDocument() {
    QMutexLocker lock(&m_shared->mutex);
    m_shared->configDocument.reset();
}

QJsonObject TestServer::configDocument() const {
    {
        QMutexLocker lock(&m_shared->mutex);
        // A document set by the test wins; the lock is released before the default is built, since
        // building it needs no shared data.
        if (m_shared->configDocument)
            return *m_shared->configDocument;
    }
    return defaultConfigDocument();
}

QList<RecordedRequest> TestServer::requests() const {
    QMutexLocker lock(&m_shared->mutex);
    // Returns a copy, so the test can read it while the worker keeps appending.
    return m_shared->requests;
}

qsizetype TestServer::requestCount() const {
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->requests.size();
}

std::optional<RecordedRequest> TestServer::lastRequest() const {
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->requests.isEmpty())
        return std::nullopt;
    return m_shared->requests.constLast();
}

std::optional<RecordedRequest> TestServer::lastRequest(const QString& controller,
                                                       const QString& action) const {
    QMutexLocker lock(&m_shared->mutex);
    // Searches from the newest request backwards, so the latest matching call is returned.
    for (qsizetype i = m_shared->requests.size() - 1; i >= 0; --i) {
        const RecordedRequest& r = m_shared->requests.at(i);
        if (r.controller == controller && r.action == action)
            return r;
    }
    return std::nullopt;
}

QList<RecordedRequest> TestServer::requestsFor(const QString& controller, const QString& action) const {
    QMutexLocker lock(&m_shared->mutex);
    QList<RecordedRequest> found;
    for (const RecordedRequest& r : std::as_const(m_shared->requests)) {
        if (r.controller == controller && r.action == action)
            found << r;
    }
    return found;
}

void TestServer::clearRequests() {
    QMutexLocker lock(&m_shared->mutex);
    // Leaves nextSerial alone, so serials keep rising after a clear.
    m_shared->requests.clear();
}

TestServerState& TestServer::state() {
    return m_shared->state;
}
const TestServerState& TestServer::state() const {
    return m_shared->state;
}

bool TestServer::reloadState() {
    // Reports success when the list returned by load() is empty.
    return m_shared->state.load(m_shared->dataDir + QStringLiteral("/_state")).isEmpty();
}

QString TestServer::stateFile() const {
    return m_shared->stateFile;
}

bool TestServer::saveState() {
    return m_shared->saveState();
}

QString TestServer::issuePlatformToken(const QString& platform, const QString& uid, const QString& token) {
    // Without a given token, one is issued as "<platform>-<random>", e.g. "qq-" followed by a
    // random token.
    const QString issued =
        token.isEmpty() ? QStringLiteral("%1-%2").arg(platform, TestServerState::randomToken()) : token;
    m_shared->state.insert(HandlerSupport::kPlatformTokens,
                           QJsonObject{{"name", platform}, {"username", uid}, {"token", issued}});
    return issued;
}

QString TestServer::signIn(qint64 userId, const QJsonObject& device) {
    // Creates an install for the device and binds its token to the user, the same pairing a
    // sign-in sets up.
    const QString token = m_shared->state.createInstall(device);
    m_shared->state.setSessionUser(token, userId);
    return token;
}

std::optional<QByteArray> TestServer::userFile(const QString& key) const {
    return m_shared->readUserFile(key);
}

bool TestServer::putUserFile(const QString& key, const QByteArray& bytes) {
    return m_shared->writeUserFile(key, bytes);
}

bool TestServer::removeUserFile(const QString& key) {
    // The key is checked before Shared is asked to remove anything, so an unsafe key just returns
    // false.
    return TestFileStore::isSafeKey(key) && m_shared->removeUserFile(key);
}

const DemoTexts& TestServer::demoTexts() const {
    return m_shared->demoTexts;
}

QString TestServer::defaultDemoDir() {
    return QStringLiteral(TESSEL_TESTSERVER_DEMO);
}

std::optional<QByteArray> TestServer::publicFile(const QString& path) const {
    return m_shared->readPublicFile(path);
}

bool TestServer::putPublicFile(const QString& path, const QByteArray& bytes) {
    // Written under filesDir/public, never into demoDir, so the drawn demo content stays
    // untouched.
    return TestFileStore::write(m_shared->filesDir + QStringLiteral("/public"), path, bytes);
}
