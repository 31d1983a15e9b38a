#pragma once
// The application delegate: runs the launch sequence before the first screen shows, owns the main
// object-store context, starts and stops the push client with the app's life cycle, takes push
// payloads and remote notifications, decides the country code once, and keeps the audio session.
//
// On the desktop, "life cycle" follows the window: inactive when it loses focus, background when it
// is minimised or hidden, active when it is shown and focused again.
#include "core/KXError.h"
#include "store/ManagedObjectContext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class PushClient;
#include "ui/Window.h"
struct Placemark;

class AppDelegate : public QObject {
    Q_OBJECT
  public:
    using PushClientFactory = std::function<std::unique_ptr<PushClient>()>;

    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running app (the last one made), or null.
    static AppDelegate* shared();

    // Connects the foundation to the store, the server configuration and the account manager.
    static void installLinks();
    // The launch sequence; shows the window with the start screen. Always true.
    bool didFinishLaunching(const QVariantMap& launchOptions = {});

    Window* window() const { return m_window; }
    ManagedObjectContextPtr managedObjectContext();

    // ---- push ----
    PushClient* pushClient() const { return m_pushClient.get(); }
    int sdkStatus() const { return m_sdkStatus; }
    QString deviceToken() const { return m_deviceToken; }
    void setPushClientFactory(PushClientFactory factory) { m_pushFactory = std::move(factory); }
    void startSdkWith(const QString& appId, const QString& appKey, const QString& appSecret);
    void stopSdk();
    void registerRemoteNotification();
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token);
    void didFailToRegisterForRemoteNotificationsWithError(const KXError& error);
    // A remote notification received or opened: {"payload": "…", "aps": {…}}.
    void didReceiveRemoteNotification(const QVariantMap& userInfo);
    // Bytes handed to the app by `tessel --push`: a remote notification (a JSON object with
    // "aps") or a push-client message.
    void handleRelayedPayload(const QByteArray& payload);

    // ---- country code ----
    void startStandardUpdates();
    void stopUpdate();
    void getCountryCodeBySystem();
    static QString checkCountryCodeBy(const QString& area);
    void didReceivePlacemarks(const QList<Placemark>& placemarks, std::optional<KXError> error);

    // ---- audio ----
    void startAudio();
    void stopAudio();
    static bool isAudioSessionActive();

    // ---- life cycle ----
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();

  private:
    void setup();
    void setupAnalytics();
    void onApplicationStateChanged(int state);

    QPointer<Window> m_window;
    ManagedObjectContextPtr m_context;
    std::unique_ptr<PushClient> m_pushClient;
    PushClientFactory m_pushFactory;
    QString m_appID;
    QString m_appKey;
    QString m_appSecret;
    QString m_clientId;
    int m_sdkStatus = 0;
    QString m_deviceToken;
    bool m_awaitingLocation = false;
    int m_lastState = -1;
    bool m_wasInBackground = false;
};
