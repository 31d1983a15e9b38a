/*
 * Drives the featured home page: a table whose section 0 is the banner carousel with the search
 * entry as its footer, followed either by one status row while recommendations load or fail, or by
 * one section per parsed recommendation entry. Two requests fill it: the feature list feeds the
 * banner images and reloads only section 0, while the comic index fills m_sections and sets
 * m_contentStatus. Every data-source method checks m_contentStatus to choose between the status
 * row and the entry rows. Taps arrive from the banner callback, section title callbacks, topic
 * callbacks and the SelectCollectionView notification, and each one ends in a jump method that
 * builds and pushes the next page.
 */
#include "feeds/KXRecommendController.h"

#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "feeds/KXFeaturedRows.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXFeedsNotifications.h"
#include "feeds/KXSubfieldController.h"
#include "series/KXSeriesLists.h"
#include "shop/KXShopDIYViewController.h"
#include "shop/KXShopResListController.h"
#include "ui/RefreshControl.h"
#include "ui/ResizeWatch.h"
#include "ui/Screen.h"
#include "uikit/AdView.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

using namespace KXFeaturedSections;

namespace {

// Row sizes are computed from the full screen width, not from the table's own width.
double featuredWidth() {
    return Screen::size().width();
}

} // namespace

KXRecommendController::KXRecommendController(QObject* parent) : BaseViewController(parent) {}

KXRecommendController::~KXRecommendController() {
    // Pairs with the observer added in viewDidLoad; the observer's closure also holds a QPointer,
    // so a notification arriving during teardown finds it null and does nothing.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KXRecommendController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Starts as loading so the first reload shows the status row below the banner until the comic
    // index answers.
    m_contentStatus = kLoading;
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("featuredTable"));
    KXFeedViews::fill(view(), m_table);
    // Each entry row kind is registered so the static_casts on dequeue below get the expected
    // type; KXAdvertisementCell is not registered here, which is why cellForRowAtIndexPath tests
    // its dequeue result and builds one itself.
    m_table->registerCell(KXContainerCell::kReuseIdentifier, [] { return new KXContainerCell(); });
    m_table->registerCell(KXSerialContainerCell::kReuseIdentifier,
                          [] { return new KXSerialContainerCell(); });
    m_table->registerCell(KXTopicContainerCell::kReuseIdentifier, [] { return new KXTopicContainerCell(); });
    m_table->registerCell(KXActivitySectionCell::kReuseIdentifier,
                          [] { return new KXActivitySectionCell(); });
    m_table->registerCell(KXRecomComicContainCell::kReuseIdentifier,
                          [] { return new KXRecomComicContainCell(); });
    m_table->registerCell(KXSerialComicCell::kReuseIdentifier, [] { return new KXSerialComicCell(); });
    m_table->registerCell(KXStatusTableViewCell::kReuseIdentifier,
                          [] { return new KXStatusTableViewCell(); });
    // The page ends above the tab bar: the phone's table reached under the bar and took its height as
    // inset, less 20 points; here the table ends at the bar, so those 20 points would hide the last
    // Events tile under it.
    m_table->setContentInset(QMarginsF(0, 0, 0, 0));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    // The status row fills what the table leaves below the banner, so it follows the table's size.
    ResizeWatch::install(m_table, [this] {
        // Once entries are shown their heights no longer depend on the table's height, so only the
        // loading or failed layout needs a reload on resize.
        if (m_contentStatus != kShown)
            m_table->reloadData();
    });
    KXNavigationBarStyle::configNavigationBar(this);

    // Both requests start at once and answer independently; m_refresh is created only after they
    // are sent, which is why each closure tests it before ending the refresh.
    loadFeatureComicAndNews(true);
    loadRecommendComics(true);

    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &KXRecommendController::refresh);

    const QPointer<KXRecommendController> self(this);
    // The closure holds a QPointer rather than this, so a late notification after destruction is
    // ignored.
    NotificationCenter::defaultCenter().addObserver(this, KXFeedsNotification::SelectCollectionView,
                                                    [self](const Notification& note) {
                                                        if (self)
                                                            self->handleSelect(note.object);
                                                    });
    m_table->reloadData();
}

