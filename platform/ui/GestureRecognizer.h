#pragma once
// The base of gesture recognisers: one watches a view's mouse and wheel events (its own and
// those its children pass on), moves through the phone platform's states, and calls its
// targets. Discrete gestures (tap, swipe) go straight to Ended; continuous ones (long press,
// pan, pinch, rotation) go Began, Changed…, Ended. A delegate may refuse the beginning.
// Presses on the view's children count (as touches in subviews do), except that taps and long
// presses leave a button's own taps to the button.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QWheelEvent;
class QWidget;

class GestureRecognizer : public QObject {
    Q_OBJECT
  public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Target = std::function<void(GestureRecognizer*)>;

    // The recogniser belongs to the view (QObject child) and watches it from now on.
    explicit GestureRecognizer(QWidget* view);
    ~GestureRecognizer() override;

    QWidget* view() const { return m_view; }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // A QObject implementing GestureRecognizerDelegate, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void addTarget(Target target) { m_targets.append(std::move(target)); }
    // Where the gesture is, in the view's coordinates (or another widget's).
    QPointF locationInView(const QWidget* view = nullptr) const;

    // Ends the press in progress for a widget that took it (and the widgets it passed it up to): a
    // release far away, which no recogniser counts, so a button is not clicked.
    static void sendCancellingRelease(QWidget* widget);
    static bool isSendingCancellingRelease() { return s_cancelling; }
    // Another view took the press over (a scroll view's drag): every recogniser whose view lies
    // inside `container` (not the container itself) lets its press go, cancelled if it had begun.
    static void cancelPressesInside(const QWidget* container);

  signals:
    void triggered(GestureRecognizer* recognizer);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Subclasses: positions are in view coordinates, times in ms; answer true to consume.
    virtual bool pressed(const QPointF& pos, qint64 time) {
        (void)pos, (void)time;
        return false;
    }
    virtual bool moved(const QPointF& pos, qint64 time) {
        (void)pos, (void)time;
        return false;
    }
    virtual bool released(const QPointF& pos, qint64 time) {
        (void)pos, (void)time;
        return false;
    }
    virtual bool wheeled(QWheelEvent* event) {
        (void)event;
        return false;
    }
    virtual void reset() {}
    // The press was taken away (cancelPressesInside); the wheel gestures keep going.
    virtual void pressCancelled() { reset(); }

    // Moves to a state: Began asks the delegate (refused: Failed); Began, Changed and Ended
    // call the targets; Ended, Cancelled and Failed end in Possible again after the call.
    void setState(State state);
    void setLocation(const QPointF& pos) { m_location = pos; }
    // Whether the current press began on a button inside the view (buttons keep their taps).
    bool pressStartedOnControl() const { return m_pressOnControl; }

  private:
    QPointer<QWidget> m_view;
    QPointer<QObject> m_delegate;
    QList<Target> m_targets;
    State m_state = State::Possible;
    QPointF m_location;
    bool m_enabled = true;
    bool m_pressOnControl = false;
    bool m_pressDown = false;
    bool m_endedNow = false;
    static inline bool s_cancelling = false; // every recogniser ignores the cancelling release
    static inline QList<GestureRecognizer*> s_all;
    struct Seen {
        int type = 0;
        quint64 time = 0;
        QPointF global;
        bool operator==(const Seen&) const = default;
    };
    Seen m_lastSeen;
};
