#pragma once
// The account manager: the current user of the app (the signed-in user, or the install user before
// anybody signs in), the login record kept under "KeyAccountManager", the user's login accounts by
// platform name, and every sign-in, registration, binding and profile operation, whose results go
// to one delegate. Main thread only; one instance for the process.
//
// Usage (a sign-in screen):
//
//   class Screen : public ViewController, public KXAccountManagerDelegate {
//       void didLoginWith3rdPartyAccount(KXAccountManager*, const QString& platformName, bool ok,
//                                        const std::optional<KXError>& error) override { ... }
//   };
//   auto& manager = KXAccountManager::sharedManager();
//   manager.setDelegate(this);              // the last screen to do so gets every report
//   manager.loginWithUserName(phone, password);
//
// The record in the preference store never holds a secret: platform access tokens live in the
// secret store under "KeyAccountManager/token/<identifier>".
#include "account/KXAccountPlatforms.h"
#include "account/KXUserInfo.h"
#include "core/KXError.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class ClockTimer;
class JSAchievement;
class KXAccountManager;
struct ShareUser;

// Every method is optional (a default that does nothing): a result the delegate does not take is
// dropped. The platform name is one of KXSNSPlatformName, FirstLogin, or empty for none.
class KXAccountManagerDelegate {
  public:
    virtual ~KXAccountManagerDelegate() = default;
    // An account was (or failed to be) bound to the user.
    virtual void didBind3rdPartyAccount(KXAccountManager* manager, const QString& platformName,
                                        bool succeeded, const std::optional<KXError>& error) {
        (void)manager, (void)platformName, (void)succeeded, (void)error;
    }
    // An account was (or failed to be) removed from the user.
    virtual void didUnbind3rdPartyAccount(KXAccountManager* manager, const QString& platformName,
                                          bool succeeded, const std::optional<KXError>& error) {
        (void)manager, (void)platformName, (void)succeeded, (void)error;
    }
    // Declared for screens; the manager never asks it.
    virtual bool shouldAuthForPlatformName(KXAccountManager* manager, const QString& platformName) {
        (void)manager, (void)platformName;
        return true;
    }
    // An authorization or verification step is starting or awaited.
    virtual void willAuthForPlatformName(KXAccountManager* manager, const QString& platformName) {
        (void)manager, (void)platformName;
    }
    // The platform authorization step ended.
    virtual void didAuthWith3rdPartyPlatform(KXAccountManager* manager, const QString& platformName,
                                             bool succeeded, const std::optional<KXError>& error) {
        (void)manager, (void)platformName, (void)succeeded, (void)error;
    }
    // The end of every sign-in and registration.
    virtual void didLoginWith3rdPartyAccount(KXAccountManager* manager, const QString& platformName,
                                             bool succeeded, const std::optional<KXError>& error) {
        (void)manager, (void)platformName, (void)succeeded, (void)error;
    }
    // Declared for screens; the manager never sends it.
    virtual void didRequestBindPhoneNumber(KXAccountManager* manager, const QString& platformName,
                                           bool succeeded, const std::optional<KXError>& error) {
        (void)manager, (void)platformName, (void)succeeded, (void)error;
    }
};

class KXAccountManager : public QObject {
  public:
    static inline const QString kRecordKey = QStringLiteral("KeyAccountManager");
    static inline const QString kErrorDomain = QStringLiteral("KXAccountManager");
    enum ErrorCode { NotBound = 1, InvalidEmail = 2 };
    // Seconds between the server's acceptance of a phone registration and its sign-in.
    static constexpr int kRegistrationSignInDelayMs = 4000;

    static KXAccountManager& sharedManager();
    // Fills KXLinks::account() (Settings and kx_api reach the user through it) and the profile's
    // services (purchase list, series count, toast).
    static void installLinks();
    // Shows the reward of an accepted phone registration; the reward library above installs it.
    using RewardPresenter = std::function<void(const std::shared_ptr<JSAchievement>& reward)>;
    static void setRewardPresenter(RewardPresenter presenter);

    // ---- the record --------------------------------------------------------------------------
    bool isLogin() const; // the preference "keyIsLogin"
    // Never null: the record in memory, else the stored one, else an empty one kept in memory only.
    std::shared_ptr<KXUserInfo> currentUserInfo();
    std::shared_ptr<KXUserInfo> activeInfo() { return currentUserInfo(); }
    // Loads the stored record into memory and its accounts into the map; false when there is none
    // or it cannot be read.
    bool loadUserInfoFromFile();
    // The map's accounts become the record's (a phone number still waiting for its code stays in
    // memory only); the record goes to the preference store at once.
    void storeUserInfoToFile();
    void save() { storeUserInfoToFile(); }
    void saveCurrentUserInfo() { storeUserInfoToFile(); }
    void clearUserInfoFromFile();

    // ---- the account map (platform name -> account, one per platform) ------------------------
    // Put under the platform name of its identifier; an identifier outside the table is ignored.
    void addSnsAccount(const std::shared_ptr<JSUserAccount>& account);
    void removeSnsAccountWithPlatformName(const QString& platformName);
    std::shared_ptr<JSUserAccount> getSnsAccountWithPlatformName(const QString& platformName) const;
    quint64 getSnsAccountCount() const { return quint64(m_snsAccountInfo.size()); }
    const QMap<QString, std::shared_ptr<JSUserAccount>>& snsAccountInfo() const { return m_snsAccountInfo; }

    // ---- platform names, identifiers and share types -----------------------------------------
    static QString identifierWithPlatformName(const QString& platformName); // empty when unknown
    static QString platformNameWithIdentifier(const QString& identifier);   // empty when unknown
    static int shareTypeFromPlatformName(const QString& platformName);      // kNoShareType when none
    static QString platformNameFromShareType(int shareType);                // empty when none
    static QStringList supportedSnsAccountPlatformNames();

