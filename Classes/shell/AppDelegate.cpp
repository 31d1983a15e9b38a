/*
 * Runs the application's start and its life cycle. didFinishLaunching takes its steps in a fixed
 * order: links, languages, storyboard and window, store migration before the main context, the
 * push client, country code, word list and audio, and analytics; only then does it show the
 * window. onApplicationStateChanged turns Qt's application states into resign, background,
 * foreground and active steps. Going to the background stops the push client and the audio, and
 * becoming active starts the client again from the credentials that startSdkWith kept. The country
 * code comes from the location's placemark when location services are on, and otherwise from the
 * system locale.
 */
#include "shell/AppDelegate.h"

#include "account/KXAccountManager.h"
#include "api/KXServerManager.h"
#include "core/Clock.h"
#include "core/Device.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/Preferences.h"
#include "editor_panels/KXMaterialSections.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "net/Reachability.h"
#include "rewards/KXRewardAnimationObject.h"
#include "services/Analytics.h"
#include "services/AppServices.h"
#include "services/AudioSession.h"
#include "services/DesktopPushClient.h"
#include "services/LocationManager.h"
#include "services/PushClient.h"
#include "services/ServiceKeys.h"
#include "services/WordFilter.h"
#include "shell/MainStoryboard.h"
#include "social/KXMessageManager.h"
#include "store/KXCoreDataController.h"
#include "store/KXStoreLinks.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPickerLook.h"
#include "uikit/KXTabBarSwipe.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace {

// Points to the delegate constructed most recently; it turns null once that delegate is destroyed,
// and shared() then returns nullptr.
QPointer<AppDelegate> g_shared;
// Set by startAudio and cleared only by a stopAudio that succeeds; it is kept at file level, so
// every delegate shares it.
bool g_audioActive = false;
// The number of times stopAudio asks to deactivate the session before giving up.
constexpr int kDeactivateTries = 3;

QString nowText() {
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
    g_shared = this;
    // The desktop client is the default; startSdkWith builds its client through this factory and
    // does nothing when the factory returns none.
    m_pushFactory = [] { return std::make_unique<DesktopPushClient>(); };
}

AppDelegate::~AppDelegate() {
    // The push client is torn down before the window, and the window is deleted only if it still
    // exists.
    stopSdk();
    if (m_window)
        delete m_window.data();
}

AppDelegate* AppDelegate::shared() {
    return g_shared.data();
}

void AppDelegate::installLinks() {
    KXStoreLinks::install();
    KXRecentData::installLinks();
    KXServerManager::installLinks();
    KXAccountManager::installLinks();
    // The reward of an accepted phone registration shows through the reward presenter.
    KXRewardAnimationObject::installAsAccountRewardPresenter();
    // Settings binds and unbinds the user's push alias on the client this delegate holds.
    KXLinks::push().bindAlias = [](const QString& alias) {
        // The delegate is looked up at call time, so an alias call made with no delegate or no
        // running push client is dropped.
        if (AppDelegate* self = shared(); self && self->m_pushClient)
            self->m_pushClient->bindAlias(alias);
    };
    KXLinks::push().unbindAlias = [](const QString& alias) {
        if (AppDelegate* self = shared(); self && self->m_pushClient)
            self->m_pushClient->unbindAlias(alias);
    };
}

