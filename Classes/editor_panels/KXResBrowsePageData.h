#pragma once
// What fills one page of the resource browser: the grid's data source and delegate, the scroll
// position at which the page opens, and the grid it serves. KXResCellListPageData is the page of a
// list of cells (package tiles with a title, resource tiles with a picture and a "new" badge) that a
// view model describes through functions, with an empty state (loading, or failed with a retry).
#include "ui/CollectionView.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class KXResBrowsePageData : public QObject, public CollectionViewDataSource, public CollectionViewDelegate {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual QPointF contentOffset() const { return {}; }
    // The grid this object fills now; it reloads the grid when its items change.
    virtual void setCollectionView(CollectionView* view) { m_collectionView = view; }
    CollectionView* collectionView() const { return m_collectionView; }

  protected:
    void reloadGrid() {
        if (m_collectionView && m_collectionView->dataSource() == this)
            m_collectionView->reloadData();
    }

  private:
    QPointer<CollectionView> m_collectionView;
};

// One tile of a page.
struct KXResCellData {
    enum class Kind { Category, Resource };
    Kind kind = Kind::Resource;
    QString title;
    QString imageName; // an app picture
    QString thumb;     // a file path or an http(s) address
    bool isNew = false;
};

// An empty page: nothing shown, a text (loading), or a text with a retry.
struct KXResEmptyPage {
    QString text;
    bool canRetry = false;
};

class KXResCellListPageData : public KXResBrowsePageData {
    Q_OBJECT
  public:
    using KXResBrowsePageData::KXResBrowsePageData;

    std::function<int()> count;
    std::function<KXResCellData(int index)> cellAt;
    std::function<void(int index)> select;
    std::function<KXResEmptyPage()> emptyPage;
    std::function<void()> retry;
    std::function<QPointF()> offset;
    // The page's grid scrolled to this offset (kept to open the page there again).
    std::function<void(const QPointF& offset)> scrolled;

    QPointF contentOffset() const override { return offset ? offset() : QPointF(); }
    void scrollViewDidScroll(ScrollView* scrollView) override;
    // The items changed (a load ended, a package opened).
    void itemsChanged() { reloadGrid(); }

    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  private:
    int itemCount() const { return count ? count() : 0; }
    bool showsEmpty() const;
};
