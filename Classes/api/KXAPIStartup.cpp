/*
 * Declares each start-up, task and notice action as a table row (controller, action, verb, keys,
 * reply mappings, log name), built once in a function-local static and handed, with the parameters
 * and a completion, to KXAPICore::send. A row fixes which parameter keys go out and which reply
 * paths are mapped into model objects. A KXAPIAdapt wrapper with a KXAPIPick then chooses the part
 * of the reply the caller receives: the data, one model, a list, a pair, or only the error. sync
 * is the one sender with its own reply handler: it writes the sign-in day record to Settings
 * through signDayRecord before calling back. installParameters and signDayRecord build values and
 * send nothing.
 */
#include "api/KXAPIStartup.h"

#include "core/Device.h"
#include "foundation/JSTheme.h"
#include "foundation/Settings.h"
#include "store/JSAchievement.h"
#include "store/JSComic.h"
#include "store/JSMessage.h"
#include "store/JSTopicActivityModel.h"
#include "store/KXAsset.h"
#include "store/KXTask.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Shared by the group-track and notification-category rows, so both message lists map their
// entries the same way, including the rename between "id" and "message_id".
JSONMapping messageMapping() {
    return JSONMapping::withKeys<JSMessage>(JSMessage::getProperties()).addRename("id", "message_id");
}

// A function-local static is built on its first call and reused after that; C++ makes that first
// build thread-safe. The row's only key, "version", matches the one parameter sync sends.
const KXAPIAction& syncRow() {
    static const KXAPIAction row{
        .controller = "App", .action = "sync", .keys = {"version"}, .reward = KXReward::Pass, .log = "sync"};
    return row;
}
const KXAPIAction& installRow() {
    static const KXAPIAction row{
        .controller = "App",
        .action = "install",
        .verb = KXVerb::Post,
        .keys = {"device_brand", "device_token", "device_type", "device_model", "language"},
        .log = "install"};
    return row;
}
const KXAPIAction& sevenDaySignRow() {
    static const KXAPIAction row{.controller = "App",
                                 .action = "get_sevenday_sign",
                                 .reward = KXReward::Pass,
                                 .log = "getSevenDaySignInfo"};
    return row;
}
const KXAPIAction& updateRow() {
    static const KXAPIAction row{.controller = "App",
                                 .action = "get_update",
                                 .withoutKeys = true,
                                 .reward = KXReward::EffectsOnly,
                                 .log = "getUpdateWithParameters"};
    return row;
}
const KXAPIAction& clickPencilRow() {
    static const KXAPIAction row{
        .controller = "App", .action = "click_pencil", .log = "isShowOrnotsucessfulCompletion"};
    return row;
}
// The trailing true on a reply entry appears only on the lists and models that the header calls
// required (achievements, tasks, assets, notification messages).
const KXAPIAction& achievementListRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "achievement_list",
        .replies = {{"data", JSAchievement::achievementListMapping(), KXMethod::GET, true}},
        .log = "getAchievementData"};
    return row;
}
const KXAPIAction& themeRow() {
    static const KXAPIAction row{
        .controller = "User",
        .action = "get_theme",
        .verb = KXVerb::Post,
        .keys = {"theme_id", "user_id"},
        .replies = {{"data", JSONMapping::withKeys<JSTheme>(JSTheme::allPropertyNames()), KXMethod::POST}},
        .log = "getThemeWithParameter"};
    return row;
}
const KXAPIAction& posNewsRow() {
    static const KXAPIAction row{
        .controller = "Comic",
        .action = "pos_news",
        .keys = {"page", "pagesize", "pos_id"},
        .replies = {{"data.news",
                     JSONMapping::withKeys<JSTopicActivityModel>(JSTopicActivityModel::getProperties()),
                     KXMethod::GET}},
        .log = "getTopicActivityListWithParameter"};
    return row;
}
const KXAPIAction& posComicsRow() {
    static const KXAPIAction row{
        .controller = "Comic",
        .action = "pos_comics",
        .verb = KXVerb::Post,
        .keys = {"id", "page", "pagesize", "comic_id"},
        .replies = {{"data.comics", JSONMapping::withKeys<JSComic>(JSComic::getProperties()),
                     KXMethod::POST}},
        .log = "getTopicComicListWithParameter"};
    return row;
}
// Listing "id" as required is what stops a call when groupMessageWithGroupID leaves the id out for
// a group id of 0.
const KXAPIAction& groupTrackRow() {
    static const KXAPIAction row{
        .controller = "Comic",
        .action = "group_track",
        .keys = {"id", "page", "pagesize"},
        .replies = {{"data.notification_list", messageMapping(), KXMethod::Any, true}},
        .requiredParameters = {"id"},
        .log = "groupMessageWithGroupID"};
    return row;
}
// Two reply entries map the asset object and the task list at separate paths; getTaskDataWith
// picks each from the same path the row maps.
const KXAPIAction& myTaskRow() {
    static const KXAPIAction row{
        .controller = "Task",
        .action = "my_task",
        .keys = {"version"},
        .replies = {{"data.asset_info", JSONMapping::withKeys<KXAsset>(KXAsset::getProperties()),
                     KXMethod::GET, true},
                    {"data.task_info", JSONMapping::withKeys<KXTask>(KXTask::getProperties()), KXMethod::GET,
                     true}},
        .log = "getTaskDataWith"};
    return row;
}
const KXAPIAction& taskReceiveRow() {
    static const KXAPIAction row{.controller = "Task",
                                 .action = "task_receive",
                                 .verb = KXVerb::Post,
                                 .keys = {"type_id", "version"},
                                 .log = "upTaskMoneyDataWithParams"};
    return row;
}
const KXAPIAction& gameHouseRow() {
    static const KXAPIAction row{
        .controller = "Task", .action = "game_house", .log = "getDailyTopCellStatuscompletion"};
    return row;
}
// This row maps no models: the reply only has to carry the status field that messageListCompletion
// hands back.
const KXAPIAction& notificationPageRow() {
    static const KXAPIAction row{.controller = "Notification",
                                 .action = "notification_page",
                                 .requiredPaths = {"data.notification_status"},
                                 .log = "messageListCompletion"};
    return row;
}
const KXAPIAction& notificationCategoryRow() {
    static const KXAPIAction row{
        .controller = "Notification",
        .action = "notification_category_page",
        .keys = {"page", "pagesize", "type"},
        .replies = {{"data.notification_list", messageMapping(), KXMethod::Any, true}},
        .log = "messageListOfCategoryAndParam"};
    return row;
}

