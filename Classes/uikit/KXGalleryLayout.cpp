/*
 * Computes card frames for section 0 from the collection view's bounds, scroll offset and item
 * count. The card size, step and x origin are computed on first read and then kept. Slots run from
 * −9 to N−1, and a negative slot shows item slot + N. Each card's distance from the view's middle
 * sets its depth, its transform and its scale. The override adapters adopt the view on their first
 * call and convert the attributes into generic ones with that scale.
 */
#include "uikit/KXGalleryLayout.h"

#include "core/KXLog.h"
#include "ui/CollectionView.h"
#include "ui/Screen.h"

#include <cmath>

// For example, at distance 1: z = −50, w = 1 + (−0.002)(−50) = 1.1, and the scale is about 0.909.
double KXGalleryLayoutAttributes::scale() const {
    // A point at depth z projects with w = 1 + m34 * z.
    const double z = -KXGalleryLayout::kDepthPerStep * distance;
    return 1.0 / (1.0 + KXGalleryLayout::kPerspective * z);
}

QSizeF KXGalleryLayout::bounds() const {
    return m_view ? QSizeF(m_view->size()) : QSizeF();
}

double KXGalleryLayout::contentY() const {
    return m_view ? m_view->contentOffset().y() : 0;
}

int KXGalleryLayout::itemsCount() const {
    if (!m_view)
        return 0;
    CollectionViewDataSource* source = m_view->dataSource();
    return source ? std::max(0, source->numberOfItemsInSection(m_view, 0)) : 0;
}

QSizeF KXGalleryLayout::itemSize() {
    // A height of 0 marks the size as unset. A 320-point screen gives 250 × 166.67.
    if (m_itemSize.height() == 0) {
        const double width = Screen::size().width() / kDesignWidth * kDesignCardWidth;
        m_itemSize = QSizeF(width, width * 2 / 3);
    }
    return m_itemSize;
}

double KXGalleryLayout::offset() {
    // Zero marks the step as unset, so a computed 0 is recomputed on every read. Six steps cover
    // the bounds height minus one card.
    if (m_offset == 0)
        m_offset = (bounds().height() - itemSize().height()) / 6;
    return m_offset;
}

double KXGalleryLayout::contentOffsetY() {
    if (m_contentOffsetY == 0)
        m_contentOffsetY = 6 * offset();
    return m_contentOffsetY;
}

double KXGalleryLayout::originX() {
    // A value of −1 marks the origin as unset; once computed, it centres the card horizontally.
    if (m_originX < 0)
        m_originX = (bounds().width() - itemSize().width()) / 2;
    return m_originX;
}

QSizeF KXGalleryLayout::collectionViewContentSize() {
    // The height is one card plus one step per slot, leading slots included.
    return QSizeF(bounds().width(), itemSize().height() + offset() * (itemsCount() + kLeadingSlots));
}

QList<KXGalleryLayoutAttributes> KXGalleryLayout::layoutAttributesForElementsInRect(const QRectF&) {
    QList<KXGalleryLayoutAttributes> result;
    const double step = offset();
    if (step <= 0)
        return result;
    const double y = contentY();
    const double h = bounds().height();
    // For example, step 50, y 0 and height 400 give first = max(−9, −1 − 9) = −9 and last =
    // min(N−1, 9 − 9) = 0.
    const int first = std::max(-kLeadingSlots, int(std::floor((y - kMargin) / step)) - kLeadingSlots);
    const int last = std::min(itemsCount() - 1, int(std::floor((y + h + kMargin) / step)) - kLeadingSlots);
    for (int slot = first; slot <= last; ++slot)
        result.append(layoutAttributesForItemAtIndexPath(slot));
    return result;
}

KXGalleryLayoutAttributes KXGalleryLayout::layoutAttributesForItemAtIndexPath(int slot) {
    KXGalleryLayoutAttributes attributes;
    const int n = itemsCount();
    const double step = offset();
    const QSizeF size = itemSize();
    attributes.slot = slot;
    attributes.indexPath = IndexPath::forItem(slot < 0 ? slot + n : slot, 0);
    attributes.frame = QRectF(originX(), step * (slot + kLeadingSlots), size.width(), size.height());
    // The distance is measured in steps from the view's vertical middle to the card's centre.
    attributes.distance =
        step > 0 ? std::abs(contentY() + bounds().height() / 2 - attributes.frame.center().y()) / step : 0;
    QMatrix4x4 transform;
    // The perspective term is set first, so the depth push added by translate is projected by it.
    transform(3, 2) = float(kPerspective);
    transform.translate(0, 0, float(-kDepthPerStep * attributes.distance));
    attributes.transform3D = transform;
    // A card within half a step of the middle becomes the selected one; the later slot wins if two
    // qualify.
    if (attributes.distance < 0.5)
        m_selectedIndex = attributes.indexPath.row;
    return attributes;
}

QPointF KXGalleryLayout::targetContentOffsetForProposedContentOffset(const QPointF& proposed,
                                                                     const QPointF&) {
    const double step = offset();
    // Without a step there is nothing to snap to, so the proposed y is kept and x is reset to 0.
    if (step <= 0)
        return QPointF(0, proposed.y());
    // The offset rounds to the nearest step. With step 50, a proposal of 120 gives 100 and 125
    // gives 150.
    double n = std::floor(proposed.y() / step);
    const double remainder = proposed.y() - n * step;
    if (remainder >= step / 2 - 1e-9) // a remainder of exactly half a step goes on
        n += 1;
    const double target = n * step;
    KXLog(QStringLiteral("targetContentOffsetY %f"), target);
    return QPointF(0, target);
}

void KXGalleryLayout::selectedIndex(int index) {
    const int n = itemsCount();
    if (!m_view || index < 0 || index >= n)
        return;
    const double step = offset();
    // For example, with n = 10 and step 50, index 2 gives 400, while index 8 (one of the last
    // three) gives (8 − 10 + 6) × 50 = 200. The result is then kept within the content.
    const double y = index < n - 3 ? (index + 6) * step : step * (index - n + 6);
    const QSizeF content = collectionViewContentSize();
    // Scrolling the rectangle (0, y, W, H) into view: the offset stays inside the content.
    const double maxY = std::max(0.0, content.height() - bounds().height());
    m_view->setContentOffset(QPointF(0, std::clamp(y, 0.0, maxY)), true);
}

QSizeF KXGalleryLayout::collectionViewContentSize(CollectionView* view) {
    // Each adapter adopts the view only when none is set yet.
    if (!m_view)
        m_view = view;
    return collectionViewContentSize();
}

QList<CollectionViewLayout::Attributes>
KXGalleryLayout::layoutAttributesForElementsInRect(CollectionView* view, const QRectF& rect) {
    if (!m_view)
        m_view = view;
    QList<CollectionViewLayout::Attributes> list;
    for (const KXGalleryLayoutAttributes& a : layoutAttributesForElementsInRect(rect))
        list.append(CollectionViewLayout::Attributes{a.indexPath, a.frame, a.scale(), -a.distance});
    return list;
}

QPointF KXGalleryLayout::targetContentOffset(CollectionView* view, const QPointF& proposed,
                                             const QPointF& velocity) {
    if (!m_view)
        m_view = view;
    return targetContentOffsetForProposedContentOffset(proposed, velocity);
}
