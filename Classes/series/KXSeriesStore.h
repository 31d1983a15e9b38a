#pragma once
// The series' side of the object store: the user's published comics of one series (highest number first)
// or of none (latest first), the request that brings them from the server, taking comics out of a series, and
// numbering a series by the server's order.
#include "api/KXAPIAction.h"
#include "store/ManagedObjectContext.h"
#include "uikit/KXListPaging.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QVariantList>
#include <memory>

class KXComic;

namespace KXSeriesStore {
QList<std::shared_ptr<KXComic>> publishedComicsOfSeries(qint64 groupId,
                                                        const ManagedObjectContextPtr& context);
QList<std::shared_ptr<KXComic>> publishedComicsWithoutSeries(const ManagedObjectContextPtr& context);
// A page of the user's published comics from the server (user_comics, state 1), `pageSize` from `offset`:
// those of series `groupId`, or of none for "0". `done` gets the reply's "data" as sent.
void requestPublishedComics(const QString& groupId, qsizetype offset, int pageSize, const QString& userId,
                            KXResultCompletion<QJsonValue> done, const QObject* owner);
// The next page of such a list paged by the rows it holds (`held`), a page of `paging`'s size: a refresh asks
// from 0 (dropping a page still on its way), a next page from the end; false, and nothing asked, while a page
// is out. A reply that is still the awaited one is counted by `paging` unless it failed, then `done` gets
// its "comic_list" (empty on an error) and the error.
bool requestPublishedPage(KXListPaging& paging, bool refresh, const QString& groupId, qsizetype held,
                          const QString& userId, KXResultCompletion<QJsonArray> done, const QObject* owner);
// Each stored comic of the ids leaves its series (group_id 0, group_index 0); one save.
void detachComics(const QVariantList& comicIds, const ManagedObjectContextPtr& context);
// Numbers the comics by the server's order (1 + position); comics the order does not list follow the last
// listed one, in the order given. Saves once.
void numberByOrder(const QList<std::shared_ptr<KXComic>>& comics, const QList<qint64>& order,
                   const ManagedObjectContextPtr& context);
} // namespace KXSeriesStore
