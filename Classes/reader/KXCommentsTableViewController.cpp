/*
 * The full comment list for one item. viewDidLoad builds the table, the pull-to-refresh and
 * load-more controls, and asks for the first page. getComentList gets a request from m_paging,
 * sends it to the API for the item's kind, and applyPage folds the reply into m_commentArray. The
 * input bar and the tap mask sit on barHost(), and keyboard notifications move them; those
 * observers live only from viewWillAppear to viewWillDisappear. Sending a comment splits its
 * completion in two: one part updates the opener's count, the other refreshes the screen. After a
 * pop, viewDidDisappear hands the comments back.
 */
#include "reader/KXCommentsTableViewController.h"

#include "api/KXAPI.h"
#include "core/KXLog.h"
#include "core/Localization.h"
#include "core/NotificationCenter.h"
#include "foundation/KXNumber.h"
#include "foundation/KXUtil.h"
#include "foundation/Settings.h"
#include "reader/KXReaderRoutes.h"
#include "services/WordFilter.h"
#include "store/JSAchievement.h"
#include "store/JSComicComment.h"
#include "store/JSUserProfile.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshControl.h"
#include "ui/ViewAnimation.h"
#include "uikit/KXEmptyTableViewCell.h"
#include "uikit/KXUtilUI.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>

KXCommentsTableViewController::KXCommentsTableViewController(QObject* parent) : BaseViewController(parent) {
    setTitle(KXLocalizedString("Comment"));
}

KXCommentsTableViewController::~KXCommentsTableViewController() {
    // The keyboard observers' lambdas capture this, so they must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The bar and the mask live on the navigation view, which may outlive the screen.
    delete m_inputField.data();
    delete m_maskView.data();
}

KXCommentsTableViewController::Kind KXCommentsTableViewController::kind() const {
    if (m_comicId != 0)
        return Kind::Comic;
    if (m_newsId != 0)
        return Kind::News;
    if (m_cloudId != 0)
        return Kind::Cloud;
    return Kind::None;
}

// Follows kind(), so when comic and news ids are both set, the comic id is returned and the news
// id is never used; Kind::None gives 0.
qint64 KXCommentsTableViewController::currentID() const {
    switch (kind()) {
    case Kind::Comic:
        return m_comicId;
    case Kind::News:
        return m_newsId;
    case Kind::Cloud:
        return m_cloudId;
    case Kind::None:
        break;
    }
    return 0;
}

// ---- set-up ---------------------------------------------------------------------------------------

void KXCommentsTableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    m_tableView = new TableView(TableView::Style::Plain, view());
    m_tableView->setObjectName(QStringLiteral("commentListTable"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerCell(KXCommentCell::kReuseIdentifier, [] { return new KXCommentCell(); });
    m_tableView->registerCell(KXEmptyTableViewCell::kReuseIdentifier,
                              [] { return new KXEmptyTableViewCell(); });
    // The input bar lies over the bottom of the table, so a bottom inset of its height lets the
    // last row scroll up above it.
    m_tableView->setContentInset(QMarginsF(0, 0, 0, KXInputField::kHeight));
    m_tableView->show();
    m_refresh = new RefreshControl(m_tableView);
    connect(m_refresh, &RefreshControl::refreshRequested, this, &KXCommentsTableViewController::refresh);
    m_loadMore = new LoadMoreControl(m_tableView);
    connect(m_loadMore, &LoadMoreControl::loadMoreRequested, this, &KXCommentsTableViewController::loadMore);
    // The filter (eventFilter) keeps the table the size of the view on each resize; nothing else
    // sizes it.
    view()->installEventFilter(this);

    BarButtonItem* back = KXReaderRoutes::barButton(QStringLiteral("BackButton"), KXLocalizedString("Back"),
                                                    [this]() { onBack(); });
    back->setObjectName(QStringLiteral("commentListBack"));
    navigationItem()->setLeftBarButtonItem(back);

    // The first load is a refresh, so it goes through startRefresh and replaces whatever the array
    // held.
    m_commentArray.clear();
    getComentList(true);
}

// It never consumes an event: both cases only react, then the base filter decides.
bool KXCommentsTableViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::Resize && m_tableView)
        m_tableView->setGeometry(view()->rect());
    if (watched == m_maskView && event->type() == QEvent::MouseButtonRelease)
        onTapMaskView();
    return BaseViewController::eventFilter(watched, event);
}

