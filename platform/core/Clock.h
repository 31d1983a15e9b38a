#pragma once
// Injectable time and randomness, so tests are deterministic.
#include <QDateTime>
#include <functional>

namespace Clock {

QDateTime now(); // local time
qint64 currentMSecsSinceEpoch();
// Tests: a fixed or scripted time; pass nullptr to return to the system clock.
void setSource(std::function<QDateTime()> source);
void setFixed(const QDateTime& time);

} // namespace Clock

namespace Random {

quint32 next();                 // uniform 32-bit
quint32 bounded(quint32 bound); // [0, bound)
double unit();                  // [0, 1)
void seed(quint32 seed);        // tests: a repeatable sequence
void reset();                   // back to the system source

} // namespace Random
