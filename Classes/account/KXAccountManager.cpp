// The account manager's record, account map, platform table, sign-out and delegate reports.
#include "account/KXAccountManager.h"

#include "api/KXAPI.h"
#include "core/ClockTimer.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "core/SecretStore.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "services/AppServices.h"
#include "services/ShareClient.h"
#include "store/JSShopItem.h"
#include "uikit/KXUtilUI.h"

#include <QJsonArray>

namespace {

// One row per platform. Lookups by name, identifier or share type walk the table in order, and the
// first match wins.
struct PlatformRow {
    QString name;
    QString identifier;
    int shareType;
};

// Platform name, the identifier the server and the record use, the share-and-login client's number.
const QList<PlatformRow>& platformTable() {
    // The table is built once, on the first call. The Email, Phone and UnverifiedPhone rows use
    // the platform name as their identifier and carry kNoShareType.
    static const QList<PlatformRow> rows = {
        {KXSNSPlatformName::QQ, QStringLiteral("qq"), ShareType::QZone},
        {KXSNSPlatformName::Wechat, QStringLiteral("wechat"), ShareType::WechatSession},
        {KXSNSPlatformName::Weibo, QStringLiteral("weibo"), ShareType::Sina},
        {KXSNSPlatformName::Facebook, QStringLiteral("facebook"), ShareType::Facebook},
        {KXSNSPlatformName::Twitter, QStringLiteral("twitter"), ShareType::Twitter},
        {KXSNSPlatformName::Google, QStringLiteral("google"), ShareType::Google},
        {KXSNSPlatformName::Email, KXSNSPlatformName::Email, KXSNSPlatformName::kNoShareType},
        {KXSNSPlatformName::Phone, KXSNSPlatformName::Phone, KXSNSPlatformName::kNoShareType},
        {KXSNSPlatformName::UnverifiedPhone, KXSNSPlatformName::UnverifiedPhone,
         KXSNSPlatformName::kNoShareType},
    };
    return rows;
}

// Platform access tokens never go into the preference file: each lives in the secret store under
// the account's identifier, and the record keeps the account without it.
QString accountTokenKey(const QString& identifier) {
    // For example, the identifier "qq" gives "KeyAccountManager/token/qq".
    return QStringLiteral("KeyAccountManager/token/") + identifier;
}

// Only profile properties that hold a value are copied, taken from
// JSUserProfile::allPropertyNames. A missing profile gives an empty object, and null accounts are
// skipped. Each account's token is stripped, so the returned record holds no secret.
QJsonObject recordToJson(const JSLoginUserInfo& login) {
    QJsonObject record;
    QJsonObject profile;
    if (login.profile)
        for (const QString& name : JSUserProfile::allPropertyNames())
            if (login.profile->hasValueForKey(name))
                profile.insert(name, login.profile->valueForKey(name));
    record.insert(QStringLiteral("profile"), profile);
    QJsonArray accounts;
    if (login.accounts)
        for (const auto& account : *login.accounts) {
            if (!account)
                continue;
            QJsonObject stored = account->toJson();
            stored.remove(QStringLiteral("token"));
            accounts.append(stored);
        }
    record.insert(QStringLiteral("accounts"), accounts);
    return record;
}

// Never returns null. Missing keys give an empty profile and an empty, but set, account list, and
// entries that are not objects are skipped.
std::shared_ptr<JSLoginUserInfo> recordFromJson(const QJsonObject& record) {
    auto login = std::make_shared<JSLoginUserInfo>();
    auto profile = std::make_shared<JSUserProfile>();
    profile->setValuesForKeysWithDictionary(record.value(QStringLiteral("profile")).toObject());
    login->profile = profile;
    QList<std::shared_ptr<JSUserAccount>> accounts;
    for (const QJsonValue& value : record.value(QStringLiteral("accounts")).toArray()) {
        if (!value.isObject())
            continue;
        auto account = std::make_shared<JSUserAccount>();
        QJsonObject stored = value.toObject();
        stored.remove(QStringLiteral("token")); // a record written before tokens moved out
        account->setValuesForKeysWithDictionary(stored);
        // The account's name serves as its identifier. When it is empty, no token is restored.
        const QString identifier = account->name.value_or(QString());
        if (!identifier.isEmpty() && SecretStore::contains(accountTokenKey(identifier)))
            account->token = SecretStore::value(accountTokenKey(identifier));
        accounts.append(account);
    }
    login->accounts = accounts;
    return login;
}

// A function-local static, so the presenter exists before any setRewardPresenter call. It starts
// empty, which presentReward checks.
KXAccountManager::RewardPresenter& rewardPresenter() {
    static KXAccountManager::RewardPresenter presenter;
    return presenter;
}

} // namespace

