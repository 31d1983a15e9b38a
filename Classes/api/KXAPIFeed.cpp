/*
 * Fetches comic, group and category lists. Each method builds its action row once, in a
 * function-local static, and sends it through KXAPICore::send with an adapter that picks the
 * mapped list or values out of the reply for its completion. listRow covers the common shape:
 * controller "Comic" and one required reply mapping at a given path for either verb. The key list
 * comes from the row, from the caller, or from the parameters' own keys, depending on the method.
 */
#include "api/KXAPIFeed.h"
#include "api/KXAPIRows.h"

#include "store/JSCategory.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"

namespace {

using KXAPIRows::comicMapping;
using KXAPIRows::integerAt;

// The JSComic::mappingWithoutId mapping, used by the lists below that do not use comicMapping.
JSONMapping comicWithoutIdMapping() {
    return JSComic::mappingWithoutId();
}

// The single descriptor is required, so an ok envelope that lacks the path still completes with a
// parseError.
KXAPIAction listRow(const QString& action, KXVerb verb, const QStringList& keys, const QString& path,
                    const JSONMapping& mapping, const QString& log) {
    return KXAPIAction{.controller = "Comic",
                       .action = action,
                       .verb = verb,
                       .keys = keys,
                       .replies = {{path, mapping, KXMethod::Any, true}},
                       .log = log};
}

} // namespace

void KXAPIFeed::getComicsData(KXResultCompletion<Comics> completion, const QVariantMap& parameters,
                              const QStringList& keys, const QObject* owner) {
    // The row's key list is empty, and the caller's keys always replace it because a QStringList
    // is always passed on.
    static const KXAPIAction row =
        listRow("comic_list", KXVerb::Get, {}, "data.comics", comicMapping(), "getComicsData");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion), keys, owner);
}

void KXAPIFeed::getComicRankinglist(KXPairCompletion<Comics, QJsonValue> completion,
                                    const QVariantMap& parameters, const QStringList& keys,
                                    const QObject* owner) {
    // The same server action as getComicsData under another log name; the pair adds the raw
    // "data.rating" value.
    static const KXAPIAction row =
        listRow("comic_list", KXVerb::Get, {}, "data.comics", comicMapping(), "getComicRankinglist");
    KXAPICore::send(row, parameters,
                    KXAPIAdapt::pair(KXAPIPick::list<JSComic>(), KXAPIPick::value("data.rating"), completion),
                    keys, owner);
}

void KXAPIFeed::getComicRankingListWith(const QVariantMap& parameters, RankedComicsCompletion completion,
                                        const QObject* owner) {
    static const KXAPIAction row = listRow("comic_list_ranked", KXVerb::Get, {}, "data.comics",
                                           comicMapping(), "getComicRankingListWith");
    // The completion gets the comics, the integer at "data.rating" and the constant
    // kRankedComicTotal; on error an empty list, two nullopts and the error.
    KXAPICore::send(
        row, parameters,
        [completion](const KXAPIReply& reply) {
            // Without a completion the request is still sent and its reply dropped.
            if (!completion)
                return;
            if (reply.error)
                return completion({}, std::nullopt, std::nullopt, reply.error);
            completion(reply.list<JSComic>("data.comics"), integerAt(reply, "data.rating"), kRankedComicTotal,
                       std::nullopt);
        },
        parameters.keys(), owner); // ascending: QVariantMap keeps its keys sorted
}

void KXAPIFeed::getUserComicsData(KXResultCompletion<QJsonValue> completion, const QVariantMap& parameters,
                                  const QStringList& keys, const QObject* owner) {
    // No models are mapped; the required "data" path turns a reply without it, or with it null,
    // into an error, and the whole data value is passed on.
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "user_comics",
                                 .requiredPaths = {"data"},
                                 .log = "getUserComicsData"};
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::data(), completion), keys, owner);
}

void KXAPIFeed::getMyComicsWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<Comics> andCompletion, const QObject* owner) {
    // The comic array is mapped straight from "data", not from "data.comics".
    static const KXAPIAction row =
        listRow("my_comics", KXVerb::Get, {}, "data", comicWithoutIdMapping(), "getMyComicsWithParameter");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), andCompletion), keys,
                    owner);
}

void KXAPIFeed::getMyGroupsWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<Groups> andCompletion, const QObject* owner) {
    // Groups are mapped from the property list without id, plus a rename between "id" and
    // "group_id".
    static const KXAPIAction row =
        listRow("my_groups", KXVerb::Get, {}, "data",
                JSONMapping::withKeys<JSComicGroup>(JSComicGroup::getPropertyArrayWithoutID())
                    .addRename("id", "group_id"),
                "getMyGroupsWithParameter");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComicGroup>(), andCompletion), keys,
                    owner);
}

