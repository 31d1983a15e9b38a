/*
 * Implements the account group of server actions on the "User" controller. Each action is
 * described once as a KXAPIAction row (action, verb, parameter keys, reward handling, log name,
 * reply mappings), mostly held in function-local statics, and each public method passes its row,
 * parameters, a completion adapter and the caller's owner to KXAPICore::send. The sign-in actions
 * share signInDone, which keeps the install token and builds the login record; the account
 * manager's calls use answerDone, which passes any envelope through; bind and unbind report a
 * success flag.
 */
#include "api/KXAPIAccount.h"
#include "api/KXAPIRows.h"

#include "api/KXAPINotifications.h"
#include "core/NotificationCenter.h"
#include "foundation/Settings.h"
#include "store/JS3rdPartyAccount.h"
#include "store/JSLoginUserInfo.h"
#include "store/JSUserAccount.h"
#include "store/JSUserProfile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using KXAPIRows::withVersion;

// Used both by the reply mapping in signInRow and by signInDone's lookup, so the two always read
// the same place.
const QString kProfilePath = QStringLiteral("data.profile");

// A POST row on "User" with its keys, reward handling and log name; fields not named keep
// KXAPIAction's defaults.
KXAPIAction post(const QString& action, const QStringList& keys, const QString& log,
                 KXReward reward = KXReward::None) {
    return KXAPIAction{.controller = "User",
                       .action = action,
                       .verb = KXVerb::Post,
                       .keys = keys,
                       .reward = reward,
                       .log = log};
}

// The login, third-party login and register rows share this shape: reward Pass plus a mapping of
// "data.profile" to JSUserProfile.
KXAPIAction signInRow(const QString& action, const QStringList& keys, const QString& log) {
    KXAPIAction row = post(action, keys, log, KXReward::Pass);
    row.replies = {
        {kProfilePath, JSONMapping::withKeys<JSUserProfile>(JSUserProfile::getProperties()), KXMethod::Any}};
    return row;
}

// Built on the first call and reused afterwards; its "version" key matches
// bindAccountWithParameter passing its parameters through withVersion.
const KXAPIAction& bindRow() {
    static const KXAPIAction row =
        post("bind_account", {"name", "username", "session_token", "user_token", "version"},
             "bindAccountWithParameter");
    return row;
}
// Sets no verb or keys, so it uses KXAPIAction's defaults, and maps "data" to JS3rdPartyAccount
// entries for the list picker.
const KXAPIAction& accountListRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "account_list",
        .replies = {{"data", JSONMapping::withKeys<JS3rdPartyAccount>(JS3rdPartyAccount::getProperties()),
                     KXMethod::Any, true}}};
    return row;
}
const KXAPIAction& unbindRow() {
    // The only POST row here with an empty log name.
    static const KXAPIAction row = post("unbind_account", {"name", "username"}, {});
    return row;
}
const KXAPIAction& loginRow() {
    static const KXAPIAction row = signInRow("login", {"user", "password"}, "userLoginWithParameter");
    return row;
}
const KXAPIAction& thirdPartyLoginRow() {
    static const KXAPIAction row =
        signInRow("thirdparty_login", {"name", "username", "session_token", "version"},
                  "user3rdPartyLoginWithParameter");
    return row;
}
const KXAPIAction& registerRow() {
    static const KXAPIAction row = signInRow("register", {"email", "password"}, "userRegisterWithParameter");
    return row;
}
const KXAPIAction& checkCodeRow() {
    // The only row with EffectsOnly reward handling.
    static const KXAPIAction row =
        post("get_verified", {"phone_num"}, "RegisterByPhoneGetCheckCode", KXReward::EffectsOnly);
    return row;
}
// Reward Pass like the sign-in rows but with no profile mapping; its method delivers the raw
// envelope and the reward, not a login record.
const KXAPIAction& phoneRegisterRow() {
    static const KXAPIAction row = post("new_register",
                                        {"phone_num", "pwd", "check_code", "device_brand", "device_token",
                                         "device_type", "device_model", "language"},
                                        "userRegisterByPhoneWithParameter", KXReward::Pass);
    return row;
}
const KXAPIAction& checkPhoneRow() {
    static const KXAPIAction row = post("check_phone", {"phone_num"}, "phoneJudgeRegiste");
    return row;
}
const KXAPIAction& resetPasswordRow() {
    static const KXAPIAction row =
        post("reset_pwd", {"phone_num", "pwd", "check_code"}, "userPhoneResetPasswordWithParameter");
    return row;
}
const KXAPIAction& forgotRow() {
    static const KXAPIAction row = post("forgot", {"email"}, "userForgotPasswordWithParameter");
    return row;
}

