#pragma once
// The rows of the Featured page: grids of comics, series and activity tiles, the row of up to four
// drawing topics and the banner. Each grid's data source fills it and reports a tap by posting
// "SelectCollectionViewNotification" with the tapped model; the comic grid with likes also likes
// a comic in place. Sizes come from KXFeaturedSizes (the main screen's width).
#include "store/JSCategory.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSDrawTopic.h"
#include "ui/CollectionView.h"
#include "ui/TableViewCell.h"

#include <QPointer>
#include <functional>
#include <memory>

class AdView;
class Button;
class ImageView;
class KXPanelView;
class QLabel;

using KXComicList = QList<std::shared_ptr<JSComic>>;
using KXGroupList = QList<std::shared_ptr<JSComicGroup>>;
using KXCategoryList = QList<std::shared_ptr<JSCategory>>;

// A grid's data source and delegate: the items it shows and the grid it fills (for replies that land
// after the grid was given other items).
template <class Model>
class KXFeedGridSource : public QObject, public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    QList<std::shared_ptr<Model>> comics;
    QPointer<CollectionView> collectionView;

    int numberOfItemsInSection(CollectionView*, int) override { return int(comics.size()); }
};

// A table row holding one grid that does not scroll on a status-bar tap.
class KXFeedGridRow : public TableViewCell {
    Q_OBJECT
  public:
    KXFeedGridRow(const QString& reuseIdentifier, const QSizeF& itemSize, double interitem, double line,
                  const QMarginsF& inset, QWidget* parent = nullptr);
    CollectionView* collectionView() const { return m_collection; }
    // Hands the data source (a QObject implementing the grid's data source and delegate) to the grid.
    void setDataSource(QObject* dataSource);

  protected:
    void layoutSubviews() override;
    // The row's own data source: parented to the row, pointed at the grid and handed to it; the grid
    // shows `Cell`s.
    template <class Cell, class Source> Source* adoptSource(Source* source) {
        source->setParent(this);
        source->collectionView = m_collection;
        m_collection->registerCell(Cell::kReuseIdentifier, [] { return new Cell(); });
        setDataSource(source);
        return source;
    }
    // The grid shows its data source's items again, from the first.
    void reloadFromStart();

  private:
    CollectionView* m_collection;
};

// The comic grid with likes (category 5): thumbnail cards with a heart.
class KXComicCollectionDataSource : public KXFeedGridSource<JSComic> {
    Q_OBJECT
  public:
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    // The heart of the item at `index`: likes the comic once (a liked comic sends nothing).
    void tapLike(int index);
};

class KXContainerCell : public KXFeedGridRow {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXContainerCell");
    explicit KXContainerCell(QWidget* parent = nullptr);
    void setComics(const KXComicList& comics);
    KXComicCollectionDataSource* dataSource() const { return m_source; }
    static QSizeF collectionItemSize();

  private:
    KXComicCollectionDataSource* m_source;
};

// The comic grid: cover and title.
class KXRecommendComicCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXRecommendComicCell");
    explicit KXRecommendComicCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    ImageView* comicImageView() const { return m_image; }
    KXPanelView* bkgView() const { return m_background; }
    // The comic's title, its end ellipsised when it is longer than the tile is wide.
    void setTitle(const QString& title);
    QString title() const { return m_fullTitle; }
    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showTitle();
    KXPanelView* m_background;
    ImageView* m_image;
    QLabel* m_title;
    QString m_fullTitle;
};

class KXRecomComicDataSource : public KXFeedGridSource<JSComic> {
    Q_OBJECT
  public:
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
};

class KXRecomComicContainCell : public KXFeedGridRow {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXRecomComicContainCell");
    explicit KXRecomComicContainCell(QWidget* parent = nullptr);
    void setComics(const KXComicList& comics);
    KXRecomComicDataSource* dataSource() const { return m_source; }
    static QSizeF collectionItemSize();
    static double calculateCellHeight(int count);

  private:
    KXRecomComicDataSource* m_source;
};

// The series grid: cover, name and summary.
class KXComicNewCollectionViewCell : public CollectionViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXComicNewCollectionViewCell");
    explicit KXComicNewCollectionViewCell(QWidget* parent = nullptr);
    ImageView* comicImageView() const { return m_image; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* introLabel() const { return m_intro; }
    void prepareForReuse() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    KXPanelView* m_background;
    ImageView* m_image;
    QLabel* m_title;
    QLabel* m_intro;
};

class KXComicNewCollectionDataSource : public KXFeedGridSource<JSComicGroup> {
    Q_OBJECT
  public:
    std::shared_ptr<JSCategory> category;

    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
};

class KXSerialContainerCell : public KXFeedGridRow {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXSerialContainerCell");
    explicit KXSerialContainerCell(QWidget* parent = nullptr);
    void setCategory(std::shared_ptr<JSCategory> category) { m_category = std::move(category); }
    void setComics(const KXGroupList& groups);
    KXComicNewCollectionDataSource* dataSource() const { return m_source; }
    static QSizeF collectionItemSize();
    static double calculateCellHeight(int count);

  private:
    KXComicNewCollectionDataSource* m_source;
    std::shared_ptr<JSCategory> m_category;
};

// The gathered section: image tiles of hot comics, activities and hot authors, two by two.
class KXActivitySectionCell : public TableViewCell,
                              public CollectionViewDataSource,
                              public CollectionViewDelegate {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXActivitySectionCell");
    explicit KXActivitySectionCell(QWidget* parent = nullptr);
    CollectionView* collectionView() const { return m_collection; }
    void setCategories(const KXCategoryList& categories);
    KXCategoryList categories() const { return m_categories; }
    // The tiles in the order shown.
    KXCategoryList tiles() const { return m_tiles; }
    static double calculateCellHeightWith(const KXCategoryList& categories);

    int numberOfItemsInSection(CollectionView* view, int section) override;
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override;

  protected:
    void layoutSubviews() override;

  private:
    CollectionView* m_collection;
    KXCategoryList m_categories;
    KXCategoryList m_tiles;
};

// Up to four drawing topics in slots (left top, left bottom, right top, right bottom); a tap calls
// the block with the slot's topic.
class KXTopicContainerCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXTopicContainerCell");
    static constexpr int kSlots = 4;
    using SelectedBlock = std::function<void(const std::shared_ptr<JSDrawTopic>& topic)>;
    explicit KXTopicContainerCell(QWidget* parent = nullptr);
    void configCell(const QList<std::shared_ptr<JSDrawTopic>>& topics, SelectedBlock selectedBlock);
    QLabel* slotLabel(int slot) const { return m_labels[slot]; }
    Button* slotButton(int slot) const { return m_buttons[slot]; }
    QList<std::shared_ptr<JSDrawTopic>> dataArr() const { return m_topics; }
    void gotoDrawTopicVC(int tag);

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_labels[kSlots];
    QLabel* m_signs[kSlots];
    Button* m_buttons[kSlots];
    QList<std::shared_ptr<JSDrawTopic>> m_topics;
    SelectedBlock m_selectedBlock;
};

// The banner row: a carousel under a placeholder picture that stays until the owner hands the
// carousel its images.
class KXAdvertisementCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("AdvertisementCell");
    explicit KXAdvertisementCell(QWidget* parent = nullptr);
    static QSizeF getAdViewSize();
    AdView* adView() const { return m_adView; }
    ImageView* bgView();
    // Removes the placeholder picture.
    void removeBgView();

  protected:
    void layoutSubviews() override;

  private:
    AdView* m_adView;
    QPointer<ImageView> m_bgView;
};
