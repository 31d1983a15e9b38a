/*
 * Runs the user-related server actions. Each public method pairs a static action row with the
 * caller's parameters and a reply handler, then passes all three to KXAPICore::send. A row holds
 * the controller, action, keys, reply mappings and log name. Most handlers are built from
 * KXAPIAdapt helpers and picks that pull values out of the reply. getUserProfile and getUserInfo
 * handle the reply themselves, so a missing model becomes a parse error. Rows live in
 * function-local statics, built on first use and then shared by every later call; labelRow and
 * decorateMapping are only called while such a static is first built.
 */
#include "api/KXAPIUser.h"
#include "api/KXAPIRows.h"
#include "foundation/KXNumber.h"

#include "store/JSAvatarDecorate.h"
#include "store/JSLabel.h"
#include "store/JSMyAccountEg.h"
#include "store/JSSystemTag.h"
#include "store/JSUserInfo.h"
#include "store/JSUserProfile.h"
#include "store/JSUserProperty.h"

#include <QJsonObject>

namespace {

using KXAPIRows::withVersion;

// Maps a user model of type T by its own property names. It adds two nested relationships, so
// "user_property" and "sys_tags" inside the same object become JSUserProperty and JSSystemTag
// models. Both the profile row and the user-info row use it.
template <class T> JSONMapping userMapping() {
    return JSONMapping::withKeys<T>(T::getProperties())
        .addRelationship("user_property", "user_property",
                         JSONMapping::withKeys<JSUserProperty>(JSUserProperty::allPropertyNames()))
        .addRelationship("sys_tags", "sys_tags",
                         JSONMapping::withKeys<JSSystemTag>(JSSystemTag::allPropertyNames()));
}

// Key paths of the two decoration lists in the pendant_list reply. They serve as the reply
// mappings of pendantListRow and as the map keys that getAvatarDecorateList hands back, so
// renaming one changes what callers must look up.
const QString kRecommended = QStringLiteral("data.recom_list");
const QString kNormal = QStringLiteral("data.nor_list");

// No keys and no reply mappings: getUserRecommend sends empty parameters and reads both lists as
// raw JSON values.
const KXAPIAction& recommendRow() {
    static const KXAPIAction row{
        .controller = "Comic", .action = "new_user_recommend", .log = "getUserRecommend"};
    return row;
}
// The action text carries "&ids=": the query ends in an empty "ids" and the parameter adds a second
// one, which is the one the server reads (the last of two equal keys).
const KXAPIAction& userFollowsMutiRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "user_follows_muti&ids=",
                                 .keys = {"ids"},
                                 .log = "postUserRecommendDataWithParams",
                                 .changesState = true};
    return row;
}
// Same shape as the user-follow row, but under the Comic controller and for topic ids.
const KXAPIAction& topicFollowsMutiRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "topic_follows_muti&ids=",
                                 .keys = {"ids"},
                                 .log = "postTopicRecommendDataWithParams",
                                 .changesState = true};
    return row;
}
// No keys listed; the reply at "data" is mapped with userMapping. The trailing true flag is also
// set on userInfoRow, the other row whose handler insists on a model.
const KXAPIAction& profileRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "user_profile",
                                 .replies = {{"data", userMapping<JSUserProfile>(), KXMethod::Any, true}},
                                 .log = "getUserProfile"};
    return row;
}
// Maps "data.profile" rather than "data". The counts and comics that sit beside the profile are
// copied on by hand in getUserInfo.
const KXAPIAction& userInfoRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "user_info",
        .keys = {"user_id"},
        .replies = {{"data.profile", userMapping<JSUserInfo>(), KXMethod::Any, true}},
        .log = "getUserInfo"};
    return row;
}
// Lists every editable field, "version" included. editUser passes the parameters through
// withVersion before sending them with this row.
const KXAPIAction& editRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "user_edit",
        .verb = KXVerb::Post,
        .keys = {"nickname", "intro", "comment_notify", "favorite_notify", "notify_sound_enabled",
                 "notify_sound", "sfx", "vibration", "allow_favorite", "hide_all_comics", "language",
                 "password", "sex", "location", "blood_type", "month_id", "date_id", "version", "year_id"},
        .reward = KXReward::Pass,
        .log = "editUser"};
    return row;
}
// Builds a new row on each call. It is called only by tagListRow and saveTagRow, once each inside
// their static. Both rows share the User controller, the POST verb and the "data.sys_tags" mapping
// to JSLabel, and differ only in action, keys and log name.
KXAPIAction labelRow(const QString& action, const QStringList& keys, const QString& log) {
    return KXAPIAction{.controller = "User",
                       .action = action,
                       .verb = KXVerb::Post,
                       .keys = keys,
                       .replies = {{"data.sys_tags", JSONMapping::withKeys<JSLabel>(JSLabel::getProperties()),
                                    KXMethod::POST}},
                       .log = log};
}
const KXAPIAction& tagListRow() {
    static const KXAPIAction row = labelRow("tag_list", {"user_id"}, "getUserLabels");
    return row;
}
const KXAPIAction& saveTagRow() {
    static const KXAPIAction row =
        labelRow("save_tag", {"user_id", "sys_tag", "custom_tag"}, "saveUserLabels");
    return row;
}
// Only the exchange-scale list at "data.scale_ar" is mapped; the gem and coin balance is read by
// hand in getUserAccount.
const KXAPIAction& myAccountRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "my_account",
        .verb = KXVerb::Post,
        .keys = {"user_id"},
        .replies = {{"data.scale_ar", JSONMapping::withKeys<JSMyAccountEg>(JSMyAccountEg::getProperties()),
                     KXMethod::POST}},
        .log = "getUserAccount"};
    return row;
}
// No reply mappings: getAccountExchangeInfo reads only the envelope message and the raw
// "data.assets".
const KXAPIAction& userExchangeRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "exg_coin",
                                 .verb = KXVerb::Post,
                                 .keys = {"user_id", "gem_num"},
                                 .log = "getAccountExchangeInfo"};
    return row;
}
// Takes "avatar" and "version". Unlike editUser, updateUserAvatarWithParameter does not pass its
// parameters through withVersion, so any version comes from the caller's own dictionary.
const KXAPIAction& avatarRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "user_edit_avatar",
                                 .verb = KXVerb::Post,
                                 .keys = {"avatar", "version"},
                                 .reward = KXReward::Pass,
                                 .log = "updateUserAvatarWithParameter"};
    return row;
}
// Returns a fresh JSAvatarDecorate mapping by its property names. It is used three times: for the
// two pendant_list paths and for the my_pendant data.
JSONMapping decorateMapping() {
    return JSONMapping::withKeys<JSAvatarDecorate>(JSAvatarDecorate::getProperties());
}
// Two reply mappings, one per list path, so both lists are turned into models from the same reply.
const KXAPIAction& pendantListRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "pendant_list",
                                 .verb = KXVerb::Post,
                                 .keys = {"user_id", "page_id"},
                                 .replies = {{kRecommended, decorateMapping(), KXMethod::POST},
                                             {kNormal, decorateMapping(), KXMethod::POST}},
                                 .log = "getAvatarDecorateList"};
    return row;
}
const KXAPIAction& myPendantRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "my_pendant",
                                 .verb = KXVerb::Post,
                                 .keys = {"user_id", "page_id"},
                                 .replies = {{"data", decorateMapping(), KXMethod::POST}},
                                 .log = "getMyAvatarDecorate"};
    return row;
}
// putPendantRow and offPendantRow differ only in action and log name. Both take "p_id", map
// nothing, and their callers read only the envelope message.
const KXAPIAction& putPendantRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "put_pendant",
                                 .verb = KXVerb::Post,
                                 .keys = {"user_id", "p_id"},
                                 .log = "putOnDecorate"};
    return row;
}
const KXAPIAction& offPendantRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "off_pendant",
                                 .verb = KXVerb::Post,
                                 .keys = {"user_id", "p_id"},
                                 .log = "OffDecorate"};
    return row;
}

