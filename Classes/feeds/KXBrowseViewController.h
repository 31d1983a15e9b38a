#pragma once
// The reusable comic feed that container screens fill: one comic per row (KXBrowseViewCell), the
// first 10 comments of each row fetched once per comic and shown as its latest comment, the
// author's page and the reader on a tap. Like, follow and unfollow, comment and reply and share
// work in place. The container owns it as a child and answers its pull-down (reload) and pull-up
// (next page) through KXBrowseViewControllerDataSource, or pushes rows in with updateComics.
#include "comments/KXCommentBarHost.h"
#include "comments/KXInputField.h"
#include "feeds/KXBrowseViewCell.h"
#include "reader/H5ViewController.h"
#include "social/KXShareManager.h"
#include "store/JSComic.h"
#include "store/JSComicComment.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPopupView.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <optional>

class KXBrowseViewController;
class LoadMoreControl;
class RefreshControl;

// What a container answers; each completion is to be called once with (comics, end of list, error).
// The feed keeps the page counter (KXListPaging): a reload asks for page 1, a next page for the page
// it is given; the counter moves past a page only when its completion brings it without error and
// without ending the list, and a completion of a request that a later reload superseded is dropped.
class KXBrowseViewControllerDataSource {
  public:
    using Completion = std::function<void(const QList<std::shared_ptr<JSComic>>& comics, bool endOfList,
                                          std::optional<KXError> error)>;
    virtual ~KXBrowseViewControllerDataSource() = default;
    virtual void browseViewControllerDidPullToReloadData(KXBrowseViewController* feed,
                                                         Completion completion) {
        (void)feed;
        completion({}, false, std::nullopt);
    }
    virtual void browseViewControllerDidPullToNextPage(KXBrowseViewController* feed, qint64 page,
                                                       Completion completion) {
        (void)feed, (void)page;
        completion({}, true, std::nullopt);
    }
};

class KXBrowseViewControllerScrollDelegate {
  public:
    virtual ~KXBrowseViewControllerScrollDelegate() = default;
    virtual void browseScrollViewDidScrollToPosition(ScrollView* scrollView, const QPointF& offset) {
        (void)scrollView, (void)offset;
    }
    virtual void browseScrollViewDidEndDraggingToPositionY(ScrollView* scrollView, double y) {
        (void)scrollView, (void)y;
    }
};

