/*
 * Registers a factory with the "Main" storyboard for each of six home-feed screens, keyed by its
 * screen identifier, so that the storyboard can build a screen when that identifier is asked for.
 */
#include "feeds/KXFeedsScreens.h"

#include "feeds/BrowseTableViewController.h"
#include "feeds/KXComicListViewController.h"
#include "feeds/KXItemHomeController.h"
#include "feeds/KXRecommendController.h"
#include "feeds/KXSquareViewController.h"
#include "feeds/KXSubfieldController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

// Registering builds nothing: each lambda runs only when called and then makes a new controller.
// kHomeViewController is the one identifier whose class name differs from it, building
// KXComicListViewController.
void KXFeedsScreens::registerScreens() {
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kItemHomeController,
                                       [] { return new KXItemHomeController; });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kHomeViewController,
                                       [] { return new KXComicListViewController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kRecommendController,
                                       [] { return new KXRecommendController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kSquareViewController,
                                       [] { return new KXSquareViewController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kBrowseTableViewController,
                                       [] { return new BrowseTableViewController(); });
    Storyboard::registerViewController(KXScreenIds::kMainStoryboard, KXScreenIds::kSubfieldController,
                                       [] { return new KXSubfieldController(); });
}
