/*
 * Implements the resource browser's controllers. A page controller builds a vertical grid and
 * binds a page data object to it as data source and delegate. The scroll browser places two such
 * pages in a paging scroll view: the current one at its slot, and the other hidden until a scroll
 * reveals it on the side being dragged toward, where it is loaded with that neighbour's data. When
 * scrolling stops, the new index is worked out; if it changed, the delegate is told, the two pages
 * swap roles and the layout recentres. m_needToUpdate is cleared during programmatic offset
 * changes so that they do not trigger the neighbour loading.
 */
#include "editor_panels/KXResBrowseControllers.h"

#include "core/AnimationClock.h"
#include "editor_panels/KXResBrowseGeometry.h"
#include "editor_panels/KXResBrowserCells.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <cmath>

// The returned widget has no parent, so whoever receives it owns it.
QWidget* KXBaseBrowseController::browseView() {
    return new QWidget;
}

// ---- the page controller ---------------------------------------------------------------------------

KXResBrowserCollectionController::KXResBrowserCollectionController(QObject* parent)
    : ViewController(parent) {}

QSizeF KXResBrowserCollectionController::collectionItemSize() {
    return KXResBrowseGeometry::collectionItemSize(Screen::size().width());
}

void KXResBrowserCollectionController::loadView() {
    m_grid = new CollectionView;
    m_grid->setObjectName(QStringLiteral("resBrowserGrid"));
    m_grid->setScrollDirection(FlowLayout::Direction::Vertical);
    m_grid->setItemSize(collectionItemSize());
    m_grid->setMinimumInteritemSpacing(0);
    m_grid->setMinimumLineSpacing(0);
    m_grid->setSectionInset(QMarginsF(0.5, 0, 0.5, 0));
    m_grid->setAlwaysBounceVertical(true);
    // Cells are created by identifier, so these registrations must happen before the data source
    // dequeues any of the three kinds.
    m_grid->registerCell(KXResCategoryCell::kIdentifier, [] { return new KXResCategoryCell; });
    m_grid->registerCell(KXResCollectionViewCell::kIdentifier, [] { return new KXResCollectionViewCell; });
    m_grid->registerCell(KXResEmptyCell::kIdentifier, [] { return new KXResEmptyCell; });
    setView(m_grid);
}

// Forces the view to load first, so m_grid is non-null for every caller, setDataSource included.
CollectionView* KXResBrowserCollectionController::collectionView() {
    loadViewIfNeeded();
    return m_grid;
}

void KXResBrowserCollectionController::setDataSource(KXResBrowsePageData* dataSource) {
    CollectionView* grid = collectionView();
    // A null object keeps the previous binding, and the same object skips rebinding, but the
    // reload below runs either way.
    if (dataSource && dataSource != m_dataSource) {
        m_dataSource = dataSource;
        grid->setDataSource(dataSource);
        grid->setDelegate(dataSource);
        dataSource->setCollectionView(grid);
    }
    grid->reloadData();
}

void KXResBrowserCollectionController::setContentOffset(const QPointF& offset) {
    collectionView()->setContentOffset(offset, false);
}

// ---- the paged browser -----------------------------------------------------------------------------

namespace {
// The storyboard may return another controller type or nothing; anything that is not a page
// controller is deleted and a plain page is built instead.
KXResBrowserCollectionController* makeBrowserPage() {
    ViewController* made = KXUtil::getViewControllerFromStoryboard(
        KXScreenIds::kMainStoryboard, KXScreenIds::kResBrowserCollectionController);
    if (auto* page = qobject_cast<KXResBrowserCollectionController*>(made))
        return page;
    delete made;
    return new KXResBrowserCollectionController;
}
} // namespace