// The sign-in reply: the install token of an "ok" reply is kept (a failure reply never changes the
// signed-in state), then the login record is made of the profile and the "accounts" list.
KXAPIDone signInDone(KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completion) {
    return [completion](const KXAPIReply& reply) {
        if (reply.response && reply.response->isOk()) {
            // An empty or missing token leaves the stored one unchanged.
            const QString token = reply.value("data.install_token").toString();
            if (!token.isEmpty())
                Settings::setInstallToken(token);
        }
        // The record is assembled on every reply, but it is delivered only by the last line when
        // there is no error and a profile was found.
        auto record = std::make_shared<JSLoginUserInfo>();
        auto profile = reply.first<JSUserProfile>(kProfilePath);
        if (profile) {
            profile->checkValueNull();
            record->profile = profile;
        }
        const QJsonValue accounts = reply.value("data.accounts");
        if (accounts.isArray()) {
            QList<std::shared_ptr<JSUserAccount>> list;
            // A non-object entry reads as an empty QJsonObject, so it still adds an account, built
            // from missing values.
            for (const QJsonValue& entry : accounts.toArray()) {
                const QJsonObject e = entry.toObject();
                auto account = std::make_shared<JSUserAccount>();
                account->setValue(e.value("name"), "name");
                account->setValue(e.value("token"), "token");
                account->setValue(e.value("username"), "username");
                list.append(account);
            }
            // The record's accounts are replaced only when "data.accounts" is an array.
            record->accounts = list;
        }
        // The install token is saved even when no completion was given.
        if (!completion)
            return;
        // A transport or server error comes first; next, a reply without a profile gets the error
        // parseError derives from the envelope; only then are the record and reward delivered.
        if (reply.error)
            return completion(nullptr, nullptr, reply.error);
        if (!profile)
            return completion(nullptr, nullptr, KXAPICore::parseError(reply.response));
        completion(record, reply.reward, std::nullopt);
    };
}

// (YES, nil) on "ok"; (NO, error) otherwise: never YES together with an error.
KXAPIDone flagDone(KXResultCompletion<bool> completion) {
    return [completion](const KXAPIReply& reply) {
        // The flag comes from reply.error alone; the envelope itself is not read.
        if (completion)
            completion(!reply.error, reply.error);
    };
}

// The account manager's calls: any envelope is an answer.
KXAPIDone answerDone(KXResultCompletion<std::shared_ptr<JSResponse>> completion) {
    return [completion](const KXAPIReply& reply) {
        if (!completion)
            return;
        // A present envelope wins over reply.error, so a non-ok status reaches the completion as a
        // response rather than as an error.
        if (reply.response)
            return completion(reply.response, std::nullopt);
        completion(nullptr, reply.error);
    };
}

// These rows carry only the action, verb and keys: no reward handling, log name or reply mapping.
KXAPIAction managerRow(const QString& action, KXVerb verb, const QStringList& keys) {
    return KXAPIAction{.controller = "User", .action = action, .verb = verb, .keys = keys};
}

} // namespace

void KXAPIAccount::bindAccountWithParameter(const QVariantMap& parameters,
                                            KXResultCompletion<bool> completion, const QObject* owner) {
    KXAPICore::send(
        bindRow(), withVersion(parameters),
        [completion](const KXAPIReply& reply) {
            // ReloadDaily is posted whenever an envelope came back, even one reporting failure;
            // the flag still follows reply.error.
            if (reply.response)
                NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
            if (completion)
                completion(!reply.error, reply.error);
        },
        owner);
}

void KXAPIAccount::getAccountBindListWithCompletion(
    KXResultCompletion<QList<std::shared_ptr<JS3rdPartyAccount>>> completion, const QObject* owner) {
    // The list is read from the "data" mapping declared in accountListRow.
    KXAPICore::send(accountListRow(), {},
                    KXAPIAdapt::result(KXAPIPick::list<JS3rdPartyAccount>(), completion), owner);
}

