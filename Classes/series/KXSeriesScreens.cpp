/*
 * Registers a factory for each series screen with the main storyboard under its screen id, so the
 * storyboard can build that screen by identifier. Each factory makes a new controller on every
 * call, and registerScreens has to run before any of these screens is instantiated.
 */
#include "series/KXSeriesScreens.h"

#include "series/GroupTableViewController.h"
#include "series/KXComicGroupEditViewController.h"
#include "series/KXComicGroupViewController.h"
#include "series/KXComicPathController.h"
#include "series/KXMyGroupViewController.h"
#include "series/KXNewComicControllerController.h"
#include "series/KXSeriesLists.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXSeriesScreens {

void registerScreens() {
    // Binds every registration to the main storyboard; the factory is moved into the storyboard's
    // table.
    const auto add = [](const QString& identifier, Storyboard::Factory factory) {
        Storyboard::registerViewController(KXScreenIds::kMainStoryboard, identifier, std::move(factory));
    };
    add(KXScreenIds::kComicGroupViewController, [] { return new KXComicGroupViewController(); });
    add(KXScreenIds::kComicGroupEditViewController, [] { return new KXComicGroupEditViewController(); });
    add(KXScreenIds::kMyGroupViewController, [] { return new KXMyGroupViewController(); });
    add(KXScreenIds::kGroupTableViewController, [] { return new GroupTableViewController(); });
    add(KXScreenIds::kComicPathController, [] { return new KXComicPathController(); });
    add(KXScreenIds::kNewComicControllerController, [] { return new KXNewComicControllerController(); });
    add(KXScreenIds::kSerialComicCController, [] { return new KXSerialComicCController(); });
    add(KXScreenIds::kSerialComicTableController, [] { return new KXSerialComicTableController(); });
}

} // namespace KXSeriesScreens
