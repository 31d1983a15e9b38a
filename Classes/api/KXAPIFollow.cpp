/*
 * Maps the follow, ranking, gift, achievement, task, test and hot-author calls onto KXAPIAction
 * rows and hands each row to KXAPICore::send, together with a reply handler that turns the
 * KXAPIReply into the caller's completion. Rows that never change are function-local statics,
 * built on first use and returned by reference. Rows whose action or key path depends on arguments
 * (followRow, groupRow, the hot_list_rank row) are built from those arguments instead. Most
 * handlers come from KXAPIAdapt over KXAPIPick pickers; getUserRankListWith and followOrNot write
 * their own lambda because their completions have a different shape.
 */
#include "api/KXAPIFollow.h"
#include "api/KXAPIRows.h"

#include "api/KXAPINotifications.h"
#include "core/NotificationCenter.h"
#include "store/JSAchievement.h"
#include "store/JSHotAuthorModel.h"
#include "store/JSRecommendUserModel.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProperty.h"

#include <QUrlQuery>

namespace {

using KXAPIRows::integerAt;

// Built on first call and kept for the program's lifetime, so every getListOf with flag 1 reuses
// one row. Fans are read from "data.fans" with the follower property set, while followListRow
// reads "data.follow_list" with the following set.
const KXAPIAction& fansRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "my_fans",
        .replies = {{"data.fans", JSONMapping::withKeys<JSUserInfo>(JSUserInfo::getFollowersProperties()),
                     KXMethod::GET, true}},
        .log = "getListOf"};
    return row;
}
const KXAPIAction& followListRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "follow_list",
        .replies = {{"data.follow_list",
                     JSONMapping::withKeys<JSUserInfo>(JSUserInfo::getFollowingProperties()), KXMethod::GET,
                     true}},
        .log = "getListOf"};
    return row;
}
// Reads the same "data.follow_list" path and the same following mapping as followListRow, but
// under the follow_list_ranked action. Its separate log name keeps ranked calls apart from plain
// follow-list calls.
const KXAPIAction& followRankRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "follow_list_ranked",
        .replies = {{"data.follow_list",
                     JSONMapping::withKeys<JSUserInfo>(JSUserInfo::getFollowingProperties()), KXMethod::GET,
                     true}},
        .log = "getFollowingRankWith"};
    return row;
}
// The users are mapped from JSUserInfo's property set without the ID, plus an "id"/"user_id"
// rename. getUserRankListWith reads the users from the same "data.users" path that this row
// describes.
const KXAPIAction& userRankRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "user_list_ranked",
        .replies = {{"data.users",
                     JSONMapping::withKeys<JSUserInfo>(JSUserInfo::getPropertiesWithoutID())
                         .addRename("id", "user_id"),
                     KXMethod::GET, true}},
        .log = "getUserRankListWith"};
    return row;
}
// Returned by value rather than cached, because the action comes from the caller's query on each
// call. The keys include "version", which followOrNot always inserts, and changesState marks the
// request as one that alters server state.
KXAPIAction followRow(const QString& action) {
    return KXAPIAction{.controller = "User",
                       .action = action,
                       .verb = KXVerb::Post,
                       .keys = {"following_id", "version"},
                       .reward = KXReward::Pass,
                       .log = "followOrNot",
                       .changesState = true};
}
const KXAPIAction& giftRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "gift_points",
                                 .verb = KXVerb::Post,
                                 .keys = {"coins", "gems", "to_user"},
                                 .log = "giftPointsWithParameter",
                                 .changesState = true};
    return row;
}
// achievement_id is both a signed key and a required parameter. achievementExecuteWithId only
// inserts it when an id is given, so a call without an id sends a map that lacks this required
// parameter.
const KXAPIAction& executeRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "achievement_execute",
                                 .verb = KXVerb::Post,
                                 .keys = {"achievement_id"},
                                 .requiredParameters = {"achievement_id"},
                                 .reward = KXReward::Pass,
                                 .log = "achievementExecuteWithId",
                                 .changesState = true};
    return row;
}
// Only the "data" path is required. getMyTaskInfoWithCompletion hands that value on unmapped
// through KXAPIPick::data.
const KXAPIAction& userTaskRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "my_task",
                                 .verb = KXVerb::Post,
                                 .keys = {"user_id"},
                                 .requiredPaths = {"data"},
                                 .log = "getMyTaskInfoWithCompletion"};
    return row;
}
const KXAPIAction& commitTestRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "commit_test",
        .verb = KXVerb::Post,
        .keys = {"test_answer", "user_id"},
        .replies = {{"data", JSONMapping::withKeys<JSUserProperty>(JSUserProperty::allPropertyNames()),
                     KXMethod::POST}},
        .log = "commitTestWithParameters"};
    return row;
}
// A factory rather than a static, because followSerialization and unFollowSerialization each keep
// their own static copy with a different action and log name.
KXAPIAction groupRow(const QString& action, const QString& log) {
    return KXAPIAction{.controller = "Comic",
                       .action = action,
                       .verb = KXVerb::Post,
                       .keys = {"group_id"},
                       .log = log,
                       .changesState = true};
}
// Returned by value on each call; hotListRow captures it once in its static row, while
// getHotAuthorRankWithParameter builds a fresh mapping per call.
JSONMapping hotAuthorMapping() {
    return JSONMapping::withKeys<JSHotAuthorModel>(JSHotAuthorModel::getProperties());
}
const KXAPIAction& hotListRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "hot_list",
                                 .keys = {"device", "page", "pagesize", "user_id"},
                                 .replies = {{"data.rank", hotAuthorMapping(), KXMethod::GET}},
                                 .log = "getHotAuthorNextListWithParameter"};
    return row;
}
const KXAPIAction& recommendUserRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "recommend_user",
        .replies = {{"data",
                     JSONMapping::withKeys<JSRecommendUserModel>(JSRecommendUserModel::getProperties()),
                     KXMethod::GET}},
        .log = "getRecommendHotUsersListWithParameter"};
    return row;
}

