// The account manager's social-platform sign-in, binding and unbinding, and the e-mail address and
// phone number tied to the user.
#include "account/KXAccountManager.h"
#include "account/KXAccountRules.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "services/AppServices.h"
#include "services/ShareClient.h"
#include "store/JSAchievement.h"
#include "uikit/KXUtilUI.h"

namespace {

// The bind error code that loginWith3rdPartyAccount treats as "this platform account belongs to
// another user", on which it signs in as that user instead.
constexpr int kBoundElsewhere = 371;

// The share client's failure as the sign-in reports it: the client's code, its text under
// "description" and as the text the user sees.
KXError shareClientFailure(const std::optional<KXError>& error) {
    // With no error to carry, the failure gets code 0 and a generic text.
    if (!error)
        return KXError(ShareClient::kErrorDomain, 0,
                       KXLocalizedString("Signing in with this platform failed."));
    // The client's code is kept, and its description fills both the shown text and the
    // "description" entry.
    return KXError(ShareClient::kErrorDomain, error->code, error->localizedDescription,
                   {{QStringLiteral("description"), error->localizedDescription}});
}

// Only an "ok" reply is an answer that changes anything; any other reply is refused with its error.
std::optional<KXError> refusalOf(const std::shared_ptr<JSResponse>& response,
                                 const std::optional<KXError>& error) {
    if (error)
        return error;
    // A missing response is parsed as a default JSResponse, so the caller still receives an error
    // rather than nothing.
    if (!response || !response->isOk())
        return KXAPICore::parseError(response ? *response : JSResponse());
    return std::nullopt;
}

std::shared_ptr<JSUserAccount> accountOfPlatformUser(const QString& identifier, const ShareUser& user) {
    // A fresh account is filled from the platform user. The access token becomes the token that
    // do3rdPartyLoginWithAccount sends as session_token.
    auto account = std::make_shared<JSUserAccount>();
    account->name = identifier;
    account->username = user.uid;
    account->token = user.accessToken;
    account->avatarUrl = user.iconUrl;
    account->nickname = user.name;
    account->gender = user.gender;
    return account;
}

QString loginEventOfShareType(int shareType) {
    // One analytics event name for each share type that has one; any other type yields an empty
    // name, and the caller then sends no event.
    switch (shareType) {
    case ShareType::Sina:
        return QStringLiteral("UM_LOGIN_WEIBO_ACCREDIT");
    case ShareType::QZone:
    case ShareType::QQ:
        return QStringLiteral("UM_LOGIN_QQ_ACCREDIT");
    case ShareType::WechatSession:
        return QStringLiteral("UM_LOGIN_WEIXIN_ACCREDIT");
    default:
        return {};
    }
}

void logProfileCall(const char* what, const std::optional<KXError>& error) {
    if (error)
        KXLog("[KXAccountManager] %s failed: %@", what, error);
    else
        KXLog("[KXAccountManager] %s accepted", what);
}

} // namespace

// ---- sign-in through a platform --------------------------------------------------------------

