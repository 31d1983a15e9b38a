/*
 * Runs the Square screen as a two-page horizontal pager. Page 0 holds the topic screen built
 * through the route table, and page 1 holds a browse feed that calls back here for each page of
 * latest comics. The navigation-bar segments and a finished swipe both end in selectPage, which
 * moves the pager and gives scroll-to-top to the visible page. layoutPages must run again on every
 * resize, because both page frames and the content width come from the pager's size.
 */
#include "feeds/KXSquareViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedViews.h"
#include "ui/NavigationItem.h"
#include "ui/ResizeWatch.h"
#include "ui/TableView.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <cmath>

namespace {

// The same name opens the page-view log on appearing and closes it on disappearing.
const QString kSquarePageView = QStringLiteral("广场");

} // namespace

KXSquareViewController::KXSquareViewController(QObject* parent) : BaseViewController(parent) {}

void KXSquareViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_selectedIndex = 0;
    setTitle(KXLocalizedString("Square"));

    m_segmented = KXFeedViews::titleSegments({KXLocalizedString("Topic"), KXLocalizedString("Latest")},
                                             QStringLiteral("squareSegments"));
    m_segmented->setGeometry(0, 0, view()->width() / 3, 44);
    const QPointer<KXSquareViewController> self(this);
    // The block holds a guarded pointer, so a segment change after this controller is destroyed
    // calls nothing.
    m_segmented->setIndexChangeBlock([self](int index) {
        if (self)
            self->selectPage(index);
    });
    navigationItem()->setTitleView(m_segmented);

    m_scrollView = new ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("squarePager"));
    m_scrollView->setScrollsToTop(false);
    m_scrollView->setBounces(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setDelegate(this);
    KXFeedViews::fill(view(), m_scrollView);

    m_browse = new KXBrowseViewController();
    m_browse->setHasRefreshHeader(true);
    m_browse->setHasRefreshFooter(true);
    m_browse->setBrowseType(0);
    m_browse->setDataSource(this);
    addChildViewController(m_browse);
    m_browse->view()->setParent(m_scrollView->contentView());
    m_browse->view()->show();

    // The route table may return nothing. Every later use of m_drawTable checks for that, and the
    // first page then stays blank.
    m_drawTable = KXFeedRoutes::make(KXScreenIds::kDrawTopicTableViewController);
    if (m_drawTable) {
        addChildViewController(m_drawTable);
        m_drawTable->view()->setParent(m_scrollView->contentView());
        m_drawTable->view()->show();
    }
    layoutPages();
    // Page frames depend on the pager's size, so each resize repeats the layout.
    ResizeWatch::install(m_scrollView, [this] { layoutPages(); });
    setScrollsToTop(0);
    // The feed's first page is fetched at once. Reloads and later pages come back through the
    // data-source calls below.
    m_browse->beginFetchComics();
}

void KXSquareViewController::layoutPages() {
    const QSize size = m_scrollView->size();
    // Two pages sit side by side. With a 375-wide pager the content is 750 wide, topics sit at x 0
    // and the feed at x 375, so the page index times the width gives each page's offset.
    m_scrollView->setContentSize(QSizeF(2.0 * size.width(), size.height()));
    if (m_drawTable)
        m_drawTable->view()->setGeometry(0, 0, size.width(), size.height());
    m_browse->view()->setGeometry(size.width(), 0, size.width(), size.height());
}

// A status-bar tap scrolls only the visible page: index 0 gives scroll-to-top to the topic list,
// and index 1 gives it to the feed's table.
void KXSquareViewController::setScrollsToTop(int index) {
    if (auto* topics = m_drawTable ? m_drawTable->view()->findChild<ScrollView*>() : nullptr)
        topics->setScrollsToTop(index == 0);
    m_browse->tableView()->setScrollsToTop(index == 1);
}

void KXSquareViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
    KXUtil::beginLogPageView(kSquarePageView);
}

void KXSquareViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // The topic list is reloaded on every appearance, not only the first.
    if (auto* topics = m_drawTable ? m_drawTable->view()->findChild<TableView*>() : nullptr)
        topics->reloadData();
}

void KXSquareViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kSquarePageView);
}

void KXSquareViewController::selectPage(int index) {
    // There are only two pages, so any other index leaves everything as it was.
    if (index < 0 || index > 1)
        return;
    m_selectedIndex = index;
    setScrollsToTop(index);
    m_scrollView->setContentOffset(QPointF(index * double(view()->width()), 0), true);
}

void KXSquareViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    // A zero width would divide by zero below.
    if (scrollView != m_scrollView || view()->width() <= 0)
        return;
    // A partial page rounds up: an offset of 374.6 on a 375-wide view gives page 1, and an exact 0
    // gives page 0.
    const int index = int(std::ceil(m_scrollView->contentOffset().x() / view()->width()));
    m_selectedIndex = index;
    if (m_segmented)
        m_segmented->setSelectedSegmentIndex(index, true);
    selectPage(index);
}

void KXSquareViewController::browseViewControllerDidPullToReloadData(
    KXBrowseViewController*, KXBrowseViewControllerDataSource::Completion completion) {
    // A pull to reload always starts again from page 1.
    loadComics(1, std::move(completion));
}

void KXSquareViewController::browseViewControllerDidPullToNextPage(
    KXBrowseViewController*, qint64 page, KXBrowseViewControllerDataSource::Completion completion) {
    loadComics(page, std::move(completion));
}

void KXSquareViewController::loadComics(qint64 page,
                                        KXBrowseViewControllerDataSource::Completion completion) {
    // This asks for the latest comics of every category, kPageSize (20) at a time. A full page of
    // 20 keeps the feed open, while 13 would end it.
    KXAPI::getComicsData(
        [completion](QList<std::shared_ptr<JSComic>> comics, std::optional<KXError> error) {
            if (error) {
                // On failure the feed gets no comics and is not marked as ended.
                completion({}, false, error);
                return;
            }
            // A short page ends the feed.
            completion(comics, comics.size() < kPageSize, std::nullopt);
        },
        {{"category", "all"},
         {"page", QString::number(page)},
         {"pagesize", QString::number(kPageSize)},
         {"sort", "latest"}},
        {"category", "page", "pagesize", "sort"}, this);
}
