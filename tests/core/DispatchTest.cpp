/*
 * Checks the Dispatch helpers. main queues blocks for the main thread in posting order, and global
 * runs them on another thread. mainSync runs at once on the main thread but makes a worker wait
 * until it finishes, and after delays blocks on the main thread. Blocks given a QObject guard are
 * dropped if that object is destroyed before they run, whether they were posted from main or from
 * a worker. Each test spins TestSupport::waitUntil until its condition holds, and the queued
 * main-thread blocks run meanwhile.
 */
#include "core/Dispatch.h"
#include "Printers.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

TEST(Dispatch, MainIsQueuedInOrder) {
    QStringList order;
    Dispatch::main([&order]() { order.append(QStringLiteral("a")); });
    Dispatch::main([&order]() { order.append(QStringLiteral("b")); });
    // Appended before either block runs, which shows main() only queues and never runs inline,
    // even when called on the main thread.
    order.append(QStringLiteral("caller"));
    ASSERT_TRUE(TestSupport::waitUntil([&order]() { return order.size() == 3; }));
    EXPECT_EQ(order, (QStringList{"caller", "a", "b"}));
}

TEST(Dispatch, GlobalRunsOffMainAndCompletesOnMain) {
    std::atomic<bool> workerOnMain{true};
    std::atomic<bool> completionOnMain{false};
    std::atomic<bool> done{false};
    Dispatch::global([&workerOnMain, &completionOnMain, &done]() {
        // Recorded on the worker; false shows that global() left the main thread.
        workerOnMain = Dispatch::isMainThread();
        Dispatch::main([&completionOnMain, &done]() {
            completionOnMain = Dispatch::isMainThread();
            done = true;
        });
    });
    ASSERT_TRUE(TestSupport::waitUntil([&done]() { return done.load(); }));
    EXPECT_FALSE(workerOnMain);
    EXPECT_TRUE(completionOnMain);
    EXPECT_TRUE(Dispatch::isMainThread());
}

TEST(Dispatch, MainSyncFromWorkerWaitsAndFromMainRunsAtOnce) {
    bool ranInline = false;
    // Called on the main thread, so the block runs inline and the flag is set when mainSync
    // returns.
    Dispatch::mainSync([&ranInline]() { ranInline = true; });
    EXPECT_TRUE(ranInline);

    std::atomic<int> value{0};
    std::atomic<bool> sawValueAfterSync{false};
    std::atomic<bool> done{false};
    Dispatch::global([&value, &sawValueAfterSync, &done]() {
        Dispatch::mainSync([&value]() { value = Dispatch::isMainThread() ? 42 : -1; });
        sawValueAfterSync = value.load() == 42; // the block ran before mainSync returned
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&done]() { return done.load(); }));
    EXPECT_TRUE(sawValueAfterSync);
}

TEST(Dispatch, AfterRunsLaterOnMainInDelayOrder) {
    QStringList order;
    std::atomic<bool> workerScheduled{false};
    Dispatch::after(60, [&order]() { order.append(QStringLiteral("late")); });
    // A zero delay still waits for the event loop. "soon" is expected first, before "late", even
    // though "late" was scheduled earlier.
    Dispatch::after(0, [&order]() { order.append(QStringLiteral("soon")); });
    Dispatch::global([&order, &workerScheduled]() {
        // Scheduled from a worker, yet the block checks that it fires on the main thread.
        Dispatch::after(10, [&order]() {
            order.append(Dispatch::isMainThread() ? QStringLiteral("worker-main")
                                                  : QStringLiteral("worker-off"));
        });
        workerScheduled = true;
    });
    EXPECT_TRUE(order.isEmpty()); // never at once
    ASSERT_TRUE(TestSupport::waitUntil([&order]() { return order.size() == 3; }));
    EXPECT_EQ(order.first(), QStringLiteral("soon"));
    EXPECT_LT(order.indexOf(QStringLiteral("soon")), order.indexOf(QStringLiteral("late")));
    // The worker timer's place relative to the others is not asserted, because it depends on when
    // the worker thread gets to run.
    EXPECT_TRUE(order.contains(QStringLiteral("worker-main")));
}

TEST(Dispatch, GuardedBlocksAreDroppedWhenTheGuardIsGone) {
    int ran = 0;
    auto alive = std::make_unique<QObject>();
    auto doomed = std::make_unique<QObject>();
    Dispatch::main(alive.get(), [&ran]() { ran += 1; });
    Dispatch::main(doomed.get(), [&ran]() { ran += 100; });
    Dispatch::after(5, alive.get(), [&ran]() { ran += 10; });
    Dispatch::after(5, doomed.get(), [&ran]() { ran += 1000; });
    // Destroys the guard before the event loop runs anything, so both of its blocks must be
    // dropped.
    doomed.reset();
    bool marker = false;
    // Scheduled last with the longest delay, so by the time it fires the immediate and 5 ms blocks
    // have had their turn.
    Dispatch::after(30, [&marker]() { marker = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&marker]() { return marker; }));
    // 1 from the immediate alive block plus 10 from the delayed one gives 11; the 100 and 1000 of
    // the destroyed guard never arrive.
    EXPECT_EQ(ran, 11);
}

TEST(Dispatch, GuardedFromWorkerThread) {
    int ran = 0;
    auto guard = std::make_unique<QObject>();
    std::atomic<bool> posted{false};
    QObject* raw = guard.get();
    Dispatch::global([raw, &ran, &posted]() {
        Dispatch::main(raw, [&ran]() { ++ran; });
        posted = true;
    });
    // Waits until the worker has posted, so the guard is destroyed after the post but before
    // delivery.
    while (!posted)
        QThread::msleep(1);
    guard.reset(); // gone before the main loop runs the block
    bool marker = false;
    // Queued after the guarded block, so once it runs, the guarded one has already been run or
    // dropped.
    Dispatch::main([&marker]() { marker = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&marker]() { return marker; }));
    EXPECT_EQ(ran, 0);
}
