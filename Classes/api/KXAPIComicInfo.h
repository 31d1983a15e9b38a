#pragma once
// One comic at a time: the comic with its latest comments, comment lists and new comments, the
// user's actions on a comic (like, share, favourite, report, unpublish, delete), feedback and
// sharing the app.
#include "api/KXAPIAction.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class JSComic;
class JSComicComment;

class KXAPIComicInfo {
  public:
    using Envelope = std::shared_ptr<JSResponse>;

    // An empty id fails at once; nothing is sent.
    static void getComicInfoWithID(const QString& comicId,
                                   KXResultCompletion<std::shared_ptr<JSComic>> completion,
                                   const QObject* owner = nullptr);
    // Only "message" is signed and sent, whatever else the extra parameters hold.
    static void feedbackWithMessage(const QString& text, const QVariantMap& parameters,
                                    KXResultCompletion<Envelope> completion, const QObject* owner = nullptr);
    // The count is the reply's "data"."count" as sent; the list may be empty when the reply has none.
    static void
    getComicsComment(KXPairCompletion<QList<std::shared_ptr<JSComicComment>>, QJsonValue> completion,
                     const QVariantMap& parameters, const QStringList& keys, const QObject* owner = nullptr);
    // A new comment, the comic status actions and the app share change the server's state: their
    // completions are split (KXSplit) and their requests outlive the owner.
    // Completes with the new comment's id and the reward, then posts KXAPINotification::ReloadDaily.
    static void addComicsComment(const std::shared_ptr<JSComicComment>& comment,
                                 const std::shared_ptr<JSComicComment>& replyingTo,
                                 KXSplit<KXRewardCompletion<qint64>> completion,
                                 const QObject* owner = nullptr);
    // query: one of the comic status actions ("?m=Api&c=Comic&a=like", "...comic_share",
    // "...favorite", "...favorite_remove", "...report", "...publish_remove", "...comic_del").
    static void updateComicStauts(const QString& query, const QVariantMap& parameters,
                                  KXSplit<KXRewardCompletion<Envelope>> completion,
                                  const QObject* owner = nullptr);
    static void getShareAppWith(const QVariantMap& parameters,
                                KXSplit<KXRewardCompletion<Envelope>> completion,
                                const QObject* owner = nullptr);
};
