// The older comic feed's flow: its life cycle, the pages of the chosen feed, the banner's data and
// taps, the task strip's hiding, and the reader or a user's page on a tap. The rows are in
// BrowseTableViewControllerRows.cpp, the row actions in BrowseTableViewControllerActions.cpp.
#include "feeds/BrowseTableViewController.h"

#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/AnimationClock.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "feeds/BrowseMangaTableViewCell.h"
#include "feeds/KXBrowseSectionView.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXFeedsNotifications.h"
#include "feeds/KXSubfieldController.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "materials/KXDownloadManager.h"
#include "ui/RefreshControl.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace {

// Posting this notification stops the bullet comments currently running in the feed.
const QString kDanMaKuSwitchOff = QStringLiteral("DanMaKuSwitchOffNotification");

} // namespace

// The comment bar host is given a callback that cancels comment input.
BrowseTableViewController::BrowseTableViewController(QObject* parent)
    : BaseViewController(parent),
      m_commentBar(std::make_unique<KXCommentBarHost>(this, this, [this] { cancelCommentInput(); })) {}

BrowseTableViewController::~BrowseTableViewController() {
    // Removes every observer added in viewDidLoad.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The bar and the layer live on the navigation controller's view, which may outlive the feed.
    m_commentBar.reset();
}

// Checks in a fixed order: tag, then category id, then the following flag, then topic (which needs
// both an id and a type string), and otherwise latest. With both a tag and a category id set, the
// feed is Tag.
BrowseTableViewController::Feed BrowseTableViewController::feed() const {
    if (!m_tag.isEmpty())
        return Feed::Tag;
    if (!m_categoryID.isEmpty())
        return Feed::Position;
    if (m_followingComic)
        return Feed::Following;
    if (m_topicId && !m_topicString.isEmpty())
        return Feed::Topic;
    return Feed::Latest;
}

// Returns only the recorded bullet-comment cells that still exist.
QList<BrowseMangaTableViewCell*> BrowseTableViewController::barrageViews() const {
    QList<BrowseMangaTableViewCell*> cells;
    for (const auto& cell : m_barrageViews)
        if (cell)
            cells << cell;
    return cells;
}

void BrowseTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_data.clear();
    m_barrageViews.clear();
    KXLog("BrowseViewController viewDidLoad()");
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("comicFeedTable"));
    KXFeedViews::fill(view(), m_table);
    m_table->registerCell(BrowseMangaTableViewCell::kReuseIdentifier,
                          [] { return new BrowseMangaTableViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    // Tag and category feeds load their first page here; the other feeds wait for didAppear.
    if (m_hasFeature)
        loadFeatureComicAndNews();
    if (feed() == Feed::Tag || feed() == Feed::Position)
        loadPage(true);
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &BrowseTableViewController::refresh);
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, &BrowseTableViewController::endOfListPull);
    // The observers hold only a guarded pointer, so a notification arriving after destruction does
    // nothing.
    const QPointer<BrowseTableViewController> self(this);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, kDanMaKuSwitchOff, [self](const Notification&) {
        if (self)
            self->stopCurrentDanMaku();
    });
    center.addObserver(this, KXFoundationNotification::FollowUser, [self](const Notification& n) {
        if (self)
            self->followStatusChanged(true, n.object.toLongLong());
    });
    center.addObserver(this, KXFoundationNotification::UnfollowUser, [self](const Notification& n) {
        if (self)
            self->followStatusChanged(false, n.object.toLongLong());
    });
    // The task-strip state is decided before the first reload, so the header is sized correctly
    // from the start.
    judgeNeedToShowHeadView();
    m_table->reloadData();
}

void BrowseTableViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // This flag is one-shot: bullet comments are shown on a single appearance, then the flag is
    // cleared.
    if (m_shouldShowDanMaKu) {
        m_shouldShowDanMaKu = false;
        showDanMaKu();
    }
}

void BrowseTableViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    askStripOnce();
}

void BrowseTableViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Leaving the screen cancels a pending comic download for a tapped row and closes comment
    // input.
    cancelDownloadJsonTask();
    closeCommentInput();
}

void BrowseTableViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // The next appearance may ask again.
    m_stripAsked = false;
}

void BrowseTableViewController::didAppear() {
    loadViewIfNeeded();
    // The first page loads only when there are no rows yet and the feed was not already loaded in
    // viewDidLoad.
    if (m_data.isEmpty() && feed() != Feed::Tag && feed() != Feed::Position)
        loadPage(true);
}

void BrowseTableViewController::willDisappear() {
    cancelDownloadJsonTask();
}

// Pages.

void BrowseTableViewController::refresh() {
    // While a tapped row is opening its comic, a pull to refresh is simply ended without loading.
    if (m_selectedIndexPath) {
        m_refresh->endRefreshing();
        return;
    }
    loadPage(true);
}

