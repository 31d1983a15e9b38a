// The account manager's accounts with a password: sign-in, phone registration with an SMS code,
// password reset and the older e-mail registration, and the installing of a sign-in reply.
#include "account/KXAccountManager.h"
#include "account/KXAccountRules.h"

#include "api/KXAPI.h"
#include "api/KXAPINotifications.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "net/HttpClient.h"
#include "store/JSAchievement.h"

namespace {

// One error for an empty required value, in the rules' domain, so every flow reports a missing
// field with the same code.
KXError missingSignInValue() {
    return KXError(KXAccountRules::kErrorDomain, KXAccountRules::MissingValue,
                   KXLocalizedString("Please fill in every field."));
}

} // namespace

void KXAccountManager::handleLoginPlatform(const std::shared_ptr<JSLoginUserInfo>& record) {
    if (!record)
        return;
    // Accounts belong to their user: another user's accounts (and their tokens) never pass on.
    const qint64 before = currentUserInfo()->detailProfile()->user_id.value_or(0);
    const qint64 after = record->profile ? record->profile->user_id.value_or(0) : 0;
    // The accounts are cleared only when both ids are known and differ. For example, 12 before and
    // 12 after keeps them, 0 before and 12 after keeps them, and 12 before and 34 after clears
    // them.
    if (before != 0 && after != 0 && before != after)
        m_snsAccountInfo.clear();

    // The new record becomes the active info before the accounts are merged, so the profile read
    // below is the new record's.
    m_activeInfo = std::make_shared<KXUserInfo>(record);
    if (record->accounts)
        for (const auto& account : *record->accounts) {
            const QString platformName =
                platformNameWithIdentifier(account ? account->name.value_or(QString()) : QString());
            // An entry already held for a platform wins over the record's. Names that map to no
            // platform are skipped.
            if (!platformName.isEmpty() && !m_snsAccountInfo.contains(platformName))
                m_snsAccountInfo.insert(platformName, account);
        }
    const auto profile = m_activeInfo->detailProfile();
    // Unlike the platform entries, the phone and e-mail entries are overwritten from the profile
    // on each sign-in, and only when the profile has a verified number or a non-empty address.
    if (profile->mobile_verified.value_or(0) != 0) {
        auto phone = std::make_shared<JSUserAccount>();
        phone->name = KXSNSPlatformName::Phone;
        phone->username = profile->mobile;
        m_snsAccountInfo.insert(KXSNSPlatformName::Phone, phone);
    }
    if (profile->email && !profile->email->isEmpty()) {
        auto email = std::make_shared<JSUserAccount>();
        email->name = KXSNSPlatformName::Email;
        email->username = profile->email;
        m_snsAccountInfo.insert(KXSNSPlatformName::Email, email);
    }
    storeUserInfoToFile();
}

void KXAccountManager::loginWithUserName(const QString& user, const QString& password) {
    // A name made only of spaces counts as missing. Each early failure calls endSignIn before
    // reportLogin, in the same order the reply path uses.
    if (user.trimmed().isEmpty()) {
        endSignIn();
        return reportLogin({}, false, missingSignInValue());
    }
    if (const auto broken = KXAccountRules::checkPassword(password)) {
        endSignIn();
        return reportLogin({}, false, broken);
    }
    KXAPI::userLoginWithParameter({{QStringLiteral("user"), user}, {QStringLiteral("password"), password}},
                                  [this](std::shared_ptr<JSLoginUserInfo> record,
                                         std::shared_ptr<JSAchievement>, std::optional<KXError> error) {
                                      // Posted on every reply, whether the sign-in succeeded or
                                      // failed.
                                      NotificationCenter::defaultCenter().post(
                                          KXAPINotification::ReloadDaily);
                                      // A reply without a record fails even when it carries no
                                      // error.
                                      const bool succeeded = record && !error;
                                      if (succeeded) {
                                          handleLoginPlatform(record);
                                          // The record is installed first, then the settings are
                                          // cleaned, then the sync starts.
                                          Settings::cleanWhenLogin();
                                          sync();
                                      }
                                      endSignIn();
                                      reportLogin({}, succeeded, error);
                                  });
}

