#pragma once
// Names of the notifications the server API client posts (see foundation/KXFoundationNotifications.h
// for the rule: declared once, by the poster, in the app's own spelling).
#include <QString>

namespace KXAPINotification {

// A rewarded action went through, so the Daily tab's tasks may have changed. Posted by
// KXAPI::addComicsComment and KXAPI::followOrNot after the completion of an "ok" reply, by
// KXAPI::bindAccountWithParameter as soon as a reply arrives, by KXUploadManager once a title
// upload has its token, and by the account manager when a password sign-in's reply arrives and after
// an App/sync that answered. No object, no userInfo.
inline const QString ReloadDaily = QStringLiteral("ReloadDaily_notification");

} // namespace KXAPINotification