void BrowseTableViewController::setInfiniteScrolling(bool on) {
    // The setting is remembered even before the load-more footer exists.
    m_infiniteOn = on;
    if (m_loadMore)
        KXFeedViews::switchLoadMore(m_loadMore, on);
}

void BrowseTableViewController::loadPage(bool first) {
    // The pager hands out a request, or nothing while another page is on its way. The request is
    // captured by value so that pageArrived can match the answer to it.
    const auto request = first ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        // A page is on its way: a pull-up waits for it; a refresh meanwhile is answered by it.
        if (!first && m_loadMore)
            m_loadMore->endLoading();
        return;
    }
    const QString page = QString::number(request->page);
    const QString size = QString::number(kPageSize);
    const QPointer<BrowseTableViewController> self(this);
    // One callback serves four of the feeds; the topic feed needs its own, because its answer also
    // carries the topic.
    auto done = [self, request = *request](QList<std::shared_ptr<JSComic>> comics,
                                           std::optional<KXError> error) {
        if (self)
            self->pageArrived(request, comics, error, nullptr);
    };
    switch (feed()) {
    case Feed::Tag:
        KXAPI::getComicsOfTag({{"category", "all"}, {"tag_name", m_tag}, {"page", page}, {"pagesize", size}},
                              {"category", "tag_name", "page", "pagesize"}, done, this);
        break;
    case Feed::Position:
        KXAPI::getMoreComicOfCategoryWith({{"id", m_categoryID}, {"page", page}, {"pagesize", size}}, done,
                                          this);
        break;
    case Feed::Following:
        KXAPI::getFollowingComicWith({{"page", page}, {"pagesize", size}}, done, this);
        break;
    case Feed::Topic:
        KXAPI::getDrawTopicComicList(
            {{"page", page},
             {"pagesize", size},
             {"topic_id", QString::number(*m_topicId)},
             {"type", m_topicString}},
            {"page", "pagesize", "topic_id", "type"},
            [self, request = *request](QList<std::shared_ptr<JSComic>> comics,
                                       std::shared_ptr<JSDrawTopic> topic, std::optional<KXError> error) {
                if (self)
                    self->pageArrived(request, comics, error, topic);
            },
            this);
        break;
    case Feed::Latest:
        // The sort defaults to "latest" and stays stored for later pages.
        if (m_sort.isEmpty())
            m_sort = QStringLiteral("latest");
        KXAPI::getComicsData(done,
                             {{"category", "all"}, {"page", page}, {"pagesize", size}, {"sort", m_sort}},
                             {"category", "page", "pagesize", "sort"}, this);
        break;
    }
}

void BrowseTableViewController::pageArrived(const KXListPaging::Request& request,
                                            const QList<std::shared_ptr<JSComic>>& comics,
                                            const std::optional<KXError>& error,
                                            const std::shared_ptr<JSDrawTopic>& topic) {
    // An answer to a request that a newer refresh has replaced is dropped whole.
    if (!m_paging.take(request))
        return; // a refresh went out after it
    const Feed kind = feed();
    const bool first = request.refresh;
    const bool shortPage = comics.size() < kPageSize;
    // The counter moves first: ending the spinners or reloading can start the next pull at once.
    if (!error) {
        // Each feed reports an answer to the pager differently. Position reports only non-empty
        // pages, with true. Following reports every page, with whether it was non-empty. The
        // others report only non-empty pages, with whether the page was full. An empty Latest page
        // reports nothing.
        if (kind == Feed::Position && !comics.isEmpty())
            m_paging.arrived(request, shortPage, true);
        else if (kind == Feed::Following)
            m_paging.arrived(request, shortPage, !comics.isEmpty());
        else if (kind != Feed::Position && !comics.isEmpty())
            m_paging.arrived(request, shortPage, !shortPage);
    }
    if (first)
        m_refresh->endRefreshing();
    m_loadMore->endLoading(); // also a pull-up that this refresh went out over
    // Errors keep the current rows. A toast shows for every feed except Latest.
    if (error) {
        if (kind != Feed::Latest)
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
        return;
    }
    // For Position, an empty page changes nothing. The footer stays on only while pages come back
    // full.
    if (kind == Feed::Position) {
        if (comics.isEmpty())
            return;
        setInfiniteScrolling(!shortPage);
        if (first)
            m_data.clear();
        m_data.append(comics);
        reloadData();
        return;
    }
    if (kind == Feed::Following) {
        // A first page replaces the rows, even an empty one.
        if (first)
            m_data.clear();
        if (!comics.isEmpty()) {
            setInfiniteScrolling(true);
            m_data.append(comics);
        }
        reloadData();
    } else {
        // For the remaining feeds, an empty page is ignored even on a refresh, so the old rows
        // stay.
        if (comics.isEmpty())
            return;
        setInfiniteScrolling(true);
        if (first)
            m_data.clear();
        m_data.append(comics);
        if (kind == Feed::Topic && topic)
            if (auto* delegate = dynamic_cast<KXTopicRefreshDelegate*>(m_delegate.data()))
                delegate->refreshDetailTopic(topic);
        reloadData();
    }
    // After a non-empty first page, with bullet comments switched on, the first comic's comments
    // load after a delay. This happens only if that row's cell exists by then.
    if (!comics.isEmpty() && Settings::getDanMaKuStatus() && first) {
        const IndexPath firstRow = IndexPath::forRow(0, comicSection());
        const QPointer<BrowseTableViewController> self(this);
        AnimationClock::after(this, kFirstCommentsDelayMs, [self, firstRow] {
            if (!self)
                return;
            if (self->m_table->cellForRowAtIndexPath(firstRow) && !self->m_data.isEmpty())
                self->loadComicCommentsByComic(self->m_data.first());
            else
                KXLog("BrowseViewController no cell for the first comments");
        });
    }
}

