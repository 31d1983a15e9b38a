/*
 * Shows a short preview of a comic's newest comments and their total, and routes taps to login,
 * the full comment list or a commenter's page. m_commentArray and m_commentCount are filled by
 * newestComments or applyCommentPreview, and both the table's cells and the "more" button read
 * them.
 */
#include "reader/KXCommentPreviewPage.h"

#include "foundation/KXNumber.h"
#include "foundation/Settings.h"
#include "reader/KXReaderRoutes.h"
#include "store/JSComicComment.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXUtilUI.h"

KXCommentPreviewPage::KXCommentPreviewPage(QObject* parent) : BaseViewController(parent) {}

void KXCommentPreviewPage::presentLogin() {
    KXReaderRoutes::presentLogin(this);
}

void KXCommentPreviewPage::handleButtonCommentClicked() {
    // Clears any reply target, so the button opens a new top-level comment.
    m_commentToReply.reset();
    judgeLoginAndCommentShow();
}

void KXCommentPreviewPage::judgeLoginAndCommentShow() {
    // Logged-in users get the list open for writing, replying to m_commentToReply if one is set.
    if (Settings::isLogin())
        popupCommentViewWith(m_commentToReply, true);
    else
        presentLogin();
}

void KXCommentPreviewPage::getMoreComment() {
    // Opens the full list with no reply target and no comment field ready.
    if (Settings::isLogin())
        popupCommentViewWith(nullptr, false);
    else
        presentLogin();
}

void KXCommentPreviewPage::popupCommentViewWith(const std::shared_ptr<JSComicComment>& comment,
                                                bool readyToComment) {
    auto* list = new KXCommentsTableViewController();
    // If setCommentListItem rejects the list, the list is deleted here and nothing is pushed.
    if (!setCommentListItem(list)) {
        delete list;
        return;
    }
    list->setCommentToReply(comment);
    list->setReadyToComment(readyToComment);
    list->setDelegate(this);
    KXReaderRoutes::push(this, list);
}

void KXCommentPreviewPage::newestComments(const QList<std::shared_ptr<JSComicComment>>& comments,
                                          qint64 count) {
    // With fewer than 3 comments all are kept. With 3 or more, only the first kPreviewSize are
    // kept.
    m_commentArray = comments.size() < 3 ? comments : comments.mid(0, kPreviewSize);
    m_commentCount = count;
    commentCountChanged();
    m_tableView->reloadData();
}

void KXCommentPreviewPage::avatarButtonTapOn(qsizetype index) {
    // Out-of-range taps are ignored. A comment without a user id opens user 0.
    if (index < 0 || index >= m_commentArray.size())
        return;
    KXReaderRoutes::openUserPage(this, m_commentArray.at(index)->user_id.value_or(0));
}

void KXCommentPreviewPage::applyCommentPreview(const QList<std::shared_ptr<JSComicComment>>& comments,
                                               const QJsonValue& count, const std::optional<KXError>& error) {
    // On error the toast shows and the current preview stays unchanged.
    if (error) {
        KXUtil::showAlertToastWithMessage(error->localizedDescription);
        return;
    }
    m_commentArray.clear();
    m_commentCount = KXNumber::integerValue(count);
    commentCountChanged();
    // Null entries are skipped, so the preview can hold fewer comments than the server sent.
    for (const std::shared_ptr<JSComicComment>& comment : comments)
        if (comment) {
            comment->checkValueNull();
            m_commentArray.append(comment);
        }
    m_tableView->reloadData();
    emit commentsLoaded();
}

TableViewCell* KXCommentPreviewPage::commentCell(TableView* tableView, int row) {
    // Assumes the reuse identifier yields a KXCommentCell and that row is within m_commentArray.
    auto* cell = static_cast<KXCommentCell*>(
        tableView->dequeueReusableCellWithIdentifier(KXCommentCell::kReuseIdentifier));
    cell->cellFillWith(*m_commentArray.at(row), row);
    cell->setDelegate(this);
    return cell;
}

KXPlainButton* KXCommentPreviewPage::moreCommentsButton(TableView* tableView, const QString& title,
                                                        const QString& name) {
    // No button is made once every comment is shown. For example, 3 shown with a count of 3 gives
    // nullptr, while a count of 10 gives a button.
    if (m_commentArray.size() >= m_commentCount)
        return nullptr;
    // The button sits 5 px down, 35 px high, on a 50 px footer that is its parent; the button, not
    // the footer, is returned.
    auto* footer = new QWidget();
    footer->resize(tableView->width(), 50);
    auto* more = new KXPlainButton(title, footer);
    more->setObjectName(name);
    more->setBackgroundColor(QColor(QStringLiteral("#767676")));
    more->setTitleColor(Qt::white);
    more->setGeometry(0, 5, tableView->width(), 35);
    connect(more, &KXPlainButton::clicked, this, &KXCommentPreviewPage::getMoreComment);
    return more;
}
