#pragma once
// Names of the notifications the accounts subsystem posts (declared once, by the poster, in the
// app's own spelling; see foundation/KXFoundationNotifications.h).
#include <QString>

namespace KXAccountNotification {

// Show the weekly sign-in gift now. Posted by the account manager's sync when App/sync's reply
// carried a reward record; the root tab bar observes it. No object, no userInfo.
inline const QString ShowDailyGiftView = QStringLiteral("ShowDailyGiftViewNotifacation");

} // namespace KXAccountNotification
