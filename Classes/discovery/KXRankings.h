#pragma once
// The rankings: the comic ranking (KXComicRankTableController), the author ranking by points, likes or
// comments around the signed-in user (KXUserRankController) and the ranking menu that opens them
// (KXRankTableViewController). Own rows flash once and tell the beaten percentage; a tap on an own row
// opens the ranking among followed users.
#include "discovery/KXRankCells.h"
#include "store/JSComic.h"
#include "store/JSUserInfo.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QPointer>
#include <memory>
#include <optional>

class KXPlainButton;

// The signed-in user's id (0 when nobody is signed in).
qint64 kxDiscoverySignedInUserId();

// The floating "To Top" button of the rankings, at the bottom right of the screen's view.
class KXRankToTopButton;

class KXComicRankTableController : public BaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXComicRankTableController(QObject* parent = nullptr);
    void setSort(const QString& sort) { m_sort = sort; }
    QString sort() const { return m_sort; }

    const QList<std::shared_ptr<JSComic>>& comicRank() const { return m_comics; }
    bool isAll() const { return m_paging.isAll(); }
    // The page the next pull asks for.
    int loadedPage() const { return m_paging.nextPage(); }
    qint64 rank() const { return m_rank; }
    qint64 amount() const { return m_amount; }
    qint64 percentage() const { return m_percentage; }
    TableView* tableView() const { return m_table; }
    QAbstractButton* scrollToTopButton() const;
    bool isFetchingDocument() const { return m_selected.has_value(); }

    // The infinite-scroll handler, the pull-to-refresh action and the "To Top" action.
    void loadNextPage();
    void refresh();
    void scrollToTop();

    int numberOfRowsInSection(TableView*, int) override { return int(m_comics.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 85; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void request(const QVariantMap& parameters, const KXListPaging::Request& page);
    bool isOwn(const JSComic& comic) const;

    QString m_sort = QStringLiteral("rating");
    QList<std::shared_ptr<JSComic>> m_comics;
    KXListPaging m_paging{20};
    qint64 m_rank = 0;
    qint64 m_amount = 0;
    qint64 m_percentage = -1;
    std::optional<IndexPath> m_selected;
    TableView* m_table = nullptr;
    LoadMoreControl* m_more = nullptr;
    KXRankToTopButton* m_toTop = nullptr;
};

class KXUserRankController : public BaseViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public KXUserRankDelegate {
    Q_OBJECT
  public:
    enum class FetchMode { AroundMe = 0, FromTop = 1 };
    explicit KXUserRankController(QObject* parent = nullptr);
    void setSort(const QString& sort) { m_sort = sort; }
    QString sort() const { return m_sort; }

    const QList<std::shared_ptr<JSUserInfo>>& userRank() const { return m_users; }
    bool isAll() const { return m_paging.isAll(); }
    FetchMode fetchMode() const { return m_fetchMode; }
    qint64 rank() const { return m_rank; }
    qint64 amount() const { return m_amount; }
    qint64 percentage() const { return m_percentage; }
    TableView* tableView() const { return m_table; }
    QAbstractButton* scrollToTopButton() const;

    // The page hooks of a paging container.
    void didAppear();
    void willDisappear();
    // The infinite-scroll handler, the pull-to-refresh action and the "To Top" action.
    void loadNextPage();
    void refresh();
    void scrollToTop();

    int numberOfRowsInSection(TableView*, int) override { return int(m_users.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 70; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void cellAvatarViewhaveBeenTap(KXUserRankCell* cell) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void getUserRanking();
    void getTopRanking();
    void rankingPageDown();
    void rankingPageUp();
    // `reload` replaces the rows; the paging request tells whether the reply still counts.
    void request(const QVariantMap& parameters, bool reload, const KXListPaging::Request& page);
    void tapFollow(int row, KXPlainButton* button);
    void followStatusChanged(const QVariant& user);
    void openFollowingRank(const std::shared_ptr<JSUserInfo>& me);

    QString m_sort = QStringLiteral("rating");
    QList<std::shared_ptr<JSUserInfo>> m_users;
    KXListPaging m_paging{20};
    FetchMode m_fetchMode = FetchMode::AroundMe;
    qint64 m_rank = 0;
    qint64 m_amount = 0;
    qint64 m_percentage = -1;
    QList<IndexPath> m_refreshRows;
    TableView* m_table = nullptr;
    RefreshControl* m_refresh = nullptr;
    LoadMoreControl* m_more = nullptr;
    KXRankToTopButton* m_toTop = nullptr;
};

class KXRankTableViewController : public BaseViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXRankTableViewController(QObject* parent = nullptr);
    TableView* tableView() const { return m_table; }

    int numberOfRowsInSection(TableView*, int) override { return 4; }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    TableView* m_table = nullptr;
};