// Picks the envelope's message. With no parsed response, or a response without a message, the
// result is a null QJsonValue rather than an error.
KXPick<QJsonValue> message() {
    return [](const KXAPIReply& r) {
        return r.response ? r.response->message.value_or(QJsonValue()) : QJsonValue();
    };
}

// A mapped list, or nil (an empty list) when nothing stood at the key path.
template <class T> KXPick<QList<std::shared_ptr<T>>> listOrNil(const QString& keyPath) {
    // Tests found before mapping, so a reply without the key path yields an empty list and list<T>
    // is only asked for a path that is present.
    return [keyPath](const KXAPIReply& r) {
        return r.result.found(keyPath) ? r.list<T>(keyPath) : QList<std::shared_ptr<T>>{};
    };
}

} // namespace

// Hands back "data.user_list" and "data.topic_list" as raw values through one pair completion; no
// parameters are sent.
void KXAPIUser::getUserRecommend(KXPairCompletion<QJsonValue, QJsonValue> completion, const QObject* owner) {
    KXAPICore::send(
        recommendRow(), {},
        KXAPIAdapt::pair(KXAPIPick::value("data.user_list"), KXAPIPick::value("data.topic_list"), completion),
        owner);
}

// Error-only adapter: nothing from the reply's data reaches the caller.
void KXAPIUser::postUserRecommendDataWithParams(const QVariantMap& parameters,
                                                KXSplit<KXErrorCompletion> completion, const QObject* owner) {
    KXAPICore::send(userFollowsMutiRow(), parameters, KXAPIAdapt::errorOnly(completion), owner);
}

