#pragma once
// Names of the notifications the foundation posts on NotificationCenter::defaultCenter(). Every
// notification name is declared once, in the subsystem that posts it, and written only through its
// constant; the spellings are the app's own and must not be corrected.
#include <QString>

namespace KXFoundationNotification {

// The signed-in user's profile changed (coins, gems, tasks, avatar). Posted by Settings when a task
// record changes, by KXAchievementManager when a reply carries asset totals and by KXAccountManager
// when it sets them. No object, no userInfo.
inline const QString UserProfileChanged = QStringLiteral("UserProfileChangedNotificaiton");

// The unread total changed; the root tab bar redraws the Me tab's badge. Posted by Settings when it
// raises the total (for the message manager's counters too) and on a task record's day change. No
// object, no userInfo.
inline const QString UpdateBadge = QStringLiteral("UpdateBagdeNotification");

// The signed-in user followed or unfollowed someone. Posted by every screen that follows (the reader,
// the feeds, user pages); object: the followed user's id (qint64).
inline const QString FollowUser = QStringLiteral("FollowUserNotification");
inline const QString UnfollowUser = QStringLiteral("UnfollowUserNotification");

} // namespace KXFoundationNotification