void KXAccountManager::loginWith3rdPartyAccount(const QString& platformName, bool autoAuthEnabled) {
    Q_UNUSED(autoAuthEnabled)
    const int shareType = shareTypeFromPlatformName(platformName);
    // A platform name with no share platform ends the sign-in at once, with the failure event and
    // a NotAvailable error.
    const std::optional<SharePlatform> platform = ShareType::platform(shareType);
    if (!platform) {
        KXUtil::clickEvent(QStringLiteral("UM_LOGIN_FAILT"));
        endSignIn();
        return reportLogin(platformName, false,
                           KXError(ShareClient::kErrorDomain, ShareClient::NotAvailable,
                                   KXLocalizedString("Signing in with this platform is not possible.")));
    }
    AppServices::shareClient().authorize(
        *platform,
        [this, platformName, shareType](std::optional<ShareUser> user, std::optional<KXError> error) {
            // A reply without a user counts as a failure even with no error. The authorization is
            // cancelled before the failure is reported.
            if (!user || error) {
                KXUtil::clickEvent(QStringLiteral("UM_LOGIN_FAILT"));
                cancelShareAuthorization(platformName);
                endSignIn();
                return reportLogin(platformName, false, shareClientFailure(error));
            }
            // The account is built before binding, so both the first-sign-in branch and the
            // other-user branch can sign in with it.
            const auto account = accountOfPlatformUser(identifierWithPlatformName(platformName), *user);
            // Binding comes first. Success means the platform account was new to the server and is
            // now linked to the current user.
            bindSnsAccountWithUserInfo(
                *user, platformName,
                [this, platformName, shareType, account](bool bound, std::optional<KXError> bindError) {
                    if (bound) {
                        // A platform account new to the server now belongs to this user: a first sign-in.
                        if (const QString event = loginEventOfShareType(shareType); !event.isEmpty())
                            KXUtil::clickEvent(event);
                        reportBind(platformName, true, std::nullopt);
                        // FirstLogin as the name and true for overwriting make the sign-in push
                        // the platform's avatar and nickname to the profile.
                        thirdPartyLoginWithAccount(account, KXSNSPlatformName::FirstLogin, true);
                    } else if (bindError && bindError->code == kBoundElsewhere) {
                        // The account belongs to another user, who signs in instead.
                        m_willLogin = true;
                        // With overwriting off, the other user's profile keeps its own avatar and
                        // nickname.
                        thirdPartyLoginWithAccount(account, platformName, false);
                    } else {
                        // For any other bind failure, both the bind and the sign-in are reported
                        // as failed, and the authorization is cancelled last.
                        reportBind(platformName, false, bindError);
                        endSignIn();
                        reportLogin(platformName, false, bindError);
                        cancelShareAuthorization(platformName);
                    }
                });
        });
}

void KXAccountManager::do3rdPartyLoginWithAccount(
    const std::shared_ptr<JSUserAccount>& account,
    std::function<void(std::shared_ptr<JSLoginUserInfo> record, std::optional<KXError> error)> handler) {
    // Missing values are sent as empty strings. The account must not be null;
    // thirdPartyLoginWithAccount checks this before calling.
    KXAPI::user3rdPartyLoginWithParameter(
        {{QStringLiteral("name"), account->name.value_or(QString())},
         {QStringLiteral("username"), account->username.value_or(QString())},
         {QStringLiteral("session_token"), account->token.value_or(QString())}},
        [handler](std::shared_ptr<JSLoginUserInfo> record, std::shared_ptr<JSAchievement>,
                  std::optional<KXError> error) { handler(record, error); });
}

void KXAccountManager::thirdPartyLoginWithAccount(const std::shared_ptr<JSUserAccount>& account,
                                                  const QString& platformName, bool shouldOverwriteInfo) {
    if (!account) {
        endSignIn();
        return reportLogin(platformName, false,
                           KXError(ShareClient::kErrorDomain, 0,
                                   KXLocalizedString("Signing in with this platform failed.")));
    }
    do3rdPartyLoginWithAccount(account, [this, account, platformName,
                                         shouldOverwriteInfo](std::shared_ptr<JSLoginUserInfo> record,
                                                              std::optional<KXError> error) {
        if (!record || error) {
            cancelShareAuthorization(platformName);
            endSignIn();
            return reportLogin(platformName, false, error);
        }
        const qint64 previousUser = Settings::getUserId(); // still the one who was here before
        // The new record is installed only after the previous user's id has been read.
        handleLoginPlatform(record);
        // Only a first sign-in copies the platform's avatar and nickname onto the profile.
        if (shouldOverwriteInfo)
            updateUserAvatar(account->avatarUrl.value_or(QString()), account->nickname.value_or(QString()));
        // Set only by the bound-elsewhere branch. The previous user's comics and groups are
        // removed when there was a previous user (id not 0), then the general cleanup and sync
        // run.
        if (m_willLogin) {
            if (previousUser != 0) {
                Settings::clearUserComics(qlonglong(previousUser));
                Settings::clearUserGroups(qlonglong(previousUser));
            }
            Settings::cleanWhenLogin();
            sync();
        }
        endSignIn();
        reportLogin(platformName, true, std::nullopt);
    });
}

