/*
 * Home screen with two pages, Featured and Following, side by side in a paging scroll view,
 * switched by the segmented title control or by swiping. Both pages and the control are built on
 * the first viewDidAppear, and m_segmented being set keeps later appearances from building them
 * again. Pages are placed one width apart in child order and placed again on resize.
 * segmentChanged logs the switch, tells the leaving and entering pages through KXSegmentProtocol
 * and scrolls to the chosen page. Page-view logging starts in viewWillAppear and ends in
 * viewWillDisappear.
 */
#include "feeds/KXComicListViewController.h"

#include "core/Localization.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXSegmentProtocol.h"
#include "feeds/KXSubscriptionController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ResizeWatch.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "uikit/SubSegmentedControl.h"

#include <cmath>

namespace {

const QString kHomePageView = QStringLiteral("漫画列表");

} // namespace

KXComicListViewController::KXComicListViewController(QObject* parent) : BaseViewController(parent) {}

// Index 0 is logged as the featured event; any other index as the following event.
QString KXComicListViewController::analyticsEventFor(int index) {
    return index == 0 ? QStringLiteral("UM_MAIN_FEATURE") : QStringLiteral("UM_TO_FOLLOWING");
}

void KXComicListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_scrollView = new ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("homePager"));
    KXFeedViews::fill(view(), m_scrollView);
    setupNavigationBar();
}

// Each bar button falls back to a text title when its image cannot be loaded.
void KXComicListViewController::setupNavigationBar() {
    auto* rank = new BarButtonItem(QIcon(QPixmap::fromImage(KXAppImage::named(QStringLiteral("RankButton")))),
                                   [this] { goToRank(); });
    rank->setObjectName(QStringLiteral("homeRankButton"));
    if (rank->image().isNull())
        rank->setTitle(KXLocalizedString("Ranking"));
    auto* category =
        new BarButtonItem(QIcon(QPixmap::fromImage(KXAppImage::named(QStringLiteral("CategoryBarItem")))),
                          [this] { goToCategory(); });
    category->setObjectName(QStringLiteral("homeCategoryButton"));
    if (category->image().isNull())
        category->setTitle(KXLocalizedString("Category"));
    navigationItem()->setLeftBarButtonItem(rank);
    navigationItem()->setRightBarButtonItem(category);
}

// The navigation bar is shown again, animated, on every appearance.
void KXComicListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    KXUtil::beginLogPageView(kHomePageView);
}

void KXComicListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kHomePageView);
}

// m_segmented is set only at the end of setupSegmenteControl, so this setup runs on the first
// appearance only.
void KXComicListViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (m_segmented)
        return;
    setupScrollView();
    setupSegmenteControl();
}

void KXComicListViewController::setupScrollView() {
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setScrollsToTop(false);
    m_scrollView->setDelegate(this);

    // If make returns null, the following page becomes the only child and takes the left slot.
    ViewController* featured = KXFeedRoutes::make(KXScreenIds::kRecommendController);
    if (featured) {
        addChildViewController(featured);
        featured->view()->setParent(m_scrollView->contentView());
        featured->view()->show();
    }
    auto* following = new KXSubscriptionController();
    addChildViewController(following);
    following->view()->setParent(m_scrollView->contentView());
    following->view()->show();
    if (following->tableView())
        following->tableView()->setScrollsToTop(false);
    layoutPages();
    ResizeWatch::install(m_scrollView, [this] { layoutPages(); });
}

// Example: a 375-wide view gives a 750-wide content area, with page 0 at x 0 and page 1 at x 375.
void KXComicListViewController::layoutPages() {
    const QSize size = m_scrollView->size();
    m_scrollView->setContentSize(QSizeF(2.0 * size.width(), size.height()));
    const QList<ViewController*> pages = childViewControllers();
    for (int i = 0; i < pages.size(); ++i)
        pages[i]->view()->setGeometry(i * size.width(), 0, size.width(), size.height());
}

void KXComicListViewController::setupSegmenteControl() {
    m_segmented = KXFeedViews::titleSegments({KXLocalizedString("Featured"), KXLocalizedString("Following")},
                                             QStringLiteral("homeSegments"));
    // Fixed text segments are narrower than these titles at 17 points; measure them instead and make
    // the bar's title view exactly as wide as the row, so neither title is cut or drawn over the other.
    m_segmented->setSegmentWidthStyle(SubSegmentedGeometry::Dynamic);
    // A placeholder frame is set so the geometry model can measure; its content width, rounded up
    // (for example 151.3 becomes 152), then becomes the control's real width.
    m_segmented->setGeometry(0, 0, 1, 44);
    const int rowWidth = int(std::ceil(m_segmented->geometryModel().contentWidth));
    m_segmented->setGeometry(0, 0, rowWidth, 44);
    const QPointer<KXComicListViewController> self(this);
    m_segmented->setIndexChangeBlock([self](int index) {
        if (self)
            self->segmentChanged(index);
    });
    navigationItem()->setTitleView(m_segmented);
}

// Indexes outside the child list are ignored; pages that do not implement KXSegmentProtocol are
// switched without being told.
void KXComicListViewController::segmentChanged(int index) {
    const QList<ViewController*> pages = childViewControllers();
    if (index < 0 || index >= pages.size())
        return;
    KXUtil::clickEvent(analyticsEventFor(index));
    if (auto* leaving = dynamic_cast<KXSegmentProtocol*>(m_currentPage.data()))
        leaving->willDisappear();
    m_currentPage = pages[index];
    if (auto* entering = dynamic_cast<KXSegmentProtocol*>(m_currentPage.data()))
        entering->didAppear();
    const double width = m_scrollView->width();
    m_scrollView->setContentOffset(QPointF(index * width, 0), true);
}

// The page index comes from truncating the offset divided by the width: offset 375 at width 375
// gives 1, and a zero width returns early to avoid dividing by it.
void KXComicListViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    if (scrollView != m_scrollView || m_scrollView->width() <= 0)
        return;
    const int index = int(m_scrollView->contentOffset().x() / m_scrollView->width());
    if (m_segmented)
        m_segmented->setSelectedSegmentIndex(index, true);
    segmentChanged(index);
}

void KXComicListViewController::goToRank() {
    KXFeedRoutes::push(this, KXFeedRoutes::make(KXScreenIds::kRankTableViewController));
}

void KXComicListViewController::goToCategory() {
    KXFeedRoutes::push(this, KXFeedRoutes::make(KXScreenIds::kCategoryViewController));
}