void KXRecommendController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXRecommendController::didAppear() {
    // Scroll-to-top is on only between didAppear and willDisappear, so the table answers it only
    // while this page is on screen.
    if (m_table)
        m_table->setScrollsToTop(true);
}

void KXRecommendController::willDisappear() {
    if (m_table)
        m_table->setScrollsToTop(false);
}

void KXRecommendController::refresh() {
    // The banner is fetched again only when no feature was ever received; a later pull keeps the
    // existing banner list.
    if (m_featureData.isEmpty())
        loadFeatureComicAndNews(true);
    // After a failure the status row switches back to its loading look at once, before the new
    // request answers.
    if (m_contentStatus == kFailed) {
        m_contentStatus = kLoading;
        m_table->reloadData();
    }
    loadRecommendComics(true);
}

void KXRecommendController::loadFeatureComicAndNews(bool clear) {
    KXAPI::getFeatureNewsWith(
        QStringLiteral("1"),
        [this, clear](QList<KXFeaturedEntry> items, std::optional<KXError> error) {
            if (m_refresh)
                m_refresh->endRefreshing();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // An empty answer leaves the banner as it was, even when clear was asked.
            if (items.isEmpty())
                return;
            if (clear)
                m_featureData.clear();
            m_featureData.append(items);
            initFeatureContent();
            // Only section 0 reloads, so the entry rows below are left untouched.
            m_table->reloadSections({0});
        },
        this);
}

void KXRecommendController::initFeatureContent() {
    m_featureImages.clear();
    // Each banner image is resolved against the image server's base; m_featureImages stays
    // index-aligned with m_featureData, which didSelectFeatureItemAt relies on when the carousel
    // reports an index.
    const QString base = KXServerManager::sharedInstance().qiniuServer();
    for (const KXFeaturedEntry& item : m_featureData)
        m_featureImages.append(KXBannerRoute::imageFor(item, base));
}

void KXRecommendController::loadRecommendComics(bool clear) {
    KXAPI::getComicIndexWith(
        {{"versions", "1"}},
        [this, clear](QList<std::shared_ptr<JSCategory>> sections, std::optional<KXError> error) {
            if (m_refresh)
                m_refresh->endRefreshing();
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                m_contentStatus = kFailed;
            } else {
                // An empty successful answer keeps the previous sections but still marks the
                // content shown; with no sections at all the table then has only the banner
                // section.
                if (!sections.isEmpty()) {
                    if (clear)
                        m_sections.clear();
                    m_sections.append(parse(sections));
                }
                m_contentStatus = kShown;
            }
            // The whole table reloads because the section count changes between the status layout
            // (2 sections) and the entry layout (entries + 1).
            m_table->reloadData();
        },
        this);
}

// The new status reaches the status cell on the next reload, which the response closure in
// loadRecommendComics performs.
void KXRecommendController::statusCellReloadButtonTap() {
    m_contentStatus = kLoading;
    loadRecommendComics(true);
}

// Table.

int KXRecommendController::numberOfSectionsInTableView(TableView*) {
    // Example: 3 parsed entries give 4 sections once shown; while loading or failed there are
    // always 2, the banner plus the status row.
    return m_contentStatus != kShown ? 2 : int(m_sections.size()) + 1;
}

int KXRecommendController::numberOfRowsInSection(TableView*, int) {
    // Every section holds exactly one row, so indexPath.row is always 0 in the methods below.
    return 1;
}

