#pragma once
// A vertical stack of large overlapping cards for section 0 of a collection view: cards follow
// each other at a step much smaller than their height, each pushed back in depth by its distance
// from the middle of the view (under a perspective), scrolling snaps to whole steps, and nine
// leading slots repeat the last items so the list looks continuous above its start.
// Plain arithmetic over the collection view's bounds, offset and item count.
#include "ui/CollectionViewLayout.h"
#include "ui/IndexPath.h"

#include <QList>
#include <QMatrix4x4>
#include <QPointer>
#include <QRectF>

class CollectionView;

struct KXGalleryLayoutAttributes {
    int slot = 0;           // -9 … N-1
    IndexPath indexPath;    // the item the slot shows
    QRectF frame;           // in content coordinates
    double distance = 0;    // from the middle of the view, in steps
    QMatrix4x4 transform3D; // perspective m34 = -0.002, pushed back by 50 points per step
    // How large the card appears after the perspective (1 in the middle).
    double scale() const;
};

class KXGalleryLayout : public CollectionViewLayout {
  public:
    static constexpr int kLeadingSlots = 9;
    static constexpr double kDesignWidth = 320;
    static constexpr double kDesignCardWidth = 250;
    static constexpr double kPerspective = -0.002;
    static constexpr double kDepthPerStep = 50;
    static constexpr double kMargin = 50; // cards just off-screen stay laid out

    KXGalleryLayout() = default;

    void setCollectionView(CollectionView* view) { m_view = view; }
    CollectionView* collectionView() const { return m_view; }

    // Computed on first read from the bounds at that moment, then kept.
    QSizeF itemSize();
    void setItemSize(const QSizeF& size) { m_itemSize = size; }
    double offset();
    void setOffset(double offset) { m_offset = offset; }
    double contentOffsetY();
    void setContentOffsetY(double y) { m_contentOffsetY = y; }
    double originX();
    void setOriginX(double x) { m_originX = x; }
    // The number of items in section 0, asked each time.
    int itemsCount() const;
    double selectedIndexValue() const { return m_selectedIndex; }

    QSizeF collectionViewContentSize();
    QList<KXGalleryLayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect);
    KXGalleryLayoutAttributes layoutAttributesForItemAtIndexPath(int slot);
    QPointF targetContentOffsetForProposedContentOffset(const QPointF& proposed,
                                                        const QPointF& velocity = {});
    // As the collection view's layout (CollectionView::setCollectionViewLayout): the cards drawn
    // at their perspective scale, the middle one on top.
    QSizeF collectionViewContentSize(CollectionView* view) override;
    QList<CollectionViewLayout::Attributes> layoutAttributesForElementsInRect(CollectionView* view,
                                                                              const QRectF& rect) override;
    QPointF targetContentOffset(CollectionView* view, const QPointF& proposed,
                                const QPointF& velocity) override;

    bool shouldInvalidateLayoutForBoundsChange(const QRectF& bounds) const {
        (void)bounds;
        return true;
    }
    // Scrolls (animated) so that the item is centred; out-of-range items do nothing.
    void selectedIndex(int index);
    int getCurrentSelectedIndex() const { return int(m_selectedIndex); }

  private:
    QSizeF bounds() const;
    double contentY() const;

    QPointer<CollectionView> m_view;
    QSizeF m_itemSize{0, 0};
    double m_offset = 0;
    double m_contentOffsetY = 0;
    double m_originX = -1;
    double m_selectedIndex = 0;
};
