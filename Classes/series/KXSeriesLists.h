#pragma once
// The lists of other users' series: the grid of one feed position grouped by the day each series was placed
// there (KXSerialComicCController, with the recommended-series cell KXEveryDayCommendCell that the home feeds
// reuse), and a plain paged list of all series or of one position (KXSerialComicTableController, with its row
// KXSerialComicCell that the Featured page also uses).
#include "ui/CollectionView.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <QList>
#include <memory>

class ImageView;
class JSComicGroup;
class LoadMoreControl;
class QLabel;

// A grid cell of one recommended series: the cover on a red, bordered, rounded icon, the name and the
// summary.
class KXEveryDayCommendCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXEveryDayCommendCell");
    explicit KXEveryDayCommendCell(QWidget* parent = nullptr);
    void setComicGroup(const std::shared_ptr<JSComicGroup>& group);
    std::shared_ptr<JSComicGroup> comicGroup() const { return m_group; }
    ImageView* iconView() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* descLabel() const { return m_desc; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::shared_ptr<JSComicGroup> m_group;
    ImageView* m_icon;
    QLabel* m_name;
    QLabel* m_desc;
};

// A row of the series list: cover, "《name》", summary and views; filled with no series it is cleared.
class KXSerialComicCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXSerialComicCell");
    explicit KXSerialComicCell(QWidget* parent = nullptr);
    void fillCellWith(const std::shared_ptr<JSComicGroup>& group);
    ImageView* titleImage() const { return m_cover; }
    QLabel* title() const { return m_title; }
    QLabel* author() const { return m_author; }
    QLabel* pageView() const { return m_views; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_cover;
    QLabel* m_title;
    QLabel* m_author;
    QLabel* m_views;
    QWidget* m_line;
};

class KXSerialComicCController : public BaseViewController,
                                 public KXPositionReceiver,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 5;
    explicit KXSerialComicCController(QObject* parent = nullptr);
    // The feed position whose series it shows (the feed section's "more" hands it over).
    void setCategoryID(const QString& categoryId) override { m_categoryId = categoryId; }
    QString categoryID() const { return m_categoryId; }
    QList<QList<std::shared_ptr<JSComicGroup>>> comicGroups() const { return m_sections; }
    // The page the next pull asks for.
    int page() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }
    CollectionView* collectionView();
    void loadNextPage();

    int numberOfSectionsInCollectionView(CollectionView* view) override;
    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    ReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                    const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    QString m_categoryId;
    QList<QList<std::shared_ptr<JSComicGroup>>> m_sections;
    KXListPaging m_paging{kPageSize};
    CollectionView* m_grid = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
};

class KXSerialComicTableController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kPageSize = 20;
    explicit KXSerialComicTableController(QObject* parent = nullptr);
    void setPosId(const QString& posId) { m_posId = posId; }
    QList<std::shared_ptr<JSComicGroup>> groups() const { return m_groups; }
    // The page the next pull asks for.
    int loadPage() const { return m_paging.nextPage(); }
    bool isAll() const { return m_paging.isAll(); }
    TableView* tableView();
    void loadMore();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    void load(bool clear);
    QString m_posId;
    QList<std::shared_ptr<JSComicGroup>> m_groups;
    KXListPaging m_paging{kPageSize};
    TableView* m_table = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
};