// ---- binding a platform to the signed-in user ------------------------------------------------

void KXAccountManager::bindSnsAccountWithUserInfo(
    const ShareUser& user, const QString& platformName,
    std::function<void(bool bound, std::optional<KXError> error)> handler) {
    // A user without a nickname takes the platform's, which travels after "::".
    const auto profile = currentUserInfo()->detailProfile();
    // The token always begins with "::". The platform's name is appended only when the profile's
    // nickname is present but empty; an absent nickname appends nothing. For example, an empty
    // nickname and the platform name "reader1" give "::reader1".
    QString userToken = QStringLiteral("::");
    if (profile->nickname && profile->nickname->isEmpty())
        userToken += user.name;
    KXAPI::bindAccountWithParameter(
        {{QStringLiteral("name"), identifierWithPlatformName(platformName)},
         {QStringLiteral("username"), user.uid},
         {QStringLiteral("session_token"), user.accessToken},
         {QStringLiteral("user_token"), userToken}},
        [handler](bool bound, std::optional<KXError> error) { handler(bound, error); });
}

void KXAccountManager::bindSnsAccountWithPlatformName(const QString& platformName) {
    const std::optional<SharePlatform> platform =
        ShareType::platform(shareTypeFromPlatformName(platformName));
    if (!platform) {
        KXLog("[KXAccountManager bindSnsAccountWithPlatformName] %@ cannot be bound", platformName);
        return;
    }
    // Listeners hear reportWillAuth before authorization starts, and the authorization result
    // before the bind result.
    reportWillAuth(platformName);
    AppServices::shareClient().authorize(
        *platform, [this, platformName](std::optional<ShareUser> user, std::optional<KXError> error) {
            if (!user || error)
                return reportAuth(platformName, false, error);
            reportAuth(platformName, true, std::nullopt);
            // A copy is kept so the bind callback owns the user data after this reply returns.
            const ShareUser authorised = *user;
            bindSnsAccountWithUserInfo(
                authorised, platformName,
                [this, platformName, authorised](bool bound, std::optional<KXError> bindError) {
                    if (bound)
                        recordBoundAccount(authorised, platformName);
                    reportBind(platformName, bound, bindError);
                });
        });
}

void KXAccountManager::recordBoundAccount(const ShareUser& user, const QString& platformName) {
    // An existing entry for the platform is reused and overwritten; otherwise a new one is made.
    // The map then holds it under the platform name.
    auto account = m_snsAccountInfo.value(platformName);
    if (!account)
        account = std::make_shared<JSUserAccount>();
    account->name = identifierWithPlatformName(platformName);
    account->username = user.uid;
    account->token = user.accessToken;
    account->avatarUrl = user.iconUrl;
    account->gender = user.gender;
    account->nickname = user.name;
    m_snsAccountInfo.insert(platformName, account);

    const auto profile = currentUserInfo()->detailProfile();
    // The nickname is filled only when it is missing or empty and the platform supplies one. It is
    // set locally at once, and the server's reply is only logged.
    if ((!profile->nickname || profile->nickname->isEmpty()) && !user.name.isEmpty()) {
        profile->nickname = user.name;
        KXAPI::editUser([](QJsonValue, std::shared_ptr<JSAchievement>,
                           std::optional<KXError> error) { logProfileCall("nickname", error); },
                        {{QStringLiteral("nickname"), user.name}});
    }
    // The platform's picture becomes the user's own copy in the app's storage, never a link to it.
    if ((!profile->avatar || profile->avatar->isEmpty()) && !user.iconUrl.isEmpty())
        updateUserAvatar(user.iconUrl, {});
    // This saves the account and the nickname. The avatar is saved later, by updateUserAvatar's
    // own replies.
    storeUserInfoToFile();
}