KXScrollBrowseController::KXScrollBrowseController(QObject* parent) : KXBaseBrowseController(parent) {
    m_scrollView = new ScrollView;
    m_scrollView->setObjectName(QStringLiteral("resBrowserScrollView"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setAutoFillBackground(true);
    QPalette ground = m_scrollView->palette();
    ground.setColor(QPalette::Window, QColor(0xf2, 0xf2, 0xf2));
    m_scrollView->setPalette(ground);
    m_scrollView->setDelegate(this);
    m_currentVC = makeBrowserPage();
    m_nextVC = makeBrowserPage();
    for (KXResBrowserCollectionController* page : {m_currentVC.data(), m_nextVC.data()}) {
        // Both views go into the content view, but only the current page is shown until a scroll
        // reveals the other.
        page->setParent(this); // until the container adopts them
        page->view()->setParent(m_scrollView->contentView());
    }
    m_currentVC->view()->show();
    m_nextVC->view()->hide();
}

// The slide's finish callback captures this, so it must be cancelled before the object goes away.
KXScrollBrowseController::~KXScrollBrowseController() {
    if (m_slide)
        AnimationClock::instance()->cancel(m_slide);
    // The pages are the container's children once adopted; the scroll view is the host's.
    if (m_scrollView && !m_scrollView->parentWidget())
        delete m_scrollView;
}

QWidget* KXScrollBrowseController::browseView() {
    return m_scrollView;
}

QList<ViewController*> KXScrollBrowseController::viewControllers() {
    QList<ViewController*> pages;
    for (KXResBrowserCollectionController* page : {m_currentVC.data(), m_nextVC.data()})
        if (page)
            pages.append(page);
    return pages;
}

// A new delegate reloads the current page right away; setting the same delegate again does
// nothing.
void KXScrollBrowseController::setDelegate(QObject* delegate) {
    if (delegate == m_delegate)
        return;
    m_delegate = delegate;
    loadPage(m_currentVC, m_currentIndex);
}

void KXScrollBrowseController::updateContentSize() {
    if (!m_scrollView)
        return;
    const QSize size = m_scrollView->size();
    m_scrollView->setContentSize(
        QSizeF(KXResBrowseGeometry::contentWidth(m_total, size.width()), size.height()));
}

// Example: slot 1 on a 375-wide view puts the current page at x 375 and scrolls the offset there.
// The guard flag is dropped around that scroll so scrollViewDidScroll ignores it and does not load
// a neighbour.
void KXScrollBrowseController::layoutPages() {
    if (!m_scrollView || !m_currentVC || !m_nextVC)
        return;
    const int w = m_scrollView->width();
    const int h = m_scrollView->height();
    const int slot = KXResBrowseGeometry::slotOfPage(m_currentIndex, m_total);
    m_currentVC->view()->setGeometry(slot * w, 0, w, h);
    m_currentVC->view()->show();
    m_nextVC->view()->setGeometry(int(KXResBrowseGeometry::nextPageX(slot, w)), 0, w, h);
    m_nextVC->view()->hide();
    m_needToUpdate = false;
    m_scrollView->setContentOffset(QPointF(slot * w, 0), false);
    m_needToUpdate = true;
}

void KXScrollBrowseController::loadPage(KXResBrowserCollectionController* page, qint64 index) {
    if (!page)
        return;
    KXResBrowseProtocol* d = browseDelegate();
    KXResBrowsePageData* data = nullptr;
    // An out-of-range index or a missing delegate leaves data null, so the page keeps its previous
    // data source, is only reloaded, and gets no stored offset.
    if (index >= 0 && index < m_total && d)
        data = d->dataForBrowseController(this, index);
    // The offset is read first: the grid's reload for the new page may scroll it (clamped to the
    // new content), and that scroll is reported to the new page.
    const QPointF offset = data ? data->contentOffset() : QPointF();
    page->setDataSource(data);
    if (data)
        page->setContentOffset(offset);
}

// Any accepted change returns to index 0; a negative or unchanged total is ignored.
void KXScrollBrowseController::setTotal(qint64 total) {
    if (total < 0 || total == m_total)
        return;
    m_total = total;
    m_currentIndex = 0;
    updateContentSize();
    layoutPages();
}

void KXScrollBrowseController::updateData() {
    KXResBrowseProtocol* d = browseDelegate();
    // setTotal returns early when the count is unchanged, so the current page is reloaded and laid
    // out here regardless, and its index is kept in that case.
    setTotal(d ? d->numberOfDataForBrowseController(this) : 0);
    loadPage(m_currentVC, m_currentIndex);
    layoutPages();
}

void KXScrollBrowseController::updateFrame(const QRect& frame) {
    if (!m_scrollView)
        return;
    m_scrollView->setGeometry(frame);
    updateContentSize();
    layoutPages();
}

// Acts only on the first movement away from the current page while the neighbour is hidden.
// Example: page at x 375, offset 400 gives d = 25, so the neighbour goes to x 750 and loads index
// + 1. Once it is visible, later scrolls are ignored until scrollStopped hides it again.
void KXScrollBrowseController::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView != m_scrollView || !m_needToUpdate || !m_currentVC || !m_nextVC ||
        m_nextVC->view()->isVisible())
        return;
    const double d = scrollView->contentOffset().x() - m_currentVC->view()->x();
    if (d == 0)
        return;
    QWidget* next = m_nextVC->view();
    const int x = m_currentVC->view()->x() + (d > 0 ? scrollView->width() : -scrollView->width());
    next->setGeometry(x, 0, scrollView->width(), scrollView->height());
    loadPage(m_nextVC, m_currentIndex + (d > 0 ? 1 : -1));
    next->show();
}

