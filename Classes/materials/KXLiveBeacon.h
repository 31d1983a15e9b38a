#pragma once
// The one way in from outside while the comic editor is open: the editor screen registers itself
// when its view loads, and the shop hands a just-bought resource to it through here. Weak: the link
// empties itself when the editor screen goes; a later editor screen takes its place.
#include "ui/ViewController.h"

#include <QPointer>

class KXLiveBeacon {
  public:
    static KXLiveBeacon& shareBeacon();

    ViewController* drawViewController() const { return m_drawViewController; }
    void setDrawViewController(ViewController* controller) { m_drawViewController = controller; }

  private:
    KXLiveBeacon() = default;
    QPointer<ViewController> m_drawViewController;
};
