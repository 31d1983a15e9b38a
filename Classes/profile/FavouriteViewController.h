#pragma once
// The signed-in user's favourite comics ("FavouriteViewController", the Me tab's "FavouriteSegue"):
// ten comics a page plus the cloud comics of that page, further pages as the user drags past the
// end, pull-down refresh from page 1 (the rows stay until its reply). A tap opens the reader
// ("showMangaScreen") or, for a cloud comic, the cloud-comic page; a swipe removes the comic at once
// and asks the server (a cloud comic through the cloud removal), and a refused removal puts the row
// back. An empty list shows the
// empty-state row ("空虚的收藏夹"); before the first reply the table has no rows.
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include "ui/IndexPath.h"
#include "ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <memory>
#include <optional>

class JSComic;
class RefreshControl;

class FavouriteViewController : public BaseViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 10;
    static constexpr double kRowHeight = 80;
    static constexpr double kHeaderHeight = 15;
    // How far past the end a drag must end before the next page is asked for.
    static constexpr double kPullDistance = 50;

    explicit FavouriteViewController(QObject* parent = nullptr);

    const std::optional<QList<std::shared_ptr<JSComic>>>& comics() const { return m_comics; }
    TableView* tableView() const { return m_table; }
    bool isAll() const { return m_paging.isAll(); }
    bool isRefreshAnimating() const { return m_paging.isLoading(); }

    void refresh();
    void more();
    void removeComicFromFavorites(const IndexPath& indexPath);
    // Whether a drag that ended at this offset asks for the next page.
    static bool pulledPastEnd(double offsetY, double visibleHeight, double bottomInset, double contentHeight);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitDeleteForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void loadFavouriteComicList(std::optional<KXListPaging::Request> request);
    void reloadData();
    void jumpToReadManga();

    QPointer<TableView> m_table;
    QPointer<RefreshControl> m_refresh;
    KXListPaging m_paging{kPageSize};
    std::optional<QList<std::shared_ptr<JSComic>>> m_comics;
    // The rows that came as the page's cloud comics (their removal is the cloud action).
    QSet<const JSComic*> m_cloudComics;
    std::shared_ptr<JSComic> m_selectedModel;
    std::optional<IndexPath> m_selectedIndexPath;
};
