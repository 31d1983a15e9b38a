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
    static void bindAccountWithParameter(const QVariantMap& parameters, KXResultCompletion<bool> completion);
    // User/account_list: (accounts, error); the list is required.
    static void getAccountBindListWithCompletion(
        KXResultCompletion<QList<std::shared_ptr<JS3rdPartyAccount>>> completion);
    // User/unbind_account: "name" then "username"; (unbound, error).
    static void unbind3rdParty(const QString& platformName, const QString& userIdentifier,
                               KXResultCompletion<bool> completionHandler);
    // User/login, User/thirdparty_login, User/register: (login record, reward, error). The install
    // token of an "ok" reply is stored; a reply without a profile is a failure.
    static void
    userLoginWithParameter(const QVariantMap& parameters,
                           KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completionHandler);
    static void
    user3rdPartyLoginWithParameter(const QVariantMap& parameters,
                                   KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completion);
    static void userRegisterWithParameter(const QVariantMap& parameters,
                                          KXRewardCompletion<std::shared_ptr<JSLoginUserInfo>> completion);
    // User/get_verified: (envelope, error); the reward takes effect but is not handed on.
    static void RegisterByPhoneGetCheckCode(const QVariantMap& parameters,
                                            KXResultCompletion<std::shared_ptr<JSResponse>> completion);
    // User/new_register: (envelope, reward, error).
    static void userRegisterByPhoneWithParameter(const QVariantMap& parameters,
                                                 KXRewardCompletion<std::shared_ptr<JSResponse>> completion);
    // User/check_phone, User/reset_pwd, User/forgot: (envelope, error).
    static void phoneJudgeRegiste(const QVariantMap& parameters,
                                  KXResultCompletion<std::shared_ptr<JSResponse>> completion);
    static void
    userPhoneResetPasswordWithParameter(const QVariantMap& parameters,
                                        KXResultCompletion<std::shared_ptr<JSResponse>> completion);
    static void userForgotPasswordWithParameter(const QVariantMap& parameters,
                                                KXResultCompletion<std::shared_ptr<JSResponse>> completion);

    // The account manager's own calls: (envelope, error) where the envelope comes with any status
    // and the error is set only when no envelope arrived (transport failure, unreadable reply).
    static void changeEmail(const QString& email, KXResultCompletion<std::shared_ptr<JSResponse>> completion);
    static void unlinkEmail(KXResultCompletion<std::shared_ptr<JSResponse>> completion);
    static void verifyMobile(const QString& mobile,
                             KXResultCompletion<std::shared_ptr<JSResponse>> completion);
    static void verifyMobileCode(const QString& verifyCode,
                                 KXResultCompletion<std::shared_ptr<JSResponse>> completion);
    static void unlinkMobile(KXResultCompletion<std::shared_ptr<JSResponse>> completion);
};
