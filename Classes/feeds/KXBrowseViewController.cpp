/*
 * Runs the comic feed's table, paging, per-row comment previews and in-place row actions. A
 * pull-down or pull-up asks the data source for a page and passes it a completion that carries a
 * KXListPaging request; pageArrived drops the reply if a later reload superseded that request,
 * otherwise it stops the controls and replaces or appends rows. When a drawn row's comic has no
 * cached comments, one fetch per comic is started; replies fill m_commentsDict and refresh only
 * the matching visible cells. Like, follow, comment and share change the shared JSComic objects,
 * then reload the table. Comment state is set in popUpCommentFor and cleared only after a
 * successful send.
 */
#include "feeds/KXBrowseViewController.h"

#include "api/KXAPI.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "feeds/KXFeedActions.h"
#include "feeds/KXFeedRoutes.h"
#include "feeds/KXFeedShare.h"
#include "feeds/KXFeedViews.h"
#include "feeds/KXFeedsLogic.h"
#include "feeds/KXFeedsNotifications.h"
#include "foundation/KXFoundationNotifications.h"
#include "services/WordFilter.h"
#include "ui/RefreshControl.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXProgressHUD.h"
#include "uikit/KXUtilUI.h"

namespace {

// Turns a notification object into a user id; anything that does not convert gives 0, which
// updateFollowStatus ignores.
qint64 browseUserId(const QVariant& object) {
    bool ok = false;
    const qint64 id = object.toLongLong(&ok);
    return ok ? id : 0;
}

} // namespace

// The host gets a callback that closes the input without sending, used when the user dismisses the
// bar.
KXBrowseViewController::KXBrowseViewController(QObject* parent)
    : BaseViewController(parent),
      m_commentBar(std::make_unique<KXCommentBarHost>(this, this, [this] { cancelCommentInput(); })) {}

KXBrowseViewController::~KXBrowseViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The bar and the mask live on the navigation controller's view, which may outlive the feed.
    m_commentBar.reset();
}

// Made on first call, so updateComics and updateFollowStatus can use the table before or after the
// view loads; this controller is both its data source and delegate.
TableView* KXBrowseViewController::tableView() {
    if (!m_table) {
        m_table = new TableView(TableView::Style::Plain);
        m_table->setObjectName(QStringLiteral("browseTable"));
        m_table->setAutoFillBackground(true);
        QPalette palette = m_table->palette();
        palette.setColor(QPalette::Window, QColor("#F2F2F2"));
        m_table->setPalette(palette);
        m_table->registerCell(KXBrowseViewCell::kReuseIdentifier, [] { return new KXBrowseViewCell(); });
        m_table->setDataSource(this);
        m_table->setDelegate(this);
    }
    return m_table;
}

// The table must be parented and filled before setupRefreshControl, which attaches the header and
// footer to m_table.
void KXBrowseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_commentsDict.clear();
    tableView()->setParent(view());
    KXFeedViews::fill(view(), m_table);
    m_table->show();
    setupRefreshControl();
    setupNotificationEvent();
}

// The header's pull runs reloadFromDataSource and the footer's drag past the end runs
// pullNextPage.
void KXBrowseViewController::setupRefreshControl() {
    if (m_hasRefreshHeader) {
        m_header = new RefreshControl(m_table);
        connect(m_header, &RefreshControl::refreshRequested, this,
                &KXBrowseViewController::reloadFromDataSource);
    }
    if (m_hasRefreshFooter) {
        m_footer = new LoadMoreControl(m_table, LoadMoreControl::Trigger::DragPastEnd);
        connect(m_footer, &LoadMoreControl::loadMoreRequested, this, &KXBrowseViewController::pullNextPage);
    }
}

// The completion holds the feed through a QPointer, so a reply that comes after the feed is
// destroyed does nothing.
KXBrowseViewControllerDataSource::Completion
KXBrowseViewController::completionFor(const KXListPaging::Request& request) {
    const QPointer<KXBrowseViewController> self(this);
    return [self, request](const QList<std::shared_ptr<JSComic>>& comics, bool end,
                           std::optional<KXError> error) {
        if (self)
            self->pageArrived(request, comics, end, error);
    };
}

