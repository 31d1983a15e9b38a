#pragma once
// The series' side of the object store: the user's published comics of one series (highest number first)
// or of none (latest first), taking comics out of a series, and numbering a series by the server's order.
#include "store/ManagedObjectContext.h"

#include <QList>
#include <QVariantList>
#include <memory>

class KXComic;

namespace KXSeriesStore {
QList<std::shared_ptr<KXComic>> publishedComicsOfSeries(qint64 groupId,
                                                        const ManagedObjectContextPtr& context);
QList<std::shared_ptr<KXComic>> publishedComicsWithoutSeries(const ManagedObjectContextPtr& context);
// Each stored comic of the ids leaves its series (group_id 0, group_index 0); one save.
void detachComics(const QVariantList& comicIds, const ManagedObjectContextPtr& context);
// Numbers the comics by the server's order (1 + position); comics the order does not list follow the last
// listed one, in the order given. Saves once.
void numberByOrder(const QList<std::shared_ptr<KXComic>>& comics, const QList<qint64>& order,
                   const ManagedObjectContextPtr& context);
} // namespace KXSeriesStore
