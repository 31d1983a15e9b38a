/*
 * Runs the timer on a single-shot QTimer in the app, or as a stepless animation on AnimationClock
 * while the clock is manual. Repeating works by arming again after each fire. m_active decides
 * whether a fire emits, so a stop() between arming and firing silences it.
 */
#include "core/ClockTimer.h"

#include "core/AnimationClock.h"

ClockTimer::ClockTimer(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer() {
    stop();
}

void ClockTimer::start(int intervalMs, bool repeating) {
    stop();
    m_interval = qMax(0, intervalMs);
    m_repeating = repeating;
    m_active = true;
    arm();
}

void ClockTimer::stop() {
    m_active = false;
    m_timer.stop();
    if (m_clockId) {
        const int id = m_clockId;
        m_clockId = 0;
        AnimationClock::instance()->cancel(id);
    }
}

void ClockTimer::restartInterval() {
    if (!m_active)
        return;
    start(m_interval, m_repeating);
}

void ClockTimer::arm() {
    if (!AnimationClock::isManual()) {
        m_timer.start(m_interval);
        return;
    }
    // Example: with an interval of 100 ms, advance(60) keeps the step running. A later advance(40)
    // reaches an elapsed time of 100, the step answers false, and the done callback fires the
    // timer.
    const qint64 interval = m_interval;
    m_clockId = AnimationClock::instance()->start(
        this,
        [interval](qint64 elapsed) {
            if (elapsed == AnimationClock::kFinish)
                return true; // finishing animations does not move time for timers
            return elapsed < interval;
        },
        [this](bool finished) {
            m_clockId = 0;
            if (finished)
                fire();
        });
}

void ClockTimer::fire() {
    if (!m_active)
        return;
    // Arming again before emitting means that a handler calling stop() or start() during timeout
    // replaces the new arming.
    if (m_repeating)
        arm();
    else
        m_active = false;
    emit timeout();
}
