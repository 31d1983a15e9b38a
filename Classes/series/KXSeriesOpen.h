#pragma once
// How the series screens open their neighbours: the reader on a comic, the sign-in gate, and small alerts.
#include <QString>

class QObject;
class ViewController;

namespace KXSeriesOpen {
// Pushes the reader on a published comic with the exit delegate; `dropOlderReaders` first takes every reader
// off the navigation stack. False when there is no navigation controller or no reader screen.
bool reader(ViewController* from, qint64 comicId, QObject* exitDelegate, bool dropOlderReaders);
// True when a user is signed in; otherwise presents the sign-in screen in a new navigation controller.
bool signedIn(ViewController* from);
// An alert with one "OK" that only closes it (an empty message stands for none).
void okAlert(ViewController* from, const QString& title, const QString& message);
} // namespace KXSeriesOpen
