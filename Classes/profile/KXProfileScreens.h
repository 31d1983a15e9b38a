#pragma once
// The settings screens' identifiers and segues in the "Main" storyboard. The pages the main
// settings page opens that are not in the app yet (Notification, General, About, the QR-code page)
// are stand-ins the shell registers under these identifiers.
#include <QList>
#include <QPair>
#include <QString>

namespace KXProfileScreens {

inline const QString kNotificationController = QStringLiteral("NotificationController");
inline const QString kGeneralController = QStringLiteral("GeneralController");
inline const QString kAboutViewController = QStringLiteral("KXAboutViewController");
inline const QString kModifyInfoViewController = QStringLiteral("ModifyInfoViewController");

inline const QString kSegueAbout = QStringLiteral("AboutSegue");
inline const QString kSegueMeToModify = QStringLiteral("MeToModifySegue");

// The screens that stand in until they are built: (identifier, title).
QList<QPair<QString, QString>> standIns();
// The settings screen's segues.
void registerScreens();

} // namespace KXProfileScreens
