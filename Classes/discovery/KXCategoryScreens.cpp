/*
 * Two discovery screens. The category chooser shows a grid of category buttons and a search entry
 * in the navigation bar. Tapping a button pushes the category browser, opened at that index. The
 * browser keeps one KXBrowseViewController page per category side by side in a horizontally paging
 * scroll view, kept in step with a segmented control. It is the data source for every page,
 * loading each page's comics by that page's category tag. Segment taps, page swipes and the
 * initial selection all end in showSelectedCategory.
 */
#include "discovery/KXCategoryScreens.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "discovery/KXDiscoveryLogic.h"
#include "discovery/KXDiscoveryRoutes.h"
#include "feeds/KXFeedViews.h"
#include "foundation/KXUtil.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ResizeWatch.h"
#include "ui/TableView.h"
#include "uikit/KXAppImage.h"
#include "uikit/KXCenterButton.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {

// A button's tag is its category index plus this base; selectKindOfCategory subtracts it again.
constexpr int kCategoryButtonTagBase = 100;
// Names under which each screen's page views are logged, from appear to disappear.
const QString kChooserPageView = QStringLiteral("分类列表");
const QString kCategoryFeedPageView = QStringLiteral("category");

BarButtonItem* categoryBackItem(std::function<void()> action) {
    const QImage picture = KXAppImage::named(QStringLiteral("BackButton"));
    // When the back picture is missing, the item falls back to a text button.
    return picture.isNull() ? new BarButtonItem(QStringLiteral("BackButton"), std::move(action))
                            : new BarButtonItem(QIcon(QPixmap::fromImage(picture)), std::move(action));
}

// `index` must lie inside KXDiscoveryLogic::categories().
QString categoryTitle(int index) {
    return KXUtil::getStringByCategoryTag(KXDiscoveryLogic::categories().at(index).tag);
}

} // namespace

KXCategoryViewController::KXCategoryViewController(QObject* parent) : BaseViewController(parent) {}

Button* KXCategoryViewController::categoryButton(int index) const {
    // Returns null for any index outside the buttons made in viewDidLoad.
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

void KXCategoryViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXUtil::clickEvent(QStringLiteral("UM_MAIN_CATECORY"));
    navigationItem()->setLeftBarButtonItem(categoryBackItem([this] { onBack(); }));

    auto* entry = new Button(Button::Type::Custom);
    entry->setObjectName(QStringLiteral("categorySearchEntry"));
    // The search entry is 60 points narrower than the view, never negative.
    entry->resize(std::max(0, view()->width() - 60), 30);
    entry->setBackgroundColor(QColor("#E25E65"));
    entry->setCornerRadius(3);
    auto* label = new QLabel(KXLocalizedString("Search comic or user"), entry);
    label->setGeometry(5, 5, 120, 20);
    label->setFont(KXFeedViews::light(12));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* glass = new QLabel(entry);
    glass->setPixmap(QPixmap::fromImage(KXAppImage::named(QStringLiteral("search"))));
    glass->setScaledContents(true);
    // The magnifier sits 5 points in from the entry's right edge; a 260-wide entry puts it at x
    // 235.
    glass->setGeometry(entry->width() - 25, 5, 20, 20);
    connect(entry, &QAbstractButton::clicked, this, &KXCategoryViewController::clikeSearch);
    m_searchEntry = entry;
    navigationItem()->setRightBarButtonItem(new BarButtonItem(entry));

    const QList<KXDiscoveryLogic::Category>& list = KXDiscoveryLogic::categories();
    for (int i = 0; i < list.size(); ++i) {
        auto* button = new KXCenterButton(view());
        button->setObjectName(QStringLiteral("category%1").arg(i));
        button->titleLabel()->setFont(Fonts::font(QStringLiteral("HelveticaNeue-Light"), 14));
        button->setTitle(categoryTitle(i));
        button->setTitleColor(QColor("#222222"));
        button->setImage(KXAppImage::named(list.at(i).imageBase + QStringLiteral("_normal")));
        button->setImage(KXAppImage::named(list.at(i).imageBase + QStringLiteral("_pressed")),
                         Button::Highlighted);
        // The tag carries the index back to selectKindOfCategory.
        button->setTag(i + kCategoryButtonTagBase);
        connect(button, &QAbstractButton::clicked, this, [this, button] { selectKindOfCategory(button); });
        button->show();
        m_buttons.append(button);
    }
    layoutButtons();
    // The grid is laid out again on every resize of the view.
    ResizeWatch::install(view(), [this] { layoutButtons(); });
    view()->setStyleSheet(QStringLiteral("background: white;"));
}