// Without a data source the header is ended at once so its spinner does not stay on.
void KXBrowseViewController::reloadFromDataSource() {
    auto* source = dynamic_cast<KXBrowseViewControllerDataSource*>(m_dataSource.data());
    if (!source) {
        if (m_header)
            m_header->endRefreshing();
        return;
    }
    // Nothing while a reload is out: its reply answers this pull too.
    if (const auto request = m_paging.startRefresh())
        source->browseViewControllerDidPullToReloadData(this, completionFor(*request));
}

// The paging state is touched only when there is a source, so a feed without one never records a
// page as requested.
void KXBrowseViewController::pullNextPage() {
    auto* source = dynamic_cast<KXBrowseViewControllerDataSource*>(m_dataSource.data());
    const auto request = source ? m_paging.startNext() : std::nullopt;
    if (!request) {
        // No one to ask, or a page on its way: the footer stops at once.
        if (m_footer)
            m_footer->endLoading();
        return;
    }
    source->browseViewControllerDidPullToNextPage(this, request->page, completionFor(*request));
}

// Example from the header's rule: page 2 comes without error and endOfList false, so the counter
// moves past it and the footer is reset; with endOfList true the counter stays and the footer
// shows no more data.
void KXBrowseViewController::pageArrived(const KXListPaging::Request& request,
                                         const QList<std::shared_ptr<JSComic>>& comics, bool endOfList,
                                         const std::optional<KXError>& error) {
    if (!m_paging.take(request))
        return; // a reload went out after it
    // The counter moves past a page only while the list goes on.
    if (!error)
        m_paging.arrived(request, endOfList, !endOfList);
    // Both controls stop before the error check, so a failed page still ends the spinners and the
    // rows stay as they were.
    stopRefreshing(endOfList);
    if (error) {
        KXProgressHUD::showErrorWithMessage(error->localizedDescription);
        return;
    }
    // A refresh request replaces all rows; a next-page request appends to them.
    updateComics(comics, request.refresh);
}

// A follow or unfollow made anywhere posts these notifications, and every row by that user gets
// has_follow set to 1 or 0.
void KXBrowseViewController::setupNotificationEvent() {
    const QPointer<KXBrowseViewController> self(this);
    NotificationCenter::defaultCenter().addObserver(
        this, KXFoundationNotification::FollowUser, [self](const Notification& n) {
            if (self)
                self->updateFollowStatus(1, browseUserId(n.object));
        });
    NotificationCenter::defaultCenter().addObserver(
        this, KXFoundationNotification::UnfollowUser, [self](const Notification& n) {
            if (self)
                self->updateFollowStatus(0, browseUserId(n.object));
        });
}

// loadViewIfNeeded makes sure viewDidLoad has created the header; emitting refreshRequested then
// goes through the same connection as a user's pull.
void KXBrowseViewController::beginFetchComics() {
    loadViewIfNeeded();
    if (!m_comics.isEmpty() || !m_header)
        return;
    m_header->beginRefreshing();
    emit m_header->refreshRequested();
}

// A reload also clears the comment cache and the asked set, so the new rows fetch their comments
// again as they are drawn.
void KXBrowseViewController::updateComics(const QList<std::shared_ptr<JSComic>>& comics, bool reload) {
    if (reload) {
        m_commentsDict.clear();
        m_commentsAsked.clear();
        m_comics.clear();
    }
    m_comics.append(comics);
    tableView()->reloadData();
}

// At the end of the list the footer is marked as having no more data; otherwise it is reset so the
// next drag can trigger it again.
void KXBrowseViewController::stopRefreshing(bool endOfList) {
    if (m_footer) {
        if (endOfList) {
            m_footer->endLoading();
            m_footer->setNoMoreData();
        } else {
            m_footer->reset();
        }
    }
    if (m_header)
        m_header->endRefreshing();
}