// Once pushed, the bar and mask belong to the navigation view, so they cover the whole navigation
// screen; before that they fall back to this view.
QWidget* KXCommentsTableViewController::barHost() {
    NavigationController* navigation = navigationController();
    return navigation ? navigation->view() : view();
}

KXInputField* KXCommentsTableViewController::inputField() {
    // The QPointer becomes null if the host deletes the bar, so the next call builds a new one
    // instead of using a dangling pointer.
    if (!m_inputField) {
        QWidget* host = barHost();
        m_inputField = new KXInputField(QRect(0, 0, host->width(), KXInputField::kHeight), host);
        m_inputField->setDelegate(this);
    }
    return m_inputField;
}

void KXCommentsTableViewController::placeInputBar(int keyboardHeight) {
    KXInputField* bar = inputField();
    QWidget* host = barHost();
    // A bar made before the push was parented to this view; once barHost() becomes the navigation
    // view, it is moved there.
    if (bar->parentWidget() != host)
        bar->setParent(host);
    // The bar rests on the keyboard's top edge. With a host 800 high, a bar 50 high and a 300
    // keyboard, y = 450; a keyboard height of 0 (the hide case) puts it at 750.
    const QRect target(0, host->height() - bar->height() - keyboardHeight, host->width(), bar->height());
    ViewAnimation::animate(300, {ViewAnimation::frameTo(bar, target)});
    bar->show();
    bar->raise();
}

void KXCommentsTableViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Added on each appear and removed on each disappear, so observers do not pile up over
    // repeated pushes and pops.
    center.addObserver(this, Keyboard::kWillShow, [this](const Notification& note) {
        const QRect frame = note.userInfo.value(Keyboard::kFrameEndKey).toRect();
        // The mask comes up only when this bar's text view has focus, not for a keyboard raised by
        // some other field.
        if (m_inputField && m_inputField->inputTextView()->hasFocus()) {
            QWidget* mask = maskView();
            mask->show();
            mask->stackUnder(m_inputField);
        }
        placeInputBar(frame.height());
    });
    center.addObserver(this, Keyboard::kWillHide, [this](const Notification&) { placeInputBar(0); });
    KXInputField* bar = inputField();
    // The first placement is immediate, at the bottom of the host with no keyboard.
    bar->setGeometry(0, barHost()->height() - bar->height(), barHost()->width(), bar->height());
    bar->updateLayout();
    bar->show();
    bar->raise();
    // This runs once per request: viewWillDisappear clears the flag, so coming back from a pushed
    // screen does not reopen the keyboard.
    if (m_readyToComment)
        popUpCommentReplyingTo(m_commentToReply);
}

void KXCommentsTableViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (m_inputField) {
        m_inputField->hideKeyboard();
        m_inputField->hide();
    }
    removeMaskView();
    NotificationCenter::defaultCenter().removeObserver(this);
    m_readyToComment = false;
}

void KXCommentsTableViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // The stack changes after the life-cycle calls: look once the pop has settled.
    QPointer<NavigationController> navigation = navigationController();
    QMetaObject::invokeMethod(
        this,
        [this, navigation]() {
            if (navigation && navigation->viewControllers().contains(this))
                return; // covered by a pushed screen, not left
            // Left before its first page came, the list knows nothing of the comments: the opener
            // keeps what it shows.
            if (!m_firstPageArrived)
                return;
            *m_handedBack = {true, m_commentArray, m_commentCount};
            // m_delegate is a QPointer, so an opener that has gone away gives null, and the
            // dynamic_cast skips the call.
            if (auto* opener = dynamic_cast<KXCommentsControllerProtocol*>(m_delegate.data()))
                opener->newestComments(m_commentArray, m_commentCount);
        },
        Qt::QueuedConnection);
}