void BrowseTableViewController::endOfListPull() {
    // The position feed ends silently: its short page switched the footer off already.
    const auto end =
        feed() == Feed::Position && m_paging.isAll() ? KXListPaging::EndAction::Nothing : m_paging.reachEnd();
    KXFeedViews::answerEndOfList(
        end, m_loadMore, [this] { loadPage(false); }, [this] { setInfiniteScrolling(false); });
}

void BrowseTableViewController::reloadData() {
    m_table->reloadData();
    // Every reload also ends the refresh spinner.
    if (m_refresh)
        m_refresh->endRefreshing();
}

// The banner and the task strip.

void BrowseTableViewController::loadFeatureComicAndNews() {
    const QPointer<BrowseTableViewController> self(this);
    KXAPI::getFeatureNewsWith(
        QStringLiteral("2"),
        [self](QList<KXFeaturedEntry> items, std::optional<KXError> error) {
            // A failed or empty banner answer keeps the previous banner.
            if (!self || error || items.isEmpty())
                return;
            self->m_featureData = items;
            self->m_featureImages.clear();
            const QString base = KXServerManager::sharedInstance().qiniuServer();
            for (const KXFeaturedEntry& item : items)
                self->m_featureImages.append(KXBannerRoute::imageFor(item, base));
            // Only the banner's section reloads, so the comic rows keep their state.
            self->m_table->reloadSections({0});
        },
        this);
}

void BrowseTableViewController::bannerTapped(int index) {
    // The click event is sent before the index check, so even an out-of-range tap counts.
    KXUtil::clickEvent(QStringLiteral("UM_MAIN_BANNER"));
    if (m_featureData.isEmpty() || index < 0 || index >= m_featureData.size())
        return;
    const KXFeaturedEntry& item = m_featureData.at(index);
    if (const auto* comic = std::get_if<std::shared_ptr<JSComic>>(&item)) {
        // A comic is ignored while another row is opening. The section 0, row 0 path marks the
        // opening until jumpToReadManga clears it.
        if (m_selectedIndexPath || !*comic)
            return;
        m_selectedIndexPath = IndexPath::forRow(0, 0);
        m_selectedModel = *comic;
        // Missing group and nickname fields are set to empty strings before the reader opens.
        if (!m_selectedModel->group_name)
            m_selectedModel->group_name = QString();
        if (!m_selectedModel->nickname)
            m_selectedModel->nickname = QString();
        jumpToReadManga();
        return;
    }
    if (const auto* position = std::get_if<std::shared_ptr<JSCategory>>(&item)) {
        const auto& category = *position;
        if (!category)
            return;
        const QString id = QString::number(category->category_id.value_or(0));
        // Hot-comic and activity categories open their own pages with the category id; hot comics
        // also receive their banner. Kind 0 opens the grid of sub-categories, and any other kind
        // does nothing.
        switch (KXFeaturedSections::kindOf(category)) {
        case KXFeaturedSections::kHotComics:
        case KXFeaturedSections::kActivities: {
            ViewController* page =
                KXFeedRoutes::make(KXFeaturedSections::kindOf(category) == KXFeaturedSections::kHotComics
                                       ? KXScreenIds::kTopicComicViewController
                                       : KXScreenIds::kTopicActivityViewController);
            if (page) {
                KXScreenHandoff::handOff(page, &KXPositionReceiver::setCategoryID, id);
                if (KXFeaturedSections::kindOf(category) == KXFeaturedSections::kHotComics)
                    KXScreenHandoff::handOff(page, &KXPositionBannerReceiver::setBanner,
                                             category->banner.value_or(QString()));
                page->setTitle(category->name.value_or(QString()));
            }
            KXFeedRoutes::pushHidingTabBar(this, page);
            break;
        }
        case 0: {
            auto* grid = new KXSubfieldController();
            grid->setCategoryID(id);
            grid->setTitle(category->name.value_or(QString()));
            KXFeedRoutes::push(this, grid);
            break;
        }
        default:
            break;
        }
        return;
    }
    // Any remaining entry holds a news object, which opens in the web page unless a row is already
    // opening.
    if (m_selectedIndexPath)
        return;
    ViewController* news = KXFeedRoutes::make(KXScreenIds::kWebViewController);
    KXScreenHandoff::handOff(news, &KXNewsContentReceiver::setContent,
                             std::get<QJsonObject>(item).toVariantMap());
    stopCurrentDanMaku();
    // The news page has its own bar at the bottom: the tab bar makes way.
    KXFeedRoutes::pushHidingTabBar(this, news);
}

