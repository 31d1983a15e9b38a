#include "feeds/BrowseTableViewController.h"

#include "api/KXAPI.h"
#include "api/KXServerManager.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "feeds/BrowseMangaTableViewCell.h"
#include "feeds/KXBrowseSectionView.h"
#include "feeds/KXFeaturedRows.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXFeedsNotifications.h"
#include "feeds/KXSubfieldController.h"
#include "foundation/KXFoundationNotifications.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "materials/KXDownloadManager.h"
#include "ui/AnimationClock.h"
#include "ui/Button.h"
#include "ui/RefreshControl.h"
#include "uikit/AdView.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QLabel>

using namespace KXFeedViews;

namespace {

const QString kDanMaKuSwitchOff = QStringLiteral("DanMaKuSwitchOffNotification");

// "杭州市" → "杭州": the place without its final "市".
QString mangaPlace(const QString& location) {
    return location.endsWith(QStringLiteral("市")) ? location.chopped(1) : location;
}

} // namespace

BrowseTableViewController::BrowseTableViewController(QObject* parent)
    : BaseViewController(parent),
      m_commentBar(std::make_unique<KXCommentBarHost>(this, this, [this] { cancelCommentInput(); })) {}

BrowseTableViewController::~BrowseTableViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The bar and the layer live on the navigation controller's view, which may outlive the feed.
    m_commentBar.reset();
}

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

QList<BrowseMangaTableViewCell*> BrowseTableViewController::barrageViews() const {
    QList<BrowseMangaTableViewCell*> cells;
    for (const auto& cell : m_barrageViews)
        if (cell)
            cells << cell;
    return cells;
}

void BrowseTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_loadedPage = 1;
    m_data.clear();
    m_barrageViews.clear();
    KXLog("BrowseViewController viewDidLoad()");
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("comicFeedTable"));
    fill(view(), m_table);
    m_table->registerCell(BrowseMangaTableViewCell::kReuseIdentifier,
                          [] { return new BrowseMangaTableViewCell(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();
    if (m_hasFeature)
        loadFeatureComicAndNews();
    if (feed() == Feed::Tag || feed() == Feed::Position)
        loadPage(true);
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &BrowseTableViewController::refresh);
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, &BrowseTableViewController::endOfListPull);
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
    judgeNeedToShowHeadView();
    m_table->reloadData();
}

void BrowseTableViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (m_shouldShowDanMaKu) {
        m_shouldShowDanMaKu = false;
        showDanMaKu();
    }
}

void BrowseTableViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    cancelDownloadJsonTask();
    closeCommentInput();
}

void BrowseTableViewController::didAppear() {
    loadViewIfNeeded();
    if (m_data.isEmpty() && feed() != Feed::Tag && feed() != Feed::Position)
        loadPage(true);
}

void BrowseTableViewController::willDisappear() {
    cancelDownloadJsonTask();
}

// Pages.

void BrowseTableViewController::refresh() {
    if (m_selectedIndexPath) {
        m_refresh->endRefreshing();
        return;
    }
    m_loadedPage = 1;
    loadPage(true);
}

void BrowseTableViewController::setInfiniteScrolling(bool on) {
    m_infiniteOn = on;
    if (m_loadMore)
        KXFeedViews::switchLoadMore(m_loadMore, on);
}

void BrowseTableViewController::loadPage(bool first) {
    const QString page = QString::number(m_loadedPage);
    const QString size = QString::number(kPageSize);
    const QPointer<BrowseTableViewController> self(this);
    auto done = [self, first](QList<std::shared_ptr<JSComic>> comics, std::optional<KXError> error) {
        if (self)
            self->pageArrived(first, comics, error, nullptr);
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
            [self, first](QList<std::shared_ptr<JSComic>> comics, std::shared_ptr<JSDrawTopic> topic,
                          std::optional<KXError> error) {
                if (self)
                    self->pageArrived(first, comics, error, topic);
            },
            this);
        break;
    case Feed::Latest:
        if (m_sort.isEmpty())
            m_sort = QStringLiteral("latest");
        KXAPI::getComicsData(done,
                             {{"category", "all"}, {"page", page}, {"pagesize", size}, {"sort", m_sort}},
                             {"category", "page", "pagesize", "sort"}, this);
        break;
    }
}