KXAccountManager::KXAccountManager() = default;

KXAccountManager& KXAccountManager::sharedManager() {
    // Created on the first call. The private constructor keeps other code from making another
    // instance.
    static KXAccountManager* manager = new KXAccountManager(); // lives for the process
    return *manager;
}

void KXAccountManager::installLinks() {
    auto& link = KXLinks::account();
    // Each callback calls sharedManager when it runs instead of capturing it. currentProfile goes
    // through currentUserInfo, so it may load the stored record.
    link.isLogin = [] { return KXAccountManager::sharedManager().isLogin(); };
    link.currentProfile = [] { return KXAccountManager::sharedManager().currentUserInfo()->detailProfile(); };
    link.logout = [] { KXAccountManager::sharedManager().logout(); };
    link.currentUserId = []() -> qint64 {
        const auto profile = KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
        // Returns 0 when there is no detailed profile.
        return profile ? profile->valueForKey(QStringLiteral("user_id")).toInteger() : 0;
    };

    JSUserProfile::Links& profile = JSUserProfile::links();
    profile.getPurchaseList =
        [](const QVariantMap& parameters, const QStringList& keys,
           std::function<void(QList<std::shared_ptr<JSShopItem>>, std::optional<KXError>)> completion) {
            KXAPI::getPurchaseListWithParameter(parameters, keys, std::move(completion));
        };
    profile.updateComicGroupCount = [] { KXAPI::updateComicGroupCountWithCompletion({}); };
    profile.showToast = [](const QString& message) { KXUtil::showTostWithMessage(message); };
}

void KXAccountManager::setRewardPresenter(RewardPresenter presenter) {
    // Replaces any earlier presenter. An empty function turns presentReward into a no-op.
    rewardPresenter() = std::move(presenter);
}

// ---- the record ------------------------------------------------------------------------------

bool KXAccountManager::isLogin() const {
    // Reads only the preference flag, so a record can sit in memory while this returns false.
    return Preferences::standard().boolValue(QString::fromLatin1(SettingsKey::IsLogin));
}

// The lookup order is: the record in memory, then the stored record, then a new empty record. The
// empty record reaches the preference store only if storeUserInfoToFile runs later.
std::shared_ptr<KXUserInfo> KXAccountManager::currentUserInfo() {
    if (m_activeInfo)
        return m_activeInfo;
    if (loadUserInfoFromFile())
        return m_activeInfo;
    KXLog("[KXAccountManager currentUserInfo] no user info saved. initial userinfo");
    m_activeInfo = std::make_shared<KXUserInfo>(std::make_shared<JSLoginUserInfo>());
    return m_activeInfo;
}

bool KXAccountManager::loadUserInfoFromFile() {
    const QVariant stored = Preferences::standard().value(kRecordKey);
    // Any stored value that is not a variant map counts as no record, and m_activeInfo is left as
    // it was.
    if (!stored.isValid() || stored.metaType().id() != QMetaType::QVariantMap)
        return false;
    const auto record = recordFromJson(QJsonObject::fromVariantMap(stored.toMap()));
    m_activeInfo = std::make_shared<KXUserInfo>(record);
    // The map is not cleared first. A loaded account replaces the one under the same platform
    // name, and accounts of other platforms stay.
    if (record->accounts)
        for (const auto& account : *record->accounts)
            addSnsAccount(account);
    return true;
}

void KXAccountManager::storeUserInfoToFile() {
    // The map decides the record's accounts: they are replaced by the map's values in key order,
    // without UnverifiedPhone. Tokens go to the secret store before the record is written.
    const auto login = currentUserInfo()->loginInfo();
    QList<std::shared_ptr<JSUserAccount>> accounts;
    for (auto it = m_snsAccountInfo.cbegin(); it != m_snsAccountInfo.cend(); ++it)
        if (it.key() != KXSNSPlatformName::UnverifiedPhone)
            accounts.append(it.value());
    login->accounts = accounts;
    storeAccountTokens();
    Preferences::standard().setValue(kRecordKey, recordToJson(*login).toVariantMap());
    // A failed synchronize is only logged.
    if (!Preferences::standard().synchronize())
        KXLog("[KXAccountManager storeUserInfoToFile] the record could not be written yet");
}

