/*
 * Describes the comic-saving and series endpoints as KXAPIAction rows and sends each through
 * KXAPICore with an adapter that maps the reply into comics, series, messages or the raw envelope.
 * Most rows are function-local statics built on first use, while groupOperation builds a row per
 * call from the caller's query. Several methods hand a caller's key list to send beside the
 * parameters; the rest rely on the row's own keys. Three handlers are written out: the menu list
 * returns the raw data object, the count call stores counts in the signed-in profile first, and
 * series creation logs the server message before adapting.
 */
#include "api/KXAPIComicEdit.h"

#include "api/KXAPICore.h"
#include "api/KXAPIRows.h"
#include "core/KXLog.h"
#include "foundation/Settings.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSMessage.h"
#include "store/JSUserProfile.h"

#include <QUrlQuery>

namespace {

using KXAPIRows::required;

// Series keep their "id" under this mapping; pos_group uses JSComicGroup::mappingWithoutId
// instead.
JSONMapping groupMapping() {
    return JSONMapping::withKeys<JSComicGroup>(JSComicGroup::getPropertyArray());
}

// The saved comic: its keys as they stand, plus the id, token and first-publication flag that the
// editor and the works list read.
JSONMapping savedComicMapping() {
    return JSONMapping::withKeys<JSComic>(JSComic::getProperties())
        .addAttributes({"id", "comic_token", "firsttime"});
}

// The row lists no keys of its own, so updateComic's caller supplies them, and the saved comic
// under "data.data" is required.
const KXAPIAction& comicEditRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "comic_edit",
                                 .verb = KXVerb::Post,
                                 .appendVersion = true,
                                 .replies = {required("data.data", savedComicMapping())},
                                 .reward = KXReward::Pass,
                                 .log = "updateComic"};
    return row;
}
const KXAPIAction& comicToGroupRow() {
    static const KXAPIAction row{
        .controller = "Comic", .action = "comic_to_group", .verb = KXVerb::Post, .log = "addToGroup"};
    return row;
}
// No reply paths are mapped; getGroupMenuList reads the data object itself.
const KXAPIAction& sortListRow() {
    static const KXAPIAction row{
        .controller = "Comic", .action = "group_sort_list", .log = "getGroupMenuList"};
    return row;
}
// Only the series list is mapped; "data.slide" is picked raw by the callers.
const KXAPIAction& groupListRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "group_list",
                                 .keys = {"page", "pagesize"},
                                 .replies = {required("data.list", groupMapping())},
                                 .log = "getGroupListWith"};
    return row;
}
// Same reply shape as groupListRow, but the series are mapped without their id and "pos_id" joins
// the keys.
const KXAPIAction& posGroupRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "pos_group",
                                 .keys = {"page", "pagesize", "pos_id"},
                                 .replies = {required("data.list", JSComicGroup::mappingWithoutId())},
                                 .log = "getNewGroupPosWith"};
    return row;
}
const KXAPIAction& comicSortRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "group_comic_sort",
                                 .verb = KXVerb::Post,
                                 .log = "groupComicSortWithParameter"};
    return row;
}
const KXAPIAction& submitRow() {
    static const KXAPIAction row{
        .controller = "Comic", .action = "submit_group", .log = "contributeGroupwithParameter"};
    return row;
}
// The row sets withoutKeys and lists no keys, and its caller passes an empty map.
const KXAPIAction& countRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "myComicGroupCount",
                                 .withoutKeys = true,
                                 .log = "updateComicGroupCountWithCompletion"};
    return row;
}
// The series info is required; the alert message is mapped but not wrapped in required, and
// "version" is appended to the "id" key.
const KXAPIAction& groupInfoRow() {
    static const KXAPIAction row{
        .controller = "Comic",
        .action = "group_info",
        .keys = {"id"},
        .appendVersion = true,
        .replies = {required("data.group_info", groupMapping()),
                    {"data.group_alert", JSONMapping::withKeys<JSMessage>(JSMessage::getProperties())}},
        .log = "getComicGroupInfoWithGroupID"};
    return row;
}
// A series' comics are mapped without their id; "order" comes from getComicsFromGroup as "asc" or
// "desc".
const KXAPIAction& groupComicsRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "group_comics",
                                 .keys = {"id", "order", "page", "pagesize"},
                                 .replies = {required("data.group_comic_list", JSComic::mappingWithoutId())},
                                 .log = "getComicsFromGroup"};
    return row;
}
const KXAPIAction& shareGroupRow() {
    static const KXAPIAction row{
        .controller = "Comic", .action = "share_group", .keys = {"id"}, .log = "shareGroupWithGroupID"};
    return row;
}
// Writes its success line only (below).
const KXAPIAction& newGroupRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "group_add",
                                 .verb = KXVerb::Post,
                                 .keys = {"name", "summary", "tags", "title_image"},
                                 .replies = {{"data", groupMapping()}}};
    return row;
}

} // namespace

