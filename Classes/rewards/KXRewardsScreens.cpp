/*
 * Registers the Daily tab and the My Tasks page with the "Main" storyboard as factories that build
 * a fresh controller each time, then wires two older segues to the My Tasks page.
 */
#include "rewards/KXRewardsScreens.h"

#include "rewards/KXDailyViewController.h"
#include "rewards/KXMyTaskTableViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

#include <QList>
#include <QPair>

namespace KXRewardsScreens {

void registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kDailyViewController,
                                       [] { return new KXDailyViewController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, kMyTaskTableViewController,
                                       [] { return new KXMyTaskTableViewController(); });
    // The older screens' ways to a task page lead here (none of them is reached today).
    const QList<QPair<QString, QString>> segues{{kSegueMytask, KXScreenIds::kMyViewController},
                                                {kSegueAvatarToTask, kAvaterDecorateViewController}};
    // Each pair is a segue name and its source screen; both become Show segues into the My Tasks
    // page.
    for (const auto& [segue, source] : segues)
        Storyboard::registerSegue(KXScreenIds::kMainStoryboard, segue, kMyTaskTableViewController,
                                  StoryboardSegue::Kind::Show, source);
}

} // namespace KXRewardsScreens
