/*
 * Shows a table of items from followed sources, loaded page by page through
 * KXAPI::getSubscriptionsWith into m_data. Each row's layout is chosen by the comic's type.
 * New-comic rows also show the newest comment, fetched only when scrolling comes to rest. m_paging
 * decides which requests go out and which replies are used, and both the refresh control and the
 * bottom load-more pull feed into getSubcriptionComic. Likes update the visible cell right away
 * and then settle on the server's outcome. Selecting a row remembers it so that returning from the
 * reader reloads just that row, and viewDidLoad must run before anything touches m_table.
 */
#include "feeds/KXSubscriptionController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "core/NumberCast.h"
#include "feeds/KXFeedActions.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedShare.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXFollowingCells.h"
#include "materials/KXDownloadManager.h"
#include "store/JSComicComment.h"
#include "ui/Button.h"
#include "ui/RefreshControl.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXNavigationBarStyle.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"

using namespace KXFeedViews;

namespace {

// Reuse identifier for rows whose type is none of 1 to 3; viewDidLoad registers it as a plain cell
// with no selection highlight.
const QString kBlankFollowingRow = QStringLiteral("KXBrowseNormalCell");

// A missing type counts as 0, which no case in the row switches matches, so such a comic gets the
// blank row and kEstimatedRowHeight.
int followingType(const JSComic& comic) {
    return NumberCast::saturated<int>(comic.type.value_or(0));
}

} // namespace

KXSubscriptionController::KXSubscriptionController(QObject* parent) : BaseViewController(parent) {}

void KXSubscriptionController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    KXNavigationBarStyle::configNavigationBar(this);
    m_table = new TableView(TableView::Style::Plain, view());
    m_table->setObjectName(QStringLiteral("followingTable"));
    fill(view(), m_table);
    // Every identifier that cellForRowAtIndexPath dequeues is registered here, so a dequeue for
    // these four types and the blank row always has a factory.
    m_table->registerCell(KXNewComicCell::kReuseIdentifier, [] { return new KXNewComicCell(); });
    m_table->registerCell(KXSerialTypeCell::kReuseIdentifier, [] { return new KXSerialTypeCell(); });
    m_table->registerCell(KXTopicTypeCell::kReuseIdentifier, [] { return new KXTopicTypeCell(); });
    m_table->registerCell(KXEmptyTableViewCell::kReuseIdentifier, [] { return new KXEmptyTableViewCell(); });
    m_table->registerCell(kBlankFollowingRow, [] {
        auto* blank = new TableViewCell(TableViewCell::Style::Default, kBlankFollowingRow);
        blank->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return blank;
    });
    // A default only; heightForRowAtIndexPath gives each row its own height by type.
    m_table->setRowHeight(kEstimatedRowHeight);
    m_table->setAutoFillBackground(true);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Window, QColor("#f8f8f8"));
    m_table->setPalette(palette);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->show();

    // A pull from the top always asks for a fresh first page, while the bottom pull goes through
    // endOfListPull so the end-of-list case is handled there.
    m_refresh = new RefreshControl(m_table);
    connect(m_refresh, &RefreshControl::refreshRequested, this, [this] { getSubcriptionComic(true); });
    m_loadMore = new LoadMoreControl(m_table);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, &KXSubscriptionController::endOfListPull);
    // The first page is requested as soon as the view exists, without waiting for didAppear.
    getSubcriptionComic(true);
}

void KXSubscriptionController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    KXNavigationBarStyle::configNavigationBar(this);
}

void KXSubscriptionController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Set by didSelectRowAtIndexPath before the reader opens. Reloading that one row shows changes
    // copied in by controllerDidUpdateComic, and the reset stops a later appearance from reloading
    // it again.
    if (m_selectedIndexPath) {
        m_table->reloadRowsAtIndexPaths({*m_selectedIndexPath});
        m_selectedIndexPath.reset();
    }
}

void KXSubscriptionController::didAppear() {
    // didAppear can come before the view has loaded; loading it here makes m_table non-null for
    // the lines below.
    loadViewIfNeeded();
    m_table->setScrollsToTop(true);
    // An empty m_data covers a first load that failed or returned nothing, so each appearance
    // tries again until rows arrive.
    if (m_data.isEmpty())
        getSubcriptionComic(true);
}

void KXSubscriptionController::willDisappear() {
    cancelDownloadJsonTask();
    // The view may never have loaded, leaving m_table null.
    if (m_table)
        m_table->setScrollsToTop(false);
}