// A drag released without momentum settles now; otherwise the decelerating callback settles it
// later.
void KXScrollBrowseController::scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) {
    if (scrollView == m_scrollView && !decelerate)
        scrollStopped();
}

void KXScrollBrowseController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    if (scrollView == m_scrollView)
        scrollStopped();
}

void KXScrollBrowseController::scrollStopped() {
    if (!m_currentVC || !m_nextVC)
        return;
    const double offsetX = m_scrollView->contentOffset().x();
    const double pageX = m_currentVC->view()->x();
    const qint64 index = KXResBrowseGeometry::indexAfterScroll(m_currentIndex, pageX, offsetX);
    // Staying on the same page only re-arms neighbour loading and hides the neighbour; the current
    // page is left where it is.
    if (index == m_currentIndex) {
        m_needToUpdate = true;
        m_nextVC->view()->hide();
        return;
    }
    m_currentIndex = index;
    if (KXResBrowseProtocol* d = browseDelegate())
        d->indexChangedByBrowseController(this);
    // The neighbour shown during the drag becomes current, and layoutPages then moves both pages
    // and the offset to the new index's slot.
    swapPages();
    layoutPages();
}

void KXScrollBrowseController::swapPages() {
    // Only the two pointers exchange roles; the views keep their geometry until the next layout.
    std::swap(m_currentVC, m_nextVC);
}

void KXScrollBrowseController::setCurrentIndex(qint64 index) {
    // Rejected while a slide is still running, so two animations never drive the offset at once.
    if (index < 0 || index >= m_total || index == m_currentIndex || !m_scrollView || !m_nextVC || m_slide)
        return;
    const QPointF from = m_scrollView->contentOffset();
    const double w = m_scrollView->width();
    // The slide always covers one page width from the current offset, even when the target index
    // is several pages away.
    const double target = index > m_currentIndex ? from.x() + w : from.x() - w;
    QWidget* next = m_nextVC->view();
    next->setGeometry(int(target), next->y(), next->width(), next->height());
    loadPage(m_nextVC, index);
    next->show();
    // Cleared so scroll callbacks during the slide do not reload the neighbour with an adjacent
    // index instead of the chosen one.
    m_needToUpdate = false;
    const QPointer<ScrollView> scroll(m_scrollView);
    m_slide = AnimationClock::instance()->start(
        this,
        [scroll, from, target](qint64 elapsed) {
            // Linear progress: 150 ms into a 300 ms slide puts the offset halfway to the target;
            // returning false at t = 1 ends the animation.
            const double t = std::min(1.0, double(elapsed) / kPageAnimationMs);
            if (scroll)
                scroll->setContentOffset(QPointF(from.x() + (target - from.x()) * t, from.y()), false);
            return t < 1.0;
        },
        [this, index](bool) {
            // The index is committed only here, after the slide; layoutPages then restores
            // m_needToUpdate to true.
            m_slide = 0;
            m_currentIndex = index;
            swapPages();
            layoutPages();
        });
}
