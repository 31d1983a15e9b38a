#pragma once
// A page that shows its item's first comments under its own content and opens the full comment list
// from them: the news page and the cloud-comic page. It keeps the preview, the comment count and the
// comment a reply goes to; the signed-out gates present the sign-in screen; the list, when popped,
// hands its comments back (newestComments) and the preview shows the first of them.
#include "comments/KXCommentCell.h"
#include "core/KXError.h"
#include "reader/KXCommentsTableViewController.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"

#include <QJsonValue>
#include <QList>
#include <memory>
#include <optional>

class JSComicComment;
class KXPlainButton;

class KXCommentPreviewPage : public BaseViewController,
                             public KXCommentCellDelegate,
                             public KXCommentsControllerProtocol {
    Q_OBJECT
  public:
    static constexpr int kPreviewSize = 2;

    explicit KXCommentPreviewPage(QObject* parent = nullptr);

    QList<std::shared_ptr<JSComicComment>> commentArray() const { return m_commentArray; }
    qint64 commentCount() const { return m_commentCount; }
    TableView* tableView() const { return m_tableView; }

    // The toolbar's comment button: a new comment, not a reply.
    void handleButtonCommentClicked();
    // The more-comments button: the list, to read.
    void getMoreComment();
    void popupCommentViewWith(const std::shared_ptr<JSComicComment>& comment, bool readyToComment);

    void newestComments(const QList<std::shared_ptr<JSComicComment>>& comments, qint64 count) override;
    void avatarButtonTapOn(qsizetype index) override;

  signals:
    void commentsLoaded();

  protected:
    // Gives the list its item; false when the page has none to give (nothing opens).
    virtual bool setCommentListItem(KXCommentsTableViewController* list) const = 0;
    // The count changed (the page's badge follows it).
    virtual void commentCountChanged() {}

    void presentLogin();
    // Opens the list ready to reply to the chosen comment (none: a new one), or the sign-in screen.
    void judgeLoginAndCommentShow();
    // A reply of the preview's list call: the comments and their count, or the error as a toast.
    void applyCommentPreview(const QList<std::shared_ptr<JSComicComment>>& comments, const QJsonValue& count,
                             const std::optional<KXError>& error);
    TableViewCell* commentCell(TableView* tableView, int row);
    // A new footer holding the more-comments button (the button is answered, the footer is its
    // parent); null when the preview already shows every comment.
    KXPlainButton* moreCommentsButton(TableView* tableView, const QString& title, const QString& name);

    TableView* m_tableView = nullptr;
    QList<std::shared_ptr<JSComicComment>> m_commentArray;
    qint64 m_commentCount = 0;
    std::shared_ptr<JSComicComment> m_commentToReply;
};
