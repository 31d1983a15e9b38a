#pragma once
// Names of the notifications the tasks and rewards subsystem posts (declared once, by the poster,
// in the app's own spelling; see foundation/KXFoundationNotifications.h).
#include <QString>

namespace KXRewardNotification {

// Open the game house. To be posted by the reward HUD's main button; the root tab bar observes it and
// presents the game house. No object, no userInfo.
inline const QString JumpToGame = QStringLiteral("JumpToGameNotification");

// Open the shop. Posted by the reward HUD's main button after a first publication, and by the message
// manager for a tapped shop message (KXMessageNotification::JumpToShop names this constant); the root
// tab bar observes it. The message manager's post carries the message dictionary as userInfo.
inline const QString JumpToShop = QStringLiteral("JumpToShopNotification");

} // namespace KXRewardNotification