void KXAPIUser::postTopicRecommendDataWithParams(const QVariantMap& parameters,
                                                 KXSplit<KXErrorCompletion> completion,
                                                 const QObject* owner) {
    KXAPICore::send(topicFollowsMutiRow(), parameters, KXAPIAdapt::errorOnly(completion), owner);
}

void KXAPIUser::getUserProfile(KXResultCompletion<std::shared_ptr<JSUserProfile>> completion,
                               const QVariantMap& parameters, const QObject* owner) {
    KXAPICore::send(
        profileRow(), parameters,
        [completion](const KXAPIReply& reply) {
            // Without a completion the reply is ignored entirely, and no model is built.
            if (!completion)
                return;
            // A transport or server error is passed through unchanged, with no profile.
            if (reply.error)
                return completion(nullptr, reply.error);
            auto profile = reply.first<JSUserProfile>("data");
            if (!profile) // something stood at "data", but no profile could be made of it
                return completion(nullptr, KXAPICore::parseError(reply.response));
            // checkValueNull runs on every profile before it reaches the caller.
            profile->checkValueNull();
            completion(profile, std::nullopt);
        },
        owner);
}

void KXAPIUser::getUserInfo(KXResultCompletion<std::shared_ptr<JSUserInfo>> completion,
                            const QVariantMap& parameters, const QObject* owner) {
    KXAPICore::send(
        userInfoRow(), parameters,
        [completion](const KXAPIReply& reply) {
            if (!completion)
                return;
            if (reply.error)
                return completion(nullptr, reply.error);
            // If "data.profile" yields no user, the caller gets a parse error built from the raw
            // response. So each call ends as either (user, no error) or (null, error).
            auto user = reply.first<JSUserInfo>("data.profile");
            if (!user)
                return completion(nullptr, KXAPICore::parseError(reply.response));
            // The data level wins over the same names inside the profile; a missing count is 0.
            const QJsonObject data = reply.data().toObject();
            user->comics = data.value("comics");
            user->follows_count = KXNumber::integerValue(data.value("follows_count"));
            user->fans_count = KXNumber::integerValue(data.value("fans_count"));
            user->has_follow = KXNumber::integerValue(data.value("has_follow"));
            // Runs after the data-level fields are copied, so checkValueNull sees the final
            // values.
            user->checkValueNull();
            completion(user, std::nullopt);
        },
        owner);
}

// The reward adapter wraps the pick of the whole "data" value. The parameters gain withVersion's
// treatment before they are sent.
void KXAPIUser::editUser(KXRewardCompletion<QJsonValue> completion, const QVariantMap& parameters,
                         const QObject* owner) {
    KXAPICore::send(editRow(), withVersion(parameters), KXAPIAdapt::reward(KXAPIPick::data(), completion),
                    owner);
}

// A reply without "data.sys_tags" gives an empty list rather than an error, while "data.user_tags"
// is passed on raw.
void KXAPIUser::getUserLabels(KXPairCompletion<QList<std::shared_ptr<JSLabel>>, QJsonValue> completion,
                              const QVariantMap& parameters, const QObject* owner) {
    KXAPICore::send(
        tagListRow(), parameters,
        KXAPIAdapt::pair(listOrNil<JSLabel>("data.sys_tags"), KXAPIPick::value("data.user_tags"), completion),
        owner);
}