// The mapped authors, each null-cleaned.
KXPick<QList<std::shared_ptr<JSHotAuthorModel>>> cleanedAuthors(const QString& keyPath) {
    // keyPath is captured by value so the picker remains valid after cleanedAuthors returns. The
    // same path must match the row's reply entry, or the list is read from a path that was never
    // mapped. An empty list passes through unchanged.
    return [keyPath](const KXAPIReply& r) {
        auto authors = r.list<JSHotAuthorModel>(keyPath);
        for (const auto& author : authors)
            author->checkValueNull();
        return authors;
    };
}

} // namespace

// The two rows map different paths, yet KXAPIPick::list is given no key path here; the chosen
// row's reply entry alone says where the users come from. For example, flag 2 or flag 0 both
// select follow_list.
void KXAPIFollow::getListOf(int flag, const QVariantMap& parameters, const QStringList& keys,
                            KXResultCompletion<QList<std::shared_ptr<JSUserInfo>>> completion,
                            const QObject* owner) {
    KXAPICore::send(flag == 1 ? fansRow() : followListRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSUserInfo>(), completion), keys, owner);
}

void KXAPIFollow::getFollowingRankWith(
    const QVariantMap& parameters, KXPairCompletion<QList<std::shared_ptr<JSUserInfo>>, qint64> completion,
    const QObject* owner) {
    // A separate picker from the list, so KXAPIAdapt::pair can deliver the users and the integer
    // read at "data.rank" side by side.
    KXPick<qint64> rank = [](const KXAPIReply& r) { return integerAt(r, "data.rank"); };
    // QVariantMap keys come in ascending order: every parameter is signed, alphabetically.
    KXAPICore::send(followRankRow(), parameters,
                    KXAPIAdapt::pair(KXAPIPick::list<JSUserInfo>(), rank, completion), parameters.keys(),
                    owner);
}

void KXAPIFollow::getUserRankListWith(const QVariantMap& parameters, RankListCompletion completion,
                                      const QObject* owner) {
    // The rank's key path follows the "sort" parameter: for sort "week", the rank is read from
    // "data.rank_week", while the user count always comes from "data.user_count".
    const QString rankKey = QStringLiteral("data.rank_%1").arg(parameters.value("sort").toString());
    KXAPICore::send(
        userRankRow(), parameters,
        [completion, rankKey](const KXAPIReply& reply) {
            // Without a completion, the reply is dropped before anything is mapped or read.
            if (!completion)
                return;
            // On error the completion gets an empty list and no rank or count, so callers must not
            // read the numbers without checking the error.
            if (reply.error)
                return completion({}, std::nullopt, std::nullopt, reply.error);
            completion(reply.list<JSUserInfo>("data.users"), integerAt(reply, rankKey),
                       integerAt(reply, "data.user_count"), std::nullopt);
        },
        parameters.keys(), owner);
}

