#pragma once
// Opening the reader and a bare web view, timed step by step, for bench/reader.
//
// A reader open runs from the push of the screen to "JIcomplete" reaching it (pageDrawn). Its steps
// in between: the template filled (the comic fetched, its web view made: comicShown), the page
// loaded (the engine's load finished), the page started ("Jstart()" ran), the document drawn, the
// first page's pictures settled, and the frame after them; besides, when the pictures the page asks
// for after its load had all come (before or after the start). The page's own steps come from its
// performance marks ("tessel-…"), set on the wall clock, so each is told in milliseconds after the
// push. A bare open is a plain QWebEngineView made and loading a static page until its load
// finished: the floor the engine sets for a page of that size.
#include <QString>
#include <QUrl>
#include <QVector>

class H5ViewController;
class NavigationController;

namespace ReaderOpen {

struct Steps {
    double filled = -1;    // the template filled, the web view made
    double loaded = -1;    // the page's load finished
    double warmed = -1;    // every picture asked for ahead (after the load) loaded or failed
    double started = -1;   // Jstart() ran in the page
    double document = -1;  // the document arrived and the pages are being drawn
    double firstPage = -1; // the first page's pictures loaded or failed
    double painted = -1;   // the frame after them (or the page's fallback timer)
    double complete = -1;  // "JIcomplete" reached the screen
    bool paintTimedOut = false;
};

// Pushes a reader on the comic and waits until its first page is drawn (complete stays -1 when it
// never is); the screen is left on show in *shown.
Steps openReader(NavigationController* navigation, qint64 comicId, H5ViewController** shown = nullptr);
// Pushes a screen with a plain QWebEngineView where the reader's view would be and loads the
// address; the milliseconds until its load finished (-1: it failed or never finished).
double openBare(NavigationController* navigation, const QUrl& url);
// The page as drawn, without its scripts: a static page of the same size.
QString snapshot(H5ViewController* reader);
// Runs a script in the reader's page and waits for its value.
QString evaluateText(H5ViewController* reader, const QString& script);

double median(QVector<double> values);

} // namespace ReaderOpen