TableViewCell* KXRecommendController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        // The banner cell is built on first use when the dequeue yields none; its carousel
        // callback is wired only then, so a reused cell keeps that first callback.
        auto* cell = qobject_cast<KXAdvertisementCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXAdvertisementCell::kReuseIdentifier));
        if (!cell) {
            cell = new KXAdvertisementCell();
            const QPointer<KXRecommendController> self(this);
            cell->adView()->setCallBack([self](quint64 index, const QString&) {
                KXUtil::clickEvent(QStringLiteral("UM_MAIN_BANNER"));
                if (self)
                    self->didSelectFeatureItemAt(int(index));
            });
        }
        // Images go to the carousel only while it holds none; a later feature list does not
        // replace links already set on this cell.
        if (!m_featureImages.isEmpty() && cell->adView()->imageLinkURL().isEmpty()) {
            cell->adView()->setImageLinkURL(m_featureImages);
            cell->adView()->setPageControlShowStyle(2);
            cell->removeBgView();
        }
        return cell;
    }
    // While content is not shown, any section past 0 is the status row; the delegate lets its
    // reload button call statusCellReloadButtonTap.
    if (m_contentStatus != kShown) {
        auto* cell = static_cast<KXStatusTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXStatusTableViewCell::kReuseIdentifier));
        cell->setStatus(m_contentStatus);
        cell->setDelegate(this);
        return cell;
    }
    // Section s maps to entry s − 1, and the same index is stored as the inner collection views'
    // "tag" property; value() yields a default Entry for an out-of-range index.
    const Entry entry = m_sections.value(indexPath.section - 1);
    const int tag = indexPath.section - 1;
    switch (rowFor(entry)) {
    case Row::LikeGrid: {
        auto* cell = static_cast<KXContainerCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXContainerCell::kReuseIdentifier));
        cell->collectionView()->setProperty("tag", tag);
        cell->setComics(entry.category->comics.value_or(KXComicList()));
        return cell;
    }
    case Row::OneSeries: {
        // The row shows the section's first series only; its "more" leads to the rest, the row itself has no
        // tap.
        auto* cell = static_cast<KXSerialComicCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXSerialComicCell::kReuseIdentifier));
        // With no groups, value() hands the cell a null group.
        cell->fillCellWith(entry.category->groups.value_or(KXGroupList()).value(indexPath.row));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    case Row::Topics: {
        auto* cell = static_cast<KXTopicContainerCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXTopicContainerCell::kReuseIdentifier));
        const QPointer<KXRecommendController> self(this);
        // A topic without an id opens its detail page with id 0; the QPointer makes a tap after
        // the controller is gone do nothing.
        cell->configCell(entry.category->topics.value_or(QList<std::shared_ptr<JSDrawTopic>>()),
                         [self](const std::shared_ptr<JSDrawTopic>& topic) {
                             if (!self)
                                 return;
                             KXUtil::clickEvent(QStringLiteral("UM_H_DRAW_TAPTOPIC"));
                             ViewController* page = KXFeedRoutes::make(KXScreenIds::kTopicDetailController);
                             KXScreenHandoff::handOff(page, &KXTopicReceiver::initWithTopicId,
                                                      topic->id.value_or(0));
                             KXFeedRoutes::pushHidingTabBar(self, page);
                         });
        return cell;
    }
    case Row::SeriesGrid: {
        auto* cell = static_cast<KXSerialContainerCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXSerialContainerCell::kReuseIdentifier));
        cell->collectionView()->setProperty("tag", tag);
        cell->setCategory(entry.category);
        cell->setComics(entry.category->groups.value_or(KXGroupList()));
        return cell;
    }
    case Row::Activities: {
        auto* cell = static_cast<KXActivitySectionCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXActivitySectionCell::kReuseIdentifier));
        // Activity rows take the several categories gathered into the entry rather than a single
        // category.
        cell->setCategories(entry.gathered);
        return cell;
    }
    // Any row kind not matched above renders as the recommended-comics grid.
    default: {
        auto* cell = static_cast<KXRecomComicContainCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXRecomComicContainCell::kReuseIdentifier));
        cell->collectionView()->setProperty("tag", tag);
        cell->setComics(entry.category->comics.value_or(KXComicList()));
        return cell;
    }
    }
}

double KXRecommendController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const double W = featuredWidth();
    // The banner height follows from the screen width alone.
    if (indexPath.section == 0)
        return KXFeaturedSizes::adViewSize(W).height();
    if (m_contentStatus != kShown)
        return KXFeaturedSizes::statusRowHeight(tableView->height(), W);
    return KXFeaturedSizes::rowHeight(m_sections.value(indexPath.section - 1), W);
}

