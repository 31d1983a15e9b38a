/*
 * Passes the list's calls from the body view on to the owner and the owner's reloads on to the
 * list. It also keeps the header segments in step with the body's pages, reading the owner through
 * weak pointers on each call.
 */
#include "series/KXComicGroupPageView.h"

#include "series/KXSeriesWidgets.h"

void KXComicGroupPageView::reloadAllComics() {
    m_body->groupTableView()->reloadAllComics();
}

void KXComicGroupPageView::startRefreshing() {
    m_body->groupTableView()->startRefreshing();
}

void KXComicGroupPageView::stopRefreshing(bool noMoreData) {
    m_body->groupTableView()->stopRefreshing(noMoreData);
}

void KXComicGroupPageView::scrollListToFirstRow() {
    // Row 0 exists only when the owner has comics, so an empty list is not scrolled.
    if (numberOfComics() > 0)
        m_body->groupTableView()->tableView()->scrollToRowAtIndexPath(IndexPath{0, 0},
                                                                      TableView::ScrollPosition::Top, true);
}

void KXComicGroupPageView::didTapSortButton() {
    if (auto* d = delegateAs<KXComicGroupPageDelegate>())
        d->didTapSortButton();
}

void KXComicGroupPageView::didSrcollToBriefPage() {
    // Segment 0 follows the brief page, and segment 1 follows the comic list.
    headerSegments()->selectIndex(0);
}

void KXComicGroupPageView::didScrollToComicListPage() {
    // The list is scrolled to its first row before its segment is selected.
    scrollListToFirstRow();
    headerSegments()->selectIndex(1);
}

void KXComicGroupPageView::didPullToNextPage() {
    if (auto* d = delegateAs<KXComicGroupPageDelegate>())
        d->didPullToNextPage();
}

int KXComicGroupPageView::numberOfComics() {
    // The data source is cast on each call. When it is gone or is not a data source, the list sees
    // zero comics and null rows.
    auto* source = dynamic_cast<KXComicGroupPageDataSource*>(m_dataSource.data());
    return source ? source->numberOfComics() : 0;
}

std::shared_ptr<JSComic> KXComicGroupPageView::comicAtIndex(int index) {
    auto* source = dynamic_cast<KXComicGroupPageDataSource*>(m_dataSource.data());
    return source ? source->comicAtIndex(index) : nullptr;
}