void KXAccountManager::registerWithPhone(const QString& phone, const QString& password,
                                         const QString& checkCode, const QVariantMap& installInfo) {
    // Unlike the rule checks below, a missing value produces only a log line; no report reaches
    // listeners.
    if (checkCode.isEmpty() || installInfo.isEmpty() || phone.isEmpty() || password.isEmpty()) {
        KXLog("[KXAccountManager registerWithPhone] a value is missing; nothing is sent");
        return;
    }
    // The phone number is checked first, and the password only if the number passes, so the report
    // carries the first broken rule.
    std::optional<KXError> broken = KXAccountRules::checkPhoneNumber(phone);
    if (!broken)
        broken = KXAccountRules::checkPassword(password);
    if (broken)
        return reportLogin({}, false, broken);

    QVariantMap values{{QStringLiteral("phone_num"), phone},
                       {QStringLiteral("pwd"), password},
                       {QStringLiteral("check_code"), checkCode}};
    // Only these five install keys are sent. A key that installInfo lacks is sent as an empty
    // QVariant.
    for (const char* key : {"device_brand", "device_token", "device_type", "device_model", "language"})
        values.insert(QLatin1String(key), installInfo.value(QLatin1String(key)));
    // The password, the code and the install token (sent as the device token) never reach the log.
    QVariantMap logged = values;
    // Only a copy is masked, so the request still carries the real values.
    for (const char* key : {"pwd", "check_code", "device_token"})
        logged.insert(QLatin1String(key), QVariant::fromValue(KXLogSecret()));
    KXLog("[KXAccountManager registerWithPhone] %@", logged);

    KXAPI::userRegisterByPhoneWithParameter(
        values, [this, phone, password](std::shared_ptr<JSResponse>, std::shared_ptr<JSAchievement> reward,
                                        std::optional<KXError> error) {
            if (error)
                return reportLogin({}, false, error);
            // The sign-in follows; its report is the end of the registration.
            KXLog("[KXAccountManager registerWithPhone] accepted; the sign-in follows in %d ms",
                  kRegistrationSignInDelayMs);
            // The phone and password captured above let the new account sign in; the reward is
            // presented after that sign-in has started.
            startRegistrationSignIn(phone, password);
            presentReward(reward);
        });
}

void KXAccountManager::resetPhonePassWordWith(const QVariantMap& parameters) {
    if (parameters.isEmpty())
        return;
    // The phone number goes through HttpClient::textOf, while the password and code are read as
    // plain strings.
    const QString phone = HttpClient::textOf(parameters.value(QStringLiteral("phone_num")));
    const QString password = parameters.value(QStringLiteral("pwd")).toString();
    const QString code = parameters.value(QStringLiteral("check_code")).toString();
    std::optional<KXError> broken = KXAccountRules::checkPhoneNumber(phone);
    if (!broken)
        broken = KXAccountRules::checkPassword(password);
    // The code is checked last, only when the number and the password have passed.
    if (!broken && code.isEmpty())
        broken = missingSignInValue();
    if (broken)
        return reportLogin(KXSNSPlatformName::Phone, false, broken);

    KXAPI::userPhoneResetPasswordWithParameter(
        {{QStringLiteral("phone_num"), phone},
         {QStringLiteral("pwd"), password},
         {QStringLiteral("check_code"), code}},
        [this, phone, password](std::shared_ptr<JSResponse>, std::optional<KXError> error) {
            if (error)
                return reportLogin(KXSNSPlatformName::Phone, false, error);
            // On success the user is signed in with the new password, and that sign-in's report
            // ends the reset.
            loginWithUserName(phone, password);
        });
}

void KXAccountManager::registerWithUserName(const QString& email, const QString& password) {
    // Only the password is checked here; the e-mail address goes to the server as it is.
    if (const auto broken = KXAccountRules::checkPassword(password)) {
        endSignIn();
        return reportLogin({}, false, broken);
    }
    KXAPI::userRegisterWithParameter(
        {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}},
        [this](std::shared_ptr<JSLoginUserInfo> record, std::shared_ptr<JSAchievement>,
               std::optional<KXError> error) {
            const bool succeeded = record && !error;
            if (succeeded) {
                // The settings are cleaned before the record is installed, and no sync follows,
                // the reverse of loginWithUserName.
                Settings::cleanWhenLogin();
                handleLoginPlatform(record);
            }
            endSignIn();
            reportLogin({}, succeeded, error);
        });
}
