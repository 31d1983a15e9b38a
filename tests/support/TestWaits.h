#pragma once
// Waiting on the event loop, for tests and for what runs the app as they do (tests/roads/RoadApp,
// which the screen gallery shares): no GoogleTest here.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

namespace TestSupport {

// How much longer waits may take than their nominal time: instrumented builds (the sanitizer tree sets
// TESSEL_TEST_WAIT_SCALE) run several times slower, and a condition that will hold must not time out.
inline int waitScale() {
    static const int scale = qBound(1, qEnvironmentVariableIntValue("TESSEL_TEST_WAIT_SCALE"), 10);
    return scale;
}

// Spins the event loop until the condition holds or the (scaled) time runs out; returns the condition.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    const qint64 limit = qint64(timeoutMs) * waitScale();
    while (!condition()) {
        if (timer.elapsed() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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

// Spins the event loop for a while, so that anything that should not happen has had its chance.
inline void settle(int ms = 150) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace TestSupport