void KXAccountManager::storeAccountTokens() {
    // Each known identifier's token is the map's, or none: a removed account leaves no secret.
    for (const PlatformRow& row : platformTable()) {
        const auto account = m_snsAccountInfo.value(row.name);
        const QString key = accountTokenKey(row.identifier);
        if (account && account->token && !account->token->isEmpty())
            SecretStore::setValue(key, *account->token);
        else if (SecretStore::contains(key))
            SecretStore::remove(key);
    }
}

void KXAccountManager::clearUserInfoFromFile() {
    // Only the record is removed here. Tokens are handled by storeAccountTokens, which logout
    // calls first.
    Preferences::standard().remove(kRecordKey);
    if (!Preferences::standard().synchronize())
        KXLog("[KXAccountManager clearUserInfoFromFile] the removal could not be written yet");
}

// ---- the account map -------------------------------------------------------------------------

void KXAccountManager::addSnsAccount(const std::shared_ptr<JSUserAccount>& account) {
    // An account with no name, or an identifier outside the table, is dropped. An account for a
    // platform already in the map replaces the earlier one.
    if (!account)
        return;
    const QString platformName = platformNameWithIdentifier(account->name.value_or(QString()));
    if (!platformName.isEmpty())
        m_snsAccountInfo.insert(platformName, account);
}

void KXAccountManager::removeSnsAccountWithPlatformName(const QString& platformName) {
    m_snsAccountInfo.remove(platformName);
}

std::shared_ptr<JSUserAccount>
KXAccountManager::getSnsAccountWithPlatformName(const QString& platformName) const {
    return m_snsAccountInfo.value(platformName);
}

// ---- platform table --------------------------------------------------------------------------

QString KXAccountManager::identifierWithPlatformName(const QString& platformName) {
    // A linear search. For example, the Weibo name gives "weibo". An unknown name gives an empty
    // string.
    for (const PlatformRow& row : platformTable())
        if (row.name == platformName)
            return row.identifier;
    return {};
}

QString KXAccountManager::platformNameWithIdentifier(const QString& identifier) {
    for (const PlatformRow& row : platformTable())
        if (row.identifier == identifier)
            return row.name;
    return {};
}

// An unknown name is logged and gives kNoShareType.
int KXAccountManager::shareTypeFromPlatformName(const QString& platformName) {
    for (const PlatformRow& row : platformTable())
        if (row.name == platformName)
            return row.shareType;
    KXLog("[KXAccountManager shareTypeFromPlatformName] no share type for %@", platformName);
    return KXSNSPlatformName::kNoShareType;
}

QString KXAccountManager::platformNameFromShareType(int shareType) {
    // WechatTimeline has no row, so it is mapped here. The Wechat row holds WechatSession, so both
    // share types lead to Wechat, while Wechat leads back only to WechatSession.
    if (shareType == ShareType::WechatTimeline)
        return KXSNSPlatformName::Wechat;
    for (const PlatformRow& row : platformTable())
        if (row.shareType == shareType && shareType != KXSNSPlatformName::kNoShareType)
            return row.name;
    return {};
}

QStringList KXAccountManager::supportedSnsAccountPlatformNames() {
    // Lists only rows with a share client; Email, Phone and UnverifiedPhone are left out.
    return {KXSNSPlatformName::Facebook, KXSNSPlatformName::Google, KXSNSPlatformName::QQ,
            KXSNSPlatformName::Twitter,  KXSNSPlatformName::Weibo,  KXSNSPlatformName::Wechat};
}

// ---- sign-out --------------------------------------------------------------------------------

void KXAccountManager::cancelAccountSNSAuth() {
    const QStringList names = m_snsAccountInfo.keys(); // a copy: the map empties while walked
    for (const QString& name : names) {
        cancelShareAuthorization(name);
        m_snsAccountInfo.remove(name);
    }
}

void KXAccountManager::cancelShareAuthorization(const QString& platformName) {
    // When ShareType::platform yields nothing for the name's share type, no authorization is
    // cancelled.
    if (const auto platform = ShareType::platform(shareTypeFromPlatformName(platformName)))
        AppServices::shareClient().cancelAuthorization(*platform);
}

