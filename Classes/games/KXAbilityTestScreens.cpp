/*
 * Registers with the storyboard a factory that builds a new quiz controller on each call, and a
 * presenting segue that leads to it.
 */
#include "games/KXAbilityTestScreens.h"

#include "games/KXAbilityTestController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXAbilityTestScreens {

void registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kAbilityTestController,
                                       [] { return new KXAbilityTestController(); });
    Storyboard::registerSegue(KXScreenIds::kMainStoryboard, KXScreenIds::kSegueAbilityTestSegue,
                              KXScreenIds::kAbilityTestController, StoryboardSegue::Kind::Present);
}

} // namespace KXAbilityTestScreens
