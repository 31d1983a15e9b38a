#pragma once
// KXAPI's account and sign-in actions (static members; callers write KXAPI::<action>), and the
// account manager's e-mail and phone calls, which count every reply that arrives as an answer.
#include "api/KXAPICore.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class JS3rdPartyAccount;
class JSLoginUserInfo;

class KXAPIAccount {
  public:
    // User/bind_account: (bound, error). KXAPINotification::ReloadDaily is posted as soon as a reply
    // arrives, before its status is looked at; a transport failure posts nothing.
    static void bindAccountWithParameter(const QVariantMap& parameters, KXResultCompletion<bool> completion,
                                         const QObject* owner = nullptr);
    // User/account_list: (accounts, error); the list is required.
    static void
    getAccountBindListWithCompletion(KXResultCompletion<QList<std::shared_ptr<JS3rdPartyAccount>>> completion,
                                     const QObject* owner = nullptr);
    // User/unbind_account: "name" then "username"; (unbound, error).
    static void unbind3rdParty(const QString& platformName, const QString& userIdentifier,
                               KXResultCompletion<bool> completionHandler, const QObject* owner = nullptr);
    // User/login, User/thirdparty_login, User/register: (login record, reward, error). The install
    // token of an "ok" reply is stored; a reply without a profile is a failure.
    static void userLoginWithParameter(const QVariantMap& parameters,
                                       KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completionHandler,
                                       const QObject* owner = nullptr);
    static void
    user3rdPartyLoginWithParameter(const QVariantMap& parameters,
                                   KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completion,
                                   const QObject* owner = nullptr);
    static void userRegisterWithParameter(const QVariantMap& parameters,
                                          KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completion,
                                          const QObject* owner = nullptr);
    // User/get_verified: (envelope, error); the reward takes effect but is not handed on.
    static void RegisterByPhoneGetCheckCode(const QVariantMap& parameters,
                                            KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                            const QObject* owner = nullptr);
    // User/new_register: (envelope, reward, error).
    static void userRegisterByPhoneWithParameter(const QVariantMap& parameters,
                                                 KXRewardCompletion<std::shared_ptr<JSResponse>> completion,
                                                 const QObject* owner = nullptr);
    // User/check_phone, User/reset_pwd, User/forgot: (envelope, error).
    static void phoneJudgeRegiste(const QVariantMap& parameters,
                                  KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                  const QObject* owner = nullptr);
    static void
    userPhoneResetPasswordWithParameter(const QVariantMap& parameters,
                                        KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                        const QObject* owner = nullptr);
    static void userForgotPasswordWithParameter(const QVariantMap& parameters,
                                                KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                                const QObject* owner = nullptr);

    // The account manager's own calls: (envelope, error) where the envelope comes with any status
    // and the error is set only when no envelope arrived (transport failure, unreadable reply).
    static void changeEmail(const QString& email, KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                            const QObject* owner = nullptr);
    static void unlinkEmail(KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                            const QObject* owner = nullptr);
    static void verifyMobile(const QString& mobile,
                             KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                             const QObject* owner = nullptr);
    static void verifyMobileCode(const QString& verifyCode,
                                 KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                                 const QObject* owner = nullptr);
    static void unlinkMobile(KXResultCompletion<std::shared_ptr<JSResponse>> completion,
                             const QObject* owner = nullptr);
};
