#pragma once
// The task screens' registration in the "Main" storyboard: the Daily tab under
// "KXDailyViewController", replacing the shell's stand-in, and the My Tasks page with the three
// segues that lead to it (from the older Me page, the avatar decorations and the wallet's account page).
#include <QString>

namespace KXRewardsScreens {

inline const QString kMyTaskTableViewController = QStringLiteral("KXMyTaskTableViewController");
inline const QString kSegueMytask = QStringLiteral("MytaskSegue");
inline const QString kSegueAvatarToTask = QStringLiteral("AvatarToTaskSegue");
inline const QString kSegueAccountToTask = QStringLiteral("AccountToTask");
// The sources of the last two, built by the profile and the wallet.
inline const QString kAvaterDecorateViewController = QStringLiteral("KXAvaterDecorateViewController");
inline const QString kMyAccountTableViewController = QStringLiteral("KXMyAccountTableViewController");

void registerScreens();

} // namespace KXRewardsScreens
