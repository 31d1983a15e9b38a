/*
 * Registers a factory so the main storyboard's game screen id builds a new KXGameViewController on
 * each request.
 */
#include "games/KXGameScreens.h"

#include "games/KXGameViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXGameScreens {

void registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kGameViewController,
                                       [] { return new KXGameViewController(); });
}

} // namespace KXGameScreens
