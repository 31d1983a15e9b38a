#pragma once
// What the page canvas tells its delegate (the draw wizard): selections, knob functions, removals
// and every change of the page. The canvas holds its delegate weakly; tests use a recorder.
#include <QJsonObject>
#include <QList>
#include <QVariantMap>
#include <memory>

class KXDrawEntity;

class KXDrawBlockCanvasProtocol {
  public:
    virtual ~KXDrawBlockCanvasProtocol() = default;
    // An element became the current one; the canvas never passes functions of its own.
    virtual void onDrawEntitySelected(const std::shared_ptr<KXDrawEntity>& entity,
                                      const QList<QVariantMap>& functions) = 0;
    virtual void onDrawEntityKnobTouchDownWithFunction(const std::shared_ptr<KXDrawEntity>& entity,
                                                       const QString& function) = 0;
    // An element is being removed (told when its removal starts): its material record.
    virtual void onDrawEntityRemoved(const QJsonObject& record) = 0;
    virtual void onDrawEntityUnselected() = 0;
    // The page changed.
    virtual void modified() = 0;
    // A lasso selection of two or more elements.
    virtual void onItemsSelected(const QList<std::shared_ptr<KXDrawEntity>>& items) = 0;
};