void KXAPIFollow::followOrNot(const QString& query, const QVariantMap& parameters,
                              KXSplit<KXRewardCompletion<std::shared_ptr<JSResponse>>> completion,
                              const QObject* owner) {
    // The caller names the action by its query; the row is rebuilt from it.
    const QUrlQuery items(query.startsWith(u'?') ? query.mid(1) : query);
    // For kFollowQuery, the leading '?' is stripped, so QUrlQuery parses "m=Api&c=User&a=follow"
    // and the action becomes "follow"; kUnfollowQuery yields "follow_remove".
    const QString action = items.queryItemValue("a");
    QVariantMap sent = parameters;
    // Works on a copy, so the caller's map is untouched. insert replaces any "version" the caller
    // supplied, which means the value sent is always 1.
    sent.insert("version", 1);
    KXAPICore::send(
        followRow(action), sent,
        [completion](const KXAPIReply& reply) {
            if (completion) {
                // On error, both the envelope and the reward are delivered as null shared
                // pointers; on success, the reply's response and reward are passed through as they
                // are.
                if (reply.error)
                    completion.deliver(reply, std::shared_ptr<JSResponse>(), std::shared_ptr<JSAchievement>(),
                                       reply.error);
                else
                    completion.deliver(reply, reply.response, reply.reward, std::optional<KXError>());
            }
            // Posted after the completion has run, and even when no completion was given; it is
            // skipped on any error.
            if (!reply.error)
                NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
        },
        owner);
}

void KXAPIFollow::giftPointsWithParameter(const QVariantMap& parameters,
                                          KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                          const QObject* owner) {
    KXAPICore::send(giftRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), owner);
}

void KXAPIFollow::achievementExecuteWithId(
    std::optional<qint64> achievementId,
    KXSplit<KXResultCompletion<std::shared_ptr<JSAchievement>>> completion, const QObject* owner) {
    QVariantMap parameters;
    if (achievementId)
        parameters.insert("achievement_id", *achievementId);
    // The result is the reply's reward itself, not a model mapped from "data", since the row
    // declares no replies.
    KXPick<std::shared_ptr<JSAchievement>> reward = [](const KXAPIReply& r) { return r.reward; };
    KXAPICore::send(executeRow(), parameters, KXAPIAdapt::result(reward, completion), owner);
}

void KXAPIFollow::getMyTaskInfoWithCompletion(KXResultCompletion<QJsonValue> completion,
                                              const QObject* owner) {
    // The caller supplies no parameters: "user_id" is the only entry, sent as an empty string.
    KXAPICore::send(userTaskRow(), {{"user_id", QStringLiteral("")}},
                    KXAPIAdapt::result(KXAPIPick::data(), completion), owner);
}

void KXAPIFollow::commitTestWithParameters(
    const QVariantMap& parameters, KXResultCompletion<QList<std::shared_ptr<JSUserProperty>>> completion,
    const QObject* owner) {
    KXAPICore::send(commitTestRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSUserProperty>(), completion), owner);
}

void KXAPIFollow::followSerialization(const QVariantMap& parameters,
                                      KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                      const QObject* owner) {
    // Built once for the life of the program; group_follow and group_unfollow differ only in
    // action and log name, and both are state-changing POSTs signed over "group_id".
    static const KXAPIAction row = groupRow("group_follow", "followSerialization");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), owner);
}

void KXAPIFollow::unFollowSerialization(const QVariantMap& parameters,
                                        KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                        const QObject* owner) {
    static const KXAPIAction row = groupRow("group_unfollow", "unFollowSerialization");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), owner);
}

void KXAPIFollow::getHotAuthorRankWithParameter(
    const QVariantMap& parameters, const QString& keyPath,
    KXResultCompletion<QList<std::shared_ptr<JSHotAuthorModel>>> completion, const QObject* owner) {
    // Built per call rather than cached, because the reply entry's path is the caller's keyPath,
    // for example "data.slide" or "data.rank".
    const KXAPIAction row{.controller = "User",
                          .action = "hot_list_rank",
                          .keys = {"user_id"},
                          .replies = {{keyPath, hotAuthorMapping(), KXMethod::GET, true}},
                          .log = "getHotAuthorRankWithParameter"};
    // cleanedAuthors gets the same keyPath as the row, so the picker reads the list that the row
    // mapped and then runs checkValueNull on each author.
    KXAPICore::send(row, parameters, KXAPIAdapt::result(cleanedAuthors(keyPath), completion), owner);
}

void KXAPIFollow::getHotAuthorNextListWithParameter(
    const QVariantMap& parameters, KXResultCompletion<QList<std::shared_ptr<JSHotAuthorModel>>> completion,
    const QObject* owner) {
    // The literal "data.rank" must stay equal to the path in hotListRow's reply entry.
    KXAPICore::send(hotListRow(), parameters, KXAPIAdapt::result(cleanedAuthors("data.rank"), completion),
                    owner);
}

void KXAPIFollow::getRecommendHotUsersListWithParameter(
    const QVariantMap& parameters,
    KXResultCompletion<QList<std::shared_ptr<JSRecommendUserModel>>> completion, const QObject* owner) {
    KXAPICore::send(recommendUserRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSRecommendUserModel>(), completion), owner);
}
