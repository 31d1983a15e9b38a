#pragma once
// The ways out of discovery's screens: those of the home feeds (the reader as the only reader on the
// stack, another user's page, screens by identifier, the sign-in gate) and discovery's own: a comic's
// document fetched before its reader opens, the web page, and the editor on a topic.
#include "feeds/KXFeedRoutes.h"

#include <QString>
#include <QVariantMap>
#include <functional>

class ViewController;

namespace KXDiscoveryRoutes {

using KXFeedRoutes::make;
using KXFeedRoutes::openReader;
using KXFeedRoutes::openUserPage;
using KXFeedRoutes::push;
using KXFeedRoutes::pushHidingTabBar;
using KXFeedRoutes::signedInOrPresent;

// Pushes the web page with a content of its own (an article's body and title).
ViewController* openWebContent(ViewController* from, const QVariantMap& content);
// Pushes the web page at an address, titled.
ViewController* openWebPage(ViewController* from, const QString& url, const QString& title);
// Pushes the editor on a topic, creating directly.
ViewController* openEditorForTopic(ViewController* from, qint64 topicId);

// A comic tap of the rankings and the search: fetches the comic's document (a document on disk
// answers at once), then opens the reader; a failure shows the busy toast. `done` runs first in
// either case (the screen frees its selection there). Nothing opens when the screen went meanwhile.
void fetchDocumentAndRead(ViewController* from, qint64 comicId, const QString& documentPath,
                          std::function<void()> done);

} // namespace KXDiscoveryRoutes