void BrowseTableViewController::judgeNeedToShowHeadView() {
    const QString stored = Settings::getDailyTaskDate();
    // The strip counts as hidden only on the day it was closed: the first ten characters of
    // today's date string must match the stored date.
    const QString today = KXUtil::getDateString(QDateTime::currentDateTime()).left(10);
    m_haveClickHidden = !stored.isEmpty() && stored == today;
}

void BrowseTableViewController::hiddenTaskView() {
    m_table->setSectionHeaderHeight(0);
    m_headView = nullptr;
    // Storing today's date keeps the strip hidden for the rest of the day, including through
    // judgeNeedToShowHeadView.
    Settings::saveDailyTaskDate(KXUtil::getDateString(QDateTime::currentDateTime()).left(10));
    m_haveClickHidden = true;
    KXUtil::clickEvent(QStringLiteral("S_CANCEL_TASK"));
    m_table->reloadData();
}

// Opening comics and pages.

void BrowseTableViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Taps in the banner section are ignored here.
    if (m_hasFeature && indexPath.section == 0)
        return;
    // A second tap on the row that is opening cancels its download and deselects it.
    if (m_selectedIndexPath && *m_selectedIndexPath == indexPath) {
        KXDownloadManager::sharedInstance().cancelCurrentJsonDownload();
        m_selectedIndexPath.reset();
        tableView->deselectRowAtIndexPath(indexPath, false);
        return;
    }
    m_selectedModel = m_data.value(indexPath.row);
    // A comic opens only when the row has a model and its cell is on screen.
    if (m_selectedModel && tableView->cellForRowAtIndexPath(indexPath)) {
        m_selectedIndexPath = indexPath;
        KXDownloadManager::sharedInstance().cancelCurrentJsonDownload();
        jumpToReadManga();
    }
}

void BrowseTableViewController::jumpToReadManga() {
    sendFeedEvent("UM_CATESUB_TO_COMIC", "UM_FOLLOW_TO_COMIC", "SD_TAPINTO_H5", "UM_LATEST_TO_COMIC");
    m_selectedIndexPath.reset();
    if (!m_selectedModel)
        return;
    // Once set, this flag makes cancelDownloadJsonTask skip, so leaving for the reader does not
    // undo the tap.
    m_jumpToH5 = true;
    stopCurrentDanMaku();
    KXFeedRoutes::openReader(this, m_selectedModel->comicId());
}

void BrowseTableViewController::cancelDownloadJsonTask() {
    // There is nothing to cancel with no selection, after a jump to the reader, or for a selection
    // in the banner section.
    if (!m_selectedIndexPath || m_jumpToH5 || (m_hasFeature && m_selectedIndexPath->section == 0))
        return;
    m_table->deselectRowAtIndexPath(*m_selectedIndexPath, false);
    KXDownloadManager::sharedInstance().cancelCurrentJsonDownload();
    m_selectedIndexPath.reset();
}

void BrowseTableViewController::tapAvatar(int row) {
    sendFeedEvent(nullptr, "UM_MAINFOLLOW_TO_SOMEONE", nullptr, "UM_MAINNEW_TO_SOMEONE");
    const auto comic = m_data.value(row);
    if (!comic)
        return;
    stopCurrentDanMaku();
    // An author without an id opens the user page for id 0.
    KXFeedRoutes::openUserPage(this, comic->author_id.value_or(0));
}

void BrowseTableViewController::sendFeedEvent(const char* tag, const char* following, const char* topic,
                                              const char* latest) const {
    // Each event id belongs to one feed. The Position feed never sends one, and a null id sends
    // nothing.
    const char* id = nullptr;
    switch (feed()) {
    case Feed::Tag:
        id = tag;
        break;
    case Feed::Following:
        id = following;
        break;
    case Feed::Topic:
        id = topic;
        break;
    case Feed::Latest:
        id = latest;
        break;
    case Feed::Position:
        break;
    }
    if (id)
        KXUtil::clickEvent(QLatin1String(id));
}
