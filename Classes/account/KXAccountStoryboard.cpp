// The account screens in the "Main" storyboard: the older sign-in form under the sign-in screen's
// scene identifier, the older e-mail registration, the registration start screen, the settings
// table with its binding form, and the two segues between them.
#include "account/AccountController.h"
#include "account/KXAccountScreens.h"
#include "account/KXRegisterViewController.h"
#include "account/KXStartVCRegistViewController.h"
#include "account/LoginViewController.h"
#include "core/Localization.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"
#include "uikit/SettingController.h"

namespace KXAccountScreens {

void registerScreens() {
    const QString& main = KXScreenIds::kMainStoryboard;
    Storyboard::registerViewController(main, KXScreenIds::kLoginViewControllerScene,
                                       [] { return new LoginViewController(); });
    Storyboard::registerViewController(main, KXScreenIds::kRegisterViewController,
                                       [] { return new KXRegisterViewController(); });
    Storyboard::registerViewController(main, KXScreenIds::kStartVCRegistViewController, [] {
        auto* screen = new KXStartVCRegistViewController();
        screen->setTitle(KXLocalizedString("注册"));
        return screen;
    });
    Storyboard::registerViewController(main, KXScreenIds::kSettingViewController,
                                       [] { return new SettingViewController(); });
    Storyboard::registerViewController(main, KXScreenIds::kBindingViewController,
                                       [] { return new BindingViewController(); });
    Storyboard::registerSegue(main, KXScreenIds::kSegueLoginToPhoneRegiste,
                              KXScreenIds::kStartVCRegistViewController, StoryboardSegue::Kind::Show,
                              KXScreenIds::kLoginViewControllerScene);
    Storyboard::registerSegue(main, KXScreenIds::kSegueBindingSegue, KXScreenIds::kBindingViewController,
                              StoryboardSegue::Kind::Show, KXScreenIds::kSettingViewController);
}

} // namespace KXAccountScreens
