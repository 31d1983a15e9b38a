/*
 * Answers the grid's data-source and delegate calls for one browser page through the view model's
 * functions, any of which may be unset. When count gives zero and emptyPage gives a text, the grid
 * holds one page-sized empty tile instead of items. Otherwise each item becomes a category or
 * resource tile filled from cellAt. Taps and scrolling go back through select and scrolled.
 */
#include "editor_panels/KXResBrowsePageData.h"

#include "editor_panels/KXResBrowserCells.h"

bool KXResCellListPageData::showsEmpty() const {
    // emptyPage is tested before it is called. An empty text with no items leaves a blank grid
    // with no tile at all.
    return itemCount() == 0 && emptyPage && !emptyPage().text.isEmpty();
}

int KXResCellListPageData::numberOfItemsInSection(CollectionView*, int) {
    return showsEmpty() ? 1 : itemCount();
}

CollectionViewCell* KXResCellListPageData::cellForItemAtIndexPath(CollectionView* view,
                                                                  const IndexPath& indexPath) {
    if (showsEmpty()) {
        auto* cell =
            static_cast<KXResEmptyCell*>(view->dequeueReusableCell(KXResEmptyCell::kIdentifier, indexPath));
        const KXResEmptyPage page = emptyPage();
        std::function<void()> retryBlock;
        if (page.canRetry && retry) {
            // The closure holds a guarded pointer and looks up retry again at click time, so a
            // tile that outlives this object calls nothing.
            const QPointer<KXResCellListPageData> self(this);
            retryBlock = [self] {
                if (self && self->retry)
                    self->retry();
            };
        }
        cell->setState(page.text, std::move(retryBlock));
        return cell;
    }
    // An unset cellAt yields a default cell, which is a Resource tile with no picture or badge.
    const KXResCellData data = cellAt ? cellAt(indexPath.item()) : KXResCellData();
    if (data.kind == KXResCellData::Kind::Category) {
        auto* cell = static_cast<KXResCategoryCell*>(
            view->dequeueReusableCell(KXResCategoryCell::kIdentifier, indexPath));
        KXResCellFill::showPicture(cell->thumbnailView(), data.imageName, data.thumb);
        cell->titleLabel()->setText(data.title);
        return cell;
    }
    auto* cell = static_cast<KXResCollectionViewCell*>(
        view->dequeueReusableCell(KXResCollectionViewCell::kIdentifier, indexPath));
    KXResCellFill::showPicture(cell->thumbnailView(), data.imageName, data.thumb);
    cell->freshImageView()->setVisible(data.isNew);
    return cell;
}

QSizeF KXResCellListPageData::sizeForItemAtIndexPath(CollectionView* view, const IndexPath&) {
    // The empty tile fills the grid's height and is one point narrower than its width.
    if (showsEmpty())
        return QSizeF(view->width() - 1, view->height());
    return {};
}

void KXResCellListPageData::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) {
    if (showsEmpty() || !select)
        return;
    // Negative or too-large indexes never reach select.
    if (indexPath.item() >= 0 && indexPath.item() < itemCount())
        select(indexPath.item());
}

void KXResCellListPageData::scrollViewDidScroll(ScrollView* scrollView) {
    // Offsets from any scroll view other than the grid this page serves now are ignored.
    if (scrolled && scrollView == collectionView())
        scrolled(scrollView->contentOffset());
}
