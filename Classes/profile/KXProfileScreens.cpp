#include "profile/KXProfileScreens.h"

#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXProfileScreens {

QList<QPair<QString, QString>> standIns() {
    return {{kNotificationController, QStringLiteral("Notification")},
            {kGeneralController, QStringLiteral("General")},
            {kAboutViewController, QStringLiteral("About")},
            {kModifyInfoViewController, QStringLiteral("QR code")}};
}

void registerScreens() {
    const QString main = KXScreenIds::kMainStoryboard;
    Storyboard::registerSegue(main, kSegueAbout, kAboutViewController, StoryboardSegue::Kind::Show,
                              KXScreenIds::kSettingViewController);
    Storyboard::registerSegue(main, kSegueMeToModify, kModifyInfoViewController, StoryboardSegue::Kind::Show,
                              KXScreenIds::kSettingViewController);
}

} // namespace KXProfileScreens