bool AppDelegate::didFinishLaunching(const QVariantMap& launchOptions) {
    installLinks();
    // The user's first preferred language with a table ("zh-Hans-CN" finds "zh-Hans"); else the
    // English table, whose only work is to turn key-like texts into words.
    const QStringList languages = Device::preferredLanguages();
    if (languages.isEmpty() || !Localization::load(languages.first()))
        Localization::load(QStringLiteral("en"));
    Keyboard::instance();
    KXScrollViewPanPass::install();
    KXPickerLook::install();
    // 1. Share and sign-in client.
    ServiceKeys::configureShareClient(AppServices::shareClient());
    // 2.-3. Window and root controller (the start screen of the main storyboard).
    MainStoryboard::registerAll();
    m_window = new Window(Screen::size());
    // Closing the window does not delete it; the delegate deletes it in its destructor.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    ViewController* root = MainStoryboard::instantiateInitial();
    // 4. The store check and migration before any context exists.
    auto& store = KXCoreDataController::sharedInstance();
    if (store.isMigrationNeeded())
        store.migrate();
    // 5. The main context, handed to the start screen.
    const ManagedObjectContextPtr context = managedObjectContext();
    KXLog("AppDelegate didFinishLaunchingWithOptions() managed object context %@",
          QStringLiteral("%1").arg(quintptr(context.get()), 0, 16));
    // Only a start screen that takes a context gets one; a null context, which comes from a store
    // with no coordinator, is handed on as it is.
    if (auto* receiver = dynamic_cast<KXManagedObjectContextReceiver*>(root))
        receiver->setManagedObjectContext(context);
    // 6.-7. Push.
    startSdkWith(ServiceKeys::pushAppId(), ServiceKeys::pushAppKey(), ServiceKeys::pushAppSecret());
    // Runs after the push start so the token goes straight to the client; if the start failed, the
    // token stays in m_deviceToken for a later start.
    registerRemoteNotification();
    // 8. A push message left from an earlier run is dropped.
    Preferences::standard().setValue(QString::fromLatin1(SettingsKey::LocalNotificationSave), QString());
    Preferences::standard().synchronize();
    // 9. A remote notification that launched the app is only logged here.
    const QVariantMap remote = launchOptions.value(QStringLiteral("remoteNotification")).toMap();
    if (!remote.isEmpty())
        KXLog("Launch :[APN]%@, %@", remote.value(QStringLiteral("payload")).toString(), nowText());
    // 11. Country code.
    startStandardUpdates();
    // 13. Word list and audio.
    setup();
    // 14. No import counts as running after a restart.
    Settings::setImportState(false);
    // 15. Analytics.
    setupAnalytics();

    // Without a QGuiApplication there are no state changes, and only the quit signal drives the
    // life cycle.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { onApplicationStateChanged(int(state)); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { applicationWillTerminate(); });

    // The window is shown last, once every service above has been set up.
    m_window->setRootViewController(root);
    m_window->makeKeyAndVisible();
    return true;
}

ManagedObjectContextPtr AppDelegate::managedObjectContext() {
    // The main context is made once and cached; a missing coordinator returns nullptr without
    // caching, so a later call tries again.
    if (m_context)
        return m_context;
    const StoreCoordinatorPtr coordinator =
        KXCoreDataController::sharedInstance().persistentStoreCoordinator();
    if (!coordinator)
        return nullptr;
    // Saves of background contexts on this coordinator are merged into the main context by the
    // coordinator itself, on the main thread.
    m_context = coordinator->mainContext();
    KXCoreDataController::setMainContext(m_context);
    return m_context;
}

// ---- push ------------------------------------------------------------------------------------

void AppDelegate::startSdkWith(const QString& appId, const QString& appKey, const QString& appSecret) {
    // A running client makes this call a no-op, credentials included, so each activation can call
    // it freely.
    if (m_pushClient)
        return;
    // The credentials are kept even if the start below fails, so the next activation retries with
    // them. m_sdkStatus is 0 until the client starts, 1 once it has started and 2 once it has
    // registered.
    m_sdkStatus = 0;
    m_appID = appId;
    m_appKey = appKey;
    m_appSecret = appSecret;
    m_clientId.clear();
    std::unique_ptr<PushClient> client = m_pushFactory ? m_pushFactory() : nullptr;
    if (!client)
        return;
    QPointer<AppDelegate> self(this);
    PushClientHandlers handlers;
    // Each handler holds the delegate through a QPointer and ignores any callback that arrives
    // after the delegate is gone.
    handlers.registered = [self](const QString& clientId) {
        if (!self)
            return;
        self->m_sdkStatus = 2;
        KXLog("AppDelegate push client registered %@", clientId);
        // A fresh registration rebinds the push alias for the stored user id.
        Settings::updatePushAliasWithUserId(Settings::getUserId());
    };
    handlers.payloadArrived = [self](const QString& payloadId, const QString& appId) {
        Q_UNUSED(appId)
        if (!self || !self->m_pushClient)
            return;
        // The payload is fetched from the client by its id; an empty one is ignored.
        const QByteArray bytes = self->m_pushClient->retrievePayload(payloadId);
        if (!bytes.isEmpty())
            self->handleRelayedPayload(bytes);
    };
    handlers.messageSent = [](const QString& messageId, int result) {
        KXLog("Received sendmessage:%@ result:%d", messageId, result);
    };
    handlers.error = [](const KXError& error) { KXLog("%@", error.localizedDescription); };
    if (const std::optional<KXError> error =
            client->start(appId, appKey, appSecret, QStringLiteral("0.0.0"), handlers)) {
        KXLog("AppDelegate startSdk() error %@", error->localizedDescription);
        return;
    }
    m_pushClient = std::move(client);
    m_sdkStatus = 1;
    KXLog("AppDelegate startSdk() started");
    // A token that arrived before the client started is registered now.
    if (!m_deviceToken.isEmpty())
        m_pushClient->registerDeviceToken(m_deviceToken);
}

void AppDelegate::stopSdk() {
    if (!m_pushClient)
        return;
    // destroy runs before the pointer is reset, and the status and client id are cleared so that a
    // later start begins afresh.
    m_pushClient->destroy();
    m_pushClient.reset();
    m_sdkStatus = 0;
    m_clientId.clear();
}

