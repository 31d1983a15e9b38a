#include "social/KXSocialScreens.h"

#include "social/FollowListViewController.h"
#include "social/KXMessageTableController.h"
#include "social/MessageListViewController.h"
#include "social/SomeoneViewController.h"
#include "ui/Storyboard.h"
#include "uikit/KXScreenIds.h"

namespace KXSocialScreens {

void registerScreens() {
    const QString& main = KXScreenIds::kMainStoryboard;
    Storyboard::registerViewController(main, KXScreenIds::kMessageListViewController,
                                       [] { return new MessageListViewController(); });
    Storyboard::registerViewController(main, KXScreenIds::kMessageTableController,
                                       [] { return new KXMessageTableController(); });
    Storyboard::registerViewController(main, KXScreenIds::kSomeoneViewController,
                                       [] { return new SomeoneViewController(); });
    Storyboard::registerViewController(main, KXScreenIds::kFollowListViewController,
                                       [] { return new FollowListViewController(); });
    const QList<QPair<QString, QString>> segues = {
        {KXScreenIds::kSegueMessageListSegue, KXScreenIds::kMessageListViewController},
        {KXScreenIds::kSegueMessageSegue, KXScreenIds::kMessageTableController},
        {KXScreenIds::kSegueSomeoneSegue, KXScreenIds::kSomeoneViewController},
        {KXScreenIds::kSegueFollowListSegue, KXScreenIds::kFollowListViewController},
        {KXScreenIds::kSegueWebViewSegue, KXScreenIds::kWebViewController},
        {KXScreenIds::kSegueShowMangaScreen, KXScreenIds::kH5ViewController},
        {KXScreenIds::kSegueSearchResultsSegue, KXScreenIds::kSearchResultsController},
    };
    for (const auto& [segue, destination] : segues)
        Storyboard::registerSegue(main, segue, destination);
}

} // namespace KXSocialScreens