// nullopt means the comments have not arrived yet, which is different from an empty list that did
// arrive.
std::optional<KXBrowseViewController::Comments> KXBrowseViewController::commentsOf(qint64 comicId) const {
    const auto it = m_commentsDict.constFind(comicId);
    if (it == m_commentsDict.constEnd())
        return std::nullopt;
    return *it;
}

// Rows.

int KXBrowseViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_comics.size());
}

double KXBrowseViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath&) {
    return KXBrowseViewCell::rowHeight(tableView->width());
}

// value() gives a null comic for an out-of-range row, and a null comic is given no comments.
TableViewCell* KXBrowseViewController::cellForRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    auto* cell = static_cast<KXBrowseViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXBrowseViewCell::kReuseIdentifier));
    const std::shared_ptr<JSComic> comic = m_comics.value(indexPath.row);
    cell->configComic(comic);
    cell->setDelegate(this);
    const auto comments = comic ? commentsOf(comic->comicId()) : std::nullopt;
    cell->configComments(comments);
    // Comments load lazily: drawing a row whose comic has no cached list is what starts its fetch.
    if (!comments)
        reloadComicCommentByIndex(indexPath.row);
    return cell;
}

// Rejects indexes that are no longer valid, for example one taken before a reload shrank m_comics,
// and null comics.
void KXBrowseViewController::reloadComicCommentByIndex(int row) {
    if (row < 0 || row >= m_comics.size() || !m_comics[row])
        return;
    const std::shared_ptr<JSComic> comic = m_comics[row];
    const qint64 comicId = comic->comicId();
    // One request per comic until the next reload, however often its row is drawn meanwhile.
    if (m_commentsAsked.contains(comicId))
        return;
    m_commentsAsked.insert(comicId);
    // On error the id leaves the asked set, so the next time the row is drawn the fetch is tried
    // again; only the first kCommentPageSize (10) comments of page 1 are requested.
    KXAPI::getComicsComment(
        [this, comicId](Comments comments, QJsonValue, std::optional<KXError> error) {
            if (error) {
                m_commentsAsked.remove(comicId);
                return;
            }
            m_commentsDict.insert(comicId, comments);
            showCommentsInVisibleRows(comicId);
        },
        {{"comic_id", QString::number(comicId)},
         {"page", "1"},
         {"pagesize", QString::number(kCommentPageSize)}},
        {"comic_id", "page", "pagesize"}, this);
}

// Cells are matched by comic id instead of row, because rows can be reused or moved while the
// request is out.
void KXBrowseViewController::showCommentsInVisibleRows(qint64 comicId) {
    for (TableViewCell* visible : m_table->visibleCells())
        if (auto* cell = qobject_cast<KXBrowseViewCell*>(visible);
            cell && cell->comic() && cell->comic()->comicId() == comicId)
            cell->configComments(commentsOf(comicId));
}

void KXBrowseViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (const auto comic = m_comics.value(indexPath.row))
        jumpToH5ViewControllerWithComicID(comic->comicId());
}

void KXBrowseViewController::scrollViewDidScroll(ScrollView* scrollView) {
    if (auto* delegate = dynamic_cast<KXBrowseViewControllerScrollDelegate*>(m_scrollDelegate.data()))
        delegate->browseScrollViewDidScrollToPosition(scrollView, scrollView->contentOffset());
}

// If there is no target offset, the delegate is given 0.
void KXBrowseViewController::scrollViewWillEndDragging(ScrollView* scrollView, const QPointF&,
                                                       QPointF* target) {
    if (auto* delegate = dynamic_cast<KXBrowseViewControllerScrollDelegate*>(m_scrollDelegate.data()))
        delegate->browseScrollViewDidEndDraggingToPositionY(scrollView, target ? target->y() : 0);
}

// Jumps.

void KXBrowseViewController::jumpToSomeoneViewControllerWithUserID(qint64 userId) {
    KXBrowseAnalyticsEvent::toSomeoneEventWith(m_browseType);
    KXFeedRoutes::openUserPage(this, userId);
}

void KXBrowseViewController::jumpToH5ViewControllerWithComicID(qint64 comicId) {
    KXBrowseAnalyticsEvent::toComicEventWith(m_browseType);
    KXFeedRoutes::openReader(this, comicId, this);
}