double KXRecommendController::heightForHeaderInSection(TableView*, int section) {
    if (section == 0 || m_contentStatus != kShown)
        return 0.1;
    return KXFeaturedSizes::kTitleHeight;
}

double KXRecommendController::heightForFooterInSection(TableView*, int section) {
    // Section 0's footer is the search entry built by searchView().
    if (section == 0)
        return KXFeaturedSizes::kSearchHeight;
    // Gathered sections and the whole status layout have no footer.
    if (m_contentStatus != kShown || m_sections.value(section - 1).isGathered())
        return 0;
    return KXFeaturedSizes::kFooterHeight;
}

QWidget* KXRecommendController::viewForHeaderInSection(TableView*, int section) {
    if (section == 0 || m_contentStatus != kShown)
        return nullptr;
    const Entry entry = m_sections.value(section - 1);
    // A new title view is built on every call; nothing is reused.
    auto* title = new KXRecommendTitleCell();
    // The gathered section shows a fixed localized title and hides the right icon; onMore ignores
    // taps on it.
    if (entry.isGathered()) {
        title->titlelabel()->setText(KXLocalizedString("活动专题"));
        title->rightIConView()->hide();
    } else {
        title->titlelabel()->setText(entry.category->name.value_or(QString()));
    }
    const QPointer<KXRecommendController> self(this);
    // The closure captures the table section and turns it into an m_sections index only when
    // tapped.
    title->setCalback([self, section](KXRecommendTitleCell*) {
        if (self)
            self->onMore(section - 1);
    });
    return title;
}

QWidget* KXRecommendController::viewForFooterInSection(TableView* tableView, int section) {
    if (section == 0)
        return searchView();
    if (m_contentStatus != kShown || m_sections.value(section - 1).isGathered())
        return nullptr;
    return KXRecommendFootderCell::customCellWithTableView(tableView);
}

QWidget* KXRecommendController::searchView() {
    auto* entry = new QWidget();
    entry->setObjectName(QStringLiteral("searchEntry"));
    entry->setAutoFillBackground(true);
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Window, Qt::white);
    entry->setPalette(palette);
    // Before the table exists the screen width is used; e.g. a width of 375 gives a 355-wide
    // button at x 10, leaving 10 on each side.
    const int width = m_table ? m_table->width() : Screen::size().width();
    entry->resize(width, int(KXFeaturedSizes::kSearchHeight));
    auto* button = new KXPlainButton(KXLocalizedString("Comic or User"), entry);
    button->setObjectName(QStringLiteral("searchButton"));
    button->setGeometry(10, 13, width - 20, 32);
    button->setBackgroundColor(QColor("#ededed"));
    button->setCornerRadius(5);
    button->setBorder(0.8, QColor("#e1e1e1"));
    button->setTitleColor(QColor("#b4b4b4"));
    button->setHighlightedTitleColor(QColor("#FC6970"));
    button->setTitleFont("HelveticaNeue-Light", 16);
    connect(button, &QAbstractButton::clicked, this, &KXRecommendController::goSearch);
    return entry;
}

void KXRecommendController::goSearch() {
    KXFeedRoutes::push(this, KXFeedRoutes::make(KXScreenIds::kSearchResultsController));
}

// Where taps lead.

void KXRecommendController::onMore(int index) {
    // value() is read before the bound test, but it returns a default Entry when out of range,
    // which the test then rejects.
    const Entry entry = m_sections.value(index);
    if (index < 0 || index >= m_sections.size() || entry.isGathered())
        return;
    // An empty event name skips the analytics call.
    const QString event = moreEvent(entry);
    if (!event.isEmpty())
        KXUtil::clickEvent(event);
    switch (moreFor(entry)) {
    case More::Subfield:
        jumpToSubfield(entry.category, false);
        break;
    case More::CloudSubfield:
        jumpToSubfield(entry.category, true);
        break;
    case More::DrawTopics:
        KXFeedRoutes::push(this, KXFeedRoutes::make(KXScreenIds::kDrawTopicTableViewController));
        break;
    case More::SeriesList: {
        ViewController* list = KXFeedRoutes::make(KXScreenIds::kSerialComicCController);
        // The handoff and title are applied only when the screen could be made.
        if (list) {
            KXScreenHandoff::handOff(list, &KXPositionReceiver::setCategoryID,
                                     QString::number(entry.category->category_id.value_or(0)));
            list->setTitle(entry.category->name.value_or(QString()));
        }
        KXFeedRoutes::pushHidingTabBar(this, list);
        break;
    }
    case More::Nothing:
        break;
    }
}