void KXSubscriptionController::cancelDownloadJsonTask() {
    // Only a row opened through didSelectRowAtIndexPath has a download to stop; clearing the path
    // also keeps viewDidAppear from reloading that row.
    if (!m_selectedIndexPath)
        return;
    m_table->deselectRowAtIndexPath(*m_selectedIndexPath, false);
    KXDownloadManager::sharedInstance().cancelCurrentJsonDownload();
    m_selectedIndexPath.reset();
}

void KXSubscriptionController::setInfiniteScrolling(bool on) {
    // The flag is stored even before viewDidLoad creates m_loadMore, so isInfiniteScrollingOn()
    // still reports the last choice.
    m_infiniteOn = on;
    if (m_loadMore)
        KXFeedViews::switchLoadMore(m_loadMore, on);
}

void KXSubscriptionController::getSubcriptionComic(bool refresh) {
    // m_paging hands out a request (page number plus the refresh flag) or nothing when it will not
    // start one.
    const auto request = refresh ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        // A page is on its way: a pull-up waits for it; a refresh meanwhile is answered by it.
        if (!refresh)
            m_loadMore->endLoading();
        return;
    }
    // The parameter map carries the values and the second list gives the key order; the page size
    // is always kPageSize (20).
    KXAPI::getSubscriptionsWith(
        {{"page", QString::number(request->page)}, {"pagesize", QString::number(kPageSize)}},
        {"page", "pagesize"},
        [this, request = *request](QList<std::shared_ptr<JSComic>> items, std::optional<KXError> error) {
            // A reply that m_paging no longer takes for this request is dropped before any control
            // or row changes.
            if (!m_paging.take(request))
                return;
            // Only a successful reply moves paging on. A page shorter than kPageSize marks the
            // end: for example, 13 items gives 13 < 20, which is true.
            if (!error)
                m_paging.arrived(request, items.size() < kPageSize, !items.isEmpty());
            if (request.refresh)
                m_refresh->endRefreshing();
            m_loadMore->endLoading(); // also a pull-up that this refresh went out over
            if (error) {
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            // Set even for an empty reply, so numberOfRowsInSection switches from no rows to the
            // single empty-state row.
            m_hasData = true;
            // An empty page leaves the current rows in place, even on refresh; a non-empty one
            // replaces them on refresh or is appended on a next page.
            if (!items.isEmpty()) {
                if (request.refresh)
                    m_data.clear();
                setInfiniteScrolling(true);
                m_data.append(items);
            }
            m_table->reloadData();
            // Only a refresh fetches comments here; rows added by later pages get theirs when
            // scrolling stops.
            if (!items.isEmpty() && request.refresh)
                fetchComments();
        },
        this);
}

void KXSubscriptionController::endOfListPull() {
    // m_paging.reachEnd() is passed with two callbacks: one asks for the next page (refresh
    // false), the other turns load-more off.
    KXFeedViews::answerEndOfList(
        m_paging.reachEnd(), m_loadMore, [this] { getSubcriptionComic(false); },
        [this] { setInfiniteScrolling(false); });
}

// Rows.

int KXSubscriptionController::numberOfRowsInSection(TableView*, int) {
    // Before the first successful reply the table is empty. Afterwards an empty list gives one
    // empty-state row, and 7 comics give 7 rows.
    if (!m_hasData)
        return 0;
    return m_data.isEmpty() ? 1 : int(m_data.size());
}

double KXSubscriptionController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // The single empty-state row.
    if (m_data.isEmpty())
        return KXEmptyTableViewCell::cellHeight();
    // Must map types to heights exactly as cellForRowAtIndexPath maps them to cells, or rows get
    // another cell's height.
    switch (followingType(*m_data.value(indexPath.row))) {
    case 1:
        return KXNewComicCell::kHeight;
    case 2:
        return KXSerialTypeCell::kHeight;
    case 3:
        return KXTopicTypeCell::kHeight;
    default:
        return kEstimatedRowHeight;
    }
}