void AppDelegate::registerRemoteNotification() {
    // The desktop has no remote-notification service: its device token is the install's own.
    didRegisterForRemoteNotificationsWithDeviceToken(DesktopPushClient::deviceTokenForThisInstall());
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) {
    // The token bytes become lowercase hex, so bytes 0x0a 0xff give "0aff". The text is kept even
    // when there is no client, so that startSdkWith can register it later.
    m_deviceToken = QString::fromLatin1(token.toHex());
    KXLog("deviceToken:%@", m_deviceToken);
    if (m_pushClient)
        m_pushClient->registerDeviceToken(m_deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const KXError& error) {
    // A failed registration hands the client an empty token.
    if (m_pushClient)
        m_pushClient->registerDeviceToken(QString());
    KXLog("didFailToRegisterForRemoteNotificationsWithError:%@", error.localizedDescription);
}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo) {
    QString payload = userInfo.value(QStringLiteral("payload")).toString();
    const QVariant available =
        userInfo.value(QStringLiteral("aps")).toMap().value(QStringLiteral("content-available"));
    KXLog("Receive :[APN]%@, %@, [content-available: %@]", payload, nowText(), available.toString());
    // Every quote at either end is stripped before parsing, so a payload of ""abc" becomes abc.
    while (payload.startsWith(QLatin1Char('"')))
        payload.remove(0, 1);
    while (payload.endsWith(QLatin1Char('"')))
        payload.chop(1);
    const QVariantMap message = KXMessageManager::parseAPNSPayload(payload);
    // The parsed message is stored before it is handled; the next launch clears this entry.
    Preferences::standard().setValue(QString::fromLatin1(SettingsKey::LocalNotificationSave), message);
    Preferences::standard().synchronize();
    KXMessageManager::handleMessage(message);
}

void AppDelegate::handleRelayedPayload(const QByteArray& payload) {
    const QString text = QString::fromUtf8(payload);
    KXLog("AppDelegate payload %@, %@", text, nowText());
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    // A JSON object with an aps key is taken as a remote notification. Anything else goes to the
    // message manager's own payload parser, and a payload that parser cannot read is passed on as
    // a null QVariant.
    if (document.isObject() && document.object().contains(QStringLiteral("aps"))) {
        didReceiveRemoteNotification(document.object().toVariantMap());
        return;
    }
    const std::optional<QVariantMap> message = KXMessageManager::parsePayload(text);
    KXMessageManager::handleMessageData(message ? QVariant(*message) : QVariant());
}

// ---- country code ------------------------------------------------------------------------------

void AppDelegate::startStandardUpdates() {
    // With location services off, the system locale is used at once.
    if (!LocationManager::locationServicesEnabled()) {
        getCountryCodeBySystem();
        return;
    }
    // Marks a placemark request as outstanding; didReceivePlacemarks clears the mark through
    // stopUpdate.
    m_awaitingLocation = true;
    QPointer<AppDelegate> self(this);
    LocationManager::requestPlacemark(this,
                                      [self](QList<Placemark> placemarks, std::optional<KXError> error) {
                                          if (self)
                                              self->didReceivePlacemarks(placemarks, error);
                                      });
}

void AppDelegate::stopUpdate() {
    m_awaitingLocation = false;
}

void AppDelegate::didReceivePlacemarks(const QList<Placemark>& placemarks, std::optional<KXError> error) {
    stopUpdate();
    // A failed lookup falls back to the system locale, while an empty result saves nothing.
    if (error) {
        KXLog("gecoder error %@", error->localizedDescription);
        getCountryCodeBySystem();
        return;
    }
    if (placemarks.isEmpty())
        return;
    const Placemark& place = placemarks.first();
    // The locality, or the administrative area when there is no locality, is what a CN code is
    // checked against to pick out HK, MO or TW.
    const QString area = place.locality.isEmpty() ? place.administrativeArea : place.locality;
    QString code = place.isoCountryCode;
    if (code == QLatin1String("CN"))
        code = checkCountryCodeBy(area);
    Settings::saveCountryCode(code);
    Settings::saveContentLocaleByCountryCodeOnce(code);
}

void AppDelegate::getCountryCodeBySystem() {
    // A code already stored is never overwritten, so the system locale fills in only when nothing
    // has been saved.
    if (!Preferences::standard().stringValue(QString::fromLatin1(SettingsKey::CountryCode)).isEmpty())
        return;
    const QString code = Device::localeCountryCode();
    Settings::saveCountryCode(code);
    Settings::saveContentLocaleByCountryCodeOnce(code);
}

