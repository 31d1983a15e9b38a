#pragma once
// A grid on a flow layout: cells and section headers/footers ("supplementary views") reused by
// identifier, item sizes fixed or from the delegate, vertical or horizontal scrolling (with
// paging for carousels), selection, visible items known from the layout model.
// Data source and delegate are QObjects implementing the interfaces below, held weakly.
#include "ui/CollectionViewLayout.h"
#include "ui/FlowLayout.h"
#include "ui/ReusingScrollView.h"

#include <memory>
#include <optional>

class CollectionView;
class CollectionViewCell;

class CollectionViewDataSource {
  public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView* view) {
        (void)view;
        return 1;
    }
    virtual int numberOfItemsInSection(CollectionView* view, int section) = 0;
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) = 0;
    // kind is CollectionView::kSectionHeader or kSectionFooter.
    virtual ReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                            const IndexPath& indexPath) {
        (void)view, (void)kind, (void)indexPath;
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate {
  public:
    // An empty size means "the layout's default".
    virtual QSizeF sizeForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) {
        (void)view, (void)indexPath;
        return {};
    }
    // Per-section insets and spacings; none means the view's own.
    virtual std::optional<QMarginsF> insetForSectionAtIndex(CollectionView* view, int section) {
        (void)view, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView* view, int section) {
        (void)view, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView* view,
                                                                           int section) {
        (void)view, (void)section;
        return std::nullopt;
    }
    virtual std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView* view, int section) {
        (void)view, (void)section;
        return std::nullopt;
    }
    virtual std::optional<QSizeF> referenceSizeForFooterInSection(CollectionView* view, int section) {
        (void)view, (void)section;
        return std::nullopt;
    }
    virtual void willDisplayCell(CollectionView* view, CollectionViewCell* cell, const IndexPath& indexPath) {
        (void)view, (void)cell, (void)indexPath;
    }
    virtual void didSelectItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) {
        (void)view, (void)indexPath;
    }
};

// Drag to reorder (CollectionView::setReorderEnabled): a long press lifts a cell, dragging moves it
// among the others, lifting the finger drops it. The data source moves its item when told; the
// grid then reloads. A drop on the start place is reported too, with both paths equal.
class CollectionViewReorderDataSource {
  public:
    virtual ~CollectionViewReorderDataSource() = default;
    virtual bool canMoveItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) {
        (void)view, (void)indexPath;
        return true;
    }
    virtual void moveItemAtIndexPath(CollectionView* view, const IndexPath& from, const IndexPath& to) = 0;
};

class CollectionViewCell : public ReusableView {
    Q_OBJECT
  public:
    explicit CollectionViewCell(QWidget* parent = nullptr);
    QWidget* contentView() const { return m_content; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    void prepareForReuse() override { m_selected = false; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* m_content;
    bool m_selected = false;
};

class CollectionView : public ReusingScrollView {
    Q_OBJECT
  public:
    static const QString kSectionHeader;
    static const QString kSectionFooter;
    enum class ScrollPosition { None, Start, Center, End };

    explicit CollectionView(QWidget* parent = nullptr);

    void setDataSource(QObject* dataSource) { m_dataSource = dataSource; }
    void setDelegate(QObject* delegate) { ScrollView::setDelegate(delegate); }
    CollectionViewDataSource* dataSource() const;
    CollectionViewDelegate* delegate() const;

    // Flow layout defaults (per-item and per-section values come from the delegate).
    void setScrollDirection(FlowLayout::Direction direction) { m_layout.setDirection(direction); }
    void setItemSize(const QSizeF& size) { m_itemSize = size; }
    void setMinimumLineSpacing(double spacing) { m_lineSpacing = spacing; }
    void setMinimumInteritemSpacing(double spacing) { m_interitemSpacing = spacing; }
    void setSectionInset(const QMarginsF& inset) { m_sectionInset = inset; }
    void setHeaderReferenceSize(const QSizeF& size) { m_headerSize = size; }
    void setFooterReferenceSize(const QSizeF& size) { m_footerSize = size; }
    const FlowLayout& layout() const { return m_layout; }
    // A layout that replaces the flow layout for the cells (no headers or footers then); null
    // goes back to the flow layout.
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout);
    std::shared_ptr<CollectionViewLayout> collectionViewLayout() const { return m_customLayout; }

    void registerCell(const QString& identifier, std::function<CollectionViewCell*()> factory);
    void registerSupplementaryView(const QString& kind, const QString& identifier,
                                   std::function<ReusableView*()> factory);
    CollectionViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);
    ReusableView* dequeueReusableSupplementaryView(const QString& kind, const QString& identifier,
                                                   const IndexPath& indexPath);

    void reloadData();
    void reloadSections(const QList<int>& sections);
    void reloadItemsAtIndexPaths(const QList<IndexPath>& indexPaths);

    int numberOfSections() const { return m_layout.numberOfSections(); }
    int numberOfItemsInSection(int section) const { return m_layout.numberOfItems(section); }
    QList<IndexPath> indexPathsForVisibleItems() const;
    QList<CollectionViewCell*> visibleCells() const;
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF& contentPoint) const;
    ReusableView* supplementaryView(const QString& kind, const IndexPath& indexPath) const;

    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated,
                               ScrollPosition position = ScrollPosition::None);
    std::optional<IndexPath> indexPathForSelectedItem() const { return m_selected; }
    void scrollToItemAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    // The page shown when paging (offset divided by the page size, rounded).
    int currentPage() const;
    void tapItem(const IndexPath& indexPath);

    // Drag to reorder, within section 0's items; the data source must implement
    // CollectionViewReorderDataSource.
    void setReorderEnabled(bool enabled);
    bool isReorderEnabled() const { return m_reorder != nullptr; }
    // The lifted item while a drag is on.
    std::optional<IndexPath> liftedIndexPath() const { return m_lifted; }
    // A lifted cell's drag is the grid's own.
    bool keepsDrag(const QPointF& delta) const override {
        (void)delta;
        return m_lifted.has_value();
    }
    // Where a cell dropped at a content point lands: the item under the point, else the nearest
    // item of the grid (so a drop into a gap or past the end lands beside it).
    std::optional<IndexPath> reorderTargetAtPoint(const QPointF& contentPoint) const;

  protected:
    QList<Element> elementsInRect(const QRectF& rect) const override;
    QWidget* viewForElement(const Element& element) override;
    void willDisplay(const Element& element, QWidget* view) override;
    void resizeEvent(QResizeEvent* event) override;
    void layoutContent() override;

  private:
    FlowLayout::Section measureSection(int section);
    void applyLayout();

    QPointer<QObject> m_dataSource;
    FlowLayout m_layout;
    std::shared_ptr<CollectionViewLayout> m_customLayout;
    QSizeF m_itemSize{50, 50};
    double m_lineSpacing = 10;
    double m_interitemSpacing = 10;
    QMarginsF m_sectionInset;
    QSizeF m_headerSize;
    QSizeF m_footerSize;
    std::optional<IndexPath> m_selected;
    class LongPressGestureRecognizer* m_reorder = nullptr;
    std::optional<IndexPath> m_lifted;
    QPointF m_liftGrab; // the press point within the lifted cell
    void reorderGesture();
};
