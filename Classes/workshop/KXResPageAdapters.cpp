/*
 * Builds KXResCellListPageData pages whose callbacks read from and write to a data source, turning
 * each source item into a KXResCellData tile. Every callback holds the source weakly: a
 * std::weak_ptr for the local source and a QPointer for the beauty source. Once the source is
 * gone, counts read 0, cells come back default, and taps, retries and offsets are dropped. The
 * scroll offset is stored on the source, so a new page for the same source opens where the last
 * one was left. The beauty page also links the source's reload to the page's itemsChanged.
 */
#include "workshop/KXResPageAdapters.h"

#include "workshop/KXLocalResDataSource.h"
#include "workshop/KXSPDIYDataSources.h"

namespace KXResPageAdapters {

KXResCellListPageData* classicPage(QObject* owner, const std::shared_ptr<KXLocalResDataSource>& source) {
    auto* page = new KXResCellListPageData(owner);
    // A weak reference, so the page's callbacks never extend the source's lifetime.
    const std::weak_ptr<KXLocalResDataSource> weak(source);
    page->count = [weak] {
        const auto s = weak.lock();
        return s ? s->numberOfItems() : 0;
    };
    page->cellAt = [weak](int index) {
        KXResCellData cell;
        const auto s = weak.lock();
        if (!s)
            return cell;
        const KXLocalResDataSource::Item item = s->itemAt(index);
        using Kind = KXLocalResDataSource::ItemKind;
        // Packages and base groups become Category tiles; every other kind becomes a Resource
        // tile.
        cell.kind = (item.kind == Kind::Package || item.kind == Kind::BaseGroup)
                        ? KXResCellData::Kind::Category
                        : KXResCellData::Kind::Resource;
        cell.title = item.title;
        cell.imageName = item.image;
        cell.thumb = item.thumb;
        return cell;
    };
    page->select = [weak](int index) {
        if (const auto s = weak.lock())
            s->didSelectItemAtIndex(index);
    };
    page->offset = [weak] {
        const auto s = weak.lock();
        return s ? s->contentOffset : QPointF();
    };
    page->scrolled = [weak](const QPointF& offset) {
        if (const auto s = weak.lock())
            s->contentOffset = offset;
    };
    return page;
}

KXResCellListPageData* beautyPage(QObject* owner, KXSPDIYSourceBase* source) {
    auto* page = new KXResCellListPageData(owner);
    const QPointer<KXSPDIYSourceBase> weak(source);
    page->count = [weak] { return weak ? int(weak->cells().size()) : 0; };
    page->cellAt = [weak](int index) {
        KXResCellData cell;
        if (!weak)
            return cell;
        // value() returns a default cell for an out-of-range index. Its empty title then makes a
        // Resource tile without a picture.
        const KXPartGridView::Cell item = weak->cells().value(index);
        // Packages carry a title under their picture; poses and the shop's cell are plain tiles.
        cell.kind = item.title.isEmpty() ? KXResCellData::Kind::Resource : KXResCellData::Kind::Category;
        cell.title = item.title;
        cell.imageName = item.imageName;
        cell.thumb = item.thumb;
        cell.isNew = item.isNew;
        return cell;
    };
    page->select = [weak](int index) {
        if (weak)
            weak->didSelectItemAtIndex(index);
    };
    page->emptyPage = [weak] {
        KXResEmptyPage empty;
        if (!weak)
            return empty;
        const KXSPDIYEmptyState state = weak->emptyState();
        // Text appears only when the source reports its empty state as shown, and retry is offered
        // only when loading failed. Otherwise the page gets a default empty page.
        if (state.shown) {
            empty.text = state.title;
            empty.canRetry = weak->status() == KXSPDIYLoadStatus::Failed;
        }
        return empty;
    };
    page->retry = [weak] {
        if (weak)
            weak->retry();
    };
    page->offset = [weak] { return weak ? weak->contentOffset : QPointF(); };
    page->scrolled = [weak](const QPointF& offset) {
        if (weak)
            weak->contentOffset = offset;
    };
    // A guarded pointer, so a reload arriving after the page is deleted does nothing.
    const QPointer<KXResCellListPageData> pageRef(page);
    source->onReload = [pageRef] {
        if (pageRef)
            pageRef->itemsChanged();
    };
    return page;
}

} // namespace KXResPageAdapters
