#pragma once
// How the series screens open their neighbours: the reader on a comic, the comic editor on a stored comic or
// on a new comic of a series (behind the merge of the DIY packages), the sign-in gate, and small alerts.
#include <QString>

#include <functional>

class QObject;
class ViewController;

namespace KXSeriesOpen {
// Pushes the reader on a published comic with the exit delegate; `dropOlderReaders` first takes every reader
// off the navigation stack. False when there is no navigation controller or no reader screen.
bool reader(ViewController* from, qint64 comicId, QObject* exitDelegate, bool dropOlderReaders);
// Runs `then` once the DIY packages are merged (at once when they already are); a failed merge shows its
// error instead. Nothing when `guard` is gone by then.
void afterDIYMerge(QObject* guard, std::function<void()> then);
// Pushes the comic editor on the stored comic `comicId`. False without a navigation controller or editor
// screen.
bool comicEditor(ViewController* from, qint64 comicId);
// A new comic of series `groupId`: refused with a toast while packages are still being imported; otherwise,
// once the DIY packages are merged, the comic editor in create-directly mode for the series, told to report
// its publish to `editDelegate` when one is given. `beforePush` runs just before the editor is pushed.
void newComicInSeries(ViewController* from, qint64 groupId, QObject* editDelegate,
                      const std::function<void()>& beforePush = {});
// True when a user is signed in; otherwise presents the sign-in screen in a new navigation controller.
bool signedIn(ViewController* from);
// An alert with one "OK" that only closes it (an empty message stands for none).
void okAlert(ViewController* from, const QString& title, const QString& message);
} // namespace KXSeriesOpen
