#pragma once
// What an element tells the page canvas that holds it: it was selected, turned, scaled or moved,
// or one of its knobs asked for a function ("character-duplicate", "character-remove"). The canvas
// is every element's delegate; an element holds it weakly.
#include <QString>
#include <memory>

class KXDrawEntity;

class KXDrawEntityProtocol {
  public:
    virtual ~KXDrawEntityProtocol() = default;
    virtual void onDrawEntitySelected(const std::shared_ptr<KXDrawEntity>& entity) = 0;
    virtual void onRotated() {}
    virtual void onScaled() {}
    virtual void onDrawEntityMoved() {}
    virtual void onDrawEntityKnobTouchDownWithFunction(const std::shared_ptr<KXDrawEntity>& entity,
                                                       const QString& function) {
        (void)entity, (void)function;
    }
};