void KXCategoryViewController::layoutButtons() {
    // Each button spans its column around its 50 × 75 place, the picture kept 50 wide, so a title
    // longer than the picture ("Doujinshi", "Adventure") shows whole instead of cut at 50 points.
    const double column = std::max(50.0, KXDiscoveryLogic::categoryButtonCentre(view()->width(), 1).x() -
                                             KXDiscoveryLogic::categoryButtonCentre(view()->width(), 0).x());
    // The column is the gap between the centres of the first two places, at least 50. An 80-point
    // gap makes buttons 80 wide with 15 points of inset on each side, leaving the picture 50 wide.
    const int width = int(std::floor(column));
    const double side = (width - 50) / 2.0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const QPointF centre = KXDiscoveryLogic::categoryButtonCentre(view()->width(), i);
        m_buttons.at(i)->setContentEdgeInsets(QMarginsF(side, 0, side, 0));
        // Each button is centred on its place: its left is centre.x minus half the width, its top
        // is centre.y minus 37.5, both rounded.
        m_buttons.at(i)->setGeometry(int(std::lround(centre.x() - width / 2.0)),
                                     int(std::lround(centre.y() - 37.5)), width, 75);
    }
}

void KXCategoryViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(kChooserPageView);
}

void KXCategoryViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kChooserPageView);
}

void KXCategoryViewController::selectKindOfCategory(Button* button) {
    if (!button)
        return;
    // The category comes back from the tag; a tag outside the list does nothing.
    const int index = button->tag() - kCategoryButtonTagBase;
    if (index < 0 || index >= KXDiscoveryLogic::categories().size())
        return;
    m_selectedIndex = index;
    // Every tap pushes a new browser, opened at the chosen category.
    auto* feed = new KXCategoryBroseViewController();
    feed->setSelectedIndex(m_selectedIndex);
    KXDiscoveryRoutes::push(this, feed);
}

void KXCategoryViewController::clikeSearch() {
    KXUtil::clickEvent(QStringLiteral("UM_SH_CLA_SEARCH"));
    KXDiscoveryRoutes::push(this, KXDiscoveryRoutes::make(KXScreenIds::kSearchResultsController));
}

void KXCategoryViewController::onBack() {
    // Back from the chooser returns all the way to the navigation root.
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

KXCategoryBroseViewController::KXCategoryBroseViewController(QObject* parent) : BaseViewController(parent) {}

void KXCategoryBroseViewController::setSelectedIndex(qint64 index) {
    // The index is clamped into the list's range; with 10 categories, 99 becomes 9.
    m_selectedIndex = std::clamp<qint64>(index, 0, KXDiscoveryLogic::categories().size() - 1);
}

void KXCategoryBroseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // m_titles holds the raw tags sent as tag_name, and names holds their localized titles. Both
    // follow the list's order, so segment i, page i and tag i refer to the same category.
    m_titles.clear();
    QStringList names;
    for (int i = 0; i < KXDiscoveryLogic::categories().size(); ++i) {
        m_titles.append(KXDiscoveryLogic::categories().at(i).tag);
        names.append(categoryTitle(i));
    }
    navigationItem()->setLeftBarButtonItem(categoryBackItem([this] { onBack(); }));
    setTitle(KXLocalizedString("Feature Category"));

    m_segmented = SubSegmentedControl::createWithSectionTitles(names, 0, view());
    m_segmented->setObjectName(QStringLiteral("categorySegments"));
    m_segmented->scrollView()->setScrollsToTop(false);
    m_segmented->setSelectionIndicatorHeight(2.5);
    m_segmented->setSelectionIndicatorLocation(SubSegmentedGeometry::IndicatorLocation::Down);
    m_segmented->setSelectionIndicatorColor(QColor("#fc6970"));
    m_segmented->setTitleFormatter([](SubSegmentedControl*, const QString&, int, bool selected) {
        return SubSegmentedControl::TitleStyle{KXFeedViews::light(selected ? 15 : 13),
                                               selected ? QColor("#fc6970") : QColor("#767676")};
    });
    m_segmented->setSelectedSegmentIndex(int(m_selectedIndex), true);
    // The callback holds only a guarded pointer, so a change arriving after the screen is gone is
    // ignored.
    const QPointer<KXCategoryBroseViewController> self(this);
    m_segmented->setIndexChangeBlock([self](int index) {
        if (self)
            self->selectSegment(index);
    });
    m_segmented->show();

    m_scrollView = new ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("categoryPager"));
    m_scrollView->setScrollsToTop(false);
    m_scrollView->setBounces(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setDelegate(this);
    m_scrollView->show();

    // One feed per category, in list order, each a child controller whose view lives inside the
    // pager's content. All of them share this screen as their data source.
    for (int i = 0; i < m_titles.size(); ++i) {
        auto* feed = new KXBrowseViewController();
        feed->setHasRefreshHeader(true);
        feed->setHasRefreshFooter(true);
        feed->setBrowseType(2);
        feed->setDataSource(this);
        addChildViewController(feed);
        feed->view()->setParent(m_scrollView->contentView());
        // Scroll-to-top stays off here; showSelectedCategory turns it on for the selected page
        // only.
        feed->tableView()->setScrollsToTop(false);
        feed->view()->show();
        m_controllers.append(feed);
    }
    layoutPages();
    ResizeWatch::install(view(), [this] { layoutPages(); });
    showSelectedCategory();
}

