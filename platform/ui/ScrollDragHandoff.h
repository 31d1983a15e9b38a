#pragma once
// Makes a drag that starts on a scroll view's child scroll the view, as a finger does on the phone.
// A press a child took (a button, a card), or a scroll view that cannot scroll the pointer's way,
// is handed to the nearest enclosing scroll view that scrolls along the way the pointer went, once it
// has moved past ScrollView::kDragSlop: the child's press ends with a cancelling release (a button is
// not clicked), the gesture recognisers inside the taker let the press go, and the taker drags from
// where the press began; the rest of the moves and the release go to it. A press released within the
// slop stays the child's tap, and a scroll view keeps a press its own gesture holds (keepsDrag).
//
// One application event filter serves every scroll view; the first ScrollView installs it. It holds
// the press in progress weakly and owns nothing.
#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWidget;
class ScrollView;

class ScrollDragHandoff : public QObject {
    Q_OBJECT
  public:
    static void install();
    // The scroll view that takes a press held by `holder` when the pointer moved by `delta`: the
    // first one from the holder up that scrolls along the larger of the two components; none when
    // the holder keeps the press (a scroll view that drags already or holds it for its own gesture).
    static ScrollView* takerFor(QWidget* holder, const QPointF& delta);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Phase { Idle, Undecided, HandedOff };
    void pressed(QWidget* widget, const QMouseEvent* event);
    bool moved(const QMouseEvent* event);
    bool released(const QMouseEvent* event);
    void handOff(ScrollView* taker, const QMouseEvent* move);
    void send(QEvent::Type type, const QPointF& global, quint64 timestamp, Qt::MouseButtons buttons);

    Phase m_phase = Phase::Idle;
    QPointer<QWidget> m_pressed; // the widget under the press
    QPointer<QWidget> m_holder;  // the last widget the press was passed up to: the one that took it
    QPointer<ScrollView> m_taker;
    QPointF m_pressGlobal;
    quint64 m_pressTime = 0;
    bool m_sending = false;
};
