/*
 * Registers two shop screens under the Main storyboard, each with its screen id and a factory that
 * builds a new controller whenever the storyboard asks for that id.
 */
#include "shop/KXShopScreens.h"

#include "shop/KXSPDIYShop.h"
#include "shop/KXShopBaseViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

void KXShopScreens::registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kSPDIYShopViewController,
                                       [] { return new KXSPDIYShopViewController; });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kShopBaseViewController,
                                       [] { return new KXShopBaseViewController; });
}
