#pragma once
// Plain elements bound into one element that moves, scales, turns and flips as a whole. The members
// are elements in the group's content holder, placed from their document objects with origins
// relative to the group's centre; the holder's scale is the group's own (1: the members as grouped).
#include "editor/KXDrawEntity.h"

#include <QList>
#include <QRectF>

class KXDrawGroup;
using KXDrawGroupPtr = std::shared_ptr<KXDrawGroup>;

class KXDrawGroup : public KXDrawEntity {
  public:
    // A group of live elements (only plain elements are kept as members).
    static KXDrawGroupPtr initWithChildren(const QList<KXDrawEntityPtr>& children, const QSizeF& blockBounds);
    // A group of member objects (origins relative to the frame's centre) and its frame: centre and
    // size in points.
    static KXDrawGroupPtr initWithEntityDatas(const QList<KXEntityObject>& members, const QRectF& frame,
                                              const QSizeF& blockBounds);
    static KXDrawGroupPtr fromGroupObject(const KXGroupObject& object, const QSizeF& blockBounds);

    // The union of the elements' pictures as (centre x, centre y, width, height); every edge −1000
    // for none.
    static QRectF calculateEntitiesFrame(const QList<KXDrawEntityPtr>& elements);

    KXElementObject elementObject() const override;
    KXGroupObject groupObject() const;
    QStringList picturePaths() const override;
    void reloadPicture() override;
    QList<KXDrawEntityPtr> members() const;
    QRectF groupFrame() const { return m_groupFrame; }

    double getActualScale() const override;
    void setScale(double scale) override;
    void handlePinchRatio(double delta) override;
    void update() override {}

  protected:
    void setupEntity() override;
    double outlineUnit() const override { return 1; }

  private:
    QRectF m_groupFrame; // centre x, centre y, width, height in points
    QList<KXEntityObject> m_groupItems;
};
