/*
 * Routes a feed to other screens through the navigation controller of the screen it starts from.
 * Screens are made from the main storyboard by identifier and receive their values through
 * KXScreenHandoff before they are shown. push deletes a screen it cannot place, so a caller given
 * false must not use that screen again. openReader rebuilds the stack around a new reader, and
 * signedInOrPresent stops an action behind the sign-in screen.
 */
#include "feeds/KXFeedRoutes.h"

#include "account/KXLoginViewController.h"
#include "foundation/Settings.h"
#include "reader/H5ViewController.h"
#include "ui/NavigationController.h"
#include "uikit/KXBaseNavigationController.h"
#include "uikit/KXScreenHandoff.h"
#include "uikit/KXScreenIds.h"
#include "uikit/KXUtilUI.h"

namespace KXFeedRoutes {

ViewController* make(const QString& identifier) {
    return KXUtil::getViewControllerFromStoryboard(KXScreenIds::kMainStoryboard, identifier);
}

// A null screen answers false; with no `from` or no navigation controller the screen is deleted
// later and false is answered.
bool push(ViewController* from, ViewController* screen) {
    if (!screen)
        return false;
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation) {
        screen->deleteLater();
        return false;
    }
    navigation->pushViewController(screen, true);
    return true;
}

bool pushHidingTabBar(ViewController* from, ViewController* screen) {
    if (screen)
        screen->setHidesBottomBarWhenPushed(true);
    return push(from, screen);
}

ViewController* openReader(ViewController* from, qint64 comicId, QObject* exitDelegate) {
    // The reader is made only when there is a navigation controller to take it, so none is made
    // and dropped.
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    ViewController* reader = navigation ? make(KXScreenIds::kH5ViewController) : nullptr;
    if (!reader)
        return nullptr;
    reader->setHidesBottomBarWhenPushed(true);
    // The exit delegate is set only when the made screen is really an H5ViewController and a
    // delegate was given.
    if (auto* real = qobject_cast<H5ViewController*>(reader); real && exitDelegate)
        real->setExitDelegate(exitDelegate);
    KXScreenHandoff::handOff(reader, &KXComicReceiver::onJSComicIDUpdated, comicId);
    KXScreenHandoff::handOff(reader, &KXComicReceiver::onJSComicModeUpdated, QStringLiteral("published"));
    // The stack is rebuilt from the current controllers run through filterClass with the reader's
    // class, the new reader is appended last, and the stack is set animated.
    QList<ViewController*> stack = KXUtil::filterClass(reader->metaObject(), navigation->viewControllers());
    stack.append(reader);
    navigation->setViewControllers(stack, true);
    return reader;
}

ViewController* openUserPage(ViewController* from, qint64 userId) {
    ViewController* page = make(KXScreenIds::kSomeoneViewController);
    if (!page)
        return nullptr;
    KXScreenHandoff::handOff(page, &KXUserReceiver::setUserId, userId);
    // A page that could not be pushed has been deleted, so null is answered.
    return push(from, page) ? page : nullptr;
}

void presentSignIn(ViewController* from) {
    if (from)
        from->presentViewController(new KXBaseNavigationController(new KXLoginViewController()), true);
}

// Signed in answers true at once; otherwise sign-in is presented (nothing without `from`) and
// false tells the caller to stop its action.
bool signedInOrPresent(ViewController* from) {
    if (Settings::isLogin())
        return true;
    presentSignIn(from);
    return false;
}

} // namespace KXFeedRoutes
