#pragma once
// The server configuration of the running app: which API server, queue server, cloud-storage file
// bases and share-page base to use, and the environment they belong to ("production", "staging",
// "uat"). It starts from a built-in default, is kept as the file "appConfig" in the user folder and is
// refreshed from the configuration document "config/ios.json" on the configuration host, whose
// entries are chosen by the app's version.
//
// Every host of a configuration is https, or http on a loopback host (development and the test
// server). An entry naming any other host is refused and the configuration stays as it was.
// Everything runs on the main thread.
#include "core/KXError.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class HttpRequest;
class QTimer;

// Host settings (Library/tessel.conf or TESSEL_<KEY>) with loopback development defaults that match
// the test server.
namespace KXServerDefaults {

inline constexpr const char* kConfigHostSetting = "api/config_host";
inline constexpr const char* kProductionAPISetting = "api/production_api";
inline constexpr const char* kProductionQueueSetting = "api/production_queue";
inline constexpr const char* kProductionUserFilesSetting = "api/production_user_files";

inline constexpr const char* kDevConfigHost = "http://127.0.0.1:8090/";
inline constexpr const char* kDevProductionAPI = "http://127.0.0.1:8090/secure/";
inline constexpr const char* kDevProductionQueue = "http://127.0.0.1:8090";
inline constexpr const char* kDevProductionUserFiles = "http://127.0.0.1:8090/files/";

QString configHost();          // base URL of the configuration host, ends with "/"
QString productionAPI();       // API base of the built-in default
QString productionQueue();     // queue server of the built-in default
QString productionUserFiles(); // user file base of the built-in default, ends with "/"

} // namespace KXServerDefaults

class KXServerManager : public QObject {
    Q_OBJECT
  public:
    using DocumentCompletion = std::function<void(const QVariantMap& document, std::optional<KXError> error)>;

    static KXServerManager& sharedInstance();

    // Fills KXLinks::server() and the comic share-page builder of KXUtil.
    static void installLinks();

    QString serverURL();
    QString queueServerUrl(); // empty when the configuration has no "queue"
    QString qiniuPubilc();
    QString qiniuServer();
    QString qiniuShare();
    QString environment();
    static QString currentVersion();
    bool isUATServer();
    bool isStagingServer();
    bool checkConfigExist() const;
    bool notStagingEnvironment() const { return true; }

    QVariantMap configData();
    void setConfigData(const QVariantMap& config);
    QVariantMap initialAppConfig();
    QVariantMap loadFromConfigFile();

    // Fetches the configuration document; the completion gets the document or an error, on the main
    // thread. Cancelled after the request time-out (5 s).
    void getDevelopmentStatus(DocumentCompletion completion);
    bool isEnvironmentDifferentToServier(const QVariantMap& document);
    void updateConfig(const QVariantMap& document);
    // Cancels every pending document request.
    void requestTimeOut();

    // An entry that can become the configuration: the required keys are texts and every host is
    // https or loopback http.
    static bool checkValidWith(const QVariantMap& entry);
    // https with a host, or http on a loopback host.
    static bool isAcceptableHostURL(const QString& text);

    static QString configPath(); // "config/ios.json"
    static constexpr int kErrorNotADictionary = 900;

    // Tests: a shorter time-out, and back to a fresh state (nothing loaded, nothing pending).
    void setRequestTimeoutMs(int milliseconds) { m_timeoutMs = milliseconds; }
    void resetForTesting();

  private:
    KXServerManager();
    ~KXServerManager() override;
    std::optional<QVariantMap> entryFor(const QVariantMap& document) const;
    void writeConfig(const QVariantMap& config) const;
    QString value(const char* key);

    std::unique_ptr<HttpClient> m_httpClient;
    QPointer<QTimer> m_timer;
    QList<QPointer<HttpRequest>> m_pending;
    std::optional<QVariantMap> m_configData;
    int m_timeoutMs = 5000;
};
