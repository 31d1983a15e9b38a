/*
 * Describes the comic detail, feedback, comment and sharing endpoints as KXAPIAction rows and
 * sends them through KXAPICore with adapters for the caller's completion. Three actions mark their
 * rows with changesState and take a KXSplit completion: adding a comment, the status updates and
 * sharing the app. updateComicStauts builds its row per call from a caller-given query. Posting a
 * comment has its own handler, which logs, delivers the new comment id with the reward and then
 * posts the ReloadDaily notification.
 */
#include "api/KXAPIComicInfo.h"

#include "api/KXAPICore.h"
#include "api/KXAPINotifications.h"
#include "core/KXLog.h"
#include "core/NotificationCenter.h"
#include "foundation/KXNumber.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"

#include <QUrlQuery>

namespace {

const KXAPIAction& comicInfoRow() {
    // The detail is mapped without its id, and "id" is listed as a required parameter, which
    // getComicInfoWithID relies on to fail an empty id.
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "comic_info",
                                 .keys = {"id"},
                                 .replies = {{"data", JSComic::mappingWithoutId(true), KXMethod::Any, true}},
                                 .requiredParameters = {"id"},
                                 .log = "getComicInfoWithID"};
    return row;
}
const KXAPIAction& feedbackRow() {
    static const KXAPIAction row{.controller = "User",
                                 .action = "feedback",
                                 .verb = KXVerb::Post,
                                 .keys = {"message"},
                                 .log = "feedbackWithMessage"};
    return row;
}
const KXAPIAction& commentListRow() {
    // Comments map through a rename dictionary rather than keys as they stand. The row lists no
    // keys, so the caller's key list decides what is sent.
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "comment_list",
                                 .replies = {{"data.comments", JSONMapping::withRenames<JSComicComment>(
                                                                   JSComicComment::getPropertiesMapDict())}},
                                 .log = "getComicsComment"};
    return row;
}
// No log row: a transport failure writes no line; the others are written below.
const KXAPIAction& commentAddRow() {
    static const KXAPIAction row{.controller = "Comic",
                                 .action = "comment_add",
                                 .verb = KXVerb::Post,
                                 .keys = {"comic_id", "message", "reply_to", "version"},
                                 .requiredPaths = {"data.comment_id"},
                                 .reward = KXReward::Pass,
                                 .changesState = true};
    return row;
}
const KXAPIAction& shareAppRow() {
    static const KXAPIAction row{.controller = "App",
                                 .action = "shareApp",
                                 .verb = KXVerb::Post,
                                 .keys = {"version"},
                                 .reward = KXReward::Pass,
                                 .log = "getShareAppWith",
                                 .changesState = true};
    return row;
}

} // namespace

void KXAPIComicInfo::getComicInfoWithID(const QString& comicId,
                                        KXResultCompletion<std::shared_ptr<JSComic>> completion,
                                        const QObject* owner) {
    // An empty id is left out, so the call fails at once without a request.
    const QVariantMap p = comicId.isEmpty() ? QVariantMap() : QVariantMap{{"id", comicId}};
    KXAPICore::send(comicInfoRow(), p, KXAPIAdapt::result(KXAPIPick::model<JSComic>(), completion), owner);
}

void KXAPIComicInfo::feedbackWithMessage(const QString& text, const QVariantMap& parameters,
                                         KXResultCompletion<Envelope> completion, const QObject* owner) {
    // A "message" already in the caller's map is replaced by text.
    QVariantMap p = parameters;
    p.insert("message", text);
    KXAPICore::send(feedbackRow(), p, KXAPIAdapt::result(KXAPIPick::response(), completion), owner);
}

void KXAPIComicInfo::getComicsComment(
    KXPairCompletion<QList<std::shared_ptr<JSComicComment>>, QJsonValue> completion,
    const QVariantMap& parameters, const QStringList& keys, const QObject* owner) {
    KXAPICore::send(
        commentListRow(), parameters,
        KXAPIAdapt::pair(KXAPIPick::list<JSComicComment>(), KXAPIPick::value("data.count"), completion), keys,
        owner);
}

void KXAPIComicInfo::addComicsComment(const std::shared_ptr<JSComicComment>& comment,
                                      const std::shared_ptr<JSComicComment>& replyingTo,
                                      KXSplit<KXRewardCompletion<qint64>> completion, const QObject* owner) {
    // reply_to starts at 0 and is overwritten only when replyingTo has a comment_id, and version
    // is always 1. A missing comment, or a missing field on it, leaves comic_id or message out of
    // the request.
    QVariantMap p{{"reply_to", 0}, {"version", 1}};
    if (comment && comment->comic_id)
        p.insert("comic_id", *comment->comic_id);
    if (comment && comment->message)
        p.insert("message", *comment->message);
    if (replyingTo && replyingTo->comment_id)
        p.insert("reply_to", *replyingTo->comment_id);
    KXAPICore::send(
        commentAddRow(), p,
        [completion](const KXAPIReply& reply) {
            // A reply writes the success line whatever its status; a transport failure writes none.
            if (reply.response)
                KXLog("KXAPI addComicsComment() success message: %@", reply.response->messageText());
            // On error the id delivered is 0 with a null reward, and the daily reload is not
            // posted.
            if (reply.error) {
                if (completion)
                    completion.deliver(reply, qint64(0), std::shared_ptr<JSAchievement>(), reply.error);
                return;
            }
            // The id is read as an integer from "data.comment_id". ReloadDaily is posted after
            // delivery, even when the completion is empty.
            if (completion)
                completion.deliver(reply,
                                   KXNumber::integerValue(reply.value(QStringLiteral("data.comment_id"))),
                                   reply.reward, std::optional<KXError>());
            NotificationCenter::defaultCenter().post(KXAPINotification::ReloadDaily);
        },
        owner);
}

void KXAPIComicInfo::updateComicStauts(const QString& query, const QVariantMap& parameters,
                                       KXSplit<KXRewardCompletion<Envelope>> completion,
                                       const QObject* owner) {
    // Parsed as in KXAPIComicEdit::groupOperation: a leading "?" is dropped, and the "c" and "a"
    // items name the controller and action.
    const QUrlQuery items(query.startsWith(QLatin1Char('?')) ? query.mid(1) : query);
    QVariantMap p = parameters;
    // The version is added only for these two exact query strings. A query with extra items or
    // without the leading "?" does not match, even if it names the same action.
    if (query == QLatin1String("?m=Api&c=Comic&a=like") ||
        query == QLatin1String("?m=Api&c=Comic&a=comic_share"))
        p.insert("version", 1);
    const KXAPIAction row{.controller = items.queryItemValue("c"),
                          .action = items.queryItemValue("a"),
                          .verb = KXVerb::Post,
                          .keys = {"comic_id", "id", "version"},
                          .reward = KXReward::Pass,
                          .log = "updateComicStauts",
                          .changesState = true};
    KXAPICore::send(row, p, KXAPIAdapt::reward(KXAPIPick::response(), completion), owner);
}

void KXAPIComicInfo::getShareAppWith(const QVariantMap& parameters,
                                     KXSplit<KXRewardCompletion<Envelope>> completion, const QObject* owner) {
    QVariantMap p = parameters;
    // version is set to 1 over any value the caller gave.
    p.insert("version", 1);
    KXAPICore::send(shareAppRow(), p, KXAPIAdapt::reward(KXAPIPick::response(), completion), owner);
}
