#pragma once
// The settings screens' identifiers and segues in the "Main" storyboard, and their registration:
// the about page, the feedback chat, the favourites list, the decorations and the settings page
// models (by class name). The QR-code page the recommend row opens is the own profile's
// (KXProfileEditScreens).
#include <QList>
#include <QPair>
#include <QString>

namespace KXProfileScreens {

inline const QString kAboutViewController = QStringLiteral("KXAboutViewController");
inline const QString kFavouriteViewController = QStringLiteral("FavouriteViewController");
inline const QString kAvaterDecorateViewController = QStringLiteral("KXAvaterDecorateViewController");
// Other subsystems' screens the settings area opens by identifier.
inline const QString kMyInfoViewController = QStringLiteral("MyInfoViewController");
inline const QString kMyTaskTableViewController = QStringLiteral("KXMyTaskTableViewController");
inline const QString kMyGoldViewController = QStringLiteral("KXMyGoldViewController");
inline const QString kModifyInfoViewController = QStringLiteral("ModifyInfoViewController");

inline const QString kSegueAbout = QStringLiteral("AboutSegue");
inline const QString kSegueMeToModify = QStringLiteral("MeToModifySegue");
inline const QString kSegueDecorate = QStringLiteral("DecorateSegue");

// The settings screens, their segues and the page models' registry.
void registerScreens();

} // namespace KXProfileScreens