QString AppDelegate::checkCountryCodeBy(const QString& area) {
    struct Rule {
        QStringList names;
        const char* code;
    };
    static const Rule rules[] = {
        {{QStringLiteral("香港"), QStringLiteral("Hong Kong")}, "HK"},
        {{QStringLiteral("澳门"), QStringLiteral("Macau"), QStringLiteral("澳門")}, "MO"},
        {{QStringLiteral("台湾"), QStringLiteral("Taiwan"), QStringLiteral("台灣")}, "TW"},
    };
    // Rules are tried in order, and the first name found anywhere in the area wins; for example,
    // an area containing "Hong Kong" gives HK. If nothing matches, the code stays CN.
    for (const Rule& rule : rules)
        for (const QString& name : rule.names)
            if (area.contains(name))
                return QString::fromLatin1(rule.code);
    return QStringLiteral("CN");
}

// ---- audio -------------------------------------------------------------------------------------

void AppDelegate::startAudio() {
    // Ambient is chosen when other audio is playing, and SoloAmbient otherwise.
    const auto category = AudioSession::isOtherAudioPlaying() ? AudioSession::Category::Ambient
                                                              : AudioSession::Category::SoloAmbient;
    std::optional<KXError> error = AudioSession::setCategory(category);
    if (!error) {
        error = AudioSession::setActive(true);
        // The flag goes up as soon as the category is set, before setActive's result is known, so
        // a later stopAudio will try to lower the session.
        g_audioActive = true;
    }
    KXLog("%s AVAudioSession Category: %@ Error: %@", "startAudio",
          AudioSession::categoryName(AudioSession::category()),
          error ? error->localizedDescription : QStringLiteral("(null)"));
}

void AppDelegate::stopAudio() {
    if (!g_audioActive)
        return;
    // Up to kDeactivateTries attempts are made, each one logged; if all fail, the flag stays
    // raised and the next stopAudio tries again.
    for (int attempt = 0; attempt < kDeactivateTries; ++attempt) {
        const std::optional<KXError> error = AudioSession::setActive(false);
        KXLog("%s AVAudioSession Error: %@", "stopAudio",
              error ? error->localizedDescription : QStringLiteral("(null)"));
        if (!error) {
            g_audioActive = false;
            return;
        }
    }
}

bool AppDelegate::isAudioSessionActive() {
    return g_audioActive;
}

// ---- life cycle --------------------------------------------------------------------------------

void AppDelegate::setup() {
    WordFilter::shared().preload();
    startAudio();
}

void AppDelegate::setupAnalytics() {
    Analytics::setCrashReportEnabled(true);
    Analytics::setAppVersion(Device::appVersion());
    Analytics::start(ServiceKeys::analyticsAppKey(), 0, QString());
}

void AppDelegate::onApplicationStateChanged(int state) {
    // A repeated state is ignored, so each step below runs once per change.
    if (state == m_lastState)
        return;
    const int previous = m_lastState;
    m_lastState = state;
    // Example: going from Active to Suspended and back to Active runs resign, then background
    // (push client and audio stopped), then foreground (audio started) and active (push client
    // started).
    switch (Qt::ApplicationState(state)) {
    case Qt::ApplicationActive:
        if (m_wasInBackground) {
            m_wasInBackground = false;
            applicationWillEnterForeground();
        }
        applicationDidBecomeActive();
        break;
    case Qt::ApplicationInactive:
        // Resigning follows only an active state; for instance, Inactive after Hidden runs
        // nothing.
        if (previous == Qt::ApplicationActive)
            applicationWillResignActive();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        if (previous == Qt::ApplicationActive)
            applicationWillResignActive();
        m_wasInBackground = true;
        applicationDidEnterBackground();
        break;
    }
}

void AppDelegate::applicationWillResignActive() {
    stopAudio();
}

void AppDelegate::applicationDidEnterBackground() {
    // The push client is stopped here and started again by applicationDidBecomeActive from the
    // kept credentials.
    stopSdk();
    stopAudio();
}

void AppDelegate::applicationWillEnterForeground() {
    startAudio();
}

void AppDelegate::applicationDidBecomeActive() {
    startSdkWith(m_appID, m_appKey, m_appSecret);
    // The monitor watches the system itself; becoming active only asks it to look again. It is made
    // by its first reader (the package downloads), not here: loading the system's network backend
    // would hold up the first frame.
    if (Reachability* monitor = Reachability::running())
        monitor->refresh();
}

void AppDelegate::applicationWillTerminate() {
    // Only the audio is stopped on quit; the push client is stopped by the destructor.
    stopAudio();
}

void AppDelegate::applicationDidReceiveMemoryWarning() {
    KXLog("AppDelegate applicationDidReceiveMemoryWarning()");
}
