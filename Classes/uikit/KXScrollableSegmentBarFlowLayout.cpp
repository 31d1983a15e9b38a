#include "uikit/KXScrollableSegmentBarFlowLayout.h"

#include "ui/CollectionView.h"

KXScrollableSegmentBarFlowLayout KXScrollableSegmentBarFlowLayout::withItemWidth(double width) {
    KXScrollableSegmentBarFlowLayout layout;
    layout.itemWidth = width;
    return layout;
}

KXScrollableSegmentBarFlowLayout KXScrollableSegmentBarFlowLayout::withItemCountPerPage(qint64 count) {
    KXScrollableSegmentBarFlowLayout layout;
    layout.itemCountPerPage = count;
    return layout;
}

void KXScrollableSegmentBarFlowLayout::prepare(const QSizeF& viewSize) {
    const double W = viewSize.width();
    const double H = viewSize.height();
    m_inset = QMarginsF();
    double w = itemWidth;
    const qint64 n = itemCountPerPage;
    if (n > 0 && n <= 4) {
        const double side = W / double(n) * 0.5;
        m_inset = QMarginsF(side, 0, side, 0);
        w = (W - 2 * side) / double(n);
    } else if (n > 4) {
        w = W / double(n);
    }
    m_itemSize = QSizeF(qMax(0.0, w), H);
}

void KXScrollableSegmentBarFlowLayout::applyTo(CollectionView* view) const {
    view->setScrollDirection(FlowLayout::Direction::Horizontal);
    view->setItemSize(m_itemSize);
    view->setSectionInset(m_inset);
    view->setMinimumInteritemSpacing(0);
    view->setMinimumLineSpacing(0);
}
