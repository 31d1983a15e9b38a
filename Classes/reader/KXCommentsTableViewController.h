#pragma once
// The full-screen list of the comments on one item, with the comment input bar under it. The item is
// a comic, a news item or a cloud comic (exactly one id set; the first of comic, news, cloud wins,
// and with none the screen loads and sends nothing). It pages through the comments 20 at a time,
// adds a comment or a reply, opens a commenter's user page, and when it is popped hands the comments
// it holds back to its opener (KXCommentsControllerProtocol), once a page of them came.
//
// Opening: auto* list = new KXCommentsTableViewController(); list->setComic_id(id);
// list->setCommentToReply(comment or nullptr); list->setReadyToComment(true); list->setDelegate(this);
// navigationController()->pushViewController(list, true);
#include "comments/KXCommentCell.h"
#include "comments/KXInputField.h"
#include "core/KXError.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class JSComicComment;
class LoadMoreControl;
class RefreshControl;

// Implemented by the opener (a QObject).
class KXCommentsControllerProtocol {
  public:
    virtual ~KXCommentsControllerProtocol() = default;
    virtual void newestComments(const QList<std::shared_ptr<JSComicComment>>& comments, qint64 count) = 0;
};

class KXCommentsTableViewController : public BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public KXCommentCellDelegate,
                                      public KXInputFieldDelegate {
    Q_OBJECT
  public:
    enum class Kind { None, Comic, News, Cloud };
    static constexpr int kPageSize = 20;
    static inline const QString kEmptyText = QStringLiteral("Leave a Comment!");

    explicit KXCommentsTableViewController(QObject* parent = nullptr);
    ~KXCommentsTableViewController() override;

    void setComic_id(qint64 id) { m_comicId = id; }
    void setNews_id(qint64 id) { m_newsId = id; }
    void setCloud_id(qint64 id) { m_cloudId = id; }
    void setReadyToComment(bool ready) { m_readyToComment = ready; }
    void setCommentToReply(const std::shared_ptr<JSComicComment>& comment) { m_commentToReply = comment; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    Kind kind() const;
    qint64 currentID() const;
    std::shared_ptr<JSComicComment> commentToReply() const { return m_commentToReply; }
    QList<std::shared_ptr<JSComicComment>> commentArray() const { return m_commentArray; }
    qint64 commentCount() const { return m_commentCount; }
    // The page the next pull asks for.
    int page() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }
    TableView* tableView() const { return m_tableView; }
    KXInputField* inputField();
    LoadMoreControl* loadMoreControl() const { return m_loadMore; }

    // ---- paging ----
    void getComentList(bool reload);
    // Pull-to-refresh and the infinite scroll reaching the end.
    void refresh();
    void loadMore();

    // ---- writing ----
    void popUpCommentReplyingTo(const std::shared_ptr<JSComicComment>& comment);
    void submitCommentWithContent(const QString& text);
    void resetCommentInput();
    void setUpPreLabel();
    void onTapMaskView();
    void onBack();

    // ---- table ----
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void avatarButtonTapOn(qsizetype index) override;

    // ---- input bar ----
    void inputDoneWithText(const QString& text) override;
    void inputWillBeginEditing() override;
    void inputWillEndEditing() override;

  signals:
    // A list reply was applied (tests and the opener's previews wait for it).
    void listLoaded();
    void commentSent(bool succeeded);

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyPage(const KXListPaging::Request& request,
                   const QList<std::shared_ptr<JSComicComment>>& comments, qint64 count,
                   const std::optional<KXError>& error);
    QWidget* barHost();
    void placeInputBar(int keyboardHeight);
    QWidget* maskView();
    void removeMaskView();

    qint64 m_comicId = 0;
    qint64 m_newsId = 0;
    qint64 m_cloudId = 0;
    bool m_readyToComment = false;
    std::shared_ptr<JSComicComment> m_commentToReply;
    QPointer<QObject> m_delegate;
    KXListPaging m_paging{kPageSize};
    QList<std::shared_ptr<JSComicComment>> m_commentArray;
    qint64 m_commentCount = 0;
    std::optional<qint64> m_lastComentId;
    TableView* m_tableView = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    QPointer<KXInputField> m_inputField;
    QPointer<QWidget> m_maskView;
    bool m_sending = false;
    // A page of comments came: only then does the list hand them back.
    bool m_firstPageArrived = false;
    // What the list handed back to its opener when it was left. A comment the server takes after
    // that still counts: the opener hears the count again.
    struct HandedBack {
        bool done = false;
        QList<std::shared_ptr<JSComicComment>> comments;
        qint64 count = 0;
    };
    std::shared_ptr<HandedBack> m_handedBack = std::make_shared<HandedBack>();
};
