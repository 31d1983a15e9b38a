#pragma once
// The rank list page: the comic ranking grid (KXComicRankController) and the author ranking side by
// side under a "ComicRank" / "UserRank" switch, with a line telling the user's own place at the bottom
// of each page once a ranking reports it. Registered but reached by no screen: the Home tab's ranking
// button opens the ranking menu.
#include "store/JSComic.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"

#include <QLabel>
#include <QPointer>
#include <memory>
#include <optional>

class SubSegmentedControl;
class KXUserRankController;

// A ranked comic of the grid: cover, title, author, the medal or the numbered badge.
class KXComicRankCollectionCell : public CollectionViewCell {
    Q_OBJECT
  public:
    explicit KXComicRankCollectionCell(QWidget* parent = nullptr);
    ImageView* titleImageView() const { return m_cover; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* rankView() const { return m_rank; }
    QLabel* rankNum() const { return m_number; }
    void showPlace(int place);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ImageView* m_cover;
    QLabel* m_title;
    QLabel* m_name;
    QLabel* m_rank;
    QLabel* m_number;
};

class KXComicRankController : public BaseViewController,
                              public CollectionViewDataSource,
                              public CollectionViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kLimit = 100;
    explicit KXComicRankController(QObject* parent = nullptr);
    CollectionView* collectionView() const { return m_grid; }
    const QList<std::shared_ptr<JSComic>>& rankComics() const { return m_comics; }
    bool isAll() const { return m_paging.isAll(); }
    // The page the next pull asks for.
    int loadedPage() const { return m_paging.nextPage(); }
    void didAppear();
    void willDisappear() {}
    void loadComicRankingList();

    int numberOfItemsInSection(CollectionView*, int) override { return int(m_comics.size()); }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    QList<std::shared_ptr<JSComic>> m_comics;
    KXListPaging m_paging{20};
    std::optional<IndexPath> m_selected;
    CollectionView* m_grid = nullptr;
    LoadMoreControl* m_more = nullptr;
};

class KXRankListController : public BaseViewController {
    Q_OBJECT
  public:
    // The white strip along the bottom of each page that holds the user's place.
    static constexpr int kPlaceStripHeight = 50;
    explicit KXRankListController(QObject* parent = nullptr);
    KXComicRankController* comicPage() const { return m_comics; }
    KXUserRankController* userPage() const { return m_users; }
    QLabel* comicRankLabel() const { return m_comicLabel; }
    QLabel* userRankLabel() const { return m_userLabel; }
    int selectedSegment() const { return m_segment; }
    void selectSegment(int index);

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

  private:
    void build();
    QLabel* placeLabel(int page, const QString& text);
    ScrollView* m_scroll = nullptr;
    KXComicRankController* m_comics = nullptr;
    KXUserRankController* m_users = nullptr;
    QPointer<QLabel> m_comicLabel;
    QPointer<QLabel> m_userLabel;
    int m_segment = 0;
    QPointer<SubSegmentedControl> m_segmented;
    ViewController* m_shownLast = nullptr;
};
