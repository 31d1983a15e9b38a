/*
 * Gives time and random numbers through swappable sources. Clock uses an injected function when
 * one is set, else the system clock. Random uses a seeded generator after seed(), else Qt's global
 * generator. Each source has its own mutex.
 */
#include "core/Clock.h"

#include <QMutex>
#include <QRandomGenerator>
#include <optional>

namespace {

QMutex clockMutex;
std::function<QDateTime()> clockSource;

QMutex randomMutex;
std::optional<QRandomGenerator> seeded; // set by Random::seed(); otherwise the system source

} // namespace

namespace Clock {

QDateTime now() {
    // The source is copied under the lock and called outside it, so a source may itself call
    // setSource without a deadlock.
    std::function<QDateTime()> source;
    {
        QMutexLocker lock(&clockMutex);
        source = clockSource;
    }
    return source ? source() : QDateTime::currentDateTime();
}

qint64 currentMSecsSinceEpoch() {
    return now().toMSecsSinceEpoch();
}

void setSource(std::function<QDateTime()> source) {
    QMutexLocker lock(&clockMutex);
    clockSource = std::move(source);
}

void setFixed(const QDateTime& time) {
    // The time is captured by value, so every now() returns exactly this moment until setSource
    // replaces the source.
    setSource([time]() { return time; });
}

} // namespace Clock

namespace Random {

quint32 next() {
    QMutexLocker lock(&randomMutex);
    return seeded ? seeded->generate() : QRandomGenerator::global()->generate();
}

quint32 bounded(quint32 bound) {
    // bounded(0) returns 0 and never passes a zero bound on to QRandomGenerator.
    if (bound == 0)
        return 0;
    QMutexLocker lock(&randomMutex);
    return seeded ? seeded->bounded(bound) : QRandomGenerator::global()->bounded(bound);
}

double unit() {
    QMutexLocker lock(&randomMutex);
    return seeded ? seeded->generateDouble() : QRandomGenerator::global()->generateDouble();
}

void seed(quint32 value) {
    QMutexLocker lock(&randomMutex);
    seeded.emplace(value);
}

void reset() {
    QMutexLocker lock(&randomMutex);
    seeded.reset();
}

} // namespace Random
