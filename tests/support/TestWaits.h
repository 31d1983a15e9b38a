#pragma once
// Waiting on the event loop, for tests and for what runs the app as they do (tests/roads/RoadApp,
// which the screen gallery shares): no GoogleTest here.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace TestSupport {

// How much longer waits may take than their nominal time: instrumented builds (the sanitizer tree sets
// TESSEL_TEST_WAIT_SCALE) run several times slower, and a condition that will hold must not time out.
inline int waitScale() {
    static const int scale = qBound(1, qEnvironmentVariableIntValue("TESSEL_TEST_WAIT_SCALE"), 10);
    return scale;
}

// One turn of the event loop for a wait: what is pending, or else a sleep until something arrives or
// sleepMs pass. A wait that polled without sleeping kept a core busy, taking it from the app's threads,
// the test server and the web engine's processes, which were what it waited for.
inline void waitTurn(int sleepMs = 5) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || dispatcher->processEvents(QEventLoop::AllEvents))
        return;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(sleepMs);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Turns the event loop until the condition holds or the (scaled) time runs out; returns the condition.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    const qint64 limit = qint64(timeoutMs) * waitScale();
    while (!condition()) {
        if (timer.elapsed() > limit)
            return false;
        waitTurn();
    }
    return true;
}

// Waits until the object has been deleted, running deferred deletions as a running event loop would
// (the tests spin the loop from its top level, where deleteLater would otherwise wait for ever).
template <class T> bool waitUntilDeleted(const QPointer<T>& object, int timeoutMs = 5000) {
    return waitUntil(
        [&object] {
            // What was posted before the deletion runs first, as in a running loop.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return object.isNull();
        },
        timeoutMs);
}

// Turns the event loop for a while, so that anything that should not happen has had its chance.
inline void settle(int ms = 150) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        waitTurn(int(std::clamp<qint64>(ms - timer.elapsed(), 1, 5)));
}

} // namespace TestSupport
