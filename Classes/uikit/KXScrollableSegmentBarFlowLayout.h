#pragma once
// Item sizing of the scrollable segment bar: a fixed item width, or a number of items sharing
// the visible width (up to four centred with half a slot of margin on either side).
#include <QMarginsF>
#include <QSizeF>

class CollectionView;

class KXScrollableSegmentBarFlowLayout {
  public:
    static KXScrollableSegmentBarFlowLayout withItemWidth(double width);
    static KXScrollableSegmentBarFlowLayout withItemCountPerPage(qint64 count);

    double itemWidth = 0;        // 0 when the layout works by count
    qint64 itemCountPerPage = 0; // 0 when the layout works by width

    // Works out the item size and section inset for a collection view of this size.
    void prepare(const QSizeF& viewSize);
    QSizeF itemSize() const { return m_itemSize; }
    QMarginsF sectionInset() const { return m_inset; }
    // Gives the collection view these values (no spacing, horizontal scrolling).
    void applyTo(CollectionView* view) const;

  private:
    QSizeF m_itemSize;
    QMarginsF m_inset;
};
