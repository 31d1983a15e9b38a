/*
 * Gives each cloud comic and news call a fixed request description and sends it with
 * KXAPICore::send. An adapter turns the reply into the arguments of the caller's completion. Each
 * description is a function-local static, built on first use and then reused. The
 * anonymous-namespace helpers hold the shared shapes: post for the state-changing POSTs,
 * commentListRow for the paged comment lists, commentParameters for turning comment models into
 * request fields, and commentAdded and commentsListed for the comment reply adapters. Likes,
 * favourites, unfavouriting and comment adds go through post and so set changesState; the reads
 * never do.
 */
#include "api/KXAPICloudComic.h"

#include "store/JSCloundComic.h"
#include "store/JSCloundPhoto.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "store/JSNewsInfo.h"

namespace {

// Every posted action here (likes, favourites, comments) changes the server's state.
KXAPIAction post(const QString& controller, const QString& action, const QStringList& keys,
                 const QString& log, KXReward reward = KXReward::None) {
    // Designated initializers must follow KXAPIAction's member order, so a new field has to go in
    // its declared position. No replies mapping is set here, and reward falls back to
    // KXReward::None unless a caller passes one.
    return KXAPIAction{.controller = controller,
                       .action = action,
                       .verb = KXVerb::Post,
                       .keys = keys,
                       .reward = reward,
                       .log = log,
                       .changesState = true};
}

// Both comment lists share this shape and differ only in the id key and the rename dictionary. No
// verb is given, so the action keeps KXAPIAction's default verb, while the data.comments mapping
// is tagged GET.
KXAPIAction commentListRow(const QString& controller, const QString& action, const QString& idKey,
                           const QMap<QString, QString>& renames, const QString& log) {
    return KXAPIAction{
        .controller = controller,
        .action = action,
        .keys = {idKey, "page", "pagesize"},
        .replies = {{"data.comments", JSONMapping::withRenames<JSComicComment>(renames), KXMethod::GET}},
        .log = log};
}

// Builds the request from models instead of a caller's map. A null comment yields a map holding
// only reply_to.
QVariantMap commentParameters(const QString& idKey, const std::shared_ptr<JSComicComment>& comment,
                              const std::shared_ptr<JSComicComment>& replyTo) {
    QVariantMap parameters;
    if (comment) {
        // The comment's comic_id is stored under idKey, so for news the same field is sent as
        // news_id.
        if (comment->comic_id)
            parameters.insert(idKey, *comment->comic_id);
        if (comment->message)
            parameters.insert("message", *comment->message);
    }
    // reply_to is always present. For example, a null replyTo, or one without comment_id, gives 0,
    // and a reply to comment 57 gives 57.
    parameters.insert("reply_to", replyTo && replyTo->comment_id ? *replyTo->comment_id : qint64(0));
    return parameters;
}

// The reward adapter is given a picker that ignores the reply and returns an empty QJsonValue. The
// value passed on therefore carries nothing, and only the reward and the error matter.
KXAPIDone commentAdded(KXSplit<KXRewardCompletion<QJsonValue>> completion) {
    return KXAPIAdapt::reward<QJsonValue>([](const KXAPIReply&) { return QJsonValue(); }, completion);
}

// The count is picked as a raw JSON value rather than converted, so the caller sees data.count as
// sent, or undefined.
KXAPIDone commentsListed(KXPairCompletion<KXAPICloudComic::Comments, QJsonValue> completion) {
    return KXAPIAdapt::pair(KXAPIPick::list<JSComicComment>("data.comments"), KXAPIPick::value("data.count"),
                            completion);
}

} // namespace

void KXAPICloudComic::getCloundComicsOfTag(const QVariantMap& parameters,
                                           KXResultCompletion<std::shared_ptr<JSCloundComic>> completion,
                                           const QObject* owner) {
    // data maps to one JSCloundComic, and its content field is mapped through a relationship into
    // JSCloundPhoto objects. The photos therefore arrive already attached to the comic.
    static const KXAPIAction row{
        .controller = "Comic",
        .action = "getCloudComicInfo",
        .verb = KXVerb::Post,
        .keys = {"comic_id"},
        .replies = {{"data",
                     JSONMapping::withKeys<JSCloundComic>(JSCloundComic::getProperties())
                         .addRelationship(
                             "content", "content",
                             JSONMapping::withKeys<JSCloundPhoto>(JSCloundPhoto::getProperties())),
                     KXMethod::Any}},
        .log = "getCloundComicsOfTag"};
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::model<JSCloundComic>(), completion),
                    owner);
}

void KXAPICloudComic::getCloundComicList(const QVariantMap& parameters,
                                         KXResultCompletion<QList<std::shared_ptr<JSComic>>> completion,
                                         const QObject* owner) {
    // The POST verb is set directly here rather than through post, so this read keeps changesState
    // unset and takes no reward.
    static const KXAPIAction row{
        .controller = "Comic",
        .action = "getCloudComicListByDay",
        .verb = KXVerb::Post,
        .keys = {"pos_id", "page", "pagesize"},
        .replies = {{"data.comics", JSComic::mappingWithoutId(), KXMethod::Any, true}},
        .log = "getCloundComicList"};
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::list<JSComic>(), completion), owner);
}

