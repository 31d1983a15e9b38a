#pragma once
// Names of the notifications the social screens post (declared once, by the poster, in the app's own
// spelling; see foundation/KXFoundationNotifications.h).
#include <QMetaType>
#include <QString>
#include <memory>

class JSUserInfo;
Q_DECLARE_METATYPE(std::shared_ptr<JSUserInfo>)

namespace KXSocialNotification {

// Following and unfollowing are the foundation's (KXFoundationNotification::FollowUser), since every
// screen that follows posts them.
// A user page was left with another follow state than it opened with. Object: the page's record
// (std::shared_ptr<JSUserInfo> in a QVariant), whose has_follow is the new state.
inline const QString FollowStatusChanged = QStringLiteral("FollowStatusChangedNotification");

} // namespace KXSocialNotification
