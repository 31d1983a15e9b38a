/*
 * Keeps the app's server configuration, a map of host bases plus an environment, cached in memory
 * and stored as JSON in the app config file. configData loads lazily: it uses the stored file when
 * that parses and its version equals the app's, and otherwise a built-in default that is also
 * written back. getDevelopmentStatus fetches the remote configuration document under a one-shot
 * timer whose expiry cancels the fetch. updateConfig and isEnvironmentDifferentToServier take such
 * a document, pick the entry for the app's version, and updateConfig adopts that entry only when
 * every host in it passes isAcceptableHostURL.
 */
#include "api/KXServerManager.h"

#include "api/NSURLKXServer.h"
#include "core/AppConfig.h"
#include "core/Device.h"
#include "core/FileUtil.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "net/HttpClient.h"
#include "net/NetError.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

namespace KXServerDefaults {

namespace {
QString withSlash(QString text) {
    if (!text.endsWith(QLatin1Char('/')))
        text.append(QLatin1Char('/'));
    return text;
}
} // namespace

QString configHost() {
    return withSlash(
        AppConfig::value(QString::fromLatin1(kConfigHostSetting), QString::fromLatin1(kDevConfigHost)));
}

QString productionAPI() {
    return AppConfig::value(QString::fromLatin1(kProductionAPISetting),
                            QString::fromLatin1(kDevProductionAPI));
}

QString productionQueue() {
    return AppConfig::value(QString::fromLatin1(kProductionQueueSetting),
                            QString::fromLatin1(kDevProductionQueue));
}

QString productionUserFiles() {
    return withSlash(AppConfig::value(QString::fromLatin1(kProductionUserFilesSetting),
                                      QString::fromLatin1(kDevProductionUserFiles)));
}

} // namespace KXServerDefaults

namespace {

const QString kVersion = QStringLiteral("version");
const QString kEnvironment = QStringLiteral("environment");
const QString kProduction = QStringLiteral("production");

} // namespace

KXServerManager::KXServerManager() = default;
KXServerManager::~KXServerManager() = default;

KXServerManager& KXServerManager::sharedInstance() {
    // Allocated once and never deleted, so it outlives the lambdas installed by installLinks and
    // any object parented to it.
    static KXServerManager* instance = new KXServerManager(); // lives for the process
    return *instance;
}

void KXServerManager::installLinks() {
    KXLinks::ServerLink& link = KXLinks::server();
    // Each lambda looks the singleton up on every call instead of capturing values, so later
    // configuration changes show through the links.
    link.serverURL = [] { return KXServerManager::sharedInstance().serverURL(); };
    link.isStagingServer = [] { return KXServerManager::sharedInstance().isStagingServer(); };
    link.isUATServer = [] { return KXServerManager::sharedInstance().isUATServer(); };
    link.qiniuServer = [] { return KXServerManager::sharedInstance().qiniuServer(); };
    link.qiniuPubilc = [] { return KXServerManager::sharedInstance().qiniuPubilc(); };
    KXUtil::setShareComicURLBuilder([](qint64 comicId, const QString& locale, bool isStaging) {
        return NSURLKXServer::urlOfQiniuShareComicWithComicID(comicId, locale, isStaging);
    });
}

// A missing key gives an empty string. The first call may load the configuration file, or create
// it, through configData.
QString KXServerManager::value(const char* key) {
    return configData().value(QString::fromLatin1(key)).toString();
}

QString KXServerManager::serverURL() {
    return value("api");
}
QString KXServerManager::queueServerUrl() {
    return value("queue");
}
QString KXServerManager::qiniuPubilc() {
    return value("qiniu_public");
}
QString KXServerManager::qiniuServer() {
    return value("qiniu_server");
}
QString KXServerManager::qiniuShare() {
    return value("share_external");
}
QString KXServerManager::environment() {
    return value("environment");
}
QString KXServerManager::currentVersion() {
    return Device::appVersion();
}
bool KXServerManager::isUATServer() {
    return environment() == QLatin1String("uat");
}
bool KXServerManager::isStagingServer() {
    return environment() == QLatin1String("staging");
}

bool KXServerManager::checkConfigExist() const {
    return QFileInfo(Settings::getAppConfigPath()).isFile();
}

// Relative to the configuration host's base URL. getDevelopmentStatus and requestTimeOut both
// resolve it through the same client.
QString KXServerManager::configPath() {
    return QStringLiteral("config/ios.json");
}

