#include "series/KXSeriesScreens.h"

#include "series/KXComicGroupViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

void KXSeriesScreens::registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kComicGroupViewController,
                                       [] { return new KXComicGroupViewController(); });
}