class KXBrowseViewController : public BaseViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public KXBrowseViewCellDelegate,
                               public H5ViewControllerExitDelegate,
                               public KXInputFieldDelegate,
                               public KXShareManagerProtocol {
    Q_OBJECT
  public:
    using Comments = QList<std::shared_ptr<JSComicComment>>;
    static constexpr int kCommentPageSize = 10;
    explicit KXBrowseViewController(QObject* parent = nullptr);
    ~KXBrowseViewController() override;

    // Read once, when the view loads.
    bool hasRefreshHeader() const { return m_hasRefreshHeader; }
    void setHasRefreshHeader(bool has) { m_hasRefreshHeader = has; }
    bool hasRefreshFooter() const { return m_hasRefreshFooter; }
    void setHasRefreshFooter(bool has) { m_hasRefreshFooter = has; }
    // 0 Square latest feed, 1 topic feed, 2 category feed: chooses the analytics ids.
    quint64 browseType() const { return m_browseType; }
    void setBrowseType(quint64 type) { m_browseType = type; }
    // The page the next pull-up asks for.
    qint64 nextPage() const { return m_paging.nextPage(); }
    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }
    void setScrollDelegate(QObject* delegate) { m_scrollDelegate = delegate; }

    TableView* tableView();
    RefreshControl* refreshHeader() const { return m_header; }
    LoadMoreControl* refreshFooter() const { return m_footer; }
    QList<std::shared_ptr<JSComic>> comics() const { return m_comics; }
    std::optional<Comments> commentsOf(qint64 comicId) const;

    // Starts the header's refresh when the feed has no rows (and a header).
    void beginFetchComics();
    // Asks the data source for page 1 again, replacing the rows when it comes (the header's pull
    // does the same; a container reloads a feed without a header with it).
    void reloadFromDataSource();
    void stopRefreshing(bool endOfList);
    // The pull-up footer's request (also what a drag past the last row starts).
    void pullNextPage();
    // The first page of comments of a row's comic (once per comic until the next reload).
    void reloadComicCommentByIndex(int row);

    // Actions of a row, by its comic.
    void likeWithComic(const std::shared_ptr<JSComic>& comic);
    void followOrNot(bool follow, qint64 userId);
    void updateFollowStatus(int status, qint64 userId);
    // The comment input of a row: the comic, and the latest comment when replying to it.
    void popUpCommentFor(const std::shared_ptr<JSComic>& comic, bool replyToLatest);
    std::shared_ptr<JSComic> commentComic() const { return m_commentComic; }
    std::shared_ptr<JSComicComment> commentToReply() const { return m_commentToReply; }
    // The typed text: cleaned, refused when empty, else sent.
    void inputDoneWithText(const QString& text) override;
    void inputWillBeginEditing() override;
    // Closes the comment input without sending (a tap beside it).
    void cancelCommentInput();
    // The comment input bar and the layer under it while commenting (made on first use).
    KXInputField* inputField();
    KXPanelView* maskView() const { return m_commentBar->mask(); }
    bool isCommentInputOpen() const;

    // Share: the panel of a row's comic, then the chosen platform.
    std::shared_ptr<JSComic> shareComic() const { return m_shareComic; }
    void managerWillShare(int shareType) override;

    // Cell delegate.
    void didTappedAvatarImageInBrowseViewCell(KXBrowseViewCell* cell) override;
    void didTappedFollowUserInBrowseViewCell(KXBrowseViewCell* cell) override;
    void didTappedShareButtonInBrowseViewCell(KXBrowseViewCell* cell) override;
    void didTappedCommentButtonInBrowseViewCell(KXBrowseViewCell* cell, bool replyToLatestComment) override;
    void didTappedFavorButtonInBrowseViewCell(KXBrowseViewCell* cell) override;
    void controllerDidUpdateComic(H5ViewController* controller,
                                  const std::shared_ptr<JSComic>& comic) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity, QPointF* target) override;

  protected:
    void viewDidLoad() override;

  private:
    KXBrowseViewControllerDataSource::Completion completionFor(const KXListPaging::Request& request);
    // What every page ends with.
    void pageArrived(const KXListPaging::Request& request, const QList<std::shared_ptr<JSComic>>& comics,
                     bool endOfList, const std::optional<KXError>& error);
    void updateComics(const QList<std::shared_ptr<JSComic>>& comics, bool reload);
    void setupRefreshControl();
    void setupNotificationEvent();
    void submitCommentWithContent(const QString& text);
    void showCommentsInVisibleRows(qint64 comicId);
    void jumpToSomeoneViewControllerWithUserID(qint64 userId);
    void jumpToH5ViewControllerWithComicID(qint64 comicId);
    bool isLogin();
    void closeCommentInput();

    bool m_hasRefreshHeader = false;
    bool m_hasRefreshFooter = false;
    quint64 m_browseType = 0;
    KXListPaging m_paging{20};
    QPointer<QObject> m_dataSource;
    QPointer<QObject> m_scrollDelegate;
    TableView* m_table = nullptr;
    RefreshControl* m_header = nullptr;
    LoadMoreControl* m_footer = nullptr;
    QList<std::shared_ptr<JSComic>> m_comics;
    QHash<qint64, Comments> m_commentsDict;
    QSet<qint64> m_commentsAsked;
    std::shared_ptr<JSComic> m_commentComic;
    std::shared_ptr<JSComicComment> m_commentToReply;
    std::shared_ptr<JSComic> m_shareComic;
    std::unique_ptr<KXCommentBarHost> m_commentBar;
    // What the bar's text was typed for: kept after a failure, dropped for another comic or reply.
    std::shared_ptr<JSComic> m_typedFor;
    std::optional<qint64> m_typedReplyTo;
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_sharePopView;
};
