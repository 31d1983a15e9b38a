/*
 * Checks NotificationCenter. Observers register for a name under an owning QObject and receive a
 * Notification with name, object and userInfo when that name is posted. Posts on the main thread
 * are delivered at once, and posts from other threads are queued to the main thread. Observers
 * vanish when their owner is destroyed, even if a delivery is already queued or the owner dies
 * during delivery. Removal works by the token addObserver returns, by owner, or by owner and name,
 * and handlers may add, remove and post while they run.
 */
#include "core/NotificationCenter.h"
#include "Printers.h"
#include "core/Dispatch.h"
#include "support/TestHome.h"

#include <QObject>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// A private center per test: the default one is shared by the whole process.
class NotificationCenterTest : public ::testing::Test {
  protected:
    NotificationCenter center;
};

} // namespace

TEST_F(NotificationCenterTest, DeliversNameObjectAndUserInfoToMatchingObservers) {
    QObject owner;
    QList<Notification> seen;
    int other = 0;
    // Observers are matched by name, so only the KXLogin handler should see this post.
    center.addObserver(&owner, QStringLiteral("KXLogin"), [&seen](const Notification& n) { seen.append(n); });
    center.addObserver(&owner, QStringLiteral("KXLogout"), [&other](const Notification&) { ++other; });
    center.post(QStringLiteral("KXLogin"), QStringLiteral("sender"), {{QStringLiteral("uid"), 7}});
    ASSERT_EQ(seen.size(), 1); // synchronous on the main thread
    EXPECT_EQ(seen[0].name, QStringLiteral("KXLogin"));
    EXPECT_EQ(seen[0].object.toString(), QStringLiteral("sender"));
    EXPECT_EQ(seen[0].userInfo.value(QStringLiteral("uid")).toInt(), 7);
    EXPECT_EQ(other, 0);
}

TEST_F(NotificationCenterTest, ObserversGoAwayWithTheirOwner) {
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    center.addObserver(owner.get(), QStringLiteral("n"), [&calls](const Notification&) { ++calls; });
    // A null owner means this observer is never removed automatically.
    center.addObserver(nullptr, QStringLiteral("n"), [&calls](const Notification&) { calls += 10; });
    EXPECT_EQ(center.observerCount(QStringLiteral("n")), 2);
    owner.reset();
    // Destroying the owner drops its observer right away, without waiting for a post.
    EXPECT_EQ(center.observerCount(QStringLiteral("n")), 1);
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 10); // only the ownerless observer, which lives until removed by token
}

TEST_F(NotificationCenterTest, RemoveByTokenOwnerAndName) {
    QObject a, b;
    QStringList calls;
    // The token identifies this one registration, so removing it leaves a's observer for y in
    // place.
    const quint64 token = center.addObserver(
        &a, QStringLiteral("x"), [&calls](const Notification&) { calls << QStringLiteral("a-x"); });
    center.addObserver(&a, QStringLiteral("y"),
                       [&calls](const Notification&) { calls << QStringLiteral("a-y"); });
    center.addObserver(&b, QStringLiteral("x"),
                       [&calls](const Notification&) { calls << QStringLiteral("b-x"); });
    center.addObserver(&b, QStringLiteral("y"),
                       [&calls](const Notification&) { calls << QStringLiteral("b-y"); });
    center.removeObserver(token);
    // Owner plus name removes only b's observer for y; b's observer for x stays.
    center.removeObserver(&b, QStringLiteral("y"));
    center.post(QStringLiteral("x"));
    center.post(QStringLiteral("y"));
    EXPECT_EQ(calls, (QStringList{"b-x", "a-y"}));
    // Removing by owner alone clears every name that owner registered.
    center.removeObserver(&a);
    center.removeObserver(&b);
    EXPECT_EQ(center.observerCount(QStringLiteral("x")) + center.observerCount(QStringLiteral("y")), 0);
}

