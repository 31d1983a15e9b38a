/*
 * Keeps one process-wide clock that calls each running animation's step with the milliseconds
 * since it started, driven by a 16 ms QTimer or, in manual mode, by advance. When a step returns
 * false the animation is removed and its done callback gets true. cancel removes an animation and
 * calls done with false; finish steps it with kFinish and calls done with true. An animation that
 * had an owner is dropped without callbacks once that owner is gone. The timer starts when an
 * animation is added outside manual mode and stops when none remain after a run.
 */
#include "core/AnimationClock.h"

AnimationClock* AnimationClock::instance() {
    static AnimationClock* clock = new AnimationClock; // lives for the process
    return clock;
}

AnimationClock::AnimationClock() {
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &AnimationClock::tick);
    m_elapsed.start();
}

qint64 AnimationClock::now() const {
    return m_manual ? m_manualNow : m_elapsed.elapsed();
}

int AnimationClock::start(QObject* owner, Step step, Done done) {
    const int id = m_nextId++;
    m_animations.insert(id, Animation{owner, owner != nullptr, std::move(step), std::move(done), now()});
    if (!m_manual && !m_timer.isActive())
        m_timer.start();
    return id;
}

int AnimationClock::after(QObject* owner, int milliseconds, std::function<void()> block) {
    // A negative delay counts as 0. With ms = 100, an elapsed time of 96 keeps waiting, while 112
    // ends the wait and runs the block.
    const qint64 ms = qMax(0, milliseconds);
    return instance()->start(
        owner, [ms](qint64 elapsed) { return elapsed < ms; },
        [block = std::move(block)](bool finished) {
            if (finished && block)
                block();
        });
}

void AnimationClock::cancel(int id) {
    auto it = m_animations.find(id);
    if (it == m_animations.end())
        return;
    Done done = std::move(it->done);
    // hadOwner is recorded at start, so a vanished owner can be told apart from an animation
    // started with no owner at all.
    const bool alive = !it->hadOwner || it->owner;
    m_animations.erase(it);
    if (done && alive)
        done(false);
}

void AnimationClock::finish(int id) {
    auto it = m_animations.find(id);
    if (it == m_animations.end())
        return;
    // The entry is copied and erased before its callbacks run, so they can start or cancel
    // animations without touching a removed entry.
    Animation a = *it;
    m_animations.erase(it);
    if (a.hadOwner && !a.owner)
        return;
    a.step(kFinish);
    if (a.done)
        a.done(true);
}

void AnimationClock::run(qint64 time, bool finishing) {
    // Steps may start or cancel animations: work from a snapshot of the ids.
    QList<int> ids = m_animations.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        auto it = m_animations.find(id);
        if (it == m_animations.end())
            continue;
        if (it->hadOwner && !it->owner) {
            m_animations.erase(it);
            continue;
        }
        Step step = it->step;
        const qint64 elapsed = finishing ? kFinish : time - it->startedAt;
        const bool running = step(elapsed);
        // The entry is looked up again because the step may have cancelled its own animation.
        it = m_animations.find(id);
        if (it == m_animations.end() || running)
            continue;
        Done done = std::move(it->done);
        m_animations.erase(it);
        if (done)
            done(true);
    }
    if (m_animations.isEmpty())
        m_timer.stop();
}

void AnimationClock::tick() {
    run(now(), false);
}

void AnimationClock::setManual(bool manual) {
    AnimationClock* c = instance();
    c->m_manual = manual;
    if (manual) {
        c->m_timer.stop();
    } else if (!c->m_animations.isEmpty()) {
        c->m_timer.start();
    }
}

bool AnimationClock::isManual() {
    return instance()->m_manual;
}

qint64 AnimationClock::elapsedMs() {
    return instance()->now();
}

void AnimationClock::advance(qint64 milliseconds) {
    AnimationClock* c = instance();
    // A negative advance is ignored, so manual time never runs backwards.
    c->m_manualNow += qMax<qint64>(0, milliseconds);
    c->run(c->now(), false);
}

void AnimationClock::finishAll() {
    AnimationClock* c = instance();
    // Finishing may start follow-up animations (a completion that animates again): settle them too.
    for (int round = 0; round < 32 && !c->m_animations.isEmpty(); ++round)
        c->run(c->now(), true);
}