void BrowseTableViewController::pageArrived(bool first, const QList<std::shared_ptr<JSComic>>& comics,
                                            const std::optional<KXError>& error,
                                            const std::shared_ptr<JSDrawTopic>& topic) {
    const Feed kind = feed();
    if (first)
        m_refresh->endRefreshing();
    else
        m_loadMore->endLoading();
    if (error) {
        if (kind != Feed::Latest)
            KXUtil::showAlertToastWithMessage(error->localizedDescription);
        return;
    }
    const bool shortPage = comics.size() < kPageSize;
    if (kind == Feed::Position) {
        if (comics.isEmpty())
            return;
        m_isAll = shortPage;
        setInfiniteScrolling(!shortPage);
        if (first)
            m_data.clear();
        m_data.append(comics);
        reloadData();
        ++m_loadedPage;
        return;
    }
    if (kind == Feed::Following) {
        m_isAll = shortPage;
        if (shortPage)
            m_showOnce = true;
        // A first page replaces the rows, even an empty one.
        if (first)
            m_data.clear();
        if (!comics.isEmpty()) {
            setInfiniteScrolling(true);
            m_data.append(comics);
            ++m_loadedPage;
        }
        reloadData();
    } else {
        if (comics.isEmpty())
            return;
        if (shortPage) {
            m_isAll = true;
            m_showOnce = true;
        } else {
            ++m_loadedPage;
            m_isAll = false;
        }
        setInfiniteScrolling(true);
        if (first)
            m_data.clear();
        m_data.append(comics);
        if (kind == Feed::Topic && topic)
            if (auto* delegate = dynamic_cast<KXTopicRefreshDelegate*>(m_delegate.data()))
                delegate->refreshDetailTopic(topic);
        reloadData();
    }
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
    if (m_isAll) {
        if (m_showOnce) {
            KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
            setInfiniteScrolling(false);
            m_showOnce = false;
        }
        m_loadMore->endLoading();
        return;
    }
    loadPage(false);
}

void BrowseTableViewController::reloadData() {
    m_table->reloadData();
    if (m_refresh)
        m_refresh->endRefreshing();
}

// Rows.

int BrowseTableViewController::numberOfSectionsInTableView(TableView*) {
    return m_hasFeature ? 2 : 1;
}

int BrowseTableViewController::numberOfRowsInSection(TableView*, int section) {
    if (m_hasFeature && section == 0)
        return 1;
    return int(m_data.size());
}

double BrowseTableViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (m_hasFeature && indexPath.section == 0)
        return KXAdvertisementCell::getAdViewSize().height();
    return BrowseMangaTableViewCell::rowHeight(tableView->width());
}

