/*
 * Watches every event of the application through one filter until the root tab bar's first paint.
 * The filter then removes itself and queues a step that logs the wall time since main and the
 * process CPU time, then quits. The queued step runs after the paint has finished.
 */
#include "FirstFrameExit.h"

#include "core/Dispatch.h"
#include "core/KXLog.h"
#include "shell/HomeTabController.h"
#include "ui/TabBar.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QEvent>

#include <sys/resource.h>

namespace {

// Adds user and system CPU time of the whole process, in ms. For example, 1 s 250000 µs user plus
// 0 s 40000 µs system gives 1250 + 40 = 1290.
qint64 cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// An application-wide filter: it sees each paint before the widget draws it.
class TabBarPaintWatcher : public QObject {
  public:
    TabBarPaintWatcher(const QElapsedTimer& sinceMain, QObject* parent)
        : QObject(parent), m_sinceMain(sinceMain) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && isRootTabBar(watched)) {
            // Removed first, so later paints no longer reach the filter and the log and quit are
            // queued only once.
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: the paint and the flush to the window finish before the line.
            const QElapsedTimer sinceMain = m_sinceMain;
            Dispatch::main([sinceMain] {
                KXLog("%s %lld ms after main, %lld ms CPU", FirstFrameExit::kLine, sinceMain.elapsed(),
                      cpuMilliseconds());
                QCoreApplication::quit();
            });
        }
        // Never consumes the event, so the tab bar still paints.
        return false;
    }

  private:
    // Only a TabBar whose window is a Window, with a HomeTabController as root that uses that same
    // bar, counts. Any other tab bar is ignored.
    static bool isRootTabBar(QObject* watched) {
        auto* bar = qobject_cast<TabBar*>(watched);
        auto* window = bar ? qobject_cast<Window*>(bar->window()) : nullptr;
        auto* tabs = window ? qobject_cast<HomeTabController*>(window->rootViewController()) : nullptr;
        return tabs && tabs->tabBar() == bar;
    }

    QElapsedTimer m_sinceMain;
};

} // namespace

bool FirstFrameExit::requested(const QStringList& arguments) {
    return arguments.contains(QLatin1String(kOption));
}

void FirstFrameExit::install(const QElapsedTimer& sinceMain) {
    auto* app = QCoreApplication::instance();
    // Parented to the application, which owns and later deletes it, even after it has removed
    // itself as a filter.
    app->installEventFilter(new TabBarPaintWatcher(sinceMain, app));
}
