/*
 * Opens the screens that the series screens lead to, each pushed onto the caller's navigation
 * controller. Screens come from the main storyboard, and their inputs are passed through
 * KXScreenHandoff before the push. Opening a new comic in a series waits for afterDIYMerge, which
 * may finish asynchronously, so that path holds the caller and the delegate only through
 * QPointers. signedIn and okAlert present modally instead of pushing.
 */
#include "series/KXSeriesOpen.h"

#include "account/KXLoginViewController.h"
#include "core/Localization.h"
#include "foundation/Settings.h"
#include "materials/KXResManager.h"
#include "reader/H5ViewController.h"
#include "ui/AlertController.h"
#include "ui/NavigationController.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

#include <QPointer>

namespace KXSeriesOpen {

bool reader(ViewController* from, qint64 comicId, QObject* exitDelegate, bool dropOlderReaders) {
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    // A comic id of 0 or below is refused before any screen is built.
    if (!navigation || comicId <= 0)
        return false;
    ViewController* screen =
        KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, KXScreenIds::kH5ViewController);
    if (!screen)
        return false;
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* h5 = qobject_cast<H5ViewController*>(screen))
        h5->setExitDelegate(exitDelegate);
    // The id and the published mode are handed off before the push, so the reader has them when it
    // first appears.
    KXScreenHandoff::handOff(screen, &KXComicReceiver::onJSComicIDUpdated, comicId);
    KXScreenHandoff::handOff(screen, &KXComicReceiver::onJSComicModeUpdated,
                             H5ViewController::kModePublished);
    // Filtering runs before the new reader is pushed, so it never removes the screen being opened.
    // The stack is reset only when filtering actually removed something.
    if (dropOlderReaders) {
        const QList<ViewController*> kept =
            KXUtil::filterClass(&H5ViewController::staticMetaObject, navigation->viewControllers());
        if (kept.size() != navigation->viewControllers().size())
            navigation->setViewControllers(kept, false);
    }
    navigation->pushViewController(screen, true);
    return true;
}

void afterDIYMerge(QObject* guard, std::function<void()> then) {
    // When the merge is already done, `then` runs synchronously inside this call.
    if (Settings::getDIYMergeStatus()) {
        then();
        return;
    }
    // The guard is tracked through a QPointer because the import completes later. A guard
    // destroyed by then makes the completion do nothing, not even show the error toast.
    QPointer<QObject> alive(guard);
    KXResManager::sharedInstance()->importDIYDataWithCompletion(
        [alive, then = std::move(then)](std::optional<KXError> error) {
            if (!alive)
                return;
            if (error) {
                // On a failed import `then` is not run, and the only feedback is the toast.
                KXUtil::showAlertToastWithMessage(error->localizedDescription);
                return;
            }
            then();
        });
}

bool comicEditor(ViewController* from, qint64 comicId) {
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return false;
    ViewController* editor = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                     KXScreenIds::kDrawViewController);
    if (!editor)
        return false;
    KXScreenHandoff::handOff(editor, &KXDrawComicReceiver::onComicModelUpdated, comicId);
    navigation->pushViewController(editor, true);
    return true;
}

void newComicInSeries(ViewController* from, qint64 groupId, QObject* editDelegate,
                      const std::function<void()>& beforePush) {
    // While packages are still importing, the request ends with a toast and no merge is attempted.
    if (Settings::getImportState()) {
        KXUtil::showAlertToastWithMessage(
            KXLocalizedString("Packages are still being downloaded, please wait ..."));
        return;
    }
    QPointer<ViewController> screen(from);
    QPointer<QObject> told(editDelegate);
    // `tell` records whether a delegate was given at all. If a delegate was given but destroyed
    // before the merge ends, the handoff still happens and receives a null pointer from
    // told.data().
    const bool tell = editDelegate != nullptr;
    // The source screen is used as the guard, so the editor is not opened if that screen is
    // destroyed during the merge.
    afterDIYMerge(from, [screen, groupId, told, tell, beforePush] {
        NavigationController* navigation = screen ? screen->navigationController() : nullptr;
        if (!navigation)
            return;
        ViewController* editor = KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard,
                                                                         KXScreenIds::kDrawViewController);
        if (!editor)
            return;
        KXScreenHandoff::handOff(editor, &KXCreateDirectlyReceiver::setCreateDirectly, true);
        KXScreenHandoff::handOff(editor, &KXDrawSeriesReceiver::setGroup_id, groupId);
        if (tell)
            KXScreenHandoff::handOff(editor, &KXDrawSeriesReceiver::setGroupEditDelegate, told.data());
        // The hook runs after all handoffs and right before the push, so it sees the editor fully
        // configured but not yet shown.
        if (beforePush)
            beforePush();
        navigation->pushViewController(editor, true);
    });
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
    // The single action uses the cancel style with an empty handler, so tapping it only dismisses
    // the alert.
    alert->addAction({KXLocalizedString("OK"), AlertAction::Style::Cancel, {}});
    from->presentViewController(alert, true);
}

} // namespace KXSeriesOpen
