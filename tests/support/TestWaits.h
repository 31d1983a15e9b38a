#pragma once
// Waiting on the event loop, for tests and for what runs the app as they do (tests/roads/RoadApp,
// which the screen gallery shares): no GoogleTest here.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace TestSupport {

// Spins the event loop until the condition holds or the time runs out; returns the condition.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Spins the event loop for a while, so that anything that should not happen has had its chance.
inline void settle(int ms = 150) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace TestSupport
