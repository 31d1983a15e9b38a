#include "shell/MainStoryboard.h"

#include "account/KXAccountScreens.h"
#include "discovery/KXDiscoveryScreens.h"
#include "editor_screen/DrawViewController.h"
#include "feeds/KXFeedsScreens.h"
#include "games/KXAbilityTestScreens.h"
#include "games/KXGameScreens.h"
#include "mall/KXWalletScreens.h"
#include "mall_orders/KXMallOrderScreens.h"
#include "profile/KXProfileScreens.h"
#include "reader/KXReaderScreens.h"
#include "series/KXSeriesScreens.h"
#include "shell/HomeTabController.h"
#include "shell/KXCreateViewController.h"
#include "shell/KXMeStandInViewController.h"
#include "shell/KXStandInViewController.h"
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

void standIn(const QString& storyboard, const QString& identifier, const QString& title) {
    Storyboard::registerViewController(storyboard, identifier,
                                       [title] { return new KXStandInViewController(title); });
}

ViewController* tab(const QString& identifier, const QString& title) {
    ViewController* root =
        Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard).instantiateViewController(identifier);
    if (!root)
        root = new KXStandInViewController(title);
    return new KXBaseNavigationController(root);
}

// The start screen gives way to the tab bar: the tab bar becomes the window's root.
void showMenuScreen(StoryboardSegue& segue) {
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
        tabs->setViewControllers({tab(KXScreenIds::kHomeViewController, QStringLiteral("Home")),
                                  tab(KXScreenIds::kSquareViewController, QStringLiteral("Square")),
                                  tab(KXScreenIds::kCreateViewController, QStringLiteral("Create")),
                                  tab(KXScreenIds::kDailyViewController, QStringLiteral("Daily")),
                                  tab(KXScreenIds::kMeViewController, QStringLiteral("Me"))});
        return tabs;
    });
    Storyboard::registerSegue(KXScreenIds::kMainStoryboard, KXScreenIds::kSegueShowMenuScreen,
                              KXScreenIds::kHomeTabController, StoryboardSegue::Kind::Custom,
                              KXScreenIds::kStartViewController, showMenuScreen);

    // Screens of subsystems that arrive later.
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kHomeViewController, QStringLiteral("Home"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kSquareViewController, QStringLiteral("Square"));
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kCreateViewController,
                                       [] { return new KXCreateViewController(); });
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kDailyViewController, QStringLiteral("Daily"));
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kMeViewController,
                                       [] { return new KXMeStandInViewController(); });
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kH5ViewController, QStringLiteral("Reader"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kWebViewController, QStringLiteral("News"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kMyTaskTableViewController,
            QStringLiteral("My Tasks"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kCharactersViewController,
            QStringLiteral("Characters"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kSPDIYCharactersViewController,
            QStringLiteral("Beauty characters"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kCompletionViewController,
            QStringLiteral("Published"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kFeedbackViewController, QStringLiteral("Feedback"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kSPDIYShopViewController,
            QStringLiteral("Clothes shop"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kComicGroupViewController, QStringLiteral("Series"));
    // What the home feeds open.
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kSomeoneViewController, QStringLiteral("User"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kNetCloudViewController,
            QStringLiteral("Cloud comic"));
    for (const auto& [identifier, title] : KXWorksScreens::standIns())
        standIn(KXScreenIds::kMainStoryboard, identifier, title);
    for (const auto& [identifier, title] : KXProfileScreens::standIns())
        standIn(KXScreenIds::kMainStoryboard, identifier, title);
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kSearchResultsController, QStringLiteral("Search"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kRankListController, QStringLiteral("Rankings"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kDrawTopicTableViewController,
            QStringLiteral("Drawing topics"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kTopicActivityViewController,
            QStringLiteral("Activities"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kTopicComicViewController,
            QStringLiteral("Comic special"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kFavourAuthorViewController,
            QStringLiteral("Hot authors"));
    standIn(KXScreenIds::kMainStoryboard, KXScreenIds::kSerialComicCController,
            QStringLiteral("Series list"));

    // Screens of subsystems that are in the app: each replaces its stand-in.
    KXReaderScreens::registerScreens();
    KXSeriesScreens::registerScreens();
    KXShopScreens::registerScreens();
    KXWorkshopScreens::registerScreens();
    KXWorksScreens::registerScreens();
    KXProfileScreens::registerScreens();
    KXFeedsScreens::registerScreens();
    KXEditorScreens::registerScreens();
    KXAbilityTestScreens::registerScreens();
    KXWalletScreens::registerScreens();
    KXGameScreens::registerScreens();
    Storyboard::registerViewController(KXScreenIds::kMallStoryboard, KXScreenIds::kMallNavigation, [] {
        return new KXBaseNavigationController(new KXStandInViewController(QStringLiteral("Mall")));
    });
    standIn(KXScreenIds::kMallStoryboard, KXScreenIds::kMItemDetailViewController,
            QStringLiteral("Item detail"));
    KXMallOrderScreens::registerScreens();

    // Real screens of the subsystems that are in the app.
    KXAccountScreens::registerScreens();
    KXSocialScreens::registerScreens();
    KXDiscoveryScreens::registerScreens();
}

ViewController* instantiateInitial() {
    return Storyboard::storyboardWithName(KXScreenIds::kMainStoryboard).instantiateInitialViewController();
}

} // namespace MainStoryboard
