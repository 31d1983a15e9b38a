#pragma once
// The section comics grid: every comic of one home position, three to a row, in day sections
// under their date, five comics a page, further pages as the grid is scrolled to its end until a
// page comes back empty ("That's all." once). Ordinary comics open in the reader, cloud comics
// (isClound) in the cloud-comic page; the heart likes a comic in place.
#include "store/JSComic.h"
#include "ui/CollectionView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXListPaging.h"
#include "uikit/KXScreenHandoff.h"

#include <optional>

class LoadMoreControl;

class KXSubfieldController : public BaseViewController,
                             public CollectionViewDataSource,
                             public CollectionViewDelegate,
                             public KXPositionReceiver {
    Q_OBJECT
  public:
    static constexpr qint64 kPageSize = 5;
    explicit KXSubfieldController(QObject* parent = nullptr);

    QString categoryID() const { return m_categoryID; }
    void setCategoryID(const QString& categoryID) override { m_categoryID = categoryID; }
    bool isClound() const { return m_isClound; }
    void setIsClound(bool cloud) { m_isClound = cloud; }

    CollectionView* collectionView() const { return m_collection; }
    LoadMoreControl* loadMoreControl() const { return m_loadMore; }
    QList<QList<std::shared_ptr<JSComic>>> comics() const { return m_comics; }
    qint64 page() const { return m_paging.nextPage(); }
    bool isAllLoaded() const { return m_paging.isAll(); }

    // The next page of the grid's kind (nothing without a position, or once all is loaded).
    void loadNextPage();
    // The heart of the comic at that place.
    void tapLike(const IndexPath& indexPath);
    static QSizeF collectionItemSize();

    int numberOfSectionsInCollectionView(CollectionView* view) override;
    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    ReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                    const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void pageArrived(const KXListPaging::Request& request, const QList<std::shared_ptr<JSComic>>& comics,
                     const std::optional<KXError>& error);

    QString m_categoryID;
    bool m_isClound = false;
    CollectionView* m_collection = nullptr;
    LoadMoreControl* m_loadMore = nullptr;
    QList<QList<std::shared_ptr<JSComic>>> m_comics;
    KXListPaging m_paging{int(kPageSize)};
    std::optional<IndexPath> m_selectedIndexPath;
};
