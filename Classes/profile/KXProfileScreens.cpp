/*
 * Registers the settings area with the "Main" storyboard: first the page models, then factories
 * for the about, feedback, favourites and decorations screens, and then the Show segues between
 * them. The segues lead from favourites to the H5 page, from the profile page to the decorations,
 * from the decorations to the task and gold pages, and from settings to the about and text pages.
 * Segue destinations such as the task, gold and H5 pages only need to be known by identifier here.
 */
#include "profile/KXProfileScreens.h"

#include "profile/FavouriteViewController.h"
#include "profile/KXAvaterDecorateViewController.h"
#include "profile/KXSettingScreens.h"
#include "profile/SettingPages.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXProfileScreens {

void registerScreens() {
    const QString main = KXScreenIds::kMainStoryboard;
    // The page models go in before any screen or segue of this area.
    SettingPages::registerPages();
    Storyboard::registerViewController(main, kAboutViewController, [] { return new KXAboutViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kFeedbackViewController,
                                       [] { return new FeedBackViewController; });
    Storyboard::registerViewController(main, kFavouriteViewController,
                                       [] { return new FavouriteViewController; });
    // The favourites list opens the H5 page through this segue name, which has no constant of its
    // own.
    Storyboard::registerSegue(main, QStringLiteral("showMangaScreen"), KXScreenIds::kH5ViewController,
                              StoryboardSegue::Kind::Show, kFavouriteViewController);
    Storyboard::registerViewController(main, kAvaterDecorateViewController,
                                       [] { return new KXAvaterDecorateViewController; });
    Storyboard::registerSegue(main, kSegueDecorate, kAvaterDecorateViewController,
                              StoryboardSegue::Kind::Show, kMyInfoViewController);
    // The decorations page's own segue names lead to the task and gold screens, and the
    // decorations page is always the source.
    Storyboard::registerSegue(main, KXAvaterDecorateViewController::kSegueTask, kMyTaskTableViewController,
                              StoryboardSegue::Kind::Show, kAvaterDecorateViewController);
    Storyboard::registerSegue(main, KXAvaterDecorateViewController::kSegueGold, kMyGoldViewController,
                              StoryboardSegue::Kind::Show, kAvaterDecorateViewController);
    Storyboard::registerSegue(main, kSegueAbout, kAboutViewController, StoryboardSegue::Kind::Show,
                              KXScreenIds::kSettingViewController);
    // A plain Show from settings, so the text page keeps whatever type it had.
    Storyboard::registerSegue(main, kSegueMeToModify, kModifyInfoViewController, StoryboardSegue::Kind::Show,
                              KXScreenIds::kSettingViewController);
}

} // namespace KXProfileScreens
