/*
 * Times reader and bare web view opens by pumping the Qt event loop until a condition holds or a
 * time limit passes. openReader and openBare both pop back to the root screen and call settle
 * first, so each open starts from the same idle state. The only shared state, g_readerOpened, is
 * set by a successful openReader and makes every later settle wait for the spare page too. After
 * the first page is drawn, injected scripts read the page's performance marks, and each mark is
 * turned into milliseconds after the push. median drops the -1 values left by steps never reached.
 */
#include "ReaderOpen.h"

#include "reader/H5ViewController.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "web/WebView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace ReaderOpen {

namespace {

// Upper bound on every wait. When it runs out, spinUntil returns with the condition still false,
// so callers are left holding their -1 sentinels.
constexpr int kLimitMs = 60000;

void spinUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

bool g_readerOpened = false; // a reader has drawn its page in this process: it prepared a spare

// Before each open the app is left idle, as a reader between two comics leaves it: what the last
// open started in the background (the next page's renderer, the old one going) has ended.
void settle() {
    QElapsedTimer timer;
    timer.start();
    // Always waits at least 300 ms. Once a reader has opened, it keeps waiting until WebView's
    // spare page is ready, up to 10 s in total.
    while (timer.elapsed() < 300 ||
           (g_readerOpened && !WebView::isSparePageReady() && timer.elapsed() < 10000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Uses the wall clock, not a QElapsedTimer, because the page reports its marks against
// performance.timeOrigin, which is also an epoch time. Only a shared clock lets pushedAt be
// subtracted from them.
double wallClockMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double elapsedMs(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The page's marks as wall-clock milliseconds.
const char* const kMarks = R"((function () {
  var marks = { origin: performance.timeOrigin };
  performance.getEntriesByType('mark').forEach(function (m) { marks[m.name] = m.startTime; });
  return JSON.stringify(marks);
})())";

// READER_BENCH_TRACE=1: what the page fetched and when, in milliseconds after its time origin.
const char* const kTrace = R"JS((function () {
  var t = function (v) { return v.toFixed(0); };
  var n = performance.getEntriesByType('navigation')[0];
  var out = ['page: response ' + t(n.responseEnd) + ', interactive ' + t(n.domInteractive) + ', loaded ' +
             t(n.loadEventEnd)];
  performance.getEntriesByType('resource').forEach(function (r) {
    out.push(r.name.replace(/^https?:\/\/[^\/]+/, '') + ': start ' + t(r.startTime) + ', response ' +
             t(r.responseStart) + ', end ' + t(r.responseEnd));
  });
  performance.getEntriesByType('mark').concat(performance.getEntriesByType('paint')).forEach(function (m) {
    out.push(m.name + ' ' + t(m.startTime));
  });
  return out.join('\n');
})())JS";

// Works on a deep clone, so removing the scripts leaves the live page untouched.
const char* const kSnapshot = R"((function () {
  var copy = document.documentElement.cloneNode(true);
  [].forEach.call(copy.querySelectorAll('script'), function (s) { s.remove(); });
  return '<!DOCTYPE html>\n' + copy.outerHTML;
})())";

} // namespace

QString evaluateText(H5ViewController* reader, const QString& script) {
    if (!reader || !reader->webView())
        return {};
    // The callback shares ownership of the answer, so it can still write to it after a timed-out
    // wait has returned. The bool tells a finished call with an empty or non-string value from no
    // answer at all.
    auto answer = std::make_shared<std::pair<bool, QString>>(false, QString());
    reader->webView()->evaluateJavaScript(script, [answer](const QJsonValue& value, std::optional<KXError>) {
        *answer = {true, value.toString()};
    });
    spinUntil([answer] { return answer->first; });
    return answer->second;
}