// Only the first row with the same comic id is updated in place and the table redrawn.
void KXBrowseViewController::controllerDidUpdateComic(H5ViewController*,
                                                      const std::shared_ptr<JSComic>& comic) {
    if (!comic)
        return;
    for (const auto& row : m_comics) {
        if (row && row->comicId() == comic->comicId()) {
            row->updateFromComic(*comic);
            m_table->reloadData();
            return;
        }
    }
}

// Actions.

bool KXBrowseViewController::isLogin() {
    return KXFeedRoutes::signedInOrPresent(this);
}

// A comic without author_id opens the user page with id 0.
void KXBrowseViewController::didTappedAvatarImageInBrowseViewCell(KXBrowseViewCell* cell) {
    if (cell && cell->comic())
        jumpToSomeoneViewControllerWithUserID(cell->comic()->author_id.value_or(0));
}

void KXBrowseViewController::didTappedFavorButtonInBrowseViewCell(KXBrowseViewCell* cell) {
    if (cell && cell->comic() && isLogin())
        likeWithComic(cell->comic());
}

// Comics already liked (has_like nonzero) or with no valid id are skipped; the table redraws
// unless the outcome is Refused.
void KXBrowseViewController::likeWithComic(const std::shared_ptr<JSComic>& comic) {
    if (!comic || comic->has_like.value_or(0) != 0 || comic->comicId() <= 0)
        return;
    KXBrowseAnalyticsEvent::likeEventWith(m_browseType);
    KXFeedActions::like(comic, this, [this](KXFeedActions::LikeOutcome outcome, auto) {
        if (outcome != KXFeedActions::LikeOutcome::Refused)
            m_table->reloadData();
    });
}

// has_follow 1 means already followed, so the tap unfollows; any other value, including a missing
// one, follows, and only a follow is logged.
void KXBrowseViewController::didTappedFollowUserInBrowseViewCell(KXBrowseViewCell* cell) {
    if (!cell || !cell->comic() || !isLogin())
        return;
    const auto& comic = cell->comic();
    const qint64 author = comic->author_id.value_or(0);
    if (comic->has_follow.value_or(0) == 1) {
        followOrNot(false, author);
    } else {
        followOrNot(true, author);
        KXBrowseAnalyticsEvent::followUserEventWith(m_browseType);
    }
}

// When the action's callback runs, every row by that author is updated and a toast reports the
// result.
void KXBrowseViewController::followOrNot(bool follow, qint64 userId) {
    if (userId <= 0)
        return;
    KXFeedActions::follow(follow, userId, this, [this, follow, userId](auto) {
        updateFollowStatus(follow ? 1 : 0, userId);
        KXUtil::showTostWithMessage(follow ? KXLocalizedString("Follow success")
                                           : KXLocalizedString("Cancel follow success"));
    });
}

// All rows by the author change, since one user can have several comics in the feed.
void KXBrowseViewController::updateFollowStatus(int status, qint64 userId) {
    if (userId <= 0)
        return;
    for (const auto& comic : m_comics)
        if (comic && comic->author_id.value_or(0) == userId)
            comic->has_follow = status;
    tableView()->reloadData();
}

void KXBrowseViewController::didTappedCommentButtonInBrowseViewCell(KXBrowseViewCell* cell,
                                                                    bool replyToLatestComment) {
    if (!cell || !cell->comic() || !isLogin())
        return;
    popUpCommentFor(cell->comic(), replyToLatestComment);
}

// Replying needs the first cached comment; if the comments have not arrived or the list is empty,
// value(0) is null and nothing opens.
void KXBrowseViewController::popUpCommentFor(const std::shared_ptr<JSComic>& comic, bool replyToLatest) {
    if (!comic)
        return;
    std::shared_ptr<JSComicComment> replyTo;
    if (replyToLatest) {
        const auto comments = commentsOf(comic->comicId());
        replyTo = comments ? comments->value(0) : nullptr;
        if (!replyTo)
            return;
    }
    m_commentComic = comic;
    m_commentToReply = replyTo;
    KXInputField* bar = inputField();
    // Text typed for another comic or another comment is dropped; a failed one's stays.
    const std::optional<qint64> replyId = replyTo ? replyTo->comment_id : std::nullopt;
    // Example: text typed for comic A and then the bar opened for comic B, or for another reply
    // target, clears the bar; reopening for A with the same target after a failed send keeps the
    // text.
    if (m_typedFor != comic || m_typedReplyTo != replyId)
        bar->resetInputField();
    m_typedFor = comic;
    m_typedReplyTo = replyId;
    m_commentBar->open();
}

