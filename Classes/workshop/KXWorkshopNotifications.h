#pragma once
// Names of the notifications the character workshop posts (declared once, by the poster, in the
// app's own spelling; see foundation/KXFoundationNotifications.h).
#include <QString>

namespace KXWorkshopNotification {

// The character kind chooser (KXCreateCharacterTypeView) picked classic or beauty characters; the
// root tab bar observes both and opens that character list. No object, no userInfo.
inline const QString JumpToCharacters = QStringLiteral("JumpToKXCharactersViewController");
inline const QString JumpToBeautyCharacters = QStringLiteral("JumpToKXBeautyCharactersViewController");

} // namespace KXWorkshopNotification