Steps openReader(NavigationController* navigation, qint64 comicId, H5ViewController** shown) {
    navigation->popToRootViewController(false);
    settle();
    // steps and timer are shared with the connected lambdas, which stay connected as long as
    // reader lives, beyond this call.
    auto steps = std::make_shared<Steps>();
    const double pushedAt = wallClockMs();
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();

    auto* reader = new H5ViewController();
    QObject::connect(reader, &H5ViewController::comicShown, reader, [reader, steps, timer]() {
        steps->filled = elapsedMs(*timer);
        // Connected only once comicShown fires, since the web view exists from then. The guard
        // keeps only the first load's time.
        QObject::connect(reader->webView(), &WebView::loadFinished, reader, [steps, timer](bool) {
            if (steps->loaded < 0)
                steps->loaded = elapsedMs(*timer);
        });
    });
    QObject::connect(reader, &H5ViewController::pageDrawn, reader, [steps, timer]() {
        if (steps->complete < 0)
            steps->complete = elapsedMs(*timer);
    });
    reader->onJSComicIDUpdated(comicId);
    reader->onJSComicModeUpdated(H5ViewController::kModePublished);
    navigation->pushViewController(reader, false);
    spinUntil([steps] { return steps->complete >= 0; });
    if (shown)
        *shown = reader;
    // On a timeout the reader stays pushed and its marks are never read.
    if (steps->complete < 0)
        return *steps;
    g_readerOpened = true;

    const QJsonObject marks = QJsonDocument::fromJson(evaluateText(reader, kMarks).toUtf8()).object();
    const double origin = marks.value("origin").toDouble();
    const auto at = [&](const char* name) {
        const QJsonValue value = marks.value(QLatin1String("tessel-") + QLatin1String(name));
        // Example: origin 1,000,000, a mark at startTime 120 and pushedAt 999,950 give 170 ms
        // after the push. A missing mark gives -1.
        return value.isDouble() ? origin + value.toDouble() - pushedAt : -1.0;
    };
    if (qEnvironmentVariableIsSet("READER_BENCH_TRACE"))
        std::printf("an open, in ms after the page's time origin (%.0f ms after the push)\n%s\n",
                    origin - pushedAt, qPrintable(evaluateText(reader, kTrace)));
    steps->warmed = at("pictures");
    steps->started = at("start");
    steps->document = at("document");
    steps->firstPage = at("first-page");
    steps->paintTimedOut = at("frame-timeout") >= 0;
    // When the fallback timer's mark exists, its time replaces the frame mark's.
    steps->painted = steps->paintTimedOut ? at("frame-timeout") : at("frame");
    return *steps;
}

double openBare(NavigationController* navigation, const QUrl& url) {
    navigation->popToRootViewController(false);
    settle();
    QElapsedTimer timer;
    timer.start();
    auto* host = new ViewController();
    navigation->pushViewController(host, false);
    auto* view = new QWebEngineView(host->view());
    // Where the reader's view sits: the screen less its toolbar.
    view->setGeometry(host->view()->rect().adjusted(0, 0, 0, -45));
    view->show();
    auto finished = std::make_shared<int>(0); // 1: loaded, -1: failed
    QObject::connect(view, &QWebEngineView::loadFinished, view,
                     [finished](bool ok) { *finished = ok ? 1 : -1; });
    view->load(url);
    spinUntil([finished] { return *finished != 0; });
    const double ms = elapsedMs(timer);
    navigation->popToRootViewController(false);
    // One pass of the event loop, so the pop is handled before the caller moves on.
    QCoreApplication::processEvents();
    return *finished == 1 ? ms : -1;
}

QString snapshot(H5ViewController* reader) {
    return evaluateText(reader, kSnapshot);
}

double median(QVector<double> values) {
    // Negative values are sentinels for steps never reached. If none remain, the result is -1.
    // Example: {30, -1, 10, 20} sorts to {10, 20, 30} and gives 20; four values {10, 20, 30, 40}
    // average the middle two to 25.
    values.removeIf([](double v) { return v < 0; });
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace ReaderOpen