TableViewCell* KXSubscriptionController::cellForRowAtIndexPath(TableView* tableView,
                                                               const IndexPath& indexPath) {
    // With no comics the only row is the empty-state cell.
    if (m_data.isEmpty()) {
        auto* empty = static_cast<KXEmptyTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXEmptyTableViewCell::kReuseIdentifier));
        empty->setWhichTestTag(0);
        return empty;
    }
    const std::shared_ptr<JSComic> comic = m_data.value(indexPath.row);
    switch (followingType(*comic)) {
    case 1: {
        auto* cell = static_cast<KXNewComicCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXNewComicCell::kReuseIdentifier));
        configureNewComicCell(cell, *comic, indexPath.row);
        return cell;
    }
    case 2: {
        auto* cell = static_cast<KXSerialTypeCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXSerialTypeCell::kReuseIdentifier));
        // The title is put into the localised 《%1》 pattern, as in the other row types.
        cell->serialLabel()->setText(KXLocalizedString("《%1》").arg(comic->title.value_or(QString())));
        cell->updateTime()->setText(KXFeedText::shortDate(comic->last_updated.value_or(QString())));
        cell->authorName()->setText(comic->group_name.value_or(QString()));
        KXUtil::setAvatarImageView(cell->avatarView(), comic->group_image.value_or(QString()),
                                   QStringLiteral("LoadingAvatar"));
        KXUtil::setImageView(cell->titleImageView(), comic->title_image.value_or(QString()),
                             QStringLiteral("Loading"));
        return cell;
    }
    case 3: {
        auto* cell = static_cast<KXTopicTypeCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXTopicTypeCell::kReuseIdentifier));
        cell->title()->setText(KXLocalizedString("《%1》").arg(comic->title.value_or(QString())));
        cell->topicName()->setText(KXFeedText::topicTag(comic->topic_name));
        KXUtil::setImageView(cell->titleImageView(), comic->title_image.value_or(QString()),
                             QStringLiteral("Loading"));
        return cell;
    }
    default:
        // Unknown types get a blank cell, which didSelectRowAtIndexPath still opens in the reader.
        return tableView->dequeueReusableCellWithIdentifier(kBlankFollowingRow);
    }
}

void KXSubscriptionController::configureNewComicCell(KXNewComicCell* cell, const JSComic& comic, int row) {
    // Fills every field on each call, because a dequeued cell may still show another comic's
    // values.
    cell->title()->setText(KXLocalizedString("《%1》").arg(comic.title.value_or(QString())));
    cell->publishLabel()->setText(KXFeedText::shortDate(comic.published.value_or(QString())));
    cell->likesCount()->setText(QString::number(comic.likes.value_or(0)));
    cell->commentsCount()->setText(QString::number(comic.comments.value_or(0)));
    cell->sharesCount()->setText(QString::number(comic.share.value_or(0)));
    cell->topicName()->setText(KXFeedText::topicTag(comic.topic_name));
    cell->authorName()->setText(KXFeedText::nameOrAnonymous(comic.nickname));
    cell->likeBtn()->setEnabled(true);
    // Any non-zero has_like counts as liked and picks the filled icon and the highlight colour;
    // otherwise the plain icon and grey.
    const bool liked = comic.has_like.value_or(0) != 0;
    showPicture(cell->likesIcon(), liked ? QStringLiteral("S_like_s") : QStringLiteral("S_like"));
    styleLabel(cell->likesCount(), cell->likesCount()->font(), liked ? QColor("#fc6970") : QColor("#7E7E7E"));
    // Each button carries its row in the tag, and the lambdas read it at click time. Disconnecting
    // first drops connections this controller made when the cell showed another row; without it,
    // one tap would fire once per earlier configuration.
    for (Button* button : {cell->likeBtn(), cell->shareBtn(), cell->commentBtn(), cell->authorBtn()}) {
        button->setTag(row);
        button->disconnect(this);
    }
    connect(cell->likeBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->likeBtn()] { tapLike(b->tag()); });
    connect(cell->shareBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->shareBtn()] { tapShare(b->tag()); });
    connect(cell->authorBtn(), &QAbstractButton::clicked, this,
            [this, b = cell->authorBtn()] { tapAvatar(b->tag()); });
    // A disabled button still takes the press: the comment count opens the comic with the row.
    cell->commentBtn()->setEnabled(false);
    cell->commentBtn()->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The comment area shows only when the count is positive and comments have been loaded;
    // otherwise it stays hidden until fetchComments or loadComicComments fills it.
    if (comic.comments.value_or(0) > 0 && comic.commentArr)
        configCellComment(cell, comic.commentArr->value(0));
    else
        cell->hideCommentArea(true);
    KXUtil::setAvatarImageView(cell->avatarView(), comic.avatar.value_or(QString()),
                               QStringLiteral("LoadingAvatar"));
    KXUtil::setImageView(cell->titleImageView(), comic.title_image.value_or(QString()),
                         QStringLiteral("Loading"));
}

