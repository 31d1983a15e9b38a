#pragma once
// The ways out of every feed: the reader (the only reader on the navigation stack), another
// user's page, screens by identifier with the values they take, and the sign-in gate.
#include <QString>

class QObject;
class ViewController;

namespace KXFeedRoutes {

// Pushes the reader (over the tab bar) with the comic id and "published" after dropping every
// older reader from the stack; the exit delegate (when given) hears the comic the reader leaves. Null without
// a navigation controller.
ViewController* openReader(ViewController* from, qint64 comicId, QObject* exitDelegate = nullptr);
// Pushes another user's page.
ViewController* openUserPage(ViewController* from, qint64 userId);
// Makes the screen of "Main" under the identifier; null when there is none.
ViewController* make(const QString& identifier);
// Pushes a screen on the navigation controller of `from` (deleted when there is none).
bool push(ViewController* from, ViewController* screen);
// The same for a screen that takes the tab bar's place while it is shown.
bool pushHidingTabBar(ViewController* from, ViewController* screen);
// The sign-in screen in a new navigation controller, without delegate: the user repeats the action.
void presentSignIn(ViewController* from);
// Signed in, or the sign-in screen is presented and false is answered.
bool signedInOrPresent(ViewController* from);

} // namespace KXFeedRoutes