// Whether a sync reply's data holds any part of the day sign-in record.
bool carriesSignDayRecord(const QJsonValue& data) {
    // A data value that is not an object reads as an empty object, so the result is false. One key
    // with a non-null value is enough: {"day_num": 3} gives true, and {"day_num": null} alone
    // gives false.
    const QJsonObject d = data.toObject();
    for (const char* key : {"day_num", "tessel_day", "awardlist"}) {
        const QJsonValue v = d.value(QLatin1String(key));
        if (!v.isNull() && !v.isUndefined())
            return true;
    }
    return false;
}

} // namespace

// Unlike carriesSignDayRecord, contains() also accepts a key whose value is null, so such a key is
// copied as the variant of a null JSON value. Keys the reply leaves out stay out of the record.
QVariantMap KXAPIStartup::signDayRecord(const QJsonValue& data) {
    const QJsonObject d = data.toObject();
    QVariantMap record;
    if (d.contains("day_num"))
        record.insert("day_num", d.value("day_num").toVariant());
    if (d.contains("tessel_day"))
        record.insert("tessel_day", d.value("tessel_day").toVariant());
    if (d.contains("awardlist")) {
        // Seven rewards in day order, whatever the order of the reply's keys; a day the reply leaves
        // out counts as no reward (0), so the list always has seven entries.
        static const char* const days[] = {"dayone",  "daytwo", "daythree", "dayfour",
                                           "dayfive", "daysix", "dayseven"};
        // If "awardlist" is not an object, every lookup misses and the list is seven zeros. For
        // example, {"dayone": 5, "daythree": null} gives [5, 0, 0, 0, 0, 0, 0].
        const QJsonObject awards = d.value("awardlist").toObject();
        QVariantList list;
        for (const char* day : days) {
            const QJsonValue v = awards.value(QLatin1String(day));
            list.append(v.isUndefined() || v.isNull() ? QVariant(0) : v.toVariant());
        }
        record.insert("awardArray", list);
    }
    return record;
}

void KXAPIStartup::sync(KXRewardCompletion<QJsonValue> completion, const QVariantMap&, const QObject* owner) {
    // Always sends "version" "1"; the caller's parameter map is never read.
    KXAPICore::send(
        syncRow(), {{"version", "1"}},
        [completion](const KXAPIReply& reply) {
            // Only an "ok" reply that carries the day record replaces it: a refusal, or a reply without
            // the record, would wipe the user's sign-in run.
            if (reply.response && reply.response->isOk() && carriesSignDayRecord(reply.data()))
                Settings::saveSignDayCount(signDayRecord(reply.data()));
            // The record is saved before this check, so a call without a completion still updates
            // the stored sign-in record.
            if (!completion)
                return;
            // On error the caller gets an empty value and a null reward together with the error.
            if (reply.error)
                return completion(QJsonValue(), nullptr, reply.error);
            completion(reply.data(), reply.reward, std::nullopt);
        },
        owner);
}

// With no preferred languages the "language" value is an empty string. Otherwise it is the first
// language lower-cased, so "en-US" is sent as "en-us".
QVariantMap KXAPIStartup::installParameters() {
    const QStringList languages = Device::preferredLanguages();
    return {{QStringLiteral("device_brand"), QStringLiteral("apple")},
            {QStringLiteral("device_token"), Device::installUUID()},
            {QStringLiteral("device_type"), QStringLiteral("1")},
            {QStringLiteral("device_model"), Device::name()},
            {QStringLiteral("language"), languages.isEmpty() ? QString() : languages.first().toLower()}};
}