void KXAPIAccount::unbind3rdParty(const QString& platformName, const QString& userIdentifier,
                                  KXResultCompletion<bool> completionHandler, const QObject* owner) {
    const QVariantMap parameters{{"name", platformName}, {"username", userIdentifier}};
    // The key order is the dictionary's keys in ascending order.
    KXAPICore::send(unbindRow(), parameters, flagDone(completionHandler), parameters.keys(), owner);
}

void KXAPIAccount::userLoginWithParameter(
    const QVariantMap& parameters, KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completionHandler,
    const QObject* owner) {
    // Sent as given, while the third-party login goes through withVersion first.
    KXAPICore::send(loginRow(), parameters, signInDone(completionHandler), owner);
}

void KXAPIAccount::user3rdPartyLoginWithParameter(
    const QVariantMap& parameters, KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completion,
    const QObject* owner) {
    // Uses the same signInDone as plain login, so both keep the install token and build the record
    // the same way.
    KXAPICore::send(thirdPartyLoginRow(), withVersion(parameters), signInDone(completion), owner);
}

void KXAPIAccount::userRegisterWithParameter(const QVariantMap& parameters,
                                             KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completion,
                                             const QObject* owner) {
    KXAPICore::send(registerRow(), parameters, signInDone(completion), owner);
}

void KXAPIAccount::RegisterByPhoneGetCheckCode(const QVariantMap& parameters,
                                               KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                               const QObject* owner) {
    KXAPICore::send(checkCodeRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), owner);
}

void KXAPIAccount::userRegisterByPhoneWithParameter(
    const QVariantMap& parameters, KXRewardCompletion<std::shared_ptr<JSResponse>> completion,
    const QObject* owner) {
    // Unlike the other phone actions this uses the reward adapter, so the completion receives the
    // envelope and the reward.
    KXAPICore::send(phoneRegisterRow(), parameters, KXAPIAdapt::reward(KXAPIPick::response(), completion),
                    owner);
}

void KXAPIAccount::phoneJudgeRegiste(const QVariantMap& parameters,
                                     KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                     const QObject* owner) {
    KXAPICore::send(checkPhoneRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion),
                    owner);
}

void KXAPIAccount::userPhoneResetPasswordWithParameter(
    const QVariantMap& parameters, KXResultCompletion<std::shared_ptr<JSResponse>> completion,
    const QObject* owner) {
    KXAPICore::send(resetPasswordRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion),
                    owner);
}

void KXAPIAccount::userForgotPasswordWithParameter(const QVariantMap& parameters,
                                                   KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                                   const QObject* owner) {
    KXAPICore::send(forgotRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), owner);
}

void KXAPIAccount::changeEmail(const QString& email,
                               KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                               const QObject* owner) {
    // Each manager action keeps its own static row, built on its first call.
    static const KXAPIAction row = managerRow("change_email", KXVerb::Get, {"email"});
    KXAPICore::send(row, {{"email", email}}, answerDone(completion), owner);
}

void KXAPIAccount::unlinkEmail(KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                               const QObject* owner) {
    static const KXAPIAction row = managerRow("unlink_email", KXVerb::Post, {});
    KXAPICore::send(row, {}, answerDone(completion), owner);
}

void KXAPIAccount::verifyMobile(const QString& mobile,
                                KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                const QObject* owner) {
    static const KXAPIAction row = managerRow("verify_mobile", KXVerb::Get, {"mobile"});
    KXAPICore::send(row, {{"mobile", mobile}}, answerDone(completion), owner);
}

void KXAPIAccount::verifyMobileCode(const QString& verifyCode,
                                    KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                    const QObject* owner) {
    // Same "verify_mobile" action as verifyMobile, but a separate row sending "verify_code"
    // instead of "mobile".
    static const KXAPIAction row = managerRow("verify_mobile", KXVerb::Get, {"verify_code"});
    KXAPICore::send(row, {{"verify_code", verifyCode}}, answerDone(completion), owner);
}

void KXAPIAccount::unlinkMobile(KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                const QObject* owner) {
    static const KXAPIAction row = managerRow("unlink_mobile", KXVerb::Get, {});
    KXAPICore::send(row, {}, answerDone(completion), owner);
}