void KXRecommendController::handleSelect(const QVariant& object) {
    // m_isLoading blocks selections while a banner reader jump is in progress.
    if (m_isLoading)
        return;
    // The object is tried as a comic, then a series group, then a category; the first type it
    // converts to is used, and a null pointer of that type ends the tap.
    if (object.canConvert<std::shared_ptr<JSComic>>()) {
        const auto comic = object.value<std::shared_ptr<JSComic>>();
        if (!comic)
            return;
        KXUtil::clickEvent(QStringLiteral("UM_RECOM_CELL"));
        openComic(comic);
    } else if (object.canConvert<std::shared_ptr<JSComicGroup>>()) {
        const auto group = object.value<std::shared_ptr<JSComicGroup>>();
        if (!group)
            return;
        KXUtil::clickEvent(QStringLiteral("UM_SERIES_CELL"));
        ViewController* page = KXFeedRoutes::make(KXScreenIds::kComicGroupViewController);
        KXScreenHandoff::handOff(page, &KXComicGroupReceiver::initWithGroupId, group->group_id.value_or(0));
        KXFeedRoutes::pushHidingTabBar(this, page);
    } else if (object.canConvert<std::shared_ptr<JSCategory>>()) {
        const auto position = object.value<std::shared_ptr<JSCategory>>();
        if (!position)
            return;
        KXUtil::clickEvent(QStringLiteral("UM_MAIN_TO_ACTIVITY"));
        // Only the three kinds listed lead anywhere; any other category is ignored after the click
        // event.
        switch (kindOf(position)) {
        case kHotAuthors:
            jumpToHotAuthor();
            break;
        case kHotComics:
            jumpToHotComics(position);
            break;
        case kActivities:
            jumpToActivity(position);
            break;
        default:
            break;
        }
    }
}

void KXRecommendController::openComic(const std::shared_ptr<JSComic>& comic) {
    m_selectedModel = comic;
    // A comic carrying inline data_json opens straight in the reader; otherwise the cloud page
    // loads it by id.
    if (!comic->data_json.value_or(QString()).isEmpty()) {
        jumpToReadManga();
        return;
    }
    ViewController* page = KXFeedRoutes::make(KXScreenIds::kNetCloudViewController);
    KXScreenHandoff::handOff(page, &KXComicReceiver::onJSComicIDUpdated, comic->comicId());
    KXFeedRoutes::pushHidingTabBar(this, page);
}

