#pragma once
// A run-loop timer (one-shot or repeating) that follows the animation clock: in the app it is a
// plain QTimer; while the clock is manual (tests) it fires only when AnimationClock::advance()
// moves time past its fire date, and finishAll() never fires it (a timer is not an animation).
// One advance fires it at most once; the next interval counts from that moment.
#include <QObject>
#include <QTimer>

class ClockTimer : public QObject {
    Q_OBJECT
  public:
    explicit ClockTimer(QObject* parent = nullptr);
    ~ClockTimer() override;

    // (Re)starts the timer: the first fire comes intervalMs from now.
    void start(int intervalMs, bool repeating);
    void stop();
    bool isActive() const { return m_active; }
    int interval() const { return m_interval; }
    bool isRepeating() const { return m_repeating; }
    // Moves the next fire date to one interval from now (the timer keeps running).
    void restartInterval();

  signals:
    void timeout();

  private:
    void arm();
    void fire();

    QTimer m_timer;
    int m_clockId = 0;
    int m_interval = 0;
    bool m_repeating = false;
    bool m_active = false;
};
