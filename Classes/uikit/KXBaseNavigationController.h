#pragma once
// The navigation controller screens are presented in: its back swipe is off while a push runs,
// on the root screen, and on screens that refuse it (KXBaseNavigationProtocol).
#include "ui/GestureRecognizerDelegate.h"
#include "ui/NavigationController.h"

#include <QColor>

// A screen that decides whether the back swipe may pop it.
class KXBaseNavigationProtocol {
  public:
    virtual ~KXBaseNavigationProtocol() = default;
    virtual bool interactivePopGestureRecognizerEnable() = 0;
};

class KXBaseNavigationController : public NavigationController,
                                   public NavigationControllerDelegate,
                                   public GestureRecognizerDelegate {
    Q_OBJECT
  public:
    static QColor barTint() { return QColor::fromRgbF(0.1206f, 0, 0.2687f, 1); }

    explicit KXBaseNavigationController(ViewController* root = nullptr, QObject* parent = nullptr)
        : NavigationController(root, parent) {}

    void pushViewController(ViewController* controller, bool animated) override;
    void didShowViewController(NavigationController* navigation, ViewController* controller,
                               bool animated) override;

  protected:
    void viewDidLoad() override;
};