TableViewCell* BrowseTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    if (m_hasFeature && indexPath.section == 0) {
        auto* banner = qobject_cast<KXAdvertisementCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXAdvertisementCell::kReuseIdentifier));
        if (!banner) {
            banner = new KXAdvertisementCell();
            const QPointer<BrowseTableViewController> self(this);
            banner->adView()->setCallBack([self](quint64 index, const QString&) {
                if (self)
                    self->bannerTapped(int(index));
            });
        }
        if (!m_featureImages.isEmpty() && banner->adView()->imageLinkURL().isEmpty()) {
            banner->adView()->setImageLinkURL(m_featureImages);
            banner->adView()->setPageControlShowStyle(3);
            banner->removeBgView();
        }
        return banner;
    }
    auto* cell = static_cast<BrowseMangaTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(BrowseMangaTableViewCell::kReuseIdentifier));
    const std::shared_ptr<JSComic> comic = m_data.value(indexPath.row);
    if (!comic)
        return cell;
    const int row = indexPath.row;
    for (Button* button : {cell->avatarBtn(), cell->commentBtn(), cell->likeBtn(), cell->likeuserBtn(),
                           cell->shareBtn(), cell->replyButton()}) {
        button->setTag(row);
        button->disconnect(this);
    }
    connect(cell->avatarBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->avatarBtn()] { tapAvatar(b->tag()); });
    connect(cell->commentBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->commentBtn()] { tapComment(b->tag(), false); });
    connect(cell->replyButton(), &QAbstractButton::clicked, this,
            [this, b = cell->replyButton()] { tapComment(b->tag(), true); });
    connect(cell->likeBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->likeBtn()] { tapLike(b->tag()); });
    connect(cell->likeuserBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->likeuserBtn()] { tapFouceUser(b->tag()); });
    connect(cell->shareBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->shareBtn()] { tapShare(b->tag()); });
    cell->mangaTitleLabel()->setText(QStringLiteral("《%1》").arg(comic->title.value_or(QString())));
    cell->mangaTimeLabel()->setText(
        QStringLiteral("%1 %2").arg(KXFeedText::shortDate(comic->last_updated.value_or(QString())),
                                    mangaPlace(comic->location.value_or(QString()))));
    cell->likeCountLabel()->setText(QString::number(comic->likes.value_or(0)));
    cell->commentCountLabel()->setText(QString::number(comic->comments.value_or(0)));
    cell->shareCount()->setText(QString::number(comic->share.value_or(0)));
    cell->topicName()->setText(KXFeedText::topicTag(comic->topic_name));
    const bool male = comic->sex.value_or(0) != 0;
    cell->nanSexIcon()->setVisible(male);
    cell->nvSexIcon()->setVisible(!male);
    cell->authorNameLabel()->setText(KXFeedText::nameOrAnonymous(comic->nickname));
    const qint64 pages = comic->block_count.value_or(0);
    cell->pageTitleLabel()->setVisible(pages > 0);
    cell->pageTitleLabel()->setText(QStringLiteral("%1P").arg(pages));
    cell->likeBtn()->setEnabled(true);
    showPicture(cell->likeIcon(),
                comic->has_like.value_or(0) != 0 ? QStringLiteral("S_like_s") : QStringLiteral("S_like"));
    cell->setCommentArr({});
    if (comic->commentArr) {
        cell->setCommentArr(*comic->commentArr);
        configCellComment(cell, comic->commentArr->value(0));
    } else {
        cell->hideCommentArea(true);
        cell->noCommentsLabel()->hide();
    }
    KXUtil::setImageView(cell->mangaImage(), comic->title_image.value_or(QString()),
                         QStringLiteral("Loading"));
    KXUtil::setImageView(cell->avatarImage(), comic->avatar.value_or(QString()),
                         QStringLiteral("LoadingAvatar"));
    cell->likeuserBtn()->setHidden(comic->author_id.value_or(0) == Settings::getUserId());
    setFollowButton(cell, *comic);
    return cell;
}

void BrowseTableViewController::setFollowButton(BrowseMangaTableViewCell* cell, const JSComic& comic) {
    const bool followed = comic.has_follow.value_or(0) != 0;
    const QColor colour = followed ? QColor("#7e7e7e") : QColor("#fc6970");
    cell->likeuserBtn()->setTitle(followed ? KXLocalizedString("Followed") : KXLocalizedString("Follow"),
                                  Button::Normal);
    cell->likeuserBtn()->setTitleColor(colour, Button::Normal);
    cell->likeuserBtn()->setBorderColor(colour);
    cell->likeuserBtn()->setBorderWidth(1);
    cell->likeuserBtn()->setBackgroundColor(Qt::transparent);
}

