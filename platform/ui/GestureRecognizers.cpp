/*
 * Turns pointer presses, moves, releases and wheel events into gesture states through the base
 * class's setState, each pointer recogniser tracking its press in m_down and m_start. Tap counts
 * releases that stay within kMaxMovement; long press and the wheel gestures wait on AnimationClock
 * timers, each started with a keep-running test on the elapsed time and a done callback that acts
 * only when told the run finished. The handlers return true only while a pan, long press or wheel
 * gesture is under way, or when a wheel event carries the recogniser's modifier. reset drops any
 * press in progress and cancels pending timers.
 */
#include "ui/GestureRecognizers.h"

#include "core/AnimationClock.h"

#include <QLineF>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

// Tap ---------------------------------------------------------------------------------------

bool TapGestureRecognizer::pressed(const QPointF& pos, qint64 time) {
    // A press that starts on a control is not a tap: clearing m_down makes the following move and
    // release do nothing.
    if (pressStartedOnControl()) {
        m_down = false;
        return false;
    }
    // The tap count survives reset and expires only here: with two taps required, a release at
    // 1000 ms and a press at 1250 ms keep the count at 1, while a press at 1400 ms (400 > 300)
    // starts over at 0.
    if (m_count > 0 && time - m_lastRelease > kMultiTapIntervalMs)
        m_count = 0;
    m_down = true;
    m_tooFar = false;
    m_start = pos;
    setLocation(pos);
    return false;
}

bool TapGestureRecognizer::moved(const QPointF& pos, qint64) {
    // Once the pointer strays past kMaxMovement the tap is spoiled for this press, even if the
    // pointer comes back before release.
    if (m_down && QLineF(pos, m_start).length() > kMaxMovement)
        m_tooFar = true;
    return false;
}

bool TapGestureRecognizer::released(const QPointF& pos, qint64 time) {
    if (!m_down)
        return false;
    m_down = false;
    // A spoiled tap also throws away the taps counted so far, so a double tap must start again.
    if (m_tooFar || QLineF(pos, m_start).length() > kMaxMovement) {
        m_count = 0;
        return false;
    }
    ++m_count;
    m_lastRelease = time;
    // With two taps required, the first release leaves the count at 1; the second reaches 2, ends
    // the gesture at the release point and zeroes the count for the next sequence.
    if (m_count >= m_required) {
        m_count = 0;
        setLocation(pos);
        setState(State::Ended);
    }
    return false;
}

// m_count and m_lastRelease are left alone, so a multi-tap sequence can carry on across a reset
// until the interval check at the next press expires it.
void TapGestureRecognizer::reset() {
    m_down = false;
    m_tooFar = false;
}

// Long press --------------------------------------------------------------------------------

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    if (m_timer)
        AnimationClock::instance()->cancel(m_timer);
}

bool LongPressGestureRecognizer::pressed(const QPointF& pos, qint64) {
    // Cancels a timer left from an earlier press before starting a new one.
    reset();
    if (pressStartedOnControl())
        return false;
    m_down = true;
    m_start = pos;
    setLocation(pos);
    // Copied, so changing minimumPressDuration during a press does not affect the running timer.
    const qint64 duration = m_duration;
    m_timer = AnimationClock::instance()->start(
        this, [duration](qint64 elapsed) { return elapsed < duration; },
        [this](bool finished) {
            // Began needs a run that reports finished and a press that is still down; a long move
            // or a release clears m_down first.
            m_timer = 0;
            if (finished && m_down)
                setState(State::Began);
        });
    return false;
}

bool LongPressGestureRecognizer::moved(const QPointF& pos, qint64) {
    if (!m_down)
        return false;
    setLocation(pos);
    // Once begun, every move is a Changed and is reported with true.
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
        return true;
    }
    // Uses the tap's 10-point tolerance, so a press that would spoil a tap also spoils a long
    // press.
    if (QLineF(pos, m_start).length() > TapGestureRecognizer::kMaxMovement) {
        m_down = false; // moved before the time was up: not a long press
        if (m_timer)
            AnimationClock::instance()->cancel(m_timer);
    }
    return false;
}

