/*
 * Registers the mall storyboard's screen factories under their identifiers, along with the segues
 * between them. Registration only stores factories and segue descriptions. A screen is created
 * only when the storyboard instantiates it or a segue fires.
 */
#include "mall/KXMallScreens.h"

#include "mall/KXMItemDetailViewController.h"
#include "mall/KXMallClassifyController.h"
#include "mall/KXMallViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXMallNavigationController.h"
#include "uikit/KXScreenIds.h"

namespace KXMallScreens {

void registerScreens() {
    const QString mall = KXScreenIds::kMallStoryboard;
    // The navigation factory builds the home through the same storyboard, so it goes through the
    // home factory registered below, and then wraps it as the stack's root.
    Storyboard::registerViewController(mall, KXScreenIds::kMallNavigation, [mall] {
        ViewController* home =
            Storyboard::storyboardWithName(mall).instantiateViewController(KXScreenIds::kMallViewController);
        return new KXMallNavigationController(home);
    });
    Storyboard::registerViewController(mall, KXScreenIds::kMallViewController,
                                       [] { return new KXMallViewController(); });
    Storyboard::registerViewController(mall, KXScreenIds::kMallClassifyController,
                                       [] { return new KXMallClassifyController(); });
    Storyboard::registerViewController(mall, KXScreenIds::kMItemDetailViewController,
                                       [] { return new KXMItemDetailViewController(); });
    // The classify and order-list segues are registered with the Show kind and a further screen
    // identifier; the detail segue is given only its destination.
    Storyboard::registerSegue(mall, KXScreenIds::kSegueClassifySegue, KXScreenIds::kMallClassifyController,
                              StoryboardSegue::Kind::Show, KXScreenIds::kMallViewController);
    Storyboard::registerSegue(mall, KXScreenIds::kSegueMallMItemDetailSegue,
                              KXScreenIds::kMItemDetailViewController);
    Storyboard::registerSegue(mall, KXScreenIds::kSegueOrderListSugue, KXScreenIds::kMOrderListViewController,
                              StoryboardSegue::Kind::Show, KXScreenIds::kMItemDetailViewController);
}

} // namespace KXMallScreens
