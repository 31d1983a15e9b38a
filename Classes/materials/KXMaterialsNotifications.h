#pragma once
// Names of the notifications the material library posts (declared once, by the poster, in the app's
// own spelling; see foundation/KXFoundationNotifications.h).
#include <QString>

namespace KXMaterialsNotification {

// The package download queue (KXDownloadManager). The object of each is the item's download
// identifier (a QString); screens compare it with the package or item they show.
// A transfer of the item, or the local restore of a hidden copy, begins. No userInfo.
inline const QString StartDownload = QStringLiteral("StartDownloadNotification");
// A progress step: userInfo "progress", the item's fraction 0…1 (a float) when the step was made.
inline const QString Downloading = QStringLiteral("DownloadingNotification");
// The item failed or was refused and left the queue: userInfo "error", the KXError.
inline const QString DownloadError = QStringLiteral("DownloadErrorNotification");
// The item is in the library and left the queue. No userInfo.
inline const QString DownloadFinish = QStringLiteral("DownloadFinishNotification");

} // namespace KXMaterialsNotification