void KXCommentsTableViewController::onBack() {
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// ---- paging ---------------------------------------------------------------------------------------

void KXCommentsTableViewController::getComentList(bool reload) {
    // With no request, paging holds nothing to send. For a refresh there is no spinner to stop, so
    // only a pull-up needs its spinner ended.
    const auto request = reload ? m_paging.startRefresh() : m_paging.startNext();
    if (!request) {
        if (!reload)
            m_loadMore->endLoading(); // a page is on its way
        return;
    }
    const qint64 id = currentID();
    // A reply that arrives after the screen is deleted finds self null and is dropped.
    QPointer<KXCommentsTableViewController> self(this);
    auto done = [self, request = *request](QList<std::shared_ptr<JSComicComment>> comments, QJsonValue count,
                                           std::optional<KXError> error) {
        if (self)
            self->applyPage(request, comments, KXNumber::integerValue(count), error);
    };
    const int page = request->page;
    switch (kind()) {
    case Kind::Comic: {
        // Only the comic call takes string values with a sorted key list; the news and cloud calls
        // take the raw numbers.
        const QVariantMap parameters{{"comic_id", QString::number(id)},
                                     {"page", QString::number(page)},
                                     {"pagesize", QString::number(kPageSize)}};
        QStringList keys = parameters.keys();
        keys.sort();
        KXAPI::getComicsComment(done, parameters, keys, this);
        break;
    }
    case Kind::News:
        KXAPI::getNewsCommentList({{"news_id", id}, {"page", page}, {"pagesize", kPageSize}}, done, this);
        break;
    case Kind::Cloud:
        KXAPI::getCloundComicCommentList({{"comic_id", id}, {"page", page}, {"pagesize", kPageSize}}, done,
                                         this);
        break;
    case Kind::None:
        // Nothing to ask about: the spinner that asked stops.
        done({}, QJsonValue(), std::nullopt);
        break;
    }
}

void KXCommentsTableViewController::applyPage(const KXListPaging::Request& request,
                                              const QList<std::shared_ptr<JSComicComment>>& comments,
                                              qint64 count, const std::optional<KXError>& error) {
    // If paging no longer takes this request (for example after m_paging.cancel() in a send), the
    // reply is dropped and even the spinners stay as they are.
    if (!m_paging.take(request))
        return;
    if (!error)
        m_paging.arrived(request, comments.size() < kPageSize, !comments.isEmpty());
    if (request.refresh)
        m_refresh->endRefreshing();
    m_loadMore->endLoading(); // also a pull-up that this refresh went out over
    if (error) {
        KXUtil::showAlertToastWithMessage(error->localizedDescription);
        emit listLoaded();
        return;
    }
    // Set only on success, so a screen whose every reply failed hands nothing back to its opener.
    m_firstPageArrived = true;
    // A refresh replaces what was shown, also by nothing.
    if (request.refresh)
        m_commentArray.clear();
    // The server's count is taken even when the page is empty.
    m_commentCount = count;
    if (!comments.isEmpty()) {
        // Null entries in the reply are skipped, so every element in m_commentArray can be
        // dereferenced by the table methods.
        for (const std::shared_ptr<JSComicComment>& comment : comments)
            if (comment) {
                comment->checkValueNull();
                m_commentArray.append(comment);
            }
        // The load-more control is re-armed only when comments came; an empty page leaves it as it
        // was.
        m_loadMore->reset();
        m_loadMore->show();
    }
    m_tableView->reloadData();
    emit listLoaded();
}

void KXCommentsTableViewController::refresh() {
    getComentList(true);
}

void KXCommentsTableViewController::loadMore() {
    // There are three outcomes: ask for the next page, show the end toast and retire the control,
    // or just stop the spinner.
    switch (m_paging.reachEnd()) {
    case KXListPaging::EndAction::LoadNext:
        getComentList(false);
        return;
    case KXListPaging::EndAction::ShowEnd:
        m_loadMore->endLoading();
        KXUtil::showAlertToastWithMessage(KXLocalizedString("That's all."));
        m_loadMore->setNoMoreData();
        m_loadMore->hide();
        return;
    case KXListPaging::EndAction::Nothing:
        m_loadMore->endLoading();
        return;
    }
}

// ---- table ----------------------------------------------------------------------------------------

int KXCommentsTableViewController::numberOfRowsInSection(TableView*, int) {
    // An empty list still shows one row, the placeholder inviting a first comment.
    return m_commentArray.isEmpty() ? 1 : int(m_commentArray.size());
}

TableViewCell* KXCommentsTableViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                    const IndexPath& indexPath) {
    if (m_commentArray.isEmpty()) {
        auto* empty = static_cast<KXEmptyTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(KXEmptyTableViewCell::kReuseIdentifier));
        empty->titleLabel()->setText(KXLocalizedString("Leave a Comment!"));
        return empty;
    }
    auto* cell = static_cast<KXCommentCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXCommentCell::kReuseIdentifier));
    cell->cellFillWith(*m_commentArray.at(indexPath.row), indexPath.row);
    cell->setDelegate(this);
    return cell;
}

