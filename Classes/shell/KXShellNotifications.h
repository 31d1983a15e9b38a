#pragma once
// Names of the notifications the shell observes from below it: the character kind chooser's two
// jumps are posted by the character workshop (workshop/KXWorkshopNotifications.h), named here as
// well so the shell's observers and tests keep one spelling. The Create hub posts its own refresh.
#include "workshop/KXWorkshopNotifications.h"

#include <QString>

namespace KXShellNotification {

inline const QString& JumpToCharacters = KXWorkshopNotification::JumpToCharacters;
inline const QString& JumpToBeautyCharacters = KXWorkshopNotification::JumpToBeautyCharacters;
// Posted (no object) by the Create hub each time it appears; its header restarts its animations.
inline const QString DrawViewRefresh = QStringLiteral("DrawViewRefreshNotification");

} // namespace KXShellNotification
