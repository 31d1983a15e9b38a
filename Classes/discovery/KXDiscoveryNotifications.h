#pragma once
// Names that discovery posts. Objects: the topic id (a number) for the two topic names, the user's
// own comic place (a number) for "ComicRankNotification", the user's author place for
// "UserRankNotification" (nothing posts it yet; the rank list page answers it when it comes).
#include <QString>

namespace KXDiscoveryNotification {
inline const QString TopicFollow = QStringLiteral("TopicFollowNotification");
inline const QString TopicUnFollow = QStringLiteral("TopicUnFollowNotification");
inline const QString ComicRank = QStringLiteral("ComicRankNotification");
inline const QString UserRank = QStringLiteral("UserRankNotification");
} // namespace KXDiscoveryNotification