void BrowseTableViewController::configCellComment(BrowseMangaTableViewCell* cell,
                                                  const std::shared_ptr<JSComicComment>& comment) {
    if (!comment) {
        cell->hideCommentArea(true);
        return;
    }
    cell->hideCommentArea(false);
    cell->comemntLabel()->setText(comment->message.value_or(QString()));
    cell->comentorName()->setText(KXFeedText::nameOrAnonymous(comment->nickname) + QStringLiteral(":"));
    KXUtil::setAvatarImageView(cell->commentorIcon(), comment->avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar"));
}

BrowseMangaTableViewCell*
BrowseTableViewController::visibleCellOf(const std::shared_ptr<JSComic>& comic) const {
    if (!comic)
        return nullptr;
    for (const IndexPath& path : m_table->indexPathsForVisibleRows()) {
        if (path.section != comicSection())
            continue;
        const auto shown = m_data.value(path.row);
        if (shown && shown->comicId() == comic->comicId())
            return qobject_cast<BrowseMangaTableViewCell*>(m_table->cellForRowAtIndexPath(path));
    }
    return nullptr;
}

// Comments and bullet comments.

void BrowseTableViewController::loadComicCommentsByComic(const std::shared_ptr<JSComic>& comic) {
    if (!comic)
        return;
    const QPointer<BrowseTableViewController> self(this);
    KXAPI::getComicsComment(
        [self, comic](QList<std::shared_ptr<JSComicComment>> comments, QJsonValue,
                      std::optional<KXError> error) {
            if (!self || error)
                return;
            comic->commentArr = comments;
            // The reply finds its row by the comic, wherever that row is now.
            BrowseMangaTableViewCell* cell = self->visibleCellOf(comic);
            if (!cell) {
                KXLog("BrowseViewController no cell for the comments of %@", comic->comicId());
                return;
            }
            cell->setCommentArr(comments);
            if (cell->startBarrage())
                self->m_barrageViews.append(cell);
            self->configCellComment(cell, comments.value(0));
        },
        {{"comic_id", QString::number(comic->comicId())},
         {"page", "1"},
         {"pagesize", QString::number(kCommentPageSize)}},
        {"comic_id", "page", "pagesize"}, this);
}

void BrowseTableViewController::showDanMaKu() {
    if (!Settings::getDanMaKuStatus())
        return;
    for (const IndexPath& path : m_table->indexPathsForVisibleRows())
        if (auto* cell = qobject_cast<BrowseMangaTableViewCell*>(m_table->cellForRowAtIndexPath(path)))
            showDanMaKuOnComicCell(cell, path);
}

void BrowseTableViewController::showDanMaKuOnComicCell(BrowseMangaTableViewCell* cell,
                                                       const IndexPath& indexPath) {
    const std::shared_ptr<JSComic> comic = m_data.value(indexPath.row);
    if (!comic)
        return;
    if (comic->commentArr) {
        cell->setCommentArr(*comic->commentArr);
        if (cell->startBarrage())
            m_barrageViews.append(cell);
        configCellComment(cell, comic->commentArr->value(0));
    } else {
        loadComicCommentsByComic(comic);
    }
}

void BrowseTableViewController::stopCurrentDanMaku() {
    for (const auto& cell : m_barrageViews)
        if (cell)
            cell->stopBarrage();
    m_barrageViews.clear();
    m_shouldShowDanMaKu = true;
}

void BrowseTableViewController::didEndDisplayingCell(TableView*, TableViewCell* cell, const IndexPath&) {
    auto* comicCell = qobject_cast<BrowseMangaTableViewCell*>(cell);
    if (!comicCell)
        return;
    comicCell->mangaImage()->cancelCurrentImageLoad();
    comicCell->avatarImage()->cancelCurrentImageLoad();
    if (Settings::getDanMaKuStatus()) {
        comicCell->stopBarrage();
        m_barrageViews.removeAll(QPointer<BrowseMangaTableViewCell>(comicCell));
    }
}

void BrowseTableViewController::scrollViewWillBeginDecelerating(ScrollView*) {
    m_willDecelerating = true;
}

void BrowseTableViewController::scrollViewDidEndDragging(ScrollView*, bool decelerate) {
    if (!decelerate && !m_willDecelerating)
        showDanMaKu();
}

void BrowseTableViewController::scrollViewDidEndDecelerating(ScrollView*) {
    m_willDecelerating = false;
    showDanMaKu();
}

// The banner and the task strip.

void BrowseTableViewController::loadFeatureComicAndNews() {
    const QPointer<BrowseTableViewController> self(this);
    KXAPI::getFeatureNewsWith(
        QStringLiteral("2"),
        [self](QList<KXFeaturedEntry> items, std::optional<KXError> error) {
            if (!self || error || items.isEmpty())
                return;
            self->m_featureData = items;
            self->m_featureImages.clear();
            const QString base = KXServerManager::sharedInstance().qiniuServer();
            for (const KXFeaturedEntry& item : items)
                self->m_featureImages.append(KXBannerRoute::imageFor(item, base));
            self->m_table->reloadSections({0});
        },
        this);
}

void BrowseTableViewController::bannerTapped(int index) {
    KXUtil::clickEvent(QStringLiteral("UM_MAIN_BANNER"));
    if (m_featureData.isEmpty() || index < 0 || index >= m_featureData.size())
        return;
    const KXFeaturedEntry& item = m_featureData.at(index);
    if (const auto* comic = std::get_if<std::shared_ptr<JSComic>>(&item)) {
        if (m_selectedIndexPath || !*comic)
            return;
        m_selectedIndexPath = IndexPath::forRow(0, 0);
        m_selectedModel = *comic;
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
        switch (KXFeaturedSections::kindOf(category)) {
        case KXFeaturedSections::kHotComics:
        case KXFeaturedSections::kActivities: {
            ViewController* page =
                KXFeedRoutes::make(KXFeaturedSections::kindOf(category) == KXFeaturedSections::kHotComics
                                       ? KXScreenIds::kTopicComicViewController
                                       : KXScreenIds::kTopicActivityViewController);
            if (page) {
                KXScreenHandoff::handOff(page, &KXPositionReceiver::setCategoryID, id);
                page->setTitle(category->name.value_or(QString()));
            }
            KXFeedRoutes::push(this, page);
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
    if (m_selectedIndexPath)
        return;
    ViewController* news = KXFeedRoutes::make(KXScreenIds::kWebViewController);
    KXScreenHandoff::handOff(news, &KXNewsContentReceiver::setContent,
                             std::get<QJsonObject>(item).toVariantMap());
    stopCurrentDanMaku();
    KXFeedRoutes::push(this, news);
}

void BrowseTableViewController::judgeNeedToShowHeadView() {
    const QString stored = Settings::getDailyTaskDate();
    const QString today = KXUtil::getDateString(QDateTime::currentDateTime()).left(10);
    m_haveClickHidden = !stored.isEmpty() && stored == today;
}

double BrowseTableViewController::heightForHeaderInSection(TableView*, int section) {
    if (section != 0 || !m_showSection || m_haveClickHidden)
        return 0;
    return m_headView && m_headView->taskView()->isHidden() ? 0 : KXBrowseSectionView::kHeight;
}

QWidget* BrowseTableViewController::viewForHeaderInSection(TableView*, int section) {
    if (section != 0 || !m_showSection || m_haveClickHidden)
        return nullptr;
    // The table takes the header; a fresh strip each time keeps the table's ownership simple.
    auto* strip = new KXBrowseSectionView(QRect(0, 0, view()->width(), KXBrowseSectionView::kHeight));
    connect(strip->cancelTaskBtn(), &QAbstractButton::clicked, this,
            &BrowseTableViewController::hiddenTaskView);
    m_headView = strip;
    strip->reloadSubView();
    return strip;
}

void BrowseTableViewController::hiddenTaskView() {
    m_table->setSectionHeaderHeight(0);
    m_headView = nullptr;
    Settings::saveDailyTaskDate(KXUtil::getDateString(QDateTime::currentDateTime()).left(10));
    m_haveClickHidden = true;
    KXUtil::clickEvent(QStringLiteral("S_CANCEL_TASK"));
    m_table->reloadData();
}

// Opening comics and pages.

void BrowseTableViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (m_hasFeature && indexPath.section == 0)
        return;
    if (m_selectedIndexPath && *m_selectedIndexPath == indexPath) {
        KXDownloadManager::sharedInstance().cancelCurrentJsonDownload();
        m_selectedIndexPath.reset();
        tableView->deselectRowAtIndexPath(indexPath, false);
        return;
    }
    m_selectedModel = m_data.value(indexPath.row);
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
    m_jumpToH5 = true;
    stopCurrentDanMaku();
    KXFeedRoutes::openReader(this, m_selectedModel->comicId());
}

void BrowseTableViewController::cancelDownloadJsonTask() {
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
    KXFeedRoutes::openUserPage(this, comic->author_id.value_or(0));
}

void BrowseTableViewController::sendFeedEvent(const char* tag, const char* following, const char* topic,
                                              const char* latest) const {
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