void KXAPICloudComic::CloundComicLike(const QVariantMap& parameters,
                                      KXSplit<KXRewardCompletion<std::shared_ptr<JSResponse>>> completion,
                                      const QObject* owner) {
    // A function-local static is initialized once, and C++ makes that first initialization
    // thread-safe. Later calls reuse the same action.
    static const KXAPIAction row =
        post("Comic", "like_cloud", {"comic_id"}, "CloundComicLike", KXReward::Pass);
    KXAPICore::send(row, parameters, KXAPIAdapt::reward(KXAPIPick::response(), completion), owner);
}

void KXAPICloudComic::CloundComicFavorite(const QVariantMap& parameters,
                                          KXSplit<KXRewardCompletion<std::shared_ptr<JSResponse>>> completion,
                                          const QObject* owner) {
    static const KXAPIAction row =
        post("Comic", "favorite_cloud", {"comic_id"}, "CloundComicFavorite", KXReward::Pass);
    KXAPICore::send(row, parameters, KXAPIAdapt::reward(KXAPIPick::response(), completion), owner);
}

void KXAPICloudComic::CloundComicUnFavorite(
    const QVariantMap& parameters, KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
    const QObject* owner) {
    // No reward is passed, so this uses KXReward::None. The plain result adapter matches the
    // result completion, unlike the like and favourite calls.
    static const KXAPIAction row =
        post("Comic", "favorite_remove_cloud", {"comic_id"}, "CloundComicUnFavorite");
    KXAPICore::send(row, parameters, KXAPIAdapt::result(KXAPIPick::response(), completion), owner);
}

void KXAPICloudComic::addCloundComment(const std::shared_ptr<JSComicComment>& comment,
                                       const std::shared_ptr<JSComicComment>& replyingToComment,
                                       KXSplit<KXRewardCompletion<QJsonValue>> completion,
                                       const QObject* owner) {
    static const KXAPIAction row = post("Comic", "comment_add_cloud", {"comic_id", "message", "reply_to"},
                                        "addCloundComment", KXReward::Pass);
    // The row's keys must match the names commentParameters inserts (comic_id, message and
    // reply_to) because the request comes from the models, not from a caller map.
    KXAPICore::send(row, commentParameters("comic_id", comment, replyingToComment), commentAdded(completion),
                    owner);
}

void KXAPICloudComic::getCloundComicCommentList(const QVariantMap& parameters,
                                                KXPairCompletion<Comments, QJsonValue> completion,
                                                const QObject* owner) {
    // Uses the comic rename dictionary; the news list differs only in its key and
    // getNewsPropertiesMapDict.
    static const KXAPIAction row =
        commentListRow("Comic", "comment_list_cloud", "comic_id", JSComicComment::getPropertiesMapDict(),
                       "getCloundComicCommentList");
    KXAPICore::send(row, parameters, commentsListed(completion), owner);
}

void KXAPICloudComic::getNewsOfTag(const QVariantMap& parameters,
                                   KXResultCompletion<std::shared_ptr<JSNewsInfo>> completion,
                                   const QObject* owner) {
    static const KXAPIAction row{
        .controller = "App",
        .action = "getNewsInfo",
        .keys = {"news_id"},
        .replies = {{"data", JSONMapping::withKeys<JSNewsInfo>(JSNewsInfo::getProperties()), KXMethod::GET}},
        .log = "getNewsOfTag"};
    // A hand-written adapter instead of KXAPIAdapt, so it can run checkValueNull on the news item
    // before handing it on.
    KXAPICore::send(
        row, parameters,
        [completion](const KXAPIReply& reply) {
            // With no completion, the reply is dropped without being mapped or cleaned.
            if (!completion)
                return;
            // On error the completion gets a null item and the error, and no mapping is read.
            if (reply.error)
                return completion(nullptr, reply.error);
            auto news = reply.first<JSNewsInfo>("data");
            // first can yield null, for example when data is absent, and the call then reports a
            // null item with no error.
            if (news)
                news->checkValueNull();
            completion(news, std::nullopt);
        },
        owner);
}

void KXAPICloudComic::haveNewsLike(const QVariantMap& parameters,
                                   KXSplit<KXRewardCompletion<std::shared_ptr<JSResponse>>> completion,
                                   const QObject* owner) {
    static const KXAPIAction row = post("App", "like_news", {"news_id"}, "haveNewsLike", KXReward::Pass);
    KXAPICore::send(row, parameters, KXAPIAdapt::reward(KXAPIPick::response(), completion), owner);
}

void KXAPICloudComic::addNewsComment(const std::shared_ptr<JSComicComment>& comment,
                                     const std::shared_ptr<JSComicComment>& replyingToComment,
                                     KXSplit<KXRewardCompletion<QJsonValue>> completion,
                                     const QObject* owner) {
    // Mirrors addCloundComment, with news_id as the id key, so the comment's comic_id is sent as
    // news_id.
    static const KXAPIAction row =
        post("App", "comment_add_news", {"news_id", "message", "reply_to"}, "addNewsComment", KXReward::Pass);
    KXAPICore::send(row, commentParameters("news_id", comment, replyingToComment), commentAdded(completion),
                    owner);
}

void KXAPICloudComic::getNewsCommentList(const QVariantMap& parameters,
                                         KXPairCompletion<Comments, QJsonValue> completion,
                                         const QObject* owner) {
    // Uses the news rename dictionary, so the news_id of each reply row is filled into the
    // comment's comic_id.
    static const KXAPIAction row =
        commentListRow("App", "comment_list_news", "news_id", JSComicComment::getNewsPropertiesMapDict(),
                       "getNewsCommentList");
    KXAPICore::send(row, parameters, commentsListed(completion), owner);
}
