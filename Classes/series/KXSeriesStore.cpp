/*
 * Reads and writes the series fields of stored comics and pages the user's published comics from
 * the server. The local reads share one fetch of Comic rows with state 1 and a given group_id,
 * where 0 stands for comics in no series. detachComics and numberByOrder change group_id and
 * group_index and then save the context once. requestPublishedPage wraps requestPublishedComics
 * with a KXListPaging so that only the reply still awaited is counted and delivered.
 */
#include "series/KXSeriesStore.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "store/KXComic.h"
#include "store/Predicate.h"

namespace {

QList<std::shared_ptr<KXComic>> seriesFetch(const ManagedObjectContextPtr& context, qint64 groupId,
                                            const SortDescriptor& sort) {
    QList<std::shared_ptr<KXComic>> comics;
    // A null context yields an empty list without fetching.
    if (!context)
        return comics;
    KXError error;
    const QList<ManagedObjectPtr> rows =
        context->fetch(FetchRequest(QStringLiteral("Comic"),
                                    Predicate::equal(QStringLiteral("state"), 1) &&
                                        Predicate::equal(QStringLiteral("group_id"), groupId),
                                    {sort}),
                       &error);
    // The error is judged by its text alone: an empty description counts as success, and the
    // fetched rows are used either way.
    if (!error.localizedDescription.isEmpty())
        KXLog("fetch data fail %@", error.localizedDescription);
    // Rows that are not KXComic objects are skipped rather than returned.
    for (const ManagedObjectPtr& row : rows)
        if (auto comic = std::dynamic_pointer_cast<KXComic>(row))
            comics.append(comic);
    return comics;
}

void seriesSave(const ManagedObjectContextPtr& context) {
    KXError error;
    // A null context skips the save without logging.
    if (context && !context->save(&error))
        KXLog("fetch data fail %@", error.localizedDescription);
}

} // namespace

namespace KXSeriesStore {

QList<std::shared_ptr<KXComic>> publishedComicsOfSeries(qint64 groupId,
                                                        const ManagedObjectContextPtr& context) {
    return seriesFetch(context, groupId, {QStringLiteral("group_index"), false});
}

QList<std::shared_ptr<KXComic>> publishedComicsWithoutSeries(const ManagedObjectContextPtr& context) {
    return seriesFetch(context, 0, {QStringLiteral("last_updated"), false});
}

void detachComics(const QVariantList& comicIds, const ManagedObjectContextPtr& context) {
    for (const QVariant& id : comicIds)
        if (const auto comic = KXComic::fetchComicBy(id, context)) {
            comic->setGroup_idValue(0);
            comic->setGroup_indexValue(0);
        }
    seriesSave(context);
}

void numberByOrder(const QList<std::shared_ptr<KXComic>>& comics, const QList<qint64>& order,
                   const ManagedObjectContextPtr& context) {
    // Unlisted comics count on from the order's size. Example: order {7, 3} and comics with ids 3,
    // 9, 7, 5 give 3→2, 9→3, 7→1, 5→4. An id repeated in order takes its first position.
    qint64 next = order.size();
    for (const auto& comic : comics) {
        const qsizetype at = order.indexOf(comic->comic_idValue());
        comic->setGroup_indexValue(at >= 0 ? at + 1 : ++next);
    }
    seriesSave(context);
}

void requestPublishedComics(const QString& groupId, qsizetype offset, int pageSize, const QString& userId,
                            KXResultCompletion<QJsonValue> done, const QObject* owner) {
    KXAPI::getUserComicsData(std::move(done),
                             {{QStringLiteral("group_id"), groupId},
                              {QStringLiteral("offset"), QString::number(offset)},
                              {QStringLiteral("page"), QStringLiteral("1")},
                              {QStringLiteral("pagesize"), QString::number(pageSize)},
                              {QStringLiteral("state"), QStringLiteral("1")},
                              {QStringLiteral("user_id"), userId}},
                             {QStringLiteral("group_id"), QStringLiteral("offset"), QStringLiteral("page"),
                              QStringLiteral("pagesize"), QStringLiteral("state"), QStringLiteral("user_id")},
                             owner);
}

bool requestPublishedPage(KXListPaging& paging, bool refresh, const QString& groupId, qsizetype held,
                          const QString& userId, KXResultCompletion<QJsonArray> done, const QObject* owner) {
    const auto request = refresh ? paging.startRefresh() : paging.startNext();
    if (!request)
        return false;
    requestPublishedComics(
        groupId, refresh ? 0 : held, paging.pageSize(), userId,
        [&paging, request = *request, done = std::move(done)](QJsonValue data, std::optional<KXError> error) {
            // A reply that paging no longer awaits, such as one overtaken by a refresh, is dropped
            // without calling done.
            if (!paging.take(request))
                return;
            const QJsonArray list = data.toObject().value(QStringLiteral("comic_list")).toArray();
            if (!error)
                paging.arrived(request, list.size());
            done(list, error);
        },
        owner);
    return true;
}

} // namespace KXSeriesStore