// The row's key list names the five keys that installParameters fills, so its map can be passed
// straight in.
void KXAPIStartup::install(KXResultCompletion<QJsonValue> completion, const QVariantMap& parameters,
                           const QObject* owner) {
    KXAPICore::send(installRow(), parameters, KXAPIAdapt::result(KXAPIPick::data(), completion), owner);
}

void KXAPIStartup::getSevenDaySignInfo(KXRewardCompletion<QJsonValue> completion,
                                       const QVariantMap& parameters, const QStringList& keys,
                                       const QObject* owner) {
    // Unlike most actions here, the key order is supplied by the caller and passed to send
    // together with the row.
    KXAPICore::send(sevenDaySignRow(), parameters, KXAPIAdapt::reward(KXAPIPick::data(), completion), keys,
                    owner);
}

void KXAPIStartup::getUpdateWithParameters(const QVariantMap& parameters,
                                           KXResultCompletion<QList<std::shared_ptr<JSModel>>> completion,
                                           const QObject* owner) {
    KXAPICore::send(updateRow(), parameters, KXAPIAdapt::result(KXAPIPick::all(), completion), owner);
}

void KXAPIStartup::isShowOrnotsucessfulCompletion(KXErrorCompletion completion, const QObject* owner) {
    KXAPICore::send(clickPencilRow(), {}, KXAPIAdapt::errorOnly(completion), owner);
}

void KXAPIStartup::getAchievementData(KXResultCompletion<QList<std::shared_ptr<JSAchievement>>> completion,
                                      const QVariantMap& parameters, const QStringList& keys,
                                      const QObject* owner) {
    KXAPICore::send(achievementListRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSAchievement>(), completion), keys, owner);
}

void KXAPIStartup::getThemeWithParameter(const QVariantMap& parameters,
                                         KXResultCompletion<std::shared_ptr<JSTheme>> completion,
                                         const QObject* owner) {
    KXAPICore::send(themeRow(), parameters, KXAPIAdapt::result(KXAPIPick::model<JSTheme>(), completion),
                    owner);
}

void KXAPIStartup::getTopicActivityListWithParameter(
    const QVariantMap& parameters,
    KXResultCompletion<QList<std::shared_ptr<JSTopicActivityModel>>> completion, const QObject* owner) {
    KXAPICore::send(posNewsRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSTopicActivityModel>(), completion), owner);
}

void KXAPIStartup::getTopicComicListWithParameter(
    const QVariantMap& parameters, KXResultCompletion<QList<std::shared_ptr<JSComic>>> completion,
    const QObject* owner) {
    KXAPICore::send(posComicsRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion),
                    owner);
}

// Parameters are built from plain arguments. Page 2 with size 20 sends both values; page 0 with
// size 20, or page 2 with size 0, sends neither, and a group id of 0 sends no "id".
void KXAPIStartup::groupMessageWithGroupID(qint64 groupId, int page, int pageSize,
                                           KXResultCompletion<QList<std::shared_ptr<JSMessage>>> completion,
                                           const QObject* owner) {
    QVariantMap parameters;
    if (groupId != 0)
        parameters.insert("id", groupId);
    if (page >= 1 && pageSize >= 1) {
        parameters.insert("page", page);
        parameters.insert("pagesize", pageSize);
    }
    KXAPICore::send(groupTrackRow(), parameters, KXAPIAdapt::result(KXAPIPick::list<JSMessage>(), completion),
                    owner);
}

void KXAPIStartup::getTaskDataWith(
    const QVariantMap&, KXPairCompletion<std::shared_ptr<KXAsset>, QList<std::shared_ptr<KXTask>>> completion,
    const QObject* owner) {
    // Sends "version" 1 whatever the caller passes. The pair adapter fills the asset and the task
    // list from the two reply paths the row maps.
    KXAPICore::send(myTaskRow(), {{"version", 1}},
                    KXAPIAdapt::pair(KXAPIPick::model<KXAsset>("data.asset_info"),
                                     KXAPIPick::list<KXTask>("data.task_info"), completion),
                    owner);
}

void KXAPIStartup::upTaskMoneyDataWithParams(const QVariantMap& parameters, KXErrorCompletion completion,
                                             const QObject* owner) {
    KXAPICore::send(taskReceiveRow(), parameters, KXAPIAdapt::errorOnly(completion), owner);
}

void KXAPIStartup::getDailyTopCellStatuscompletion(KXErrorCompletion completion, const QObject* owner) {
    KXAPICore::send(gameHouseRow(), {}, KXAPIAdapt::errorOnly(completion), owner);
}

// The caller gets the raw JSON value at "data.notification_status", not a mapped model.
void KXAPIStartup::messageListCompletion(KXResultCompletion<QJsonValue> completion, const QObject* owner) {
    KXAPICore::send(notificationPageRow(), {},
                    KXAPIAdapt::result(KXAPIPick::value("data.notification_status"), completion), owner);
}

void KXAPIStartup::messageListOfCategoryAndParam(
    const QVariantMap& parameters, KXResultCompletion<QList<std::shared_ptr<JSMessage>>> completion,
    const QObject* owner) {
    KXAPICore::send(notificationCategoryRow(), parameters,
                    KXAPIAdapt::result(KXAPIPick::list<JSMessage>(), completion), owner);
}