void KXAccountManager::logout() {
    // The pending registration timer goes first, so it cannot sign anyone in after the sign-out.
    // The map is emptied before storeAccountTokens, so every table identifier loses its secret,
    // and only then is the record removed.
    cancelRegistrationSignIn();
    endSignIn();
    cancelAccountSNSAuth();
    // The user who left is gone from memory at once: nothing of the profile shows to the next one.
    m_activeInfo = std::make_shared<KXUserInfo>(std::make_shared<JSLoginUserInfo>());
    storeAccountTokens(); // the map is empty: every account's secret goes
    clearUserInfoFromFile();
}

void KXAccountManager::reset() {
    // Unlike logout, this touches neither store nor any platform authorization. With m_activeInfo
    // null, the next currentUserInfo reloads the stored record.
    cancelRegistrationSignIn();
    m_activeInfo.reset();
    m_snsAccountInfo.clear();
    m_willLogin = false;
}

// ---- reports ---------------------------------------------------------------------------------

KXAccountManagerDelegate* KXAccountManager::reportTarget() const {
    // The delegate is held as a QObject. It must also derive from KXAccountManagerDelegate,
    // otherwise this is null and every report is dropped, as it is after the delegate is
    // destroyed.
    return dynamic_cast<KXAccountManagerDelegate*>(m_delegate.data());
}

void KXAccountManager::reportLogin(const QString& platformName, bool succeeded,
                                   const std::optional<KXError>& error) {
    // Reports are delivered as direct calls on the delegate.
    if (auto* target = reportTarget())
        target->didLoginWith3rdPartyAccount(this, platformName, succeeded, error);
}

void KXAccountManager::reportBind(const QString& platformName, bool succeeded,
                                  const std::optional<KXError>& error) {
    if (auto* target = reportTarget())
        target->didBind3rdPartyAccount(this, platformName, succeeded, error);
}

void KXAccountManager::reportUnbind(const QString& platformName, bool succeeded,
                                    const std::optional<KXError>& error) {
    if (auto* target = reportTarget())
        target->didUnbind3rdPartyAccount(this, platformName, succeeded, error);
}

void KXAccountManager::reportWillAuth(const QString& platformName) {
    if (auto* target = reportTarget())
        target->willAuthForPlatformName(this, platformName);
}

void KXAccountManager::reportAuth(const QString& platformName, bool succeeded,
                                  const std::optional<KXError>& error) {
    if (auto* target = reportTarget())
        target->didAuthWith3rdPartyPlatform(this, platformName, succeeded, error);
}

// ---- registration sign-in timer --------------------------------------------------------------

void KXAccountManager::startRegistrationSignIn(const QString& phone, const QString& password) {
    // A newer accepted registration replaces one still waiting: only the last number signs in.
    cancelRegistrationSignIn();
    // The timer is parented to the manager, so it is destroyed with the manager if it is never
    // cleaned up.
    auto* timer = new ClockTimer(this);
    m_registrationTimer = timer;
    // The number and password live only in this connection and go with the timer.
    QObject::connect(timer, &ClockTimer::timeout, this, [this, timer, phone, password] {
        // A timeout from a timer that is no longer the current one is ignored.
        if (m_registrationTimer != timer)
            return;
        // The member is cleared before the sign-in, so hasPendingRegistrationSignIn is already
        // false when loginWithUserName runs.
        m_registrationTimer = nullptr;
        timer->stop();
        timer->deleteLater();
        loginWithUserName(phone, password);
    });
    // Fires after kRegistrationSignInDelayMs, which is 4000 milliseconds.
    timer->start(kRegistrationSignInDelayMs, false);
}

void KXAccountManager::cancelRegistrationSignIn() {
    if (!m_registrationTimer)
        return;
    // disconnect(this) drops the connection whose context is the manager, so the captured number
    // and password can no longer lead to a sign-in. Deletion is deferred to the event loop.
    m_registrationTimer->stop();
    m_registrationTimer->disconnect(this);
    m_registrationTimer->deleteLater();
    m_registrationTimer = nullptr;
}

void KXAccountManager::presentReward(const std::shared_ptr<JSAchievement>& reward) {
    // Nothing happens for a null reward or when no presenter is installed.
    if (reward && rewardPresenter())
        rewardPresenter()(reward);
}
