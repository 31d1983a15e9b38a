#pragma once
// KXAPI's cloud comic and news actions (static members; callers write KXAPI::<action>).
#include "api/KXAPICore.h"

#include <QJsonValue>
#include <QList>
#include <QVariantMap>
#include <memory>

class JSCloundComic;
class JSComic;
class JSComicComment;
class JSNewsInfo;

// The likes, favourites and comments change the server's state: their completions are split
// (KXSplit) and their requests outlive the owner.
class KXAPICloudComic {
  public:
    using Comments = QList<std::shared_ptr<JSComicComment>>;

    // Comic/getCloudComicInfo: (cloud comic or nil, error); "ok" alone is a success.
    static void getCloundComicsOfTag(const QVariantMap& parameters,
                                     KXResultCompletion<std::shared_ptr<JSCloundComic>> completion,
                                     const QObject* owner = nullptr);
    // Comic/getCloudComicListByDay: (comics, error); the list is required.
    static void getCloundComicList(const QVariantMap& parameters,
                                   KXResultCompletion<QList<std::shared_ptr<JSComic>>> completion,
                                   const QObject* owner = nullptr);
    // Comic/like_cloud and Comic/favorite_cloud: (envelope, reward, error).
    static void CloundComicLike(const QVariantMap& parameters,
                                KXSplit<KXRewardCompletion<std::shared_ptr<JSResponse>>> completion,
                                const QObject* owner = nullptr);
    static void CloundComicFavorite(const QVariantMap& parameters,
                                    KXSplit<KXRewardCompletion<std::shared_ptr<JSResponse>>> completion,
                                    const QObject* owner = nullptr);
    // Comic/favorite_remove_cloud: (envelope, error).
    static void CloundComicUnFavorite(const QVariantMap& parameters,
                                      KXSplit<KXResultCompletion<std::shared_ptr<JSResponse>>> completion,
                                      const QObject* owner = nullptr);
    // Comic/comment_add_cloud: "comic_id" and "message" of the comment, "reply_to" the id of the
    // comment replied to or 0. (nothing, reward, error).
    static void addCloundComment(const std::shared_ptr<JSComicComment>& comment,
                                 const std::shared_ptr<JSComicComment>& replyingToComment,
                                 KXSplit<KXRewardCompletion<QJsonValue>> completion,
                                 const QObject* owner = nullptr);
    // Comic/comment_list_cloud: (comments or nil, the data's "count" as sent, error).
    static void getCloundComicCommentList(const QVariantMap& parameters,
                                          KXPairCompletion<Comments, QJsonValue> completion,
                                          const QObject* owner = nullptr);
    // App/getNewsInfo: (news item or nil, error); empty values become the empty text.
    static void getNewsOfTag(const QVariantMap& parameters,
                             KXResultCompletion<std::shared_ptr<JSNewsInfo>> completion,
                             const QObject* owner = nullptr);
    // App/like_news: (envelope, reward, error).
    static void haveNewsLike(const QVariantMap& parameters,
                             KXSplit<KXRewardCompletion<std::shared_ptr<JSResponse>>> completion,
                             const QObject* owner = nullptr);
    // App/comment_add_news: "news_id" = the comment's comic_id. (nothing, reward, error).
    static void addNewsComment(const std::shared_ptr<JSComicComment>& comment,
                               const std::shared_ptr<JSComicComment>& replyingToComment,
                               KXSplit<KXRewardCompletion<QJsonValue>> completion,
                               const QObject* owner = nullptr);
    // App/comment_list_news: (comments or nil, count, error); a comment's "news_id" arrives in comic_id.
    static void getNewsCommentList(const QVariantMap& parameters,
                                   KXPairCompletion<Comments, QJsonValue> completion,
                                   const QObject* owner = nullptr);
};
