#pragma once
// Names of the notifications the shell posts (declared once, by the poster, in the app's own
// spelling; see foundation/KXFoundationNotifications.h).
#include <QString>

namespace KXShellNotification {

// The character kind chooser of the create menu picked classic or beauty characters; the root tab
// bar observes both and opens that character list. Posted by KXCharacterTypeChooser (the character
// workshop's own chooser takes them over when it arrives). No object, no userInfo.
inline const QString JumpToCharacters = QStringLiteral("JumpToKXCharactersViewController");
inline const QString JumpToBeautyCharacters = QStringLiteral("JumpToKXBeautyCharactersViewController");

} // namespace KXShellNotification
