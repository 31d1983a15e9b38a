#pragma once
// The one clock that drives view animations, scroll deceleration, animated scrolling and the run-loop
// timers (ClockTimer). It lives below the widget kit and the scene layer so that both run on it.
// In the app a 16 ms timer advances it; tests switch it to manual and advance it by hand or
// finish every running animation at once, so nothing in a test waits for time to pass.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class AnimationClock : public QObject {
    Q_OBJECT
  public:
    // A step gets the milliseconds since its start and answers whether it is still running.
    // Asked with kFinish it must settle in its final state and answer false.
    using Step = std::function<bool(qint64 elapsedMs)>;
    // Runs once when the animation ends: finished is false when it was cancelled.
    using Done = std::function<void(bool finished)>;
    static constexpr qint64 kFinish = std::numeric_limits<qint64>::max() / 4;

    static AnimationClock* instance();

    // Starts an animation tied to its owner (dropped, without done, when the owner goes).
    int start(QObject* owner, Step step, Done done = {});
    void cancel(int id);
    // The app's one delayed call: runs block once after the delay unless the owner is gone or
    // the call is cancelled (cancel(id)). It is an animation without steps, so tests move it with
    // advance() and finishAll() runs it at once.
    static int after(QObject* owner, int milliseconds, std::function<void()> block);
    // Settles one animation in its final state now.
    void finish(int id);
    bool isRunning(int id) const { return m_animations.contains(id); }
    int runningCount() const { return int(m_animations.size()); }

    // Tests: a manual clock moves only through advance() and finishAll().
    static void setManual(bool manual);
    static bool isManual();
    static void advance(qint64 milliseconds);
    static void finishAll();
    // The clock's time in milliseconds: real time in the app, the sum of advance() while manual.
    static qint64 elapsedMs();

  private:
    AnimationClock();
    struct Animation {
        QPointer<QObject> owner;
        bool hadOwner;
        Step step;
        Done done;
        qint64 startedAt;
    };
    void tick();
    void run(qint64 now, bool finishing);
    qint64 now() const;

    QHash<int, Animation> m_animations;
    int m_nextId = 1;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    bool m_manual = false;
    qint64 m_manualNow = 0;
};
