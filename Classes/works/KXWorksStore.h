#pragma once
// The works lists as the object store holds them (main context), newest change first: drafts
// (state 0), published comics outside series (state 1, group_id 0), and series (newest first).
#include <QList>
#include <memory>

class KXComic;
class KXGroup;

namespace KXWorksStore {

QList<std::shared_ptr<KXComic>> drafts();
QList<std::shared_ptr<KXComic>> publishedOutsideSeries();
QList<std::shared_ptr<KXGroup>> series();
// The stored comic whose document is that file (its last path component), or null.
std::shared_ptr<KXComic> comicWithDocument(const QString& dataJson);
qint64 countOnlyInLocal(const QList<std::shared_ptr<KXComic>>& comics);
// Deletes the stored comics and saves ("draft comic delete fail %@" on failure).
void deleteComics(const QList<std::shared_ptr<KXComic>>& comics);

} // namespace KXWorksStore
