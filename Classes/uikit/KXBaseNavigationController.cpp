/*
 * Turns the back swipe off at each push and decides it again in didShowViewController once the new
 * screen is shown. Neither step does anything when there is no gesture.
 */
#include "uikit/KXBaseNavigationController.h"

#include "ui/InteractivePopGesture.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"

void KXBaseNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
    if (InteractivePopGesture* gesture = interactivePopGestureRecognizer()) {
        gesture->setDelegate(this);
        // Being its own delegate routes didShowViewController here. It is set only when a gesture
        // exists.
        setDelegate(this);
    }
    navigationBar()->setTintColor(barTint());
}

void KXBaseNavigationController::pushViewController(ViewController* controller, bool animated) {
    if (InteractivePopGesture* gesture = interactivePopGestureRecognizer())
        gesture->setEnabled(false);
    NavigationController::pushViewController(controller, animated);
}

void KXBaseNavigationController::didShowViewController(NavigationController* navigation,
                                                       ViewController* controller, bool) {
    InteractivePopGesture* gesture = interactivePopGestureRecognizer();
    if (!gesture)
        return;
    // Each show first enables the swipe, then turns it off for a screen that refuses it and for a
    // stack of one.
    gesture->setEnabled(true);
    if (auto* screen = dynamic_cast<KXBaseNavigationProtocol*>(controller);
        screen && !screen->interactivePopGestureRecognizerEnable())
        gesture->setEnabled(false);
    if (navigation->viewControllers().size() == 1)
        gesture->setEnabled(false);
}
