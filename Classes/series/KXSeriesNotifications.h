#pragma once
// Names of the notifications the series screens post (see foundation/KXFoundationNotifications.h for the
// rule: declared once, by the poster, in the app's own spelling). None carries userInfo.
#include <QString>

namespace KXSeriesNotification {

// A series of the user changed: its record arrived with a server message, it was contributed, renamed, given
// a cover or created. Posted by the series editor, the management page and the form's save helper; no object.
inline const QString UpdateGroup = QStringLiteral("UpdateGroupNotification");
// Comics were taken out of a series. Posted by the series editor and the management page; no object.
inline const QString DeleteFromGroup = QStringLiteral("DeleteFromGroupNotification");
// Comics were added to a series. Posted by the add screen; the object is the list of added comic ids.
inline const QString AddToGroup = QStringLiteral("AddToGroupNotification");
// A series was sorted. Posted by the sort screen; no object.
inline const QString SortGroupComicList = QStringLiteral("SortGroupComicListNotification");

} // namespace KXSeriesNotification