TEST_F(NotificationCenterTest, PostFromWorkerIsDeliveredOnMainThread) {
    QObject owner;
    std::atomic<int> onMain{0};
    std::atomic<int> offMain{0};
    // Each delivery is counted by the thread it runs on; all 100 must land on the main thread.
    center.addObserver(&owner, QStringLiteral("worker"), [&onMain, &offMain](const Notification& n) {
        (Dispatch::isMainThread() ? onMain : offMain) += n.userInfo.value(QStringLiteral("n")).toInt();
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t]() {
            for (int i = 0; i < 25; ++i)
                center.post(QStringLiteral("worker"), {}, {{QStringLiteral("n"), 1}});
            Q_UNUSED(t);
        });
    for (auto& thread : threads)
        thread.join();
    // Worker posts are queued, so the count only reaches 100 once the main loop has run them.
    ASSERT_TRUE(TestSupport::waitUntil([&onMain]() { return onMain.load() == 100; }));
    EXPECT_EQ(offMain.load(), 0);
}

TEST_F(NotificationCenterTest, OwnerDestroyedBeforeQueuedDeliveryIsNotCalled) {
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    center.addObserver(owner.get(), QStringLiteral("late"), [&calls](const Notification&) { ++calls; });
    // A post from a worker thread is queued rather than delivered, so the owner can be destroyed
    // first.
    std::thread worker([this]() { center.post(QStringLiteral("late")); });
    worker.join();
    owner.reset(); // the delivery is still queued
    bool marker = false;
    // Queued after the delivery, so once it has run, the delivery has already been made or
    // dropped.
    Dispatch::main([&marker]() { marker = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&marker]() { return marker; }));
    EXPECT_EQ(calls, 0);
}

TEST_F(NotificationCenterTest, HandlersMayChangeObserversAndPostDuringDelivery) {
    QObject owner;
    QStringList calls;
    quint64 second = 0;
    auto added = std::make_shared<bool>(false);
    // Registered before second, so it runs first. It removes second, and on the first post it also
    // adds an observer and posts "inner" from within the handler.
    center.addObserver(&owner, QStringLiteral("n"),
                       [this, &calls, &second, &owner, added](const Notification&) {
                           calls << QStringLiteral("first");
                           center.removeObserver(second); // removed before its turn: not called
                           // The shared flag makes the addition happen on the first post only;
                           // without it, every post would add another observer.
                           if (!*added) {
                               *added = true;
                               center.addObserver(&owner, QStringLiteral("n"),
                                                  [&calls](const Notification&) { calls << "added"; });
                               center.post(QStringLiteral("inner"));
                           }
                       });
    // Assigned after the first observer is registered, so the first handler reads the token
    // through its reference when it is called.
    second =
        center.addObserver(&owner, QStringLiteral("n"), [&calls](const Notification&) { calls << "second"; });
    // The token sits in a shared_ptr because it is only known after addObserver returns, yet the
    // handler needs it to remove itself.
    auto selfRemoving = std::make_shared<quint64>(0);
    *selfRemoving = center.addObserver(&owner, QStringLiteral("inner"),
                                       [this, &calls, selfRemoving](const Notification&) {
                                           calls << QStringLiteral("inner");
                                           center.removeObserver(*selfRemoving);
                                       });
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, (QStringList{"first", "inner"})); // the new observer sees the next post
    center.post(QStringLiteral("n"));
    // On the second post, second is already gone, "inner" is not posted again and its observer has
    // removed itself, and the observer added during the first post now runs after first.
    EXPECT_EQ(calls, (QStringList{"first", "inner", "first", "added"}));
}

TEST_F(NotificationCenterTest, OwnerDestroyedByAHandlerDuringDelivery) {
    auto victim = std::make_unique<QObject>();
    QObject owner;
    int victimCalls = 0;
    // This handler destroys the second observer's owner during the same post, so that observer
    // must be skipped.
    center.addObserver(&owner, QStringLiteral("n"), [&victim](const Notification&) { victim.reset(); });
    center.addObserver(victim.get(), QStringLiteral("n"),
                       [&victimCalls](const Notification&) { ++victimCalls; });
    center.post(QStringLiteral("n"));
    EXPECT_EQ(victimCalls, 0);
}

TEST(NotificationCenterDefault, IsOneSharedCenter) {
    // The same address on both calls shows defaultCenter returns one instance.
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    QObject owner;
    bool seen = false;
    NotificationCenter::defaultCenter().addObserver(&owner, QStringLiteral("core.test"),
                                                    [&seen](const Notification&) { seen = true; });
    // Posted on the main thread, so delivery happens before post returns.
    NotificationCenter::defaultCenter().post(QStringLiteral("core.test"));
    EXPECT_TRUE(seen);
}
