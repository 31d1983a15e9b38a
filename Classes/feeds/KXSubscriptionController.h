#pragma once
// The Following page, second page of the Home tab: pages of 20 items of what followed authors,
// series and topics produced (type 1 new comic, 2 series update, 3 topic comic; other types a blank
// row that still opens its comic). New-comic rows show their newest comment, fetched once per
// comic for rows at rest on screen; like and the author's page work in place. The list ends with
// a short page: the next pull at the bottom says "That's all." once and asks nothing.
#include "feeds/KXFeedsLogic.h"
#include "feeds/KXSegmentProtocol.h"
#include "reader/H5ViewController.h"
#include "social/KXShareManager.h"
#include "store/JSComic.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QPointer>
#include <optional>

class Button;
class KXNewComicCell;
class KXPopupView;
class LoadMoreControl;
class RefreshControl;

class KXSubscriptionController : public BaseViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public KXSegmentProtocol,
                                 public H5ViewControllerExitDelegate,
                                 public KXShareManagerProtocol {
    Q_OBJECT
  public:
    static constexpr double kEstimatedRowHeight = 400;
    static constexpr int kPageSize = 20;
    explicit KXSubscriptionController(QObject* parent = nullptr);

    TableView* tableView() const { return m_table; }
    RefreshControl* refreshControl() const { return m_refresh; }
    LoadMoreControl* loadMoreControl() const { return m_loadMore; }
    // The rows; empty until the first successful reply (hasData() tells).
    QList<std::shared_ptr<JSComic>> data() const { return m_data; }
    bool hasData() const { return m_hasData; }
    const KXListPaging& paging() const { return m_paging; }
    bool isInfiniteScrollingOn() const { return m_infiniteOn; }

    void getSubcriptionComic(bool refresh);
    // The pull at the bottom of the table.
    void endOfListPull();
    // Newest comment of every visible new-comic row that has none loaded.
    void fetchComments();
    void tapLike(int row);
    void tapAvatar(int row);
    // The share panel for the row's comic, then the chosen platform.
    void tapShare(int row);
    void managerWillShare(int shareType) override;
    std::shared_ptr<JSComic> shareComic() const { return m_shareComic; }

    void didAppear() override;
    void willDisappear() override;
    void controllerDidUpdateComic(H5ViewController* controller,
                                  const std::shared_ptr<JSComic>& comic) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didEndDisplayingCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) override;
    void scrollViewWillBeginDecelerating(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

  private:
    void loadComicComments(const std::shared_ptr<JSComic>& comic);
    void configureNewComicCell(KXNewComicCell* cell, const JSComic& comic, int row);
    void configCellComment(KXNewComicCell* cell, const std::shared_ptr<JSComicComment>& comment);
    // The visible new-comic cell that shows this comic now, if any.
    KXNewComicCell* visibleCellOf(const std::shared_ptr<JSComic>& comic) const;
    void cancelDownloadJsonTask();
    void setInfiniteScrolling(bool on);

    TableView* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    QList<std::shared_ptr<JSComic>> m_data;
    bool m_hasData = false;
    KXListPaging m_paging{kPageSize};
    bool m_infiniteOn = true;
    bool m_willDecelerating = false;
    std::optional<IndexPath> m_selectedIndexPath;
    std::shared_ptr<JSComic> m_selectedModel;
    std::shared_ptr<JSComic> m_shareComic;
    KXShareManager* m_shareManager = nullptr;
    QPointer<KXPopupView> m_sharePopView;
};