bool LongPressGestureRecognizer::released(const QPointF& pos, qint64) {
    // Read before the timer is cancelled; a release before the timer fired leaves the state alone
    // and returns false.
    const bool active = state() == State::Began || state() == State::Changed;
    m_down = false;
    if (m_timer)
        AnimationClock::instance()->cancel(m_timer);
    if (active) {
        setLocation(pos);
        setState(State::Ended);
        return true;
    }
    return false;
}

void LongPressGestureRecognizer::reset() {
    m_down = false;
    if (m_timer) {
        // The id is zeroed before cancel is called, so m_timer is 0 afterwards whether or not the
        // clock runs the done callback from within cancel.
        const int id = m_timer;
        m_timer = 0;
        AnimationClock::instance()->cancel(id);
    }
}

// Swipe -------------------------------------------------------------------------------------

bool SwipeGestureRecognizer::pressed(const QPointF& pos, qint64) {
    m_down = true;
    m_start = pos;
    return false;
}

bool SwipeGestureRecognizer::released(const QPointF& pos, qint64) {
    if (!m_down)
        return false;
    m_down = false;
    const QPointF d = pos - m_start;
    int dir = 0;
    // The dominant axis must cover kMinDistance and more than twice the other: (60, 20) gives
    // Right, while (60, 35) fails both tests and leaves dir at 0. Positive y is Down, as Qt's y
    // axis grows downward.
    if (std::abs(d.x()) >= kMinDistance && std::abs(d.x()) > 2 * std::abs(d.y()))
        dir = d.x() > 0 ? Right : Left;
    else if (std::abs(d.y()) >= kMinDistance && std::abs(d.y()) > 2 * std::abs(d.x()))
        dir = d.y() > 0 ? Down : Up;
    // m_direction is a mask of Direction bits, so several directions can be accepted at once; dir
    // 0 never matches.
    if (!(dir & m_direction))
        return false;
    // The gesture is located where the swipe started, not where it ended.
    setLocation(m_start);
    setState(State::Ended);
    return false;
}

// Pan ---------------------------------------------------------------------------------------

void PanGestureRecognizer::setTranslation(const QPointF& translation) {
    // The next moves count from here: shift the start so the pointer maps to this translation.
    m_start = m_lastPos - translation;
    // With the last pointer at (100, 100), setting (0, 0) moves the start there, so a move to
    // (105, 100) reads as translation (5, 0).
    m_translation = translation;
}

bool PanGestureRecognizer::pressed(const QPointF& pos, qint64 time) {
    m_down = true;
    m_start = pos;
    m_lastPos = pos;
    m_lastTime = time;
    m_translation = {};
    m_velocity = {};
    setLocation(pos);
    return false;
}

bool PanGestureRecognizer::moved(const QPointF& pos, qint64 time) {
    if (!m_down)
        return false;
    // Velocity comes from the last step only: 8 points in 16 ms gives 8 * 1000 / 16 = 500 points
    // per second. A zero or negative dt keeps the previous velocity and avoids dividing by zero.
    const qint64 dt = time - m_lastTime;
    if (dt > 0)
        m_velocity = (pos - m_lastPos) * (1000.0 / double(dt));
    m_lastPos = pos;
    m_lastTime = time;
    m_translation = pos - m_start;
    setLocation(pos);
    if (state() == State::Possible) {
        // The pan begins only once the translation from the press reaches kStartDistance (10
        // points); shorter moves stay Possible and return false.
        if (QLineF(QPointF(), m_translation).length() < kStartDistance)
            return false;
        setState(State::Began);
        // Reads the state back rather than assuming the Began request was taken.
        return state() == State::Began;
    }
    setState(State::Changed);
    return true;
}

