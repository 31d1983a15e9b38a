/*
 * Reads and deletes works in the object store's main context. One template fetches an entity's
 * rows with a predicate, sorted descending by one key, and keeps only the rows that cast to the
 * wanted type. The public functions choose entity, filter and sort key. A missing context or a
 * fetch error yields an empty list, so callers see failure only through the log.
 */
#include "works/KXWorksStore.h"

#include "core/KXLog.h"
#include "store/KXComic.h"
#include "store/KXCoreDataController.h"
#include "store/KXGroup.h"
#include "store/Predicate.h"

#include <QFileInfo>

namespace {

template <typename T>
QList<std::shared_ptr<T>> worksRows(const QString& entity, const Predicate& predicate,
                                    const QString& sortKey) {
    QList<std::shared_ptr<T>> out;
    const auto context = KXCoreDataController::mainContext();
    // With no main context the result is an empty list, not an error.
    if (!context)
        return out;
    KXError error;
    const auto rows =
        context->fetch(FetchRequest(entity, predicate, {SortDescriptor{sortKey, false}}), &error);
    // Errors are judged by the code alone: a non-zero code discards any rows returned with it.
    if (error.code != 0) {
        KXLog("fetch data fail %@", error);
        return out;
    }
    // Rows that are not a T fail the dynamic cast and are skipped silently.
    for (const auto& row : rows)
        if (auto typed = std::dynamic_pointer_cast<T>(row))
            out.append(typed);
    return out;
}

} // namespace

namespace KXWorksStore {

std::shared_ptr<KXComic> comicWithDocument(const QString& dataJson) {
    // Only the last path component is compared: "/a/b/123.json" matches a stored "/c/123.json". A
    // path ending in a slash has an empty name and matches nothing.
    const QString name = QFileInfo(dataJson).fileName();
    if (name.isEmpty())
        return nullptr;
    // Paths differ between devices and copies; the file name is the document's identity.
    for (const auto& comic :
         worksRows<KXComic>(KXComic::entityName(), Predicate(), QStringLiteral("last_updated")))
        if (QFileInfo(comic->data_json()).fileName() == name)
            return comic;
    return nullptr;
}

QList<std::shared_ptr<KXComic>> drafts() {
    return worksRows<KXComic>(KXComic::entityName(), Predicate::equal(QStringLiteral("state"), 0),
                              QStringLiteral("last_updated"));
}

QList<std::shared_ptr<KXComic>> publishedOutsideSeries() {
    return worksRows<KXComic>(KXComic::entityName(),
                              Predicate::equal(QStringLiteral("state"), 1) &&
                                  Predicate::equal(QStringLiteral("group_id"), 0),
                              QStringLiteral("last_updated"));
}

QList<std::shared_ptr<KXGroup>> series() {
    return worksRows<KXGroup>(KXGroup::entityName(), Predicate(), QStringLiteral("created"));
}

qint64 countOnlyInLocal(const QList<std::shared_ptr<KXComic>>& comics) {
    qint64 n = 0;
    for (const auto& comic : comics)
        n += comic->onlyInLocal() ? 1 : 0;
    return n;
}

void deleteComics(const QList<std::shared_ptr<KXComic>>& comics) {
    const auto context = KXCoreDataController::mainContext();
    if (!context)
        return;
    // All deletions go into the context before a single save commits them. A failed save is only
    // logged, and the caller is not told.
    for (const auto& comic : comics)
        context->deleteObject(comic);
    KXError error;
    if (!context->save(&error))
        KXLog("draft comic delete fail %@", error);
}

} // namespace KXWorksStore
