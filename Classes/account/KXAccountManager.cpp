#include "account/KXAccountManager.h"

#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "core/Preferences.h"
#include "core/SecretStore.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Social sign-in tokens never go into the preference file: each lives in the secret store under
// the account's platform name, and the record keeps the account without it.
QString tokenKey(const QString& platform) {
    return QStringLiteral("KeyAccountManager/token/") + platform;
}

QJsonObject recordToJson(const JSLoginUserInfo& login) {
    QJsonObject record;
    if (login.profile) {
        QJsonObject profile;
        for (const QString& name : JSUserProfile::allPropertyNames())
            if (login.profile->hasValueForKey(name))
                profile.insert(name, login.profile->valueForKey(name));
        record.insert(QStringLiteral("profile"), profile);
    }
    QJsonArray accounts;
    if (login.accounts)
        for (const auto& account : *login.accounts) {
            if (!account)
                continue;
            QJsonObject stored = account->toJson();
            const QString platform = account->name.value_or(QString());
            if (account->token && !platform.isEmpty())
                SecretStore::setValue(tokenKey(platform), *account->token);
            stored.remove(QStringLiteral("token"));
            accounts.append(stored);
        }
    record.insert(QStringLiteral("accounts"), accounts);
    return record;
}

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
        const QString platform = account->name.value_or(QString());
        if (!platform.isEmpty() && SecretStore::contains(tokenKey(platform)))
            account->token = SecretStore::value(tokenKey(platform));
        accounts.append(account);
    }
    login->accounts = accounts;
    return login;
}

} // namespace

KXAccountManager& KXAccountManager::sharedManager() {
    static KXAccountManager manager;
    return manager;
}

void KXAccountManager::installLinks() {
    auto& link = KXLinks::account();
    link.isLogin = [] { return KXAccountManager::sharedManager().isLogin(); };
    link.currentProfile = [] { return KXAccountManager::sharedManager().currentUserInfo()->detailProfile(); };
    link.logout = [] { KXAccountManager::sharedManager().logout(); };
    link.currentUserId = []() -> qint64 {
        const auto profile = KXAccountManager::sharedManager().currentUserInfo()->detailProfile();
        return profile ? profile->valueForKey(QStringLiteral("user_id")).toInteger() : 0;
    };
}

bool KXAccountManager::isLogin() const {
    return Preferences::standard().boolValue(QString::fromLatin1(SettingsKey::IsLogin));
}

std::shared_ptr<KXUserInfo> KXAccountManager::currentUserInfo() {
    if (m_current)
        return m_current;
    const QVariant stored = Preferences::standard().value(kRecordKey);
    if (stored.isValid()) {
        const QJsonObject record = QJsonObject::fromVariantMap(stored.toMap());
        m_current = std::make_shared<KXUserInfo>(recordFromJson(record));
        return m_current;
    }
    KXLog("[KXAccountManager currentUserInfo] no user info saved. initial userinfo");
    m_current = std::make_shared<KXUserInfo>(std::make_shared<JSLoginUserInfo>());
    return m_current;
}

void KXAccountManager::updateUserDetailedProfile(const std::shared_ptr<JSUserProfile>& profile) {
    if (!profile)
        return;
    const auto target = currentUserInfo()->detailProfile();
    target->copyValuesFrom(*profile, JSUserProfile::allPropertyNames(), false);
    saveCurrentUserInfo();
}

void KXAccountManager::updateAssets(const QJsonObject& assets) {
    currentUserInfo()->detailProfile()->updateAssets(assets);
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

void KXAccountManager::updateAssetsforCoins(const QJsonValue& coins) {
    currentUserInfo()->detailProfile()->updateAssetsforCoins(coins);
    NotificationCenter::defaultCenter().post(KXFoundationNotification::UserProfileChanged);
}

void KXAccountManager::logout() {
    if (m_current && m_current->loginInfo()) {
        if (const auto& accounts = m_current->loginInfo()->accounts)
            for (const auto& account : *accounts)
                if (account && account->name)
                    SecretStore::remove(tokenKey(*account->name));
        m_current->loginInfo()->accounts = QList<std::shared_ptr<JSUserAccount>>{};
    }
    Preferences::standard().remove(kRecordKey);
    Preferences::standard().synchronize();
}

void KXAccountManager::saveCurrentUserInfo() {
    const QJsonObject record = recordToJson(*currentUserInfo()->loginInfo());
    Preferences::standard().setValue(kRecordKey, record.toVariantMap());
    Preferences::standard().synchronize();
}
