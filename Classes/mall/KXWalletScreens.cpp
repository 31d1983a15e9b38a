/*
 * Registers factories for the two wallet pages with the main storyboard, so it can build them by
 * name. It also registers the account page's Show segue to the task page, with the account page as
 * its source.
 */
#include "mall/KXWalletScreens.h"

#include "mall/KXMyAccountTableViewController.h"
#include "mall/KXMyGoldViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXWalletScreens {

void registerScreens() {
    const QString& main = KXScreenIds::kMainStoryboard;
    Storyboard::registerViewController(main, KXScreenIds::kMyGoldViewController,
                                       [] { return new KXMyGoldViewController(); });
    Storyboard::registerViewController(main, KXScreenIds::kMyAccountTableViewController,
                                       [] { return new KXMyAccountTableViewController(); });
    Storyboard::registerSegue(main, KXScreenIds::kSegueAccountToTask, KXScreenIds::kMyTaskTableViewController,
                              StoryboardSegue::Kind::Show, KXScreenIds::kMyAccountTableViewController);
}

} // namespace KXWalletScreens
