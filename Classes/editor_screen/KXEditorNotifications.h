#pragma once
// Notifications the comic editor posts. "ReloadDaily_notification" and
// "UserProfileChangedNotificaiton" live with their lower posters (api, foundation).
#include <QString>

namespace KXEditorNotification {
// A comic was saved or published on the server (no object); works lists and feeds reload.
inline const QString FetchNewComic = QStringLiteral("FetchNewComicNotification");
} // namespace KXEditorNotification
