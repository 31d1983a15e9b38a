/*
 * A comic feed controller that is its own TableView data source and delegate, drawing every row
 * from m_data. Pages are asked for through m_paging and come back to pageArrived with the comics,
 * any error and any topic record. Row actions take a row index, look the comic up in m_data and
 * then update whichever visible cell visibleCellOf finds for that comic. The comment bar keeps the
 * comment target, and m_shareComic keeps the share target, from the tap until the later callback.
 */
#pragma once
// The older comic feed: one comic per row (BrowseMangaTableViewCell) with its first comment and
// bullet comments, optionally topped by a banner (hasFeature) and the daily-task strip
// (showSection). One class, five feeds, chosen by the first of: tag, position (categoryID),
// following, topic (topicId and topicString), else the latest comics. Comments, likes, follows and
// shares work in place; a row opens the reader. The older topic page embeds two of them.
#include "comments/KXCommentBarHost.h"
#include "comments/KXInputField.h"
#include "feeds/KXBrowseSectionView.h"
#include "feeds/KXFeedsLogic.h"
#include "feeds/KXSegmentProtocol.h"
#include "reader/H5ViewController.h"
#include "social/KXShareManager.h"
#include "store/JSComic.h"
#include "store/JSDrawTopic.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXPanelView.h"
#include "uikit/KXPopupView.h"

#include <QPointer>
#include <optional>

class BrowseMangaTableViewCell;
class LoadMoreControl;
class RefreshControl;

// Told the topic record that comes with a topic page.
class KXTopicRefreshDelegate {
  public:
    virtual ~KXTopicRefreshDelegate() = default;
    // Receives the topic record that arrives with a page; it is passed as a shared pointer, so the
    // receiver can keep it.
    virtual void refreshDetailTopic(const std::shared_ptr<JSDrawTopic>& topic) = 0;
};

