/*
 * Keeps observers in a list with a token, a name and an optional owner tracked by QPointer, and
 * delivers notifications on the main thread. Posting from another thread queues a copy of the
 * notification to the main thread. Delivery first prunes observers whose owner is gone and
 * snapshots the matching tokens. It then looks each token up again before calling its handler,
 * under one mutex that is released while handlers run.
 */
#include "core/NotificationCenter.h"

#include "core/Dispatch.h"

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers may be removed by objects that outlive static destruction.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

quint64 NotificationCenter::addObserver(const QObject* owner, const QString& name, Handler handler) {
    QMutexLocker lock(&mutex_);
    const quint64 token = nextToken_++;
    observers_.append(
        Observer{token, QPointer<const QObject>(owner), owner != nullptr, name, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(quint64 token) {
    QMutexLocker lock(&mutex_);
    observers_.removeIf([token](const Observer& o) { return o.token == token; });
}

void NotificationCenter::removeObserver(const QObject* owner) {
    if (!owner)
        return;
    QMutexLocker lock(&mutex_);
    // Also drops every observer whose owner has died, whichever owner is passed.
    observers_.removeIf(
        [owner](const Observer& o) { return o.hadOwner && (!o.owner || o.owner.data() == owner); });
}

void NotificationCenter::removeObserver(const QObject* owner, const QString& name) {
    if (!owner)
        return;
    QMutexLocker lock(&mutex_);
    observers_.removeIf([owner, &name](const Observer& o) {
        return o.hadOwner && (!o.owner || (o.owner.data() == owner && o.name == name));
    });
}

void NotificationCenter::post(const QString& name, const QVariant& object, const QVariantMap& userInfo) {
    Notification note{name, object, userInfo};
    if (Dispatch::isMainThread()) {
        deliver(note);
        return;
    }
    Dispatch::main([this, note = std::move(note)]() { deliver(note); });
}

int NotificationCenter::observerCount(const QString& name) const {
    QMutexLocker lock(&mutex_);
    int count = 0;
    for (const Observer& o : observers_) {
        // Observers whose owner has died but which are not yet pruned are not counted.
        if (o.name == name && (!o.hadOwner || o.owner))
            ++count;
    }
    return count;
}

void NotificationCenter::deliver(const Notification& note) {
    // Handlers run on a snapshot taken outside the lock: a handler may add or remove observers,
    // or post again, during delivery.
    QList<quint64> tokens;
    {
        QMutexLocker lock(&mutex_);
        observers_.removeIf([](const Observer& o) { return o.hadOwner && !o.owner; });
        for (const Observer& o : observers_) {
            if (o.name == note.name)
                tokens.append(o.token);
        }
    }
    for (quint64 token : tokens) {
        Handler handler;
        {
            QMutexLocker lock(&mutex_);
            // Skip observers removed (or whose owner died) by an earlier handler of this delivery.
            for (const Observer& o : observers_) {
                if (o.token == token) {
                    if (!o.hadOwner || o.owner)
                        handler = o.handler;
                    break;
                }
            }
        }
        if (handler)
            handler(note);
    }
}