void KXAccountManager::unbindSnsAccountWithPlatformName(const QString& platformName) {
    // A platform name with no share platform is only logged; listeners get no report.
    if (!ShareType::platform(shareTypeFromPlatformName(platformName))) {
        KXLog("[KXAccountManager unbindSnsAccountWithPlatformName] %@ cannot be unbound", platformName);
        return;
    }
    const auto account = m_snsAccountInfo.value(platformName);
    // Unbinding needs the platform username stored for this platform; without one, NotBound is
    // reported and nothing is sent.
    if (!account || !account->username || account->username->isEmpty())
        return reportUnbind(platformName, false,
                            KXError(kErrorDomain, NotBound, KXLocalizedString("This account is not bound.")));
    unbindSnsAccountWithPlatformName(platformName, *account->username);
}

void KXAccountManager::unbindSnsAccountWithPlatformName(const QString& platformName,
                                                        const QString& userIdentifier) {
    if (!ShareType::platform(shareTypeFromPlatformName(platformName))) {
        KXLog("[KXAccountManager unbindSnsAccountWithPlatformName] %@ cannot be unbound", platformName);
        return;
    }
    if (userIdentifier.isEmpty())
        return reportUnbind(platformName, false,
                            KXError(kErrorDomain, NotBound, KXLocalizedString("This account is not bound.")));
    // The server refuses to remove the user's last way to sign in; its refusal is the report.
    KXAPI::unbind3rdParty(identifierWithPlatformName(platformName), userIdentifier,
                          [this, platformName](bool unbound, std::optional<KXError> error) {
                              // Local state changes only when the server confirms: the
                              // authorization is cancelled, the entry is dropped, and the result
                              // is saved.
                              if (unbound) {
                                  cancelShareAuthorization(platformName);
                                  m_snsAccountInfo.remove(platformName);
                                  storeUserInfoToFile();
                              }
                              // The error is passed on only when the unbind failed.
                              reportUnbind(platformName, unbound, unbound ? std::nullopt : error);
                          });
}

bool KXAccountManager::hasBoundSnsAccountWithPlatformName(const QString& platformName) const {
    const std::optional<SharePlatform> platform =
        ShareType::platform(shareTypeFromPlatformName(platformName));
    // Answers from the share client's authorization state, not from the accounts held in
    // m_snsAccountInfo.
    return platform && AppServices::shareClient().isAuthorized(*platform);
}

std::optional<QMap<QString, std::shared_ptr<JSUserAccount>>> KXAccountManager::boundSnsAccountDictionary() {
    // Built from the login record's account list, not from m_snsAccountInfo. The result is nullopt
    // when the record has no list, and an empty map when no entry maps to a platform.
    const auto& accounts = currentUserInfo()->loginInfo()->accounts;
    if (!accounts)
        return std::nullopt;
    QMap<QString, std::shared_ptr<JSUserAccount>> bound;
    for (const auto& account : *accounts) {
        const QString platformName =
            platformNameWithIdentifier(account ? account->name.value_or(QString()) : QString());
        if (!platformName.isEmpty())
            bound.insert(platformName, account);
    }
    return bound;
}

// ---- e-mail address --------------------------------------------------------------------------

void KXAccountManager::bindEmail(const QString& email) {
    // An invalid address is reported on the auth channel, and nothing is sent.
    if (!KXString::isValidEmail(email))
        return reportAuth(
            KXSNSPlatformName::Email, false,
            KXError(kErrorDomain, InvalidEmail, KXLocalizedString("This is not a valid e-mail address.")));
    KXAPI::changeEmail(email,
                       [this, email](std::shared_ptr<JSResponse> response, std::optional<KXError> error) {
                           if (const auto refused = refusalOf(response, error))
                               return reportAuth(KXSNSPlatformName::Email, false, refused);
                           // The address is kept in memory only, with no save to file, and
                           // reportWillAuth follows.
                           auto account = std::make_shared<JSUserAccount>();
                           account->name = KXSNSPlatformName::Email;
                           account->username = email;
                           m_snsAccountInfo.insert(KXSNSPlatformName::Email, account);
                           reportWillAuth(KXSNSPlatformName::Email);
                       });
}

