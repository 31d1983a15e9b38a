#pragma once
// The ways out of discovery's screens: the reader (the only reader on the stack afterwards), a
// comic's document fetched before its reader opens, another user's page, the web page, screens by
// identifier, and the sign-in gate.
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

class ViewController;
class JSComic;

namespace KXDiscoveryRoutes {

// The screen of "Main" under the identifier; null when there is none.
ViewController* make(const QString& identifier);
// Pushes on the navigation controller of `from`; without one the screen is deleted and false answered.
bool push(ViewController* from, ViewController* screen);
// Pushes the reader with the comic and "published" after dropping every older reader from the stack.
ViewController* openReader(ViewController* from, qint64 comicId);
// Pushes another user's page.
ViewController* openUserPage(ViewController* from, qint64 userId);
// Pushes the web page with a content of its own (an article's body and title).
ViewController* openWebContent(ViewController* from, const QVariantMap& content);
// Pushes the web page at an address, titled.
ViewController* openWebPage(ViewController* from, const QString& url, const QString& title);
// Signed in, or the sign-in screen is presented in a new navigation controller and false answered.
bool signedInOrPresent(ViewController* from);

// A comic tap of the rankings and the search: fetches the comic's document (a document on disk
// answers at once), then opens the reader; a failure shows the busy toast. `done` runs first in
// either case (the screen frees its selection there). Nothing opens when the screen went meanwhile.
void fetchDocumentAndRead(ViewController* from, qint64 comicId, const QString& documentPath,
                          std::function<void()> done);

} // namespace KXDiscoveryRoutes
