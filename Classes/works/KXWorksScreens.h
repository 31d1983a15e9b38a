#pragma once
// The works screens' identifiers and segues, and their registration in the "Main" storyboard: the
// Me tab under "KXMeViewController", the draft grid, the works list, and the segues they perform.
// Destinations of later subsystems are stand-ins the shell registers under these identifiers.
#include <QString>

namespace KXWorksScreens {

inline const QString kDraftCollectionController = QStringLiteral("KXDraftCollectionController");
inline const QString kWorksViewController = QStringLiteral("WorksViewController");
// Screens the Me tab opens that other subsystems build.
inline const QString kFollowListViewController = QStringLiteral("FollowListViewController");
inline const QString kMessageListViewController = QStringLiteral("MessageListViewController");
inline const QString kFavouriteViewController = QStringLiteral("FavouriteViewController");
inline const QString kMyInfoViewController = QStringLiteral("MyInfoViewController");
inline const QString kComicGroupEditViewController = QStringLiteral("KXComicGroupEditViewController");
inline const QString kNewComicControllerController = QStringLiteral("KXNewComicControllerController");
inline const QString kMyGroupViewController = QStringLiteral("KXMyGroupViewController");

// Segues.
inline const QString kSegueDraw = QStringLiteral("DrawSegue");
inline const QString kSegueShowMangaScreen = QStringLiteral("showMangaScreen");
inline const QString kSegueSetting = QStringLiteral("SettingSegue");
inline const QString kSegueFollowList = QStringLiteral("FollowListSegue");
inline const QString kSegueMessageList = QStringLiteral("MessageListSegue");
inline const QString kSegueFavourite = QStringLiteral("FavouriteSegue");
inline const QString kSegueEditInfo = QStringLiteral("EditInfoSegue");
inline const QString kSegueWorks = QStringLiteral("WorksSegue");

// The screens that stand in until their subsystems arrive: (identifier, title).
QList<QPair<QString, QString>> standIns();
void registerScreens();

} // namespace KXWorksScreens
