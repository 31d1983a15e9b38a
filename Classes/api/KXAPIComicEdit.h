#pragma once
// Saving and publishing comics on the server, and the user's series ("group" on the wire):
// create, rename, delete, membership, order, review, counts and the series readers.
#include "api/KXAPIAction.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class JSComic;
class JSComicGroup;
class JSMessage;

class KXAPIComicEdit {
  public:
    using Envelope = std::shared_ptr<JSResponse>;
    using Groups = QList<std::shared_ptr<JSComicGroup>>;

    // Creates (id 0) or updates a comic; "version" is appended to the caller's keys.
    static void updateComic(KXRewardCompletion<std::shared_ptr<JSComic>> completion,
                            const QVariantMap& parameters, const QStringList& keys,
                            const QObject* owner = nullptr);
    // query: "?m=Api&c=Comic&a=group_add", "...group_edit" or "...group_del".
    static void groupOperation(const QString& query, const QVariantMap& parameters,
                               KXRewardCompletion<Envelope> completion, const QObject* owner = nullptr);
    static void addToGroup(const QStringList& keys, const QVariantMap& parameters,
                           KXResultCompletion<Envelope> completion, const QObject* owner = nullptr);
    // The reply's data as sent; its "list" holds the series' comics in order.
    static void getGroupMenuList(const QStringList& keys, const QVariantMap& parameters,
                                 KXResultCompletion<QJsonObject> completion, const QObject* owner = nullptr);
    // The slide is the reply's "data"."slide" as sent.
    static void getGroupListWith(const QVariantMap& parameters,
                                 KXPairCompletion<Groups, QJsonValue> completion,
                                 const QObject* owner = nullptr);
    static void getNewGroupPosWith(const QVariantMap& parameters,
                                   KXPairCompletion<Groups, QJsonValue> completion,
                                   const QObject* owner = nullptr);
    static void groupComicSortWithParameter(const QVariantMap& parameters, const QStringList& keys,
                                            KXResultCompletion<Envelope> completion,
                                            const QObject* owner = nullptr);
    static void contributeGroupwithParameter(const QVariantMap& parameters, const QStringList& keys,
                                             KXResultCompletion<Envelope> completion,
                                             const QObject* owner = nullptr);
    // Stores the counts of the reply in the signed-in profile, also when the status is not "ok".
    static void updateComicGroupCountWithCompletion(KXResultCompletion<Envelope> completion,
                                                    const QObject* owner = nullptr);
    static void getComicGroupInfoWithGroupID(
        const QVariant& groupId,
        KXPairCompletion<std::shared_ptr<JSComicGroup>, std::shared_ptr<JSMessage>> completion,
        const QObject* owner = nullptr);
    static void getComicsFromGroup(const QVariant& groupId, int page, int pageSize, bool ascending,
                                   KXResultCompletion<QList<std::shared_ptr<JSComic>>> completion,
                                   const QObject* owner = nullptr);
    static void shareGroupWithGroupID(const QVariant& groupId, KXResultCompletion<Envelope> completion,
                                      const QObject* owner = nullptr);
    // The new series, or null when the reply carries none.
    static void updateComicGroupWithParams(const QVariantMap& parameters,
                                           KXResultCompletion<std::shared_ptr<JSComicGroup>> completion,
                                           const QObject* owner = nullptr);
};
