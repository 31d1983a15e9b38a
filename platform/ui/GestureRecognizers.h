#pragma once
// The gesture kinds: tap (single or double), long press, swipe, pan, and pinch and rotation,
// which come from the wheel with Ctrl (pinch) or Alt (rotation) held, since a mouse has no
// second finger. Timing (long press, the end of a wheel gesture) runs on the animation clock.
#include "ui/GestureRecognizer.h"

#include <QList>

class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
  public:
    static constexpr double kMaxMovement = 10;
    static constexpr qint64 kMultiTapIntervalMs = 300;
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired() const { return m_required; }
    void setNumberOfTapsRequired(int taps) { m_required = qMax(1, taps); }

  protected:
    bool pressed(const QPointF& pos, qint64 time) override;
    bool moved(const QPointF& pos, qint64 time) override;
    bool released(const QPointF& pos, qint64 time) override;
    void reset() override;

  private:
    int m_required = 1;
    int m_count = 0;
    bool m_down = false;
    bool m_tooFar = false;
    QPointF m_start;
    qint64 m_lastRelease = -1;
};

class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
  public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    int minimumPressDuration() const { return m_duration; }
    void setMinimumPressDuration(int ms) { m_duration = ms; }

  protected:
    bool pressed(const QPointF& pos, qint64 time) override;
    bool moved(const QPointF& pos, qint64 time) override;
    bool released(const QPointF& pos, qint64 time) override;
    void reset() override;

  private:
    int m_duration = 500;
    int m_timer = 0;
    QPointF m_start;
    bool m_down = false;
};

class SwipeGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
  public:
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };
    static constexpr double kMinDistance = 50;
    using GestureRecognizer::GestureRecognizer;
    int direction() const { return m_direction; }
    void setDirection(int directions) { m_direction = directions; }

  protected:
    bool pressed(const QPointF& pos, qint64 time) override;
    bool released(const QPointF& pos, qint64 time) override;
    void reset() override { m_down = false; }

  private:
    int m_direction = Right;
    QPointF m_start;
    bool m_down = false;
};

class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
  public:
    static constexpr double kStartDistance = 10;
    using GestureRecognizer::GestureRecognizer;
    QPointF translation() const { return m_translation; }
    void setTranslation(const QPointF& translation);
    // Points per second over the last moves.
    QPointF velocity() const { return m_velocity; }

  protected:
    bool pressed(const QPointF& pos, qint64 time) override;
    bool moved(const QPointF& pos, qint64 time) override;
    bool released(const QPointF& pos, qint64 time) override;
    void reset() override;

  private:
    QPointF m_start;
    QPointF m_translation;
    QPointF m_velocity;
    QPointF m_lastPos;
    qint64 m_lastTime = 0;
    bool m_down = false;
};

// Pinch and rotation share the wheel gesture's phases: Began on the first notch, Changed on
// the next ones, Ended when the wheel has rested for kIdleMs.
class WheelGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
  public:
    static constexpr qint64 kIdleMs = 300;
    WheelGestureRecognizer(QWidget* view, Qt::KeyboardModifier modifier);
    ~WheelGestureRecognizer() override;

  protected:
    bool wheeled(QWheelEvent* event) override;
    void reset() override;
    void pressCancelled() override {} // a wheel gesture has no press to lose
    virtual void addNotches(double notches) = 0;

  private:
    void restartIdleTimer();
    Qt::KeyboardModifier m_modifier;
    int m_idle = 0;
};

class PinchGestureRecognizer : public WheelGestureRecognizer {
    Q_OBJECT
  public:
    static constexpr double kStepFactor = 1.1;
    explicit PinchGestureRecognizer(QWidget* view) : WheelGestureRecognizer(view, Qt::ControlModifier) {}
    double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }

  protected:
    void addNotches(double notches) override;
    void reset() override;

  private:
    double m_scale = 1;
};

class RotationGestureRecognizer : public WheelGestureRecognizer {
    Q_OBJECT
  public:
    static constexpr double kStepRadians = 3.14159265358979323846 / 12; // 15 degrees a notch
    explicit RotationGestureRecognizer(QWidget* view) : WheelGestureRecognizer(view, Qt::AltModifier) {}
    double rotation() const { return m_rotation; }
    void setRotation(double radians) { m_rotation = radians; }

  protected:
    void addNotches(double notches) override;
    void reset() override;

  private:
    double m_rotation = 0;
};
