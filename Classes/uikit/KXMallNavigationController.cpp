/*
 * weNeedGoHome tells the mall delegate, if still alive and a KXMallNavigationDelegate, before
 * dismissing animated; of() is null for a null page or a non-mall stack.
 */
#include "uikit/KXMallNavigationController.h"

void KXMallNavigationController::weNeedGoHome() {
    if (auto* delegate = dynamic_cast<KXMallNavigationDelegate*>(m_mallDelegate.data()))
        delegate->letUsGoHome();
    dismissViewController(true);
}

KXMallNavigationController* KXMallNavigationController::of(ViewController* page) {
    return page ? qobject_cast<KXMallNavigationController*>(page->navigationController()) : nullptr;
}