void KXRecommendController::didSelectFeatureItemAt(int index) {
    KXUtil::clickEvent(QStringLiteral("UM_MAIN_BANNER"));
    // The index from the carousel must fall inside m_featureData, which is kept aligned with the
    // images.
    if (m_featureData.isEmpty() || index < 0 || index >= m_featureData.size())
        return;
    const KXFeaturedEntry item = m_featureData.at(index);
    const KXBannerRoute::Target target = KXBannerRoute::routeFor(item);
    using Kind = KXBannerRoute::Kind;
    switch (target.kind) {
    case Kind::Reader:
    case Kind::CloudReader:
        // Reader targets share the m_isLoading guard with handleSelect; jumpToReadManga clears it
        // again before opening the reader.
        if (m_isLoading)
            return;
        m_isLoading = true;
        // std::get throws if the entry holds another alternative, so the kind returned by routeFor
        // must match what the variant holds.
        m_selectedModel = std::get<std::shared_ptr<JSComic>>(item);
        jumpToReadManga();
        break;
    case Kind::HotComics:
        jumpToHotComics(std::get<std::shared_ptr<JSCategory>>(item));
        break;
    case Kind::Activity:
        jumpToActivity(std::get<std::shared_ptr<JSCategory>>(item));
        break;
    case Kind::Subfield:
        jumpToSubfield(std::get<std::shared_ptr<JSCategory>>(item), false);
        break;
    case Kind::HotAuthors:
        jumpToHotAuthor();
        break;
    case Kind::Topic: {
        ViewController* page = KXFeedRoutes::make(KXScreenIds::kTopicDetailController);
        KXScreenHandoff::handOff(page, &KXTopicReceiver::initWithTopicId, target.id);
        KXFeedRoutes::pushHidingTabBar(this, page);
        break;
    }
    case Kind::Package: {
        // Package and DIY package pages are created directly and given the route's id before being
        // pushed.
        auto* page = new KXShopResListController();
        page->setPackageId(target.id);
        KXFeedRoutes::pushHidingTabBar(this, page);
        break;
    }
    case Kind::DIYPackage: {
        auto* page = new KXShopDIYViewController();
        page->setPackageId(target.id);
        KXFeedRoutes::pushHidingTabBar(this, page);
        break;
    }
    case Kind::News: {
        ViewController* page = KXFeedRoutes::make(KXScreenIds::kWebViewController);
        KXScreenHandoff::handOff(page, &KXNewsContentReceiver::setContent,
                                 std::get<QJsonObject>(item).toVariantMap());
        // The news page has its own bar at the bottom: the tab bar makes way, as for every jump here.
        KXFeedRoutes::pushHidingTabBar(this, page);
        break;
    }
    case Kind::Nothing:
        break;
    }
}

void KXRecommendController::jumpToReadManga() {
    KXUtil::clickEvent(QStringLiteral("UM_H_TAPCOMIC"));
    // The flag is cleared first, so selections are never left blocked even when no model is set.
    m_isLoading = false;
    if (m_selectedModel)
        KXFeedRoutes::openReader(this, m_selectedModel->comicId());
}

void KXRecommendController::jumpToHotAuthor() {
    KXFeedRoutes::pushHidingTabBar(this, KXFeedRoutes::make(KXScreenIds::kFavourAuthorViewController));
}

void KXRecommendController::jumpToHotComics(const std::shared_ptr<JSCategory>& position) {
    ViewController* page = KXFeedRoutes::make(KXScreenIds::kTopicComicViewController);
    if (page) {
        // Two handoffs are applied: the category id as text (0 when missing) and the banner text
        // (empty when missing).
        KXScreenHandoff::handOff(page, &KXPositionReceiver::setCategoryID,
                                 QString::number(position->category_id.value_or(0)));
        KXScreenHandoff::handOff(page, &KXPositionBannerReceiver::setBanner,
                                 position->banner.value_or(QString()));
        page->setTitle(position->name.value_or(QString()));
    }
    KXFeedRoutes::pushHidingTabBar(this, page);
}

void KXRecommendController::jumpToActivity(const std::shared_ptr<JSCategory>& position) {
    ViewController* page = KXFeedRoutes::make(KXScreenIds::kTopicActivityViewController);
    if (page) {
        KXScreenHandoff::handOff(page, &KXPositionReceiver::setCategoryID,
                                 QString::number(position->category_id.value_or(0)));
        page->setTitle(position->name.value_or(QString()));
    }
    KXFeedRoutes::pushHidingTabBar(this, page);
}

void KXRecommendController::jumpToSubfield(const std::shared_ptr<JSCategory>& position, bool cloud) {
    // Subfield pages are created directly and pushed with the plain push, so the tab bar stays,
    // unlike the other jumps here.
    auto* grid = new KXSubfieldController();
    grid->setCategoryID(QString::number(position->category_id.value_or(0)));
    grid->setIsClound(cloud);
    grid->setTitle(position->name.value_or(QString()));
    KXFeedRoutes::push(this, grid);
}
