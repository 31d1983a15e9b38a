#pragma once
// KXAPI's comic feed and list actions (static members; callers write KXAPI::<action>). Each succeeds
// only when its list (or object) is in the reply; an empty list is a success.
#include "api/KXAPICore.h"

#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class JSCategory;
class JSComic;
class JSComicGroup;

class KXAPIFeed {
  public:
    using Comics = QList<std::shared_ptr<JSComic>>;
    using Groups = QList<std::shared_ptr<JSComicGroup>>;
    using RankedComicsCompletion =
        std::function<void(Comics comics, std::optional<qint64> rank, std::optional<qint64> total,
                           std::optional<KXError> error)>;

    // Comic/comic_list with the caller's keys: (comics, error).
    static void getComicsData(KXResultCompletion<Comics> completion, const QVariantMap& parameters,
                              const QStringList& keys, const QObject* owner = nullptr);
    // Comic/comic_list for the ranking grid: (comics, the data's "rating" as sent, error).
    static void getComicRankinglist(KXPairCompletion<Comics, QJsonValue> completion,
                                    const QVariantMap& parameters, const QStringList& keys,
                                    const QObject* owner = nullptr);
    // Comic/comic_list_ranked, every parameter signed in ascending key order: (comics, rank from
    // "data.rating" (0 when missing), 100000, error).
    static void getComicRankingListWith(const QVariantMap& parameters, RankedComicsCompletion completion,
                                        const QObject* owner = nullptr);
    // Comic/user_comics: (the reply's "data" as sent, error).
    static void getUserComicsData(KXResultCompletion<QJsonValue> completion, const QVariantMap& parameters,
                                  const QStringList& keys, const QObject* owner = nullptr);
    // Comic/my_comics: (comics, error).
    static void getMyComicsWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<Comics> andCompletion,
                                         const QObject* owner = nullptr);
    // Comic/my_groups: (series, error).
    static void getMyGroupsWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                         KXResultCompletion<Groups> andCompletion,
                                         const QObject* owner = nullptr);
    // Comic/comic_index_new: always "versions" = "1"; the first argument is not read. (sections, error).
    static void getComicIndexWith(const QVariantMap& ignored,
                                  KXResultCompletion<QList<std::shared_ptr<JSCategory>>> completion,
                                  const QObject* owner = nullptr);
    // Comic/tag_comics with the caller's keys: (comics, error).
    static void getComicsOfTag(const QVariantMap& parameters, const QStringList& andKeys,
                               KXResultCompletion<Comics> completion, const QObject* owner = nullptr);
    // Comic/pos_group_day: (series, error).
    static void getMoreGruopsOfCategoryWith(const QVariantMap& parameters,
                                            KXResultCompletion<Groups> completion,
                                            const QObject* owner = nullptr);
    // Comic/pos_comics_day: (comics, error).
    static void getMoreComicOfCategoryWith(const QVariantMap& parameters,
                                           KXResultCompletion<Comics> completion,
                                           const QObject* owner = nullptr);
    // Comic/favorite_list: (published comics, cloud comics, error); both lists are required.
    static void getFavouriteComicsData(KXPairCompletion<Comics, Comics> completion,
                                       const QVariantMap& parameters, const QStringList& keys,
                                       const QObject* owner = nullptr);
    // Comic/comic_follows_new: (comics, error).
    static void getSubscriptionsWith(const QVariantMap& parameters, const QStringList& andKeys,
                                     KXResultCompletion<Comics> completion, const QObject* owner = nullptr);
    // Comic/comic_follows: (comics, error).
    static void getFollowingComicWith(const QVariantMap& parameters, KXResultCompletion<Comics> completion,
                                      const QObject* owner = nullptr);
    // Comic/comic_follows_ranked, every parameter signed in ascending key order: (comics, rank, error).
    static void getFollowingRankComicWith(const QVariantMap& parameters,
                                          KXPairCompletion<Comics, qint64> completion,
                                          const QObject* owner = nullptr);

    // The amount of ranked comics that the ranking list shows.
    static constexpr qint64 kRankedComicTotal = 100000;
};
