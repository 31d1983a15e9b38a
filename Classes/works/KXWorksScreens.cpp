/*
 * Registers the works screens with the "Main" storyboard. It first adds factories for the Me tab,
 * draft grid, works list, completion screen and older Me page, then the segues each of them
 * performs, each registered together with its source screen. Destinations such as settings, follow
 * and message lists are only named here. The function also installs the share sync hook.
 */
#include "works/KXWorksScreens.h"

#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"
#include "works/KXCompletionViewController.h"
#include "works/KXDraftCollectionController.h"
#include "works/KXMyViewController.h"
#include "works/KXSyncModelHelper.h"
#include "works/MyViewController.h"
#include "works/WorksViewController.h"

#include <QList>
#include <QPair>

namespace KXWorksScreens {

void registerScreens() {
    // Every registration below goes to this one storyboard name.
    const QString main = KXScreenIds::kMainStoryboard;
    Storyboard::registerViewController(main, KXScreenIds::kMeViewController,
                                       [] { return new KXMyViewController; });
    Storyboard::registerViewController(main, kDraftCollectionController,
                                       [] { return new KXDraftCollectionController; });
    Storyboard::registerViewController(main, kWorksViewController, [] { return new WorksViewController; });
    Storyboard::registerViewController(main, KXScreenIds::kCompletionViewController,
                                       [] { return new KXCompletionViewController; });
    // Shares of comics that are new or changed bring them up to date on the server first.
    KXSyncModelHelper::installAsShareSync();
    // The Me tab's eight segues as (segue name, destination identifier) pairs, all of kind Show
    // with the Me tab as source.
    const QList<QPair<QString, QString>> meSegues{
        {kSegueDraw, KXScreenIds::kDrawViewController},
        {kSegueShowMangaScreen, KXScreenIds::kH5ViewController},
        {kSegueSetting, KXScreenIds::kSettingViewController},
        {kSegueFollowList, KXScreenIds::kFollowListViewController},
        {kSegueMessageList, KXScreenIds::kMessageListViewController},
        {kSegueFavourite, kFavouriteViewController},
        {kSegueEditInfo, kMyInfoViewController},
        {kSegueWorks, kWorksViewController}};
    // The structured binding splits each pair into the segue name and the destination identifier.
    for (const auto& [segue, destination] : meSegues)
        Storyboard::registerSegue(main, segue, destination, StoryboardSegue::Kind::Show,
                                  KXScreenIds::kMeViewController);
    // The older Me page: reached by no screen, its segues lead where the Me tab's do, and to the QR page.
    Storyboard::registerViewController(main, KXScreenIds::kMyViewController,
                                       [] { return new MyViewController; });
    // The older page's five segues: four match the Me tab's, and the fifth, to the modify-info
    // screen, is registered for this page alone.
    for (const auto& [segue, destination] :
         QList<QPair<QString, QString>>{{kSegueSetting, KXScreenIds::kSettingViewController},
                                        {kSegueFavourite, kFavouriteViewController},
                                        {kSegueEditInfo, kMyInfoViewController},
                                        {kSegueWorks, kWorksViewController},
                                        {kSegueMeToModify, KXScreenIds::kModifyInfoViewController}})
        Storyboard::registerSegue(main, segue, destination, StoryboardSegue::Kind::Show,
                                  KXScreenIds::kMyViewController);
    // The draft grid and the works list each get the same two segues, to the draw screen and the
    // H5 screen, registered once per source.
    for (const QString& source : {kDraftCollectionController, kWorksViewController}) {
        Storyboard::registerSegue(main, kSegueDraw, KXScreenIds::kDrawViewController,
                                  StoryboardSegue::Kind::Show, source);
        Storyboard::registerSegue(main, kSegueShowMangaScreen, KXScreenIds::kH5ViewController,
                                  StoryboardSegue::Kind::Show, source);
    }
}

} // namespace KXWorksScreens