bool PanGestureRecognizer::released(const QPointF& pos, qint64 time) {
    if (!m_down)
        return false;
    m_down = false;
    if (state() != State::Began && state() != State::Changed)
        return false;
    // Lifting 150 ms after the last move reports zero velocity; lifting after 50 ms keeps the last
    // step's velocity.
    if (time - m_lastTime > 100)
        m_velocity = {}; // rested before lifting
    m_translation = pos - m_start;
    setLocation(pos);
    setState(State::Ended);
    return true;
}

// Only the press flag is dropped; translation and velocity stay readable until the next press
// clears them.
void PanGestureRecognizer::reset() {
    m_down = false;
}

// Wheel gestures ----------------------------------------------------------------------------

WheelGestureRecognizer::WheelGestureRecognizer(QWidget* view, Qt::KeyboardModifier modifier)
    : GestureRecognizer(view), m_modifier(modifier) {}

WheelGestureRecognizer::~WheelGestureRecognizer() {
    if (m_idle)
        AnimationClock::instance()->cancel(m_idle);
}

bool WheelGestureRecognizer::wheeled(QWheelEvent* event) {
    // Events without this recogniser's modifier (Ctrl for pinch, Alt for rotation) are left to
    // others with false.
    if (!(event->modifiers() & m_modifier))
        return false;
    // Some platforms turn a vertical wheel into a horizontal one while Alt is held.
    const QPoint delta = event->angleDelta();
    // angleDelta counts eighths of a degree, 120 per standard notch: a y of 240 gives 2 notches
    // and a fine-grained 60 gives 0.5. The y component wins when both are set.
    const double notches = (delta.y() != 0 ? delta.y() : delta.x()) / 120.0;
    // An event with no movement is still claimed but changes nothing.
    if (notches == 0)
        return true;
    // Global coordinates are mapped into the view so the location is relative to it; with no view
    // the event's own position is used.
    setLocation(view() ? view()->mapFromGlobal(event->globalPosition()) : event->position());
    addNotches(notches);
    setState(state() == State::Possible ? State::Began : State::Changed);
    // Checks the state afterwards, so the idle timer runs only when the gesture actually left
    // Possible.
    if (state() != State::Possible)
        restartIdleTimer();
    return true;
}

void WheelGestureRecognizer::restartIdleTimer() {
    if (m_idle)
        AnimationClock::instance()->cancel(m_idle);
    // Each notch restarts the wait, so the gesture ends kIdleMs after the last notch rather than
    // after the first.
    m_idle = AnimationClock::instance()->start(
        this, [](qint64 elapsed) { return elapsed < kIdleMs; },
        [this](bool finished) {
            m_idle = 0;
            // A gesture already ended or cancelled in the meantime is left as it is.
            if (finished && (state() == State::Began || state() == State::Changed))
                setState(State::Ended);
        });
}

void WheelGestureRecognizer::reset() {
    if (m_idle) {
        const int id = m_idle;
        m_idle = 0;
        AnimationClock::instance()->cancel(id);
    }
}

void PinchGestureRecognizer::addNotches(double notches) {
    // Scales multiply: 2 notches give 1.1^2 = 1.21 and one notch back gives 1 / 1.1 ≈ 0.909, so
    // equal notches in and out return to the start.
    m_scale *= std::pow(kStepFactor, notches);
}

void PinchGestureRecognizer::reset() {
    WheelGestureRecognizer::reset();
    // Once the base has cancelled the idle timer, the next gesture starts from an identity scale.
    m_scale = 1;
}

void RotationGestureRecognizer::addNotches(double notches) {
    // Each notch adds 15 degrees: 2 notches give pi / 6, and negative notches turn the other way.
    m_rotation += notches * kStepRadians;
}

void RotationGestureRecognizer::reset() {
    WheelGestureRecognizer::reset();
    m_rotation = 0;
}