// With these bases the same instance answers the table, the segment host, the comment input and
// the share manager, so all of their callbacks reach this object's state.
class BrowseTableViewController : public BaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate,
                                  public KXSegmentProtocol,
                                  public KXInputFieldDelegate,
                                  public KXShareManagerProtocol {
    Q_OBJECT
  public:
    // managerWillShare sends a share analytics event only for Topic and Latest.
    enum class Feed { Tag, Position, Following, Topic, Latest };
    static constexpr int kPageSize = 20;
    static constexpr int kCommentPageSize = 20;
    static constexpr int kFirstCommentsDelayMs = 2000;
    explicit BrowseTableViewController(QObject* parent = nullptr);
    ~BrowseTableViewController() override;

    // Set before the view loads.
    void setHasFeature(bool has) { m_hasFeature = has; }
    void setTag(const QString& tag) { m_tag = tag; }
    void setCategoryID(const QString& id) { m_categoryID = id; }
    void setFollowingComic(bool following) { m_followingComic = following; }
    void setTopicId(std::optional<qint64> id) { m_topicId = id; }
    void setTopicString(const QString& type) { m_topicString = type; }
    void setSort(const QString& sort) { m_sort = sort; }
    void setShowSection(bool show) { m_showSection = show; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    Feed feed() const;

    TableView* tableView() const { return m_table; }
    // Returns a copy of the list, but the JSComic objects are shared, so changes made to a
    // returned comic show in the feed's rows.
    QList<std::shared_ptr<JSComic>> data() const { return m_data; }
    // The page the next pull asks for.
    int loadedPage() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }
    bool isInfiniteScrollingOn() const { return m_infiniteOn; }
    QList<BrowseMangaTableViewCell*> barrageViews() const;
    QList<KXFeaturedEntry> featureData() const { return m_featureData; }
    KXBrowseSectionView* headView() const { return m_headView; }
    bool haveClickHidden() const { return m_haveClickHidden; }
    // The section of the comic rows.
    int comicSection() const { return m_hasFeature ? 1 : 0; }

    void refresh();
    // The current feed's page: first (replace the rows) or next (append).
    void loadPage(bool first);
    void endOfListPull();
    void showDanMaKu();
    void stopCurrentDanMaku();
    void loadComicCommentsByComic(const std::shared_ptr<JSComic>& comic);
    void hiddenTaskView();

    // Row actions (the row as the button's tag).
    void tapComment(int row, bool replyToFirst);
    void tapLike(int row);
    void tapFouceUser(int row);
    void tapShare(int row);
    void tapAvatar(int row);
    void managerWillShare(int shareType) override;
    // Set by tapComment. Cleared on cancel, on empty text and after a successful send; a failed
    // send keeps both this and commentToReply.
    std::shared_ptr<JSComic> commentComic() const { return m_commentComic; }
    std::shared_ptr<JSComicComment> commentToReply() const { return m_commentToReply; }
    KXInputField* inputField();
    bool isCommentInputOpen() const;
    void inputDoneWithText(const QString& text) override;
    void inputWillBeginEditing() override;
    // A tap beside the bar: closed, nothing sent.
    void cancelCommentInput();
    // A banner tap.
    void bannerTapped(int index);

    void didAppear() override;
    void willDisappear() override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didEndDisplayingCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) override;
    void scrollViewWillBeginDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

  protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    // Receives the answer to one paging request, with its comics, an optional error and any topic
    // record that came with it.
    void pageArrived(const KXListPaging::Request& request, const QList<std::shared_ptr<JSComic>>& comics,
                     const std::optional<KXError>& error, const std::shared_ptr<JSDrawTopic>& topic);
    void reloadData();
    void configCellComment(BrowseMangaTableViewCell* cell, const std::shared_ptr<JSComicComment>& comment);
    void showDanMaKuOnComicCell(BrowseMangaTableViewCell* cell, const IndexPath& indexPath);
    BrowseMangaTableViewCell* visibleCellOf(const std::shared_ptr<JSComic>& comic) const;
    void setFollowButton(BrowseMangaTableViewCell* cell, const JSComic& comic);
    void followStatusChanged(bool follow, qint64 userId);
    void followOrNot(bool follow, const std::shared_ptr<JSComic>& comic);
    void submitCommentWithContent(const QString& text);
    void closeCommentInput();
    void loadFeatureComicAndNews();
    void judgeNeedToShowHeadView();
    void jumpToReadManga();
    void cancelDownloadJsonTask();
    void setInfiniteScrolling(bool on);
    void sendFeedEvent(const char* tag, const char* following, const char* topic, const char* latest) const;

    bool m_hasFeature = false;
    QString m_tag;
    QString m_categoryID;
    bool m_followingComic = false;
    std::optional<qint64> m_topicId;
    QString m_topicString;
    QString m_sort;
    bool m_showSection = false;
    // Held through a QPointer, so a delegate that is destroyed first reads as null instead of
    // dangling.
    QPointer<QObject> m_delegate;

    TableView* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    QList<std::shared_ptr<JSComic>> m_data;
    // Built with kPageSize. loadedPage and isAll read their answers from it.
    KXListPaging m_paging{kPageSize};
    bool m_infiniteOn = true;
    std::optional<IndexPath> m_selectedIndexPath;
    // QPointers, because the table may destroy a listed cell while it is still in this list.
    QList<QPointer<BrowseMangaTableViewCell>> m_barrageViews;
    bool m_shouldShowDanMaKu = false;
    bool m_willDecelerating = false;

    QList<KXFeaturedEntry> m_featureData;
    QStringList m_featureImages;
    std::shared_ptr<JSComic> m_selectedModel;
    bool m_jumpToH5 = false;
    QPointer<KXBrowseSectionView> m_headView;
    bool m_haveClickHidden = false;

    // The comment target pair shared by tapComment, the input callbacks and the send callback.
    std::shared_ptr<JSComic> m_commentComic;
    std::shared_ptr<JSComicComment> m_commentToReply;
    // Owned here and dereferenced without a null check by inputField and isCommentInputOpen, so it
    // must exist before any comment action runs.
    std::unique_ptr<KXCommentBarHost> m_commentBar;
    // Set by tapShare and read by managerWillShare, which does nothing while it is null.
    std::shared_ptr<JSComic> m_shareComic;
    // Not owned. managerWillShare returns early when it is null, and tapShare hands it to the
    // share panel.
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_sharePopView;
};