void KXSubscriptionController::configCellComment(KXNewComicCell* cell,
                                                 const std::shared_ptr<JSComicComment>& comment) {
    // A null comment, such as value(0) of an empty list, hides the area.
    if (!comment) {
        cell->hideCommentArea(true);
        return;
    }
    cell->hideCommentArea(false);
    cell->commentLabel()->setText(comment->message.value_or(QString()));
    cell->commenterName()->setText(KXFeedText::nameOrAnonymous(comment->nickname) + QStringLiteral(":"));
}

void KXSubscriptionController::didEndDisplayingCell(TableView*, TableViewCell* cell, const IndexPath&) {
    // Stops image downloads for cells leaving the screen; cell types without images need nothing.
    if (auto* comic = qobject_cast<KXNewComicCell*>(cell)) {
        comic->titleImageView()->cancelCurrentImageLoad();
        comic->avatarView()->cancelCurrentImageLoad();
    } else if (auto* serial = qobject_cast<KXSerialTypeCell*>(cell)) {
        serial->titleImageView()->cancelCurrentImageLoad();
        serial->avatarView()->cancelCurrentImageLoad();
    } else if (auto* topic = qobject_cast<KXTopicTypeCell*>(cell)) {
        topic->titleImageView()->cancelCurrentImageLoad();
    }
}

// Newest comments.

KXNewComicCell* KXSubscriptionController::visibleCellOf(const std::shared_ptr<JSComic>& comic) const {
    // Matches by comicId rather than by row, so a reply that arrives after the table reloaded
    // still finds the comic's current cell; rows of other cell types are skipped.
    for (const IndexPath& path : m_table->indexPathsForVisibleRows()) {
        const auto shown = m_data.value(path.row);
        if (shown && comic && shown->comicId() == comic->comicId())
            if (auto* cell = qobject_cast<KXNewComicCell*>(m_table->cellForRowAtIndexPath(path)))
                return cell;
    }
    return nullptr;
}

void KXSubscriptionController::fetchComments() {
    // Only cells on screen are handled. A comic whose comments are already stored reuses them,
    // even an empty list, so each comic is fetched once unless a fetch fails.
    for (const IndexPath& path : m_table->indexPathsForVisibleRows()) {
        auto* cell = qobject_cast<KXNewComicCell*>(m_table->cellForRowAtIndexPath(path));
        const std::shared_ptr<JSComic> comic = m_data.value(path.row);
        if (!cell || !comic)
            continue;
        if (comic->commentArr)
            configCellComment(cell, comic->commentArr->value(0));
        else
            loadComicComments(comic);
    }
}

void KXSubscriptionController::loadComicComments(const std::shared_ptr<JSComic>& comic) {
    // Asks for page 1 with page size 1, which is only the newest comment.
    KXAPI::getComicsComment(
        [this, comic](QList<std::shared_ptr<JSComicComment>> comments, QJsonValue,
                      std::optional<KXError> error) {
            // Nothing is stored on failure, so commentArr stays unset and the next scroll stop
            // asks again.
            if (error)
                return;
            // Stored on the comic before looking up its cell, so a row scrolled off meanwhile
            // shows the comment once it is configured again.
            comic->commentArr = comments;
            if (KXNewComicCell* cell = visibleCellOf(comic))
                configCellComment(cell, comments.value(0));
        },
        {{"comic_id", QString::number(comic->comicId())}, {"page", "1"}, {"pagesize", "1"}},
        {"comic_id", "page", "pagesize"}, this);
}

void KXSubscriptionController::scrollViewWillBeginDecelerating(ScrollView*) {
    // Marks that deceleration follows, so scrollViewDidEndDecelerating will fetch the comments
    // rather than the end of the drag.
    m_willDecelerating = true;
}

void KXSubscriptionController::scrollViewDidEndDragging(ScrollView*, bool decelerate) {
    // A drag that stops dead is the only rest point here; otherwise the end of deceleration
    // fetches and clears the flag.
    if (!decelerate && !m_willDecelerating)
        fetchComments();
}

void KXSubscriptionController::scrollViewDidEndDecelerating(ScrollView*) {
    fetchComments();
    m_willDecelerating = false;
}

// Actions.

