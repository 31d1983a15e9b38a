#pragma once
// The own profile's screens in the "Main" storyboard: the profile page, its text and QR-code page,
// the birthday page and the segues between them, and the segue to the avatar decorations (registered with
// the settings screens). The quiz ("AbilityTestSegue") is the mini games'.
#include "uikit/KXScreenIds.h"

#include <QList>
#include <QPair>
#include <QString>

namespace KXProfileEditScreens {

inline const QString kMyInfoViewController = QStringLiteral("MyInfoViewController");
inline const QString& kModifyInfoViewController = KXScreenIds::kModifyInfoViewController;
inline const QString kConstellationViewController = QStringLiteral("KXConstellationViewController");
inline const QString kMyLabelViewController = QStringLiteral("KXMyLabelViewController");
// Opened by segue only; built by the mini games and the decorations.
inline const QString& kAbilityTestController = KXScreenIds::kAbilityTestController;
inline const QString kAvaterDecorateViewController = QStringLiteral("KXAvaterDecorateViewController");

inline const QString kSegueModifyInfo = QStringLiteral("ModifyInfoSegue");
inline const QString kSegueConstellation = QStringLiteral("ConstellationSegue");
inline const QString& kSegueAbilityTest = KXScreenIds::kSegueAbilityTestSegue;
inline const QString kSegueDecorate = QStringLiteral("DecorateSegue");
inline const QString kSegueEditInfo = QStringLiteral("EditInfoSegue");
inline const QString kSegueMeToModify = QStringLiteral("MeToModifySegue");

// The profile screens and their segues.
void registerScreens();

} // namespace KXProfileEditScreens
