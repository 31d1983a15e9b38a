#pragma once
// KXAPI's follow, ranking and reward actions (static members; callers write KXAPI::<action>).
#include "api/KXAPICore.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

class JSAchievement;
class JSHotAuthorModel;
class JSRecommendUserModel;
class JSUserInfo;
class JSUserProperty;

class KXAPIFollow {
  public:
    // Queries of followOrNot.
    static inline const QString kFollowQuery = QStringLiteral("?m=Api&c=User&a=follow");
    static inline const QString kUnfollowQuery = QStringLiteral("?m=Api&c=User&a=follow_remove");

    // flag 1: User/my_fans, any other flag: User/follow_list, with the caller's keys; (users, error).
    static void getListOf(int flag, const QVariantMap& parameters, const QStringList& keys,
                          KXResultCompletion<QList<std::shared_ptr<JSUserInfo>>> completion,
                          const QObject* owner = nullptr);
    // User/follow_list_ranked, every parameter signed in ascending key order; (users, rank, error).
    static void getFollowingRankWith(const QVariantMap& parameters,
                                     KXPairCompletion<QList<std::shared_ptr<JSUserInfo>>, qint64> completion,
                                     const QObject* owner = nullptr);
    // User/user_list_ranked, every parameter signed in ascending key order; (users, own rank from
    // "rank_<sort>", user count, error).
    using RankListCompletion =
        std::function<void(QList<std::shared_ptr<JSUserInfo>> users, std::optional<qint64> rank,
                           std::optional<qint64> userCount, std::optional<KXError> error)>;
    static void getUserRankListWith(const QVariantMap& parameters, RankListCompletion completion,
                                    const QObject* owner = nullptr);
    // The follows, the gift and the achievement change the server's state: their completions are
    // split (KXSplit) and their requests outlive the owner.
    // User/follow (kFollowQuery) or User/follow_remove (kUnfollowQuery): (envelope, reward, error);
    // KXAPINotification::ReloadDaily is posted after the completion of an "ok" reply.
    static void followOrNot(const QString& query, const QVariantMap& parameters,
                            KXSplit<KXRewardCompletion<std::shared_ptr<JSResponse>>> completion,
                            const QObject* owner = nullptr);
    // User/gift_points: (envelope, error).
    static void giftPointsWithParameter(const QVariantMap& parameters,
                                        KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                        const QObject* owner = nullptr);
    // User/achievement_execute: (reward, error). Without an id nothing is sent and the completion
    // gets an error at once.
    static void
    achievementExecuteWithId(std::optional<qint64> achievementId,
                             KXSplit<KXResultCompletion<std::shared_ptr<JSAchievement>>> completion,
                             const QObject* owner = nullptr);
    // User/my_task ("user_id" always the empty text): (data, error); the data is required.
    static void getMyTaskInfoWithCompletion(KXResultCompletion<QJsonValue> completion,
                                            const QObject* owner = nullptr);
    // User/commit_test: (ability scores or nil, error).
    static void
    commitTestWithParameters(const QVariantMap& parameters,
                             KXResultCompletion<QList<std::shared_ptr<JSUserProperty>>> completion,
                             const QObject* owner = nullptr);
    // Comic/group_follow and Comic/group_unfollow: (envelope, error); split completions.
    static void followSerialization(const QVariantMap& parameters,
                                    KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                    const QObject* owner = nullptr);
    static void unFollowSerialization(const QVariantMap& parameters,
                                      KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                      const QObject* owner = nullptr);
    // User/hot_list_rank with the list at the given key path ("data.slide", "data.rank"); (authors,
    // error); the list is required.
    static void
    getHotAuthorRankWithParameter(const QVariantMap& parameters, const QString& keyPath,
                                  KXResultCompletion<QList<std::shared_ptr<JSHotAuthorModel>>> completion,
                                  const QObject* owner = nullptr);
    // User/hot_list: (authors or nil, error).
    static void
    getHotAuthorNextListWithParameter(const QVariantMap& parameters,
                                      KXResultCompletion<QList<std::shared_ptr<JSHotAuthorModel>>> completion,
                                      const QObject* owner = nullptr);
    // User/recommend_user: (users or nil, error).
    static void getRecommendHotUsersListWithParameter(
        const QVariantMap& parameters,
        KXResultCompletion<QList<std::shared_ptr<JSRecommendUserModel>>> completion,
        const QObject* owner = nullptr);
};
