#pragma once
// A layout of a grid's cells other than the flow layout: the content size, the cells that meet a
// rect (with how large they appear and which lies on top), and where a drag comes to rest.
// Asked on every scroll, so a layout may place cells by the offset.
#include "ui/IndexPath.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class CollectionView;

class CollectionViewLayout {
  public:
    struct Attributes {
        IndexPath indexPath;
        QRectF frame;      // content coordinates, before the scale
        double scale = 1;  // drawn scaled about the frame's centre
        double zIndex = 0; // higher lies on top
    };
    virtual ~CollectionViewLayout() = default;
    virtual QSizeF collectionViewContentSize(CollectionView* view) = 0;
    virtual QList<Attributes> layoutAttributesForElementsInRect(CollectionView* view, const QRectF& rect) = 0;
    virtual QPointF targetContentOffset(CollectionView* view, const QPointF& proposed,
                                        const QPointF& velocity) {
        (void)view, (void)velocity;
        return proposed;
    }
};