void KXSubscriptionController::tapLike(int row) {
    // Without a signed-in user the route presents sign-in and the like goes no further.
    if (!KXFeedRoutes::signedInOrPresent(this))
        return;
    KXUtil::clickEvent(QStringLiteral("UM_FOLLOW_LIKE"));
    const std::shared_ptr<JSComic> comic = m_data.value(row);
    // An already liked comic, or a row out of range, does nothing.
    if (!comic || comic->has_like.value_or(0) != 0)
        return;
    // The cell shows the like before the server answers, and the disabled button blocks a second
    // tap meanwhile.
    if (auto* cell = visibleCellOf(comic)) {
        cell->likeBtn()->setEnabled(false);
        showPicture(cell->likesIcon(), QStringLiteral("S_like_s"));
        styleLabel(cell->likesCount(), cell->likesCount()->font(), QColor("#fc6970"));
    }
    // The cell is looked up again, since the row may have scrolled away. Liked shows comic->likes
    // as it stands after the action, Refused restores the button and icon, and any other outcome
    // leaves the cell as it is.
    KXFeedActions::like(comic, this, [this, comic](KXFeedActions::LikeOutcome outcome, auto) {
        KXNewComicCell* cell = visibleCellOf(comic);
        if (!cell)
            return;
        if (outcome == KXFeedActions::LikeOutcome::Liked) {
            cell->likesCount()->setText(QString::number(*comic->likes));
        } else if (outcome == KXFeedActions::LikeOutcome::Refused) {
            cell->likeBtn()->setEnabled(true);
            showPicture(cell->likesIcon(), QStringLiteral("S_like"));
        }
    });
}

void KXSubscriptionController::tapAvatar(int row) {
    KXUtil::clickEvent(QStringLiteral("UM_MAINFOLLOW_TO_SOMEONE"));
    // A row out of range gives null and opens nothing; a missing author_id is passed as 0.
    if (const auto comic = m_data.value(row))
        KXFeedRoutes::openUserPage(this, comic->author_id.value_or(0));
}

void KXSubscriptionController::tapShare(int row) {
    // With no rows the previous m_shareComic stays, and the panel opens either way;
    // managerWillShare later shares m_shareComic.
    if (!m_data.isEmpty())
        m_shareComic = m_data.value(row);
    KXFeedShare::popUpPanel(this, m_shareManager, m_sharePopView);
}

void KXSubscriptionController::managerWillShare(int shareType) {
    // Needs both a comic and a share manager; otherwise the choice is ignored.
    if (!m_shareComic || !m_shareManager)
        return;
    // The share may finish after this controller is gone; the guarded pointer then skips the
    // reload.
    const QPointer<KXSubscriptionController> self(this);
    KXFeedShare::share(*m_shareManager, m_shareComic, shareType, view(), [self] {
        if (self)
            self->m_table->reloadData();
    });
}

void KXSubscriptionController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The empty-state row opens nothing.
    if (m_data.isEmpty())
        return;
    tableView->deselectRowAtIndexPath(indexPath, false);
    const std::shared_ptr<JSComic> comic = m_data.value(indexPath.row);
    if (!comic)
        return;
    if (followingType(*comic) == 2)
        KXUtil::clickEvent(QStringLiteral("UM_F_INTOGROUP"));
    else if (followingType(*comic) == 3)
        KXUtil::clickEvent(QStringLiteral("UM_F_INTOTOPIC"));
    // The model lets controllerDidUpdateComic find the comic the reader reports on; the path
    // serves viewDidAppear and cancelDownloadJsonTask.
    m_selectedModel = comic;
    m_selectedIndexPath = indexPath;
    // Any JSON download still running is stopped before the reader starts its own.
    KXDownloadManager::sharedInstance().cancelCurrentJsonDownload();
    KXFeedRoutes::openReader(this, comic->comicId(), this);
}

void KXSubscriptionController::controllerDidUpdateComic(H5ViewController*,
                                                        const std::shared_ptr<JSComic>& comic) {
    // Only updates for the comic opened from this list are applied; others are ignored.
    if (!comic || !m_selectedModel || comic->comicId() != m_selectedModel->comicId())
        return;
    // The reader's data replaces the fields, but the type is kept so the row keeps its layout. For
    // example, a series-update row (type 2) stays type 2 even if the incoming comic carries
    // another type.
    const auto type = m_selectedModel->type;
    m_selectedModel->updateFromComic(*comic);
    m_selectedModel->type = type;
}