double KXCommentsTableViewController::heightForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    if (m_commentArray.isEmpty())
        return KXEmptyTableViewCell::cellHeight();
    return KXCommentCell::heightForComment(*m_commentArray.at(indexPath.row), tableView->width());
}

void KXCommentsTableViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // This also covers the placeholder row when the list is empty, so tapping it does nothing.
    if (indexPath.row < 0 || indexPath.row >= m_commentArray.size())
        return;
    popUpCommentReplyingTo(m_commentArray.at(indexPath.row));
}

void KXCommentsTableViewController::avatarButtonTapOn(qsizetype index) {
    if (index < 0 || index >= m_commentArray.size())
        return;
    // A comment without user_id opens the user page with 0.
    KXReaderRoutes::openUserPage(this, m_commentArray.at(index)->user_id.value_or(0));
}

// ---- writing --------------------------------------------------------------------------------------

QWidget* KXCommentsTableViewController::maskView() {
    // Made once on barHost() and filtered for taps; its geometry is reset on every call so it
    // follows a resized host.
    if (!m_maskView) {
        m_maskView = new QWidget(barHost());
        m_maskView->setObjectName(QStringLiteral("commentMask"));
        m_maskView->installEventFilter(this);
    }
    m_maskView->setGeometry(barHost()->rect());
    return m_maskView;
}

void KXCommentsTableViewController::removeMaskView() {
    if (m_maskView)
        m_maskView->hide();
}

void KXCommentsTableViewController::popUpCommentReplyingTo(const std::shared_ptr<JSComicComment>& target) {
    const std::shared_ptr<JSComicComment> comment =
        target; // may be commentToReply itself, which a reset clears
    QWidget* mask = maskView();
    mask->show();
    // Raising the bar first, then stacking the mask under it, leaves the mask between the page and
    // the bar.
    inputField()->raise();
    mask->stackUnder(inputField());
    inputField()->updateLayout();
    const std::optional<qint64> id = comment ? comment->comment_id : std::nullopt;
    // Text typed for another comment (or for a plain comment) is dropped.
    if (m_lastComentId != id)
        resetCommentInput();
    m_commentToReply = comment;
    inputField()->showKeyboard();
}

// This clears both the target and the typed text, so the next send is a plain comment.
void KXCommentsTableViewController::resetCommentInput() {
    m_commentToReply.reset();
    inputField()->resetInputField();
    inputField()->updateLayout();
}

void KXCommentsTableViewController::setUpPreLabel() {
    KXInputField* bar = inputField();
    if (!m_commentToReply) {
        bar->setReplyTo({});
        return;
    }
    // Replying to one's own comment shows no "reply to" name.
    if (m_commentToReply->user_id.value_or(0) == Settings::getUserId())
        bar->setReplyTo({});
    else
        bar->setReplyTo(m_commentToReply->nickname.value_or(QString()));
    // Going back to a reply already begun: no hint over the text.
    if (m_commentToReply->comment_id == m_lastComentId && bar->hasInput())
        bar->setReplyTo({});
}

