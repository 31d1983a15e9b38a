#include "series/KXSeriesScreens.h"

#include "series/KXComicGroupViewController.h"
#include "series/KXSeriesLists.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

void KXSeriesScreens::registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kComicGroupViewController,
                                       [] { return new KXComicGroupViewController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kSerialComicCController,
                                       [] { return new KXSerialComicCController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kSerialComicTableController,
                                       [] { return new KXSerialComicTableController(); });
}
