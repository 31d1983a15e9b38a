#pragma once
// The task screens' registration in the "Main" storyboard: the Daily tab under
// "KXDailyViewController" and the My Tasks page with the segues that
// lead to it from the older Me page and the avatar decorations (the wallet registers its "AccountToTask").
#include "uikit/KXScreenIds.h"

#include <QString>

namespace KXRewardsScreens {

inline const QString kMyTaskTableViewController = KXScreenIds::kMyTaskTableViewController;
inline const QString kSegueMytask = QStringLiteral("MytaskSegue");
inline const QString kSegueAvatarToTask = QStringLiteral("AvatarToTaskSegue");
// The source of the avatar decorations' segue, built by the profile.
inline const QString kAvaterDecorateViewController = QStringLiteral("KXAvaterDecorateViewController");

void registerScreens();

} // namespace KXRewardsScreens