void KXAccountManager::unbindEmail() {
    KXAPI::unlinkEmail([this](std::shared_ptr<JSResponse> response, std::optional<KXError> error) {
        if (const auto refused = refusalOf(response, error))
            return reportUnbind(KXSNSPlatformName::Email, false, refused);
        // The entry is removed and saved before listeners hear of the success.
        m_snsAccountInfo.remove(KXSNSPlatformName::Email);
        storeUserInfoToFile();
        reportUnbind(KXSNSPlatformName::Email, true, std::nullopt);
    });
}

// ---- phone number ----------------------------------------------------------------------------

void KXAccountManager::bindPhoneNumber(const QString& number) {
    // A number that breaks the rules is reported without a request.
    if (const auto broken = KXAccountRules::checkPhoneNumber(number))
        return reportAuth(KXSNSPlatformName::Phone, false, broken);
    KXAPI::verifyMobile(number,
                        [this, number](std::shared_ptr<JSResponse> response, std::optional<KXError> error) {
                            if (const auto refused = refusalOf(response, error))
                                return reportAuth(KXSNSPlatformName::Phone, false, refused);
                            // Pending until the code comes back; kept in memory only.
                            auto pending = std::make_shared<JSUserAccount>();
                            // Kept under UnverifiedPhone, so the verified phone entry stays as it
                            // is until a code confirms the new number.
                            pending->name = KXSNSPlatformName::UnverifiedPhone;
                            pending->username = number;
                            m_snsAccountInfo.insert(KXSNSPlatformName::UnverifiedPhone, pending);
                            reportWillAuth(KXSNSPlatformName::Phone);
                        });
}

void KXAccountManager::verifyPhoneNumber(const QString& number, const QString& code) {
    Q_UNUSED(number) // the number verified is the one the code was sent to
    const auto pending = m_snsAccountInfo.value(KXSNSPlatformName::UnverifiedPhone);
    // With no pending number there is nothing to verify, so the failure is reported without a
    // request.
    if (!pending || !pending->username || pending->username->isEmpty())
        return reportBind(KXSNSPlatformName::Phone, false,
                          KXError(KXSNSPlatformName::UnverifiedPhone, 123456,
                                  KXLocalizedString("Ask for a code for this number first."),
                                  {{QStringLiteral("description"), QStringLiteral("INVALID_PHONE_NUMBER")}}));
    if (code.trimmed().isEmpty())
        return reportBind(KXSNSPlatformName::Phone, false,
                          KXError(KXAccountRules::kErrorDomain, KXAccountRules::MissingValue,
                                  KXLocalizedString("Please fill in every field.")));
    // Captured now so the reply can tell whether the pending number changed while the code was
    // being checked.
    const QString verified = *pending->username;
    KXAPI::verifyMobileCode(
        code, [this, verified](std::shared_ptr<JSResponse> response, std::optional<KXError> error) {
            if (const auto refused = refusalOf(response, error))
                return reportBind(KXSNSPlatformName::Phone, false,
                                  refused); // the pending number waits for a right code
            const auto stillPending = m_snsAccountInfo.value(KXSNSPlatformName::UnverifiedPhone);
            // The pending entry is removed only if it still holds the same number; one from a
            // newer bindPhoneNumber call stays. The phone entry is set to the verified number
            // either way.
            if (stillPending && stillPending->username == verified)
                m_snsAccountInfo.remove(KXSNSPlatformName::UnverifiedPhone);
            auto phone = std::make_shared<JSUserAccount>();
            phone->name = KXSNSPlatformName::Phone;
            phone->username = verified;
            m_snsAccountInfo.insert(KXSNSPlatformName::Phone, phone);
            storeUserInfoToFile();
            reportBind(KXSNSPlatformName::Phone, true, std::nullopt);
        });
}

void KXAccountManager::unbindPhone() {
    KXAPI::unlinkMobile([this](std::shared_ptr<JSResponse> response, std::optional<KXError> error) {
        if (const auto refused = refusalOf(response, error))
            return reportUnbind(KXSNSPlatformName::Phone, false, refused);
        // The phone entry is removed and saved before the success is reported.
        m_snsAccountInfo.remove(KXSNSPlatformName::Phone);
        storeUserInfoToFile();
        reportUnbind(KXSNSPlatformName::Phone, true, std::nullopt);
    });
}