void KXCommentsTableViewController::onTapMaskView() {
    inputField()->hideKeyboard();
    removeMaskView();
}

void KXCommentsTableViewController::inputWillBeginEditing() {
    setUpPreLabel();
}

// The reply target is remembered here so popUpCommentReplyingTo can tell whether the draft belongs
// to the comment tapped next.
void KXCommentsTableViewController::inputWillEndEditing() {
    removeMaskView();
    if (m_commentToReply)
        m_lastComentId = m_commentToReply->comment_id;
}

void KXCommentsTableViewController::inputDoneWithText(const QString& text) {
    submitCommentWithContent(text);
}

void KXCommentsTableViewController::submitCommentWithContent(const QString& text) {
    removeMaskView();
    // After trimming and quote replacement, a text of only spaces counts as empty.
    QString cleaned = text.trimmed();
    KXUtil::replaceDoubleQuotes(cleaned);
    if (cleaned.isEmpty()) {
        KXUtil::showAlertToastWithMessage(KXLocalizedString("Type something please."));
        return;
    }
    // With no item, or with a send already in flight, the tap is ignored and the text stays in the
    // bar.
    if (kind() == Kind::None || m_sending)
        return;
    auto comment = std::make_shared<JSComicComment>();
    comment->message = WordFilter::shared().filter(cleaned);
    // Every kind stores the current id in comic_id.
    comment->comic_id = currentID();
    if (m_commentToReply) {
        comment->reply_to = m_commentToReply->comment_id;
        comment->reply_to_user = m_commentToReply->nickname;
    }
    m_sending = true;
    // A list left before the answer has handed its count back already: the opener hears it again.
    auto model = [handedBack = m_handedBack, opener = m_delegate](std::optional<KXError> error) {
        if (error || !handedBack->done)
            return;
        handedBack->count += 1;
        if (auto* protocol = dynamic_cast<KXCommentsControllerProtocol*>(opener.data()))
            protocol->newestComments(handedBack->comments, handedBack->count);
    };
    auto screen = [this](std::optional<KXError> error) {
        // Cleared on either outcome, so a failed send can be retried.
        m_sending = false;
        if (error) {
            // The text and the reply target stay for another try.
            KXUtil::showTostWithMessage(KXLocalizedString("Error, please try again later."));
            emit commentSent(false);
            return;
        }
        // The new comment is on the server now: a page asked for before it is stale.
        m_paging.cancel();
        // The refresh replaces the shown list, so the new comment appears where the server places
        // it.
        getComentList(true);
        m_tableView->reloadData();
        resetCommentInput();
        KXUtil::showTostWithMessage(KXLocalizedString("Success!"));
        emit commentSent(true);
    };
    // Each kind answers with its own results; both parts need only the error.
    const auto split = [model, screen](auto... results) {
        using Completion = std::function<void(decltype(results)..., std::optional<KXError>)>;
        return KXSplit<Completion>{
            [model](decltype(results)..., std::optional<KXError> error) { model(error); },
            [screen](decltype(results)..., std::optional<KXError> error) { screen(error); }};
    };
    // A null pointer whose type stands for the reward argument in the completion's signature.
    const auto reward = std::shared_ptr<JSAchievement>();
    switch (kind()) {
    case Kind::Comic:
        // The comic completion's first result is a qint64; the news and cloud completions take a
        // QJsonValue there.
        KXAPI::addComicsComment(comment, m_commentToReply, split(qint64(), reward), this);
        break;
    case Kind::News:
        KXAPI::addNewsComment(comment, m_commentToReply, split(QJsonValue(), reward), this);
        break;
    case Kind::Cloud:
        KXAPI::addCloundComment(comment, m_commentToReply, split(QJsonValue(), reward), this);
        break;
    case Kind::None:
        break;
    }
}
