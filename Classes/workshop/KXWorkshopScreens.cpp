/*
 * Registers each workshop controller under the main storyboard with a factory lambda, so the
 * storyboard can build any of the four by its screen id. It also adds one Show segue, DIYSegue,
 * from the classic character list to the classic builder. The builder controllers depend on these
 * ids being registered before any storyboard lookup or segue uses them.
 */
#include "workshop/KXWorkshopScreens.h"

#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"
#include "workshop/KXCharactersViewController.h"
#include "workshop/KXDIYViewController.h"
#include "workshop/KXSPDIYCharactersViewController.h"
#include "workshop/KXSPDIYViewController.h"

void KXWorkshopScreens::registerScreens() {
    const QString& main = KXScreenIds::kMainStoryboard;
    Storyboard::registerViewController(main, KXScreenIds::kCharactersViewController,
                                       [] { return new KXCharactersViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kDIYViewController,
                                       [] { return new KXDIYViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kSPDIYCharactersViewController,
                                       [] { return new KXSPDIYCharactersViewController; });
    // The factory uses the plain constructor, not the static makers that take a gender or a saved
    // character, so anything built by this id gets neither.
    Storyboard::registerViewController(main, KXScreenIds::kSPDIYViewController,
                                       [] { return new KXSPDIYViewController; });
    // The segue id comes first. The kind and the source, the classic list, follow the destination
    // id.
    Storyboard::registerSegue(main, KXScreenIds::kSegueDIYSegue, KXScreenIds::kDIYViewController,
                              StoryboardSegue::Kind::Show, KXScreenIds::kCharactersViewController);
}
