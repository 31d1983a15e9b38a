#pragma once
// The navigation bar of the mall's pages: the branded bar with a white medium title, the "BackButton"
// picture on the left and the go-home picture "huidaozhuye" on the right (object names "mallBack" and
// "mallHome"), each with the page's action; and the current user's id the pages send.
#include <functional>

#include <QtGlobal>

class ViewController;

namespace KXMallBar {

void install(ViewController* page, std::function<void()> back, std::function<void()> home);
// The bar's look, each time a mall page comes into view.
void style(ViewController* page);
// The page's mall stack goes home (KXMallNavigationController::weNeedGoHome); nothing outside one.
void goHome(ViewController* page);
// The signed-in user's id from the current profile; 0 when there is none or nobody is signed in.
qint64 currentUserId();

} // namespace KXMallBar
