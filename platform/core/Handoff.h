#pragma once
// Values one part of the app hands to another that the receiver does not take (a route's value
// to a screen without its receiver). A miss is a fault of the code, not of the user: the app goes
// on, the miss is logged as an error and recorded, and the test main fails the running test on it.
#include <QString>
#include <QStringList>
#include <functional>

namespace Handoff {

// Logs "Missed hand-off: <receiver> takes no <value>" and records it.
void reportMissed(const QString& receiver, const QString& value);
// The misses since the start or the last clear, as "<receiver> takes no <value>".
QStringList missed();
void clearMissed();
// Called on the reporting thread after each miss is recorded; empty to stop. Returns the previous one.
using MissObserver = std::function<void(const QString& description)>;
MissObserver setMissObserver(MissObserver observer);

} // namespace Handoff