// Loads at most once. After that the cached map is returned until setConfigData replaces it or
// resetForTesting clears it.
QVariantMap KXServerManager::configData() {
    if (!m_configData)
        m_configData = loadFromConfigFile();
    return *m_configData;
}

void KXServerManager::setConfigData(const QVariantMap& config) {
    m_configData = config;
}

void KXServerManager::writeConfig(const QVariantMap& config) const {
    const QByteArray data =
        QJsonDocument(QJsonObject::fromVariantMap(config)).toJson(QJsonDocument::Indented);
    FileUtil::writeAtomically(Settings::getAppConfigPath(), data);
}

QVariantMap KXServerManager::initialAppConfig() {
    const QString host = KXServerDefaults::configHost();
    QVariantMap config;
    config.insert(kVersion, currentVersion());
    config.insert(kEnvironment, kProduction);
    config.insert(QStringLiteral("api"), KXServerDefaults::productionAPI());
    config.insert(QStringLiteral("queue"), KXServerDefaults::productionQueue());
    config.insert(QStringLiteral("qiniu_public"), host + QStringLiteral("resources/"));
    config.insert(QStringLiteral("qiniu_server"), KXServerDefaults::productionUserFiles());
    config.insert(QStringLiteral("share_external"), host);
    writeConfig(config);
    return config;
}

// An unreadable file, invalid JSON, a non-object document or a version other than the running
// app's all fall back to the default, which also overwrites the file.
QVariantMap KXServerManager::loadFromConfigFile() {
    QFile file(Settings::getAppConfigPath());
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            const QVariantMap stored = document.object().toVariantMap();
            if (stored.value(kVersion).toString() == currentVersion())
                return stored;
        }
    }
    return initialAppConfig();
}

bool KXServerManager::isAcceptableHostURL(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && HttpClient::isLoopbackHost(url.host());
}

// The environment must be text but is not checked as a host. The four listed keys must be text
// naming acceptable hosts, so a value stored as a number fails even if it would print as a URL.
bool KXServerManager::checkValidWith(const QVariantMap& entry) {
    if (entry.value(kEnvironment).typeId() != QMetaType::QString)
        return false;
    for (const char* key : {"api", "qiniu_public", "qiniu_server", "share_external"}) {
        const QVariant value = entry.value(QString::fromLatin1(key));
        if (value.typeId() != QMetaType::QString || !isAcceptableHostURL(value.toString()))
            return false;
    }
    // "queue" is optional, but when present it names a host like the others.
    const QVariant queue = entry.value(QStringLiteral("queue"));
    // An absent queue passes. A queue that is present but has another type or an unacceptable host
    // fails the whole entry.
    return !queue.isValid() ||
           (queue.typeId() == QMetaType::QString && isAcceptableHostURL(queue.toString()));
}

// Walks config.versions and returns the first entry whose version text equals the app version. A
// missing or wrongly shaped path gives an empty list and so nullopt, and a version stored as a
// number never matches.
std::optional<QVariantMap> KXServerManager::entryFor(const QVariantMap& document) const {
    const QVariantList versions =
        document.value(QStringLiteral("config")).toMap().value(QStringLiteral("versions")).toList();
    const QString version = currentVersion();
    for (const QVariant& element : versions) {
        const QVariantMap entry = element.toMap();
        if (entry.value(kVersion).typeId() == QMetaType::QString &&
            entry.value(kVersion).toString() == version)
            return entry;
    }
    return std::nullopt;
}

void KXServerManager::updateConfig(const QVariantMap& document) {
    // An entry for this version is adopted whole, as both cache and file, or not at all. An
    // invalid entry leaves both untouched, and the default is not restored.
    if (const std::optional<QVariantMap> entry = entryFor(document)) {
        if (checkValidWith(*entry)) {
            setConfigData(*entry);
            writeConfig(*entry);
        }
        return;
    }
    // Reached when there is no entry for this version. A non-production configuration falls back
    // to the default, which initialAppConfig also writes to the file, while a production one
    // stays.
    if (environment() != kProduction)
        setConfigData(initialAppConfig());
}

// Returns true when this version's entry names no environment or a different one. Without an entry
// it returns true only when the current environment is not production, the same case in which
// updateConfig resets to the default.
bool KXServerManager::isEnvironmentDifferentToServier(const QVariantMap& document) {
    if (const std::optional<QVariantMap> entry = entryFor(document)) {
        const QVariant serverEnvironment = entry->value(kEnvironment);
        return !serverEnvironment.isValid() || serverEnvironment.toString() != environment();
    }
    return environment() != kProduction;
}

