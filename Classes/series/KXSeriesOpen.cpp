#include "series/KXSeriesOpen.h"

#include "account/KXLoginViewController.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "reader/H5ViewController.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace KXSeriesOpen {

bool reader(ViewController* from, qint64 comicId, QObject* exitDelegate, bool dropOlderReaders) {
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation || comicId <= 0)
        return false;
    ViewController* screen =
        KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, KXScreenIds::kH5ViewController);
    if (!screen)
        return false;
    if (auto* h5 = qobject_cast<H5ViewController*>(screen))
        h5->setExitDelegate(exitDelegate);
    KXScreenHandoff::handOff(screen, &KXComicReceiver::onJSComicIDUpdated, comicId);
    KXScreenHandoff::handOff(screen, &KXComicReceiver::onJSComicModeUpdated,
                             H5ViewController::kModePublished);
    if (dropOlderReaders) {
        const QList<ViewController*> kept =
            KXUtil::filterClass(&H5ViewController::staticMetaObject, navigation->viewControllers());
        if (kept.size() != navigation->viewControllers().size())
            navigation->setViewControllers(kept, false);
    }
    navigation->pushViewController(screen, true);
    return true;
}

bool signedIn(ViewController* from) {
    if (Settings::isLogin())
        return true;
    if (from)
        from->presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
    return false;
}

void okAlert(ViewController* from, const QString& title, const QString& message) {
    if (!from)
        return;
    auto* alert = new AlertController(title, message);
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Cancel, {}});
    from->presentViewController(alert, true);
}

} // namespace KXSeriesOpen