void KXAPIFeed::getComicIndexWith(const QVariantMap&,
                                  KXResultCompletion<QList<std::shared_ptr<JSCategory>>> completion,
                                  const QObject* owner) {
    // The parameters argument is ignored: the body is always {"versions":"1"}, signed under the
    // row's one key.
    static const KXAPIAction row = listRow("comic_index_new", KXVerb::Post, {"versions"}, "data",
                                           JSCategory::comicIndexMapping(), "getComicIndexWith");
    KXAPICore::send(row, {{"versions", "1"}}, KXAPIAdapt::result(KXAPIPick::list<JSCategory>(), completion),
                    owner);
}

void KXAPIFeed::getComicsOfTag(const QVariantMap& parameters, const QStringList& andKeys,
                               KXResultCompletion<Comics> completion, const QObject* owner) {
    // A POST signs only the caller's andKeys, so an empty andKeys signs an empty post object
    // whatever the parameters hold.
    static const KXAPIAction row =
        listRow("tag_comics", KXVerb::Post, {}, "data.comics", comicWithoutIdMapping(), "getComicsOfTag");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion), andKeys,
                    owner);
}

void KXAPIFeed::getMoreGruopsOfCategoryWith(const QVariantMap& parameters,
                                            KXResultCompletion<Groups> completion, const QObject* owner) {
    // The caller gives no keys here; the POST signs page, pagesize and pos_id in that order,
    // leaving out any that are absent.
    static const KXAPIAction row =
        listRow("pos_group_day", KXVerb::Post, {"page", "pagesize", "pos_id"}, "data.groups",
                JSONMapping::withRenames<JSComicGroup>(JSComicGroup::getMappingDictionary()),
                "getMoreGruopsOfCategoryWith");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComicGroup>(), completion), owner);
}

void KXAPIFeed::getMoreComicOfCategoryWith(const QVariantMap& parameters,
                                           KXResultCompletion<Comics> completion, const QObject* owner) {
    static const KXAPIAction row =
        listRow("pos_comics_day", KXVerb::Post, {"id", "page", "pagesize"}, "data.comics",
                comicWithoutIdMapping(), "getMoreComicOfCategoryWith");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion), owner);
}

void KXAPIFeed::getFavouriteComicsData(KXPairCompletion<Comics, Comics> completion,
                                       const QVariantMap& parameters, const QStringList& keys,
                                       const QObject* owner) {
    // One mapping serves both paths, and both are required, so a reply lacking either completes as
    // an error; the pair gives the "data.comics" list first, then "data.cloud_comics".
    static const KXAPIAction row = [] {
        const JSONMapping favourite = JSONMapping::withKeys<JSComic>(JSComic::getFavouriteProperties());
        return KXAPIAction{.controller = "Comic",
                           .action = "favorite_list",
                           .replies = {{"data.comics", favourite, KXMethod::Any, true},
                                       {"data.cloud_comics", favourite, KXMethod::Any, true}},
                           .log = "getFavouriteComicsData"};
    }();
    KXAPICore::send(row, parameters,
                    KXAPIAdapt::pair(KXAPIPick::list<JSComic>("data.comics"),
                                     KXAPIPick::list<JSComic>("data.cloud_comics"), completion),
                    keys, owner);
}

void KXAPIFeed::getSubscriptionsWith(const QVariantMap& parameters, const QStringList& andKeys,
                                     KXResultCompletion<Comics> completion, const QObject* owner) {
    static const KXAPIAction row =
        listRow("comic_follows_new", KXVerb::Get, {}, "data", comicMapping(), "getSubscriptionsWith");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion), andKeys,
                    owner);
}

void KXAPIFeed::getFollowingComicWith(const QVariantMap& parameters, KXResultCompletion<Comics> completion,
                                      const QObject* owner) {
    // As a GET with a row key list, an absent page or pagesize is signed and sent as empty text.
    static const KXAPIAction row = listRow("comic_follows", KXVerb::Get, {"page", "pagesize"}, "data.comics",
                                           comicMapping(), "getFollowingComicWith");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion), owner);
}

void KXAPIFeed::getFollowingRankComicWith(const QVariantMap& parameters,
                                          KXPairCompletion<Comics, qint64> completion, const QObject* owner) {
    static const KXAPIAction row = listRow("comic_follows_ranked", KXVerb::Get, {}, "data.comics",
                                           comicMapping(), "getFollowingRankComicWith");
    // The rank is the integer at "data.rank"; the key list is the parameters' own keys.
    KXPick<qint64> rank = [](const KXAPIReply& r) { return integerAt(r, "data.rank"); };
    KXAPICore::send(row, parameters, KXAPIAdapt::pair(KXAPIPick::list<JSComic>(), rank, completion),
                    parameters.keys(), owner);
}