// Same reply handling as getUserLabels; only the row differs (save_tag, with sys_tag and
// custom_tag keys).
void KXAPIUser::saveUserLabels(KXPairCompletion<QList<std::shared_ptr<JSLabel>>, QJsonValue> completion,
                               const QVariantMap& parameters, const QObject* owner) {
    KXAPICore::send(
        saveTagRow(), parameters,
        KXAPIAdapt::pair(listOrNil<JSLabel>("data.sys_tags"), KXAPIPick::value("data.user_tags"), completion),
        owner);
}

void KXAPIUser::getUserAccount(
    KXPairCompletion<std::shared_ptr<JSMyAccountEg>, QList<std::shared_ptr<JSMyAccountEg>>> completion,
    const QVariantMap& parameters, const QObject* owner) {
    // Always builds a new account object, even when neither "data.gem_num" nor "data.coin_num" is
    // in the reply. Each value is set under the key of the same name.
    KXPick<std::shared_ptr<JSMyAccountEg>> balance = [](const KXAPIReply& r) {
        auto account = std::make_shared<JSMyAccountEg>();
        account->setValue(r.value("data.gem_num"), "gem_num");
        account->setValue(r.value("data.coin_num"), "coin_num");
        return account;
    };
    KXAPICore::send(myAccountRow(), parameters,
                    KXAPIAdapt::pair(balance, listOrNil<JSMyAccountEg>("data.scale_ar"), completion), owner);
}

// First value is the envelope message (null when absent), second the raw "data.assets".
void KXAPIUser::getAccountExchangeInfo(KXSplit<KXPairCompletion<QJsonValue, QJsonValue>> completion,
                                       const QVariantMap& parameters, const QObject* owner) {
    KXAPICore::send(userExchangeRow(), parameters,
                    KXAPIAdapt::pair(message(), KXAPIPick::value(QStringLiteral("data.assets")), completion),
                    owner);
}

// The result is the whole response envelope, not its data.
void KXAPIUser::updateUserAvatarWithParameter(const QVariantMap& parameters,
                                              KXRewardCompletion<std::shared_ptr<JSResponse>> completion,
                                              const QObject* owner) {
    KXAPICore::send(avatarRow(), parameters, KXAPIAdapt::reward(KXAPIPick::response(), completion), owner);
}

void KXAPIUser::getAvatarDecorateList(
    KXPairCompletion<QMap<QString, QList<std::shared_ptr<JSAvatarDecorate>>>, QJsonValue> completion,
    const QVariantMap& parameters, const QObject* owner) {
    // Unlike listOrNil, this calls list<T> for both paths without checking found, so the map
    // always holds both keys. For example, a reply carrying only "data.recom_list" still yields
    // two entries, keyed "data.recom_list" and "data.nor_list".
    KXPick<QMap<QString, QList<std::shared_ptr<JSAvatarDecorate>>>> lists = [](const KXAPIReply& r) {
        QMap<QString, QList<std::shared_ptr<JSAvatarDecorate>>> out;
        for (const QString& path : {kRecommended, kNormal})
            out.insert(path, r.list<JSAvatarDecorate>(path));
        return out;
    };
    KXAPICore::send(pendantListRow(), parameters, KXAPIAdapt::pair(lists, KXAPIPick::data(), completion),
                    owner);
}

// A reply without "data" gives an empty list rather than an error.
void KXAPIUser::getMyAvatarDecorate(KXResultCompletion<QList<std::shared_ptr<JSAvatarDecorate>>> completion,
                                    const QVariantMap& parameters, const QObject* owner) {
    KXAPICore::send(myPendantRow(), parameters,
                    KXAPIAdapt::result(listOrNil<JSAvatarDecorate>("data"), completion), owner);
}

void KXAPIUser::putOnDecorate(KXResultCompletion<QJsonValue> completion, const QVariantMap& parameters,
                              const QObject* owner) {
    // The result is only the envelope message; nothing is mapped.
    KXAPICore::send(putPendantRow(), parameters, KXAPIAdapt::result(message(), completion), owner);
}

void KXAPIUser::OffDecorate(KXResultCompletion<QJsonValue> completion, const QVariantMap& parameters,
                            const QObject* owner) {
    // Same handling as putOnDecorate, with the off_pendant row.
    KXAPICore::send(offPendantRow(), parameters, KXAPIAdapt::result(message(), completion), owner);
}