void KXCategoryBroseViewController::layoutPages() {
    const int width = view()->width();
    // The segment bar takes the top 44 points and the pages fill the rest.
    const int barBottom = 44;
    const int height = std::max(0, view()->height() - barBottom);
    m_segmented->setGeometry(0, 0, width, barBottom);
    m_scrollView->setGeometry(0, barBottom, width, height);
    // The content is one view width per page; 10 pages at 320 give 3200.
    m_scrollView->setContentSize(QSizeF(double(width) * m_controllers.size(), height));
    for (int i = 0; i < m_controllers.size(); ++i)
        m_controllers.at(i)->view()->setGeometry(i * width, 0, width, height);
    // After a resize, the pager jumps without animation to the selected page at the new width.
    m_scrollView->setContentOffset(QPointF(double(m_selectedIndex) * width, 0), false);
}

void KXCategoryBroseViewController::showSelectedCategory() {
    if (m_controllers.isEmpty())
        return;
    for (int i = 0; i < m_controllers.size(); ++i)
        m_controllers.at(i)->tableView()->setScrollsToTop(i == m_selectedIndex);
    // Every selection asks the shown feed to fetch, including a return to a page already seen.
    m_controllers.at(int(m_selectedIndex))->beginFetchComics();
    m_scrollView->setContentOffset(QPointF(double(m_selectedIndex) * view()->width(), 0), true);
}

void KXCategoryBroseViewController::selectSegment(int index) {
    if (index < 0 || index >= m_controllers.size())
        return;
    m_selectedIndex = index;
    m_scrollView->setScrollsToTop(false);
    showSelectedCategory();
}

void KXCategoryBroseViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    if (scrollView != m_scrollView || view()->width() <= 0)
        return;
    // ceil rounds a page offset up. Offset 640 at width 320 gives page 2, and an offset just past
    // page 1 also gives 2. An index outside the pages is ignored.
    const int index = int(std::ceil(m_scrollView->contentOffset().x() / view()->width()));
    if (index < 0 || index >= m_controllers.size())
        return;
    m_selectedIndex = index;
    // The segment follows the swipe, so the bar and the pager agree.
    if (m_segmented)
        m_segmented->setSelectedSegmentIndex(index, true);
    showSelectedCategory();
}

void KXCategoryBroseViewController::browseViewControllerDidPullToReloadData(
    KXBrowseViewController* feed, KXBrowseViewControllerDataSource::Completion completion) {
    // A pull to reload always asks for page 1.
    loadComicsByTag(1, feed, std::move(completion));
}

void KXCategoryBroseViewController::browseViewControllerDidPullToNextPage(
    KXBrowseViewController* feed, qint64 page, KXBrowseViewControllerDataSource::Completion completion) {
    loadComicsByTag(page, feed, std::move(completion));
}

void KXCategoryBroseViewController::loadComicsByTag(qint64 page, KXBrowseViewController* feed,
                                                    KXBrowseViewControllerDataSource::Completion completion) {
    // The feed's own category: the one on screen may have changed since the pull began.
    const int index = int(m_controllers.indexOf(feed));
    if (index < 0) {
        // The completion gets no comics, the feed is marked ended, and no error is given.
        completion({}, true, std::nullopt); // not one of ours: nothing to ask for
        return;
    }
    KXAPI::getComicsOfTag(
        {{"category", "all"},
         {"tag_name", m_titles.at(index)},
         {"page", QString::number(page)},
         {"pagesize", QString::number(kPageSize)}},
        {"category", "tag_name", "page", "pagesize"},
        [completion](QList<std::shared_ptr<JSComic>> comics, std::optional<KXError> error) {
            // On error, the feed gets no comics and is not marked ended, so it can try again, and
            // the error is passed on.
            if (error) {
                completion({}, false, error);
                return;
            }
            // A short page ends the feed.
            completion(comics, comics.size() < kPageSize, std::nullopt);
        },
        feed);
}

void KXCategoryBroseViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXUtil::beginLogPageView(kCategoryFeedPageView);
    // The navigation bar's style is applied again each time this screen appears.
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXCategoryBroseViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    KXUtil::endLogPageView(kCategoryFeedPageView);
}

void KXCategoryBroseViewController::onBack() {
    // Back from the browser goes one level up, to the chooser, unlike the chooser's own back.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