    // ---- sign-out ----------------------------------------------------------------------------
    // The account side of a sign-out: every platform authorization is cancelled, the map emptied,
    // the stored record removed, and the record in memory replaced by an empty one. A pending
    // registration sign-in is dropped.
    void logout();
    void cancelAccountSNSAuth();
    // Called by the sign-in screens after every sign-in; the purchased list is not refilled then.
    void getPurchasedList() {}

    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }

    // ---- password sign-in and phone registration ---------------------------------------------
    // Reports didLogin (empty name) at the end.
    void loginWithUserName(const QString& user, const QString& password);
    // installInfo: "device_brand", "device_token", "device_type", "device_model", "language".
    // Nothing happens without all values; the sign-in follows 4 s after the server accepted.
    void registerWithPhone(const QString& phone, const QString& password, const QString& checkCode,
                           const QVariantMap& installInfo);
    // {"phone_num", "pwd", "check_code"}: failure reports didLogin (Phone); success signs in.
    void resetPhonePassWordWith(const QVariantMap& parameters);
    // The older registration by e-mail address.
    void registerWithUserName(const QString& email, const QString& password);

    // ---- social-platform accounts ------------------------------------------------------------
    // Signs in through the platform: a new platform account is bound to the current (install)
    // user and reported as FirstLogin; one bound to another user (371) signs that user in.
    void loginWith3rdPartyAccount(const QString& platformName, bool autoAuthEnabled = true);
    void thirdPartyLoginWithAccount(const std::shared_ptr<JSUserAccount>& account,
                                    const QString& platformName, bool shouldOverwriteInfo);
    void bindSnsAccountWithPlatformName(const QString& platformName);
    void unbindSnsAccountWithPlatformName(const QString& platformName);
    // Unbinds the platform account the server lists for the user (which this device's map may not
    // hold): on success the map loses that platform's account and the record is stored again.
    void unbindSnsAccountWithPlatformName(const QString& platformName, const QString& userIdentifier);
    bool hasBoundSnsAccountWithPlatformName(const QString& platformName) const;
    // The record's accounts by platform name; none when the record has no account list.
    std::optional<QMap<QString, std::shared_ptr<JSUserAccount>>> boundSnsAccountDictionary();
    void bindEmail(const QString& email);
    void unbindEmail();
    void bindPhoneNumber(const QString& number);
    // The number stored as verified is the pending one the code was sent to.
    void verifyPhoneNumber(const QString& number, const QString& code);
    void unbindPhone();

    // ---- profile, assets, avatar and sync ----------------------------------------------------
    void updateUserDetailedProfile(const std::shared_ptr<JSUserProfile>& profile);
    void updateAssets(const QJsonObject& assets);
    void updateAssetsforCoins(const QJsonValue& coins);
    // Calls `show` with the account's coins after every change of the profile that carries them (an
    // order, a claim, a game), for as long as `owner` lives: the screens that show the balance follow it.
    static void followCoins(QObject* owner, std::function<void(qint64 coins)> show);
    // A favourite the server accepted (+1) or took away (-1): the profile's count moves, never below 0,
    // and the screens that show it hear of it.
    static void moveFavoriteCount(int delta);
    // The avatar at the address becomes the user's own (fetched, uploaded, set on the server); the
    // nickname is sent as well. Either may be empty.
    void updateUserAvatar(const QString& avatarUrl, const QString& nickname);
    // Re-uploads an avatar that still is an outside address ("http...").
    void updateAvatarToQiNiuIfNeed(const QString& avatar);
    // App/sync after a sign-in: the daily gift and the shop's "new" flags.
    void sync();

    // ---- state, for screens and tests ---------------------------------------------------------
    bool willLogin() const { return m_willLogin; }
    bool hasPendingRegistrationSignIn() const { return m_registrationTimer != nullptr; }
    // Forgets everything held in memory (tests; the stored record stays).
    void reset();

  private:
    KXAccountManager();

    KXAccountManagerDelegate* reportTarget() const;
    void reportLogin(const QString& platformName, bool succeeded, const std::optional<KXError>& error);
    void reportBind(const QString& platformName, bool succeeded, const std::optional<KXError>& error);
    void reportUnbind(const QString& platformName, bool succeeded, const std::optional<KXError>& error);
    void reportWillAuth(const QString& platformName);
    void reportAuth(const QString& platformName, bool succeeded, const std::optional<KXError>& error);

    // Installs a sign-in reply as the record and stores it.
    void handleLoginPlatform(const std::shared_ptr<JSLoginUserInfo>& record);
    void do3rdPartyLoginWithAccount(
        const std::shared_ptr<JSUserAccount>& account,
        std::function<void(std::shared_ptr<JSLoginUserInfo> record, std::optional<KXError> error)> handler);
    void bindSnsAccountWithUserInfo(const ShareUser& user, const QString& platformName,
                                    std::function<void(bool bound, std::optional<KXError> error)> handler);
    void recordBoundAccount(const ShareUser& user, const QString& platformName);
    void startRegistrationSignIn(const QString& phone, const QString& password);
    void cancelRegistrationSignIn();
    void cancelShareAuthorization(const QString& platformName);
    void storeAccountTokens();
    static void presentReward(const std::shared_ptr<JSAchievement>& reward);
    // The end of a sign-in, however it ended.
    void endSignIn() { m_willLogin = false; }

    std::shared_ptr<KXUserInfo> m_activeInfo;
    QMap<QString, std::shared_ptr<JSUserAccount>> m_snsAccountInfo;
    bool m_willLogin = false;
    ClockTimer* m_registrationTimer = nullptr; // one per accepted registration; owns nothing else
    QPointer<QObject> m_delegate;
};