KXInputField* KXBrowseViewController::inputField() {
    return m_commentBar->bar();
}

bool KXBrowseViewController::isCommentInputOpen() const {
    return m_commentBar->isOpen();
}

// Uses existingBar so no bar is created here; an empty name means a plain comment with no reply
// target.
void KXBrowseViewController::inputWillBeginEditing() {
    if (KXInputField* bar = m_commentBar->existingBar())
        bar->setReplyTo(m_commentToReply ? m_commentToReply->nickname.value_or(QString()) : QString());
}

void KXBrowseViewController::closeCommentInput() {
    m_commentBar->close();
}

void KXBrowseViewController::cancelCommentInput() {
    closeCommentInput();
}

// The bar closes first; when the cleaned text is empty the reply target is dropped, but the comic
// stays set.
void KXBrowseViewController::inputDoneWithText(const QString& text) {
    closeCommentInput();
    const QString cleaned = KXCommentText::clean(text);
    if (cleaned.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
        m_commentToReply.reset();
        return;
    }
    submitCommentWithContent(cleaned);
}

// Two callbacks run on the reply: model bumps the comic's comment count, and screen updates this
// feed.
void KXBrowseViewController::submitCommentWithContent(const QString& text) {
    const std::shared_ptr<JSComic> comic = m_commentComic;
    if (!comic)
        return;
    auto comment = std::make_shared<JSComicComment>();
    comment->message = WordFilter::shared().filter(text);
    comment->comic_id = comic->comicId();
    // The comic counts the comment even when the feed has gone.
    auto model = [comic](qint64, auto, std::optional<KXError> error) {
        if (!error)
            comic->comments = comic->comments.value_or(0) + 1;
    };
    auto screen = [this, comic](qint64, auto, std::optional<KXError> error) {
        if (error) {
            // The text and the reply target stay for another try.
            KXUtil::showTostWithMessage(KXLocalizedString("Error, please try again later."));
            return;
        }
        m_commentToReply.reset();
        m_commentComic.reset();
        m_typedFor.reset();
        if (KXInputField* bar = m_commentBar->existingBar())
            bar->resetInputField();
        KXUtil::showTostWithMessage(KXLocalizedString("Success!"));
        // The reply names the comic, not the row it had when the input opened.
        m_commentsAsked.remove(comic->comicId());
        const qsizetype row = m_comics.indexOf(comic);
        if (row >= 0)
            reloadComicCommentByIndex(int(row));
        m_table->reloadData();
    };
    KXAPI::addComicsComment(comment, m_commentToReply, {model, screen}, this);
}

// The tapped comic is kept so managerWillShare knows what to share once a platform is chosen.
void KXBrowseViewController::didTappedShareButtonInBrowseViewCell(KXBrowseViewCell* cell) {
    if (!cell || !cell->comic() || !isLogin())
        return;
    m_shareComic = cell->comic();
    KXFeedShare::popUpPanel(this, m_shareManager, m_sharePopView);
}

// The comic from the last share tap is used; without a manager nothing is shared, and the table
// redraws on completion only while the feed exists.
void KXBrowseViewController::managerWillShare(int shareType) {
    const std::shared_ptr<JSComic> comic = m_shareComic;
    if (!comic || !m_shareManager)
        return;
    KXBrowseAnalyticsEvent::shareEventWith(m_browseType, shareType);
    const QPointer<KXBrowseViewController> self(this);
    KXFeedShare::share(*m_shareManager, comic, shareType, view(), [self] {
        if (self)
            self->m_table->reloadData();
    });
}
