#pragma once
// KXAPI's user profile and decoration actions (static members; callers write KXAPI::<action>).
#include "api/KXAPICore.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QVariantMap>
#include <memory>

class JSAvatarDecorate;
class JSLabel;
class JSMyAccountEg;
class JSUserInfo;
class JSUserProfile;

class KXAPIUser {
  public:
    // Comic/new_user_recommend: (users, topics, error): the data's "user_list" and "topic_list" as sent.
    static void getUserRecommend(KXPairCompletion<QJsonValue, QJsonValue> completion,
                                 const QObject* owner = nullptr);
    // User/user_follows_muti: "ids" = user ids joined by ","; (error). Follows change the server's
    // state: the completion is split (KXSplit) and the request outlives the owner.
    static void postUserRecommendDataWithParams(const QVariantMap& parameters,
                                                KXSplit<KXErrorCompletion> completion,
                                                const QObject* owner = nullptr);
    // Comic/topic_follows_muti: "ids" = topic ids joined by ","; (error); split as above.
    static void postTopicRecommendDataWithParams(const QVariantMap& parameters,
                                                 KXSplit<KXErrorCompletion> completion,
                                                 const QObject* owner = nullptr);
    // User/user_profile: (the signed-in user's profile, error); the profile is required.
    static void getUserProfile(KXResultCompletion<std::shared_ptr<JSUserProfile>> completion,
                               const QVariantMap& parameters = {}, const QObject* owner = nullptr);
    // User/user_info: (another user, error); the user is required. Counts and comics come from the
    // data level.
    static void getUserInfo(KXResultCompletion<std::shared_ptr<JSUserInfo>> completion,
                            const QVariantMap& parameters, const QObject* owner = nullptr);
    // User/user_edit: only the listed fields that the dictionary holds are sent; (data, reward, error).
    static void editUser(KXRewardCompletion<QJsonValue> completion, const QVariantMap& parameters,
                         const QObject* owner = nullptr);
    // User/tag_list: (system tags or nil, the data's "user_tags", error).
    static void getUserLabels(KXPairCompletion<QList<std::shared_ptr<JSLabel>>, QJsonValue> completion,
                              const QVariantMap& parameters, const QObject* owner = nullptr);
    // User/save_tag: as getUserLabels.
    static void saveUserLabels(KXPairCompletion<QList<std::shared_ptr<JSLabel>>, QJsonValue> completion,
                               const QVariantMap& parameters, const QObject* owner = nullptr);
    // User/my_account: (balance, exchange scale, error).
    static void getUserAccount(
        KXPairCompletion<std::shared_ptr<JSMyAccountEg>, QList<std::shared_ptr<JSMyAccountEg>>> completion,
        const QVariantMap& parameters, const QObject* owner = nullptr);
    // User/exg_coin: (the envelope's message, the data's "assets" when sent, error). The exchange
    // changes the balances on the server: the completion is split (KXSplit).
    static void getAccountExchangeInfo(KXSplit<KXPairCompletion<QJsonValue, QJsonValue>> completion,
                                       const QVariantMap& parameters, const QObject* owner = nullptr);
    // User/user_edit_avatar: (envelope, reward, error).
    static void updateUserAvatarWithParameter(const QVariantMap& parameters,
                                              KXRewardCompletion<std::shared_ptr<JSResponse>> completion,
                                              const QObject* owner = nullptr);
    // User/pendant_list: (lists by key path "data.recom_list" / "data.nor_list", data, error).
    static void getAvatarDecorateList(
        KXPairCompletion<QMap<QString, QList<std::shared_ptr<JSAvatarDecorate>>>, QJsonValue> completion,
        const QVariantMap& parameters, const QObject* owner = nullptr);
    // User/my_pendant: (decorations or nil, error).
    static void getMyAvatarDecorate(KXResultCompletion<QList<std::shared_ptr<JSAvatarDecorate>>> completion,
                                    const QVariantMap& parameters, const QObject* owner = nullptr);
    // User/put_pendant and User/off_pendant: (the envelope's message, error).
    static void putOnDecorate(KXResultCompletion<QJsonValue> completion, const QVariantMap& parameters,
                              const QObject* owner = nullptr);
    static void OffDecorate(KXResultCompletion<QJsonValue> completion, const QVariantMap& parameters = {},
                            const QObject* owner = nullptr);
};
