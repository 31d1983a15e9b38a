/*
 * Records each missed hand-off in a list under a mutex and passes it to an optional observer.
 * missed() returns a copy of the list, and setMissObserver swaps in a new observer and hands back
 * the old one.
 */
#include "core/Handoff.h"

#include "core/KXLog.h"

#include <QMutex>

namespace {

QMutex handoffMutex;
QStringList handoffMisses;
Handoff::MissObserver handoffObserver;

} // namespace

namespace Handoff {

void reportMissed(const QString& receiver, const QString& value) {
    const QString description = QStringLiteral("%1 takes no %2").arg(receiver, value);
    KXLog("Missed hand-off: %@", description);
    MissObserver observer;
    {
        QMutexLocker lock(&handoffMutex);
        handoffMisses.append(description);
        observer = handoffObserver;
    }
    // Outside the lock: a test's observer may read the record.
    if (observer)
        observer(description);
}

QStringList missed() {
    QMutexLocker lock(&handoffMutex);
    return handoffMisses;
}

void clearMissed() {
    QMutexLocker lock(&handoffMutex);
    handoffMisses.clear();
}

MissObserver setMissObserver(MissObserver observer) {
    QMutexLocker lock(&handoffMutex);
    // The swap leaves the previous observer in the parameter, which is then returned.
    std::swap(handoffObserver, observer);
    return observer;
}

} // namespace Handoff