void KXAPIComicEdit::updateComic(KXRewardCompletion<std::shared_ptr<JSComic>> completion,
                                 const QVariantMap& parameters, const QStringList& keys,
                                 const QObject* owner) {
    // keys is passed to send after the parameters, since comicEditRow lists none.
    KXAPICore::send(comicEditRow(), parameters, KXAPIAdapt::reward(KXAPIPick::model<JSComic>(), completion),
                    keys, owner);
}

void KXAPIComicEdit::groupOperation(const QString& query, const QVariantMap& parameters,
                                    KXRewardCompletion<Envelope> completion, const QObject* owner) {
    // One key order for the three series actions; only the keys the caller fills are sent.
    const QUrlQuery items(query.startsWith(QLatin1Char('?')) ? query.mid(1) : query);
    // requiredParameters is left empty, so no key is enforced. A query without "c" or "a" gives an
    // empty controller or action name.
    KXAPIAction row{.controller = items.queryItemValue("c"),
                    .action = items.queryItemValue("a"),
                    .verb = KXVerb::Post,
                    .keys = {"id", "name", "title_image", "tags", "summary"},
                    .requiredParameters = {},
                    .reward = KXReward::Pass,
                    .log = "groupOperation"};
    KXAPICore::send(row, parameters, KXAPIAdapt::reward(KXAPIPick::response(), completion), owner);
}

// comicToGroupRow lists no keys, so the caller's key list decides which parameters go out.
void KXAPIComicEdit::addToGroup(const QStringList& keys, const QVariantMap& parameters,
                                KXResultCompletion<Envelope> completion, const QObject* owner) {
    KXAPICore::send(comicToGroupRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion),
                    keys, owner);
}

void KXAPIComicEdit::getGroupMenuList(const QStringList& keys, const QVariantMap& parameters,
                                      KXResultCompletion<QJsonObject> completion, const QObject* owner) {
    KXAPICore::send(
        sortListRow(), parameters,
        [completion](const KXAPIReply& reply) {
            // With no completion nothing is parsed.
            if (!completion)
                return;
            // reply.error is passed on with an empty object.
            if (reply.error)
                return completion({}, reply.error);
            const QJsonObject data = reply.data().toObject();
            // An empty data object counts as a failure, with the error built from the response by
            // parseError. A reply whose data is {} or is not an object at all ends here, since
            // toObject gives an empty object for a non-object.
            if (data.isEmpty())
                return completion({}, KXAPICore::parseError(*reply.response));
            completion(data, std::nullopt);
        },
        keys, owner);
}

void KXAPIComicEdit::getGroupListWith(const QVariantMap& parameters,
                                      KXPairCompletion<Groups, QJsonValue> completion, const QObject* owner) {
    KXAPICore::send(
        groupListRow(), parameters,
        KXAPIAdapt::pair(KXAPIPick::list<JSComicGroup>(), KXAPIPick::value("data.slide"), completion), owner);
}

