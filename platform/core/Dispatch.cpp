/*
 * Runs blocks on the main thread through the QCoreApplication object's event loop, or on Qt's
 * global thread pool. With no application object, every main-thread call runs the block at once on
 * the caller's thread. The guarded overloads wrap the block in a QPointer check that is made when
 * the block runs.
 */
#include "core/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace {

QObject* mainObject() {
    return QCoreApplication::instance();
}

} // namespace

namespace Dispatch {

bool isMainThread() {
    const QObject* app = mainObject();
    return app && QThread::currentThread() == app->thread();
}

void main(Block block) {
    if (!block)
        return;
    QObject* app = mainObject();
    if (!app) {
        block(); // no event loop to queue on (a tool without an application)
        return;
    }
    // The call is queued even on the main thread, so the block runs only after the current call
    // returns.
    QMetaObject::invokeMethod(app, std::move(block), Qt::QueuedConnection);
}

void mainSync(Block block) {
    if (!block)
        return;
    QObject* app = mainObject();
    // A blocking queued call from the main thread would deadlock, so there the block runs
    // directly.
    if (!app || isMainThread()) {
        block();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(block), Qt::BlockingQueuedConnection);
}

void after(int milliseconds, Block block) {
    if (!block)
        return;
    QObject* app = mainObject();
    if (!app) {
        block();
        return;
    }
    const int delay = std::max(0, milliseconds);
    // The timer is made on the main thread, so that it runs there whatever thread asks.
    if (isMainThread()) {
        QTimer::singleShot(delay, app, std::move(block));
        return;
    }
    // From another thread, making the timer is itself queued to the main thread, so the delay
    // counts from when the main loop handles that call.
    main([delay, block = std::move(block)]() mutable {
        QTimer::singleShot(delay, QCoreApplication::instance(), std::move(block));
    });
}

void global(Block block) {
    if (!block)
        return;
    QThreadPool::globalInstance()->start(std::move(block));
}

void main(const QObject* guard, Block block) {
    if (!block || !guard)
        return;
    // The pointer is checked on the main thread when the block runs; an object destroyed before
    // then turns the block into a no-op.
    main([target = QPointer<const QObject>(guard), block = std::move(block)]() {
        if (target)
            block();
    });
}

void after(int milliseconds, const QObject* guard, Block block) {
    if (!block || !guard)
        return;
    after(milliseconds, [target = QPointer<const QObject>(guard), block = std::move(block)]() {
        if (target)
            block();
    });
}

} // namespace Dispatch
