#pragma once
// Names of the notifications the accounts subsystem posts (declared once, by the poster, in the
// app's own spelling; see foundation/KXFoundationNotifications.h).
#include <QString>

namespace KXAccountNotification {

// Show the weekly sign-in gift now. Posted by the account manager's sync when App/sync's reply
// carried a reward record; the root tab bar observes it. No object, no userInfo.
inline const QString ShowDailyGiftView = QStringLiteral("ShowDailyGiftViewNotifacation");

// A user signed in (the user id and the signed-in flag are stored by then). Posted by the sign-in,
// registration and reset screens and the sign-in popup after "UserProfileChangedNotificaiton".
// No object, no userInfo.
inline const QString Login = QStringLiteral("LoginNotification");

// The user signed out. Posted by the settings page's sign-out; the Daily tab reloads on it. No
// object, no userInfo.
inline const QString Logout = QStringLiteral("LogoutNotification");

// The intro animation reached its end or was skipped; whoever shows it removes it. Posted by
// KXAnimeView. No object, no userInfo.
inline const QString AnimationOver = QStringLiteral("AnimationOverNotification");

} // namespace KXAccountNotification