void KXAPIComicEdit::getNewGroupPosWith(const QVariantMap& parameters,
                                        KXPairCompletion<Groups, QJsonValue> completion,
                                        const QObject* owner) {
    // Same pairing as getGroupListWith, but over pos_group's id-less series mapping.
    KXAPICore::send(
        posGroupRow(), parameters,
        KXAPIAdapt::pair(KXAPIPick::list<JSComicGroup>(), KXAPIPick::value("data.slide"), completion), owner);
}

// comicSortRow and submitRow list no keys, so here and in contributeGroupwithParameter the
// caller's key list decides what is sent.
void KXAPIComicEdit::groupComicSortWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                                 KXResultCompletion<Envelope> completion,
                                                 const QObject* owner) {
    KXAPICore::send(comicSortRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), keys,
                    owner);
}

void KXAPIComicEdit::contributeGroupwithParameter(const QVariantMap& parameters, const QStringList& keys,
                                                  KXResultCompletion<Envelope> completion,
                                                  const QObject* owner) {
    KXAPICore::send(submitRow(), parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), keys,
                    owner);
}

void KXAPIComicEdit::updateComicGroupCountWithCompletion(KXResultCompletion<Envelope> completion,
                                                         const QObject* owner) {
    KXAPICore::send(
        countRow(), {},
        [completion](const KXAPIReply& reply) {
            // The counts that came are kept whatever the status; the profile is neither saved nor announced.
            if (reply.response)
                if (const auto profile = Settings::getUserProfile())
                    profile->updateComicGroupCount(reply.data().toObject());
            // The result is adapted only after the counts are stored, so the completion already
            // sees the updated profile.
            KXAPIAdapt::result(KXAPIPick::response(), completion)(reply);
        },
        owner);
}

void KXAPIComicEdit::getComicGroupInfoWithGroupID(
    const QVariant& groupId,
    KXPairCompletion<std::shared_ptr<JSComicGroup>, std::shared_ptr<JSMessage>> completion,
    const QObject* owner) {
    KXAPICore::send(groupInfoRow(), {{"id", groupId}},
                    KXAPIAdapt::pair(KXAPIPick::model<JSComicGroup>("data.group_info"),
                                     KXAPIPick::model<JSMessage>("data.group_alert"), completion),
                    owner);
}

void KXAPIComicEdit::getComicsFromGroup(const QVariant& groupId, int page, int pageSize, bool ascending,
                                        KXResultCompletion<QList<std::shared_ptr<JSComic>>> completion,
                                        const QObject* owner) {
    // Page 2 with size 20 and ascending false, for example, sends page=2, pagesize=20 and
    // order="desc".
    const QVariantMap p{
        {"id", groupId}, {"order", ascending ? "asc" : "desc"}, {"page", page}, {"pagesize", pageSize}};
    KXAPICore::send(groupComicsRow(), p, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion), owner);
}

void KXAPIComicEdit::shareGroupWithGroupID(const QVariant& groupId, KXResultCompletion<Envelope> completion,
                                           const QObject* owner) {
    // Only the id is sent, and the envelope comes back unmapped.
    KXAPICore::send(shareGroupRow(), {{"id", groupId}}, KXAPIAdapt::result(KXAPIPick::response(), completion),
                    owner);
}

void KXAPIComicEdit::updateComicGroupWithParams(const QVariantMap& parameters,
                                                KXResultCompletion<std::shared_ptr<JSComicGroup>> completion,
                                                const QObject* owner) {
    KXAPICore::send(
        newGroupRow(), parameters,
        [completion](const KXAPIReply& reply) {
            // The success line is written whenever a response exists, whatever its status, and the
            // result is adapted afterwards.
            if (reply.response)
                KXLog("KXAPI updateComicGroupWithParams() success message: %@",
                      reply.response->messageText());
            KXAPIAdapt::result(KXAPIPick::model<JSComicGroup>(), completion)(reply);
        },
        owner);
}
