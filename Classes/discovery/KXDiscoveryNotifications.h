#pragma once
// Names that discovery posts. Objects: the topic id (a number) for the two topic names, the user's
// own comic place (a number) for "ComicRankNotification", the user's author place for
// "UserRankNotification" (nothing posts it yet; the rank list page answers it when it comes).
#include "store/JSUserInfo.h"

#include <QMetaType>
#include <QString>
#include <memory>

namespace KXDiscoveryNotification {
inline const QString TopicFollow = QStringLiteral("TopicFollowNotification");
inline const QString TopicUnFollow = QStringLiteral("TopicUnFollowNotification");
inline const QString ComicRank = QStringLiteral("ComicRankNotification");
inline const QString UserRank = QStringLiteral("UserRankNotification");
// Posted by another user's page when it is left with a changed follow state; object: that user's
// JSUserInfo. Declared here until that page exists, so the rankings already observe the final name.
inline const QString FollowStatusChanged = QStringLiteral("FollowStatusChangedNotification");
} // namespace KXDiscoveryNotification

Q_DECLARE_METATYPE(std::shared_ptr<JSUserInfo>)
