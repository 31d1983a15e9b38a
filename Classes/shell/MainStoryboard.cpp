/*
 * Fills the main storyboard's registry: the start screen is the initial controller, a factory
 * builds the tab bar with five tabs, and a custom segue replaces the window's root with the tab
 * bar. After the shell's own screens, each feature module registers its screens. registerAll must
 * run before instantiateInitial, which only asks the storyboard for its initial controller.
 */
#include "shell/MainStoryboard.h"

#include "account/KXAccountScreens.h"
#include "discovery/KXDiscoveryScreens.h"
#include "editor_screen/DrawViewController.h"
#include "feeds/KXFeedsScreens.h"
#include "games/KXAbilityTestScreens.h"
#include "games/KXGameScreens.h"
#include "mall/KXMallScreens.h"
#include "mall/KXWalletScreens.h"
#include "mall_orders/KXMallOrderScreens.h"
#include "profile/KXProfileEditScreens.h"
#include "profile/KXProfileScreens.h"
#include "reader/KXReaderScreens.h"
#include "rewards/KXRewardsScreens.h"
#include "series/KXSeriesScreens.h"
#include "shell/HomeTabController.h"
#include "shell/KXCreateViewController.h"
#include "shell/StartViewController.h"
#include "shop/KXShopScreens.h"
#include "social/KXSocialScreens.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Storyboard.h"
#include "ui/Window.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"
#include "works/KXWorksScreens.h"
#include "workshop/KXWorkshopScreens.h"

namespace {

// Each tab is a main-storyboard screen inside its own KXBaseNavigationController, so every tab
// keeps a separate navigation stack. The assert catches, in debug builds, an identifier that was
// never registered.
ViewController* tab(const QString& identifier) {
    ViewController* root =
        Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard).instantiateViewController(identifier);
    Q_ASSERT(root);
    return new KXBaseNavigationController(root);
}

// The start screen gives way to the tab bar: the tab bar becomes the window's root.
void showMenuScreen(StoryboardSegue& segue) {
    // With no destination or no key window the segue does nothing and the start screen stays;
    // otherwise the tab bar replaces it as the window's root.
    ViewController* destination = segue.destinationViewController();
    Window* window = Window::keyWindow();
    if (!destination || !window)
        return;
    window->setRootViewController(destination);
}

} // namespace

namespace MainStoryboard {

void registerAll() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kStartViewController,
                                       [] { return new StartViewController(); });
    Storyboard::setInitialViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kStartViewController);
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kHomeTabController, [] {
        auto* tabs = new HomeTabController();
        // Tab order is Home, Square, Create, Daily, Me. The Create tab needs
        // kCreateViewController, which is registered below, to be registered before this factory
        // runs.
        tabs->setViewControllers(
            {tab(KXScreenIds::kHomeViewController), tab(KXScreenIds::kSquareViewController),
             tab(KXScreenIds::kCreateViewController), tab(KXScreenIds::kDailyViewController),
             tab(KXScreenIds::kMeViewController)});
        return tabs;
    });
    // A custom segue from the start screen to the tab bar, so showMenuScreen performs the whole
    // transition.
    Storyboard::registerSegue(KXScreenIds::kMainStoryboard, KXScreenIds::kSegueShowMenuScreen,
                              KXScreenIds::kHomeTabController, StoryboardSegue::Kind::Custom,
                              KXScreenIds::kStartViewController, showMenuScreen);

    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kCreateViewController,
                                       [] { return new KXCreateViewController(); });

    KXReaderScreens::registerScreens();
    KXSeriesScreens::registerScreens();
    KXShopScreens::registerScreens();
    KXWorkshopScreens::registerScreens();
    KXWorksScreens::registerScreens();
    KXProfileScreens::registerScreens();
    KXProfileEditScreens::registerScreens();
    KXFeedsScreens::registerScreens();
    KXEditorScreens::registerScreens();
    KXRewardsScreens::registerScreens();
    KXAbilityTestScreens::registerScreens();
    KXWalletScreens::registerScreens();
    KXGameScreens::registerScreens();
    KXMallScreens::registerScreens();
    KXMallOrderScreens::registerScreens();

    KXAccountScreens::registerScreens();
    KXSocialScreens::registerScreens();
    KXDiscoveryScreens::registerScreens();
}

ViewController* instantiateInitial() {
    // Returns the controller named by setInitialViewController above, the start screen once
    // registerAll has run.
    return Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard).instantiateInitialViewController();
}

} // namespace MainStoryboard