void KXServerManager::getDevelopmentStatus(DocumentCompletion completion) {
    const QString host = KXServerDefaults::configHost();
    // The client is rebuilt only when the configuration host setting changes; otherwise repeated
    // calls reuse it.
    if (!m_httpClient || m_httpClient->baseUrl() != QUrl(host))
        m_httpClient = std::make_unique<HttpClient>(QUrl(host));
    // Captured as the error domain reported for a reply that is not an object.
    const QString domain = host;

    // Checked before any timer or request exists. The refusal goes through a zero-delay timer, so
    // the completion still runs after this call returns, just as it would for a real request.
    if (!isAcceptableHostURL(host)) {
        // Never fetch a configuration over plain http from a host that is not loopback.
        QTimer::singleShot(0, this, [completion, host] {
            completion({},
                       NetError::make(NetError::InsecureConnectionRefused,
                                      QStringLiteral("The configuration host must use https."), QUrl(host)));
        });
        return;
    }

    // m_timer tracks only the newest fetch; an older timer is handed to deleteLater here.
    if (m_timer)
        m_timer->deleteLater();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { requestTimeOut(); });
    m_timer->start(m_timeoutMs);

    // The random number gives each fetch a distinct URL, for example
    // "config/ios.json?number=123456".
    const QString path =
        QStringLiteral("%1?number=%2").arg(configPath()).arg(QRandomGenerator::global()->generate());
    QPointer<HttpRequest> request = m_httpClient->get(
        path, {}, [this, completion, domain](const HttpResponse& response, std::optional<KXError> error) {
            // Any reply, including an error, stops the time-out. Clearing m_timer means
            // requestTimeOut and the next call see no timer.
            if (m_timer) {
                m_timer->stop();
                m_timer->deleteLater();
                m_timer = nullptr;
            }
            // Drops requests that are destroyed or finished, so m_pending does not grow across
            // fetches.
            m_pending.removeIf([](const QPointer<HttpRequest>& r) { return !r || r->isFinished(); });
            if (error) {
                completion({}, error);
                return;
            }
            // Fragments allowed: a bare value is parsed as the only element of a list.
            QJsonParseError parseError;
            // The brackets let a bare top-level value parse. "{...}" becomes a one-element array,
            // "3" parses but then fails the object check, and "1,2" yields two elements and the
            // trailing-garbage error.
            const QJsonDocument wrapped = QJsonDocument::fromJson("[" + response.body + "]", &parseError);
            if (parseError.error != QJsonParseError::NoError || wrapped.array().size() != 1) {
                const QString description = parseError.error != QJsonParseError::NoError
                                                ? parseError.errorString()
                                                : QStringLiteral("garbage at the end of the document");
                completion({}, KXError(QStringLiteral("NSCocoaErrorDomain"), 3840, description));
                return;
            }
            const QJsonValue value = wrapped.array().at(0);
            if (!value.isObject()) {
                // A well-formed reply that is a list, text or number reports kErrorNotADictionary
                // under the host domain.
                completion({}, KXError(domain, kErrorNotADictionary, {}));
                return;
            }
            completion(value.toObject().toVariantMap(), std::nullopt);
        });
    // A request that is already destroyed when get returns is not tracked.
    if (request)
        m_pending.append(request);
}

void KXServerManager::requestTimeOut() {
    // Matches the configuration document by path alone, so the differing number query of each
    // fetch does not matter.
    const QString documentPath = m_httpClient ? m_httpClient->urlFor(configPath()).path() : QString();
    // Walks a copy, so changes to m_pending made while cancelling cannot disturb the loop.
    const QList<QPointer<HttpRequest>> pending = m_pending;
    for (const QPointer<HttpRequest>& request : pending) {
        if (request && !request->isFinished() && request->url().path() == documentPath)
            request->cancel();
    }
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

// Cancels every unfinished request whatever its path and drops the timer, cache and client. It
// also restores the 5 s time-out, so the next configData call reloads from the file.
void KXServerManager::resetForTesting() {
    const QList<QPointer<HttpRequest>> pending = m_pending;
    for (const QPointer<HttpRequest>& request : pending) {
        if (request && !request->isFinished())
            request->cancel();
    }
    m_pending.clear();
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_configData.reset();
    m_httpClient.reset();
    m_timeoutMs = 5000;
}
