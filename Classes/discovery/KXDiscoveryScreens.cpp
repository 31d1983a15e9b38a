/*
 * Registers discovery's screens with the main storyboard and then three show segues between topic
 * screens. Each screen is registered under its screen identifier with a factory that builds a new
 * controller whenever the storyboard asks for one. Opening a screen by identifier, as the routes'
 * make does, relies on its registration here. Each segue ties a segue identifier to the screen it
 * shows and the screen it starts from, both named by identifier.
 */
#include "discovery/KXDiscoveryScreens.h"

#include "discovery/KXCategoryScreens.h"
#include "discovery/KXFavourAuthorViewController.h"
#include "discovery/KXFollowingRankController.h"
#include "discovery/KXPositionScreens.h"
#include "discovery/KXRankListController.h"
#include "discovery/KXRankings.h"
#include "discovery/KXSearchResultsController.h"
#include "discovery/KXTopicComicCollectionViewController.h"
#include "discovery/KXTopicDetailController.h"
#include "discovery/KXTopicDetailViewController.h"
#include "discovery/KXTopicListController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

void KXDiscoveryScreens::registerScreens() {
    // Every registration goes to the main storyboard; each factory lambda builds a fresh
    // controller with no parent on every request.
    const QString& main = KXScreenIds::kMainStoryboard;
    Storyboard::registerViewController(main, KXScreenIds::kRankTableViewController,
                                       [] { return new KXRankTableViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kComicRankTableController,
                                       [] { return new KXComicRankTableController; });
    Storyboard::registerViewController(main, KXScreenIds::kUserRankController,
                                       [] { return new KXUserRankController; });
    Storyboard::registerViewController(main, KXScreenIds::kFollowingRankController,
                                       [] { return new KXFollowingRankController; });
    Storyboard::registerViewController(main, KXScreenIds::kSearchResultsController,
                                       [] { return new KXSearchResultsController; });
    Storyboard::registerViewController(main, KXScreenIds::kDrawTopicTableViewController,
                                       [] { return new KXDrawTopicTableViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kTopicComicViewController,
                                       [] { return new KXTopicComicViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kTopicActivityViewController,
                                       [] { return new KXTopicActivityViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kFavourAuthorViewController,
                                       [] { return new KXFavourAuthorViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kTopicComicCollectionViewController,
                                       [] { return new KXTopicComicCollectionViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kRankListController,
                                       [] { return new KXRankListController; });
    Storyboard::registerViewController(main, KXScreenIds::kComicRankController,
                                       [] { return new KXComicRankController; });
    Storyboard::registerViewController(main, KXScreenIds::kCategoryViewController,
                                       [] { return new KXCategoryViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kCategoryBroseViewController,
                                       [] { return new KXCategoryBroseViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kTopicDetailController,
                                       [] { return new KXTopicDetailController; });
    // The older topic page: the topic list's segue leads to it, and it leads on to the grid of one's comics
    // without a topic and to the editor on the topic.
    Storyboard::registerViewController(main, KXScreenIds::kTopicDetailViewController,
                                       [] { return new KXTopicDetailViewController; });
    // Segue arguments run identifier, shown screen, kind, then source screen: the topic table's
    // kSegueTopicDetail shows the older topic page.
    Storyboard::registerSegue(main, KXScreenIds::kSegueTopicDetail, KXScreenIds::kTopicDetailViewController,
                              StoryboardSegue::Kind::Show, KXScreenIds::kDrawTopicTableViewController);
    // From the older topic page to the grid of comics.
    Storyboard::registerSegue(main, KXScreenIds::kSegueTopicCollectionSegue,
                              KXScreenIds::kTopicComicCollectionViewController, StoryboardSegue::Kind::Show,
                              KXScreenIds::kTopicDetailViewController);
    // From the older topic page to the editor, through the editor's own screen identifier.
    Storyboard::registerSegue(main, KXScreenIds::kSegueTopicToDraw, KXScreenIds::kDrawViewController,
                              StoryboardSegue::Kind::Show, KXScreenIds::kTopicDetailViewController);
}
