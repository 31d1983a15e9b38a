#pragma once
// Helpers shared by tests: waiting on the event loop and writing fixture files.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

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

// Writes a fixture file, making its folders; a failure fails the test.
inline void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(data), data.size()) << path.toStdString();
}

// A JSON object written in the test as text; anything else reads as an empty object.
inline QJsonObject jsonObject(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace TestSupport
