#pragma once
// The works screens' identifiers and segues, and their registration in the "Main" storyboard: the
// Me tab under "KXMeViewController", the draft grid, the works list, and the segues they perform.
// Destinations of other subsystems are opened by these identifiers and registered by their own.
#include "uikit/KXScreenIds.h"

#include <QString>

namespace KXWorksScreens {

inline const QString kDraftCollectionController = QStringLiteral("KXDraftCollectionController");
inline const QString kWorksViewController = QStringLiteral("WorksViewController");
// Screens the Me tab opens that other subsystems build.
inline const QString kFavouriteViewController = QStringLiteral("FavouriteViewController");
inline const QString kMyInfoViewController = QStringLiteral("MyInfoViewController");
inline const QString kComicGroupEditViewController = KXScreenIds::kComicGroupEditViewController;
inline const QString kNewComicControllerController = KXScreenIds::kNewComicControllerController;
inline const QString kMyGroupViewController = KXScreenIds::kMyGroupViewController;

// Segues.
inline const QString kSegueDraw = QStringLiteral("DrawSegue");
inline const QString kSegueShowMangaScreen = QStringLiteral("showMangaScreen");
inline const QString kSegueSetting = QStringLiteral("SettingSegue");
// The follow and message lists are the social screens' (KXScreenIds).
inline const QString& kSegueFollowList = KXScreenIds::kSegueFollowListSegue;
inline const QString& kSegueMessageList = KXScreenIds::kSegueMessageListSegue;
inline const QString kSegueFavourite = QStringLiteral("FavouriteSegue");
inline const QString kSegueEditInfo = QStringLiteral("EditInfoSegue");
inline const QString kSegueWorks = QStringLiteral("WorksSegue");
// The older Me page's way to the QR-code page.
inline const QString kSegueMeToModify = QStringLiteral("MeToModifySegue");

void registerScreens();

} // namespace KXWorksScreens
