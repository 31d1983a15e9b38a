#pragma once
// The navigation controller's back swipe: a mouse press within 20 points of the left edge of
// the navigation view, dragged to the right, pops the top screen when released past a third of
// the width. It watches the application's mouse events, so it wins over the widgets under the
// press; a scroll view decides whether it gives way (ScrollView::shouldYieldToEdgeSwipe).
#include <QObject>
#include <QPoint>
#include <QPointer>

class NavigationController;
class QWidget;

class InteractivePopGesture : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEdgeWidth = 20;
    static constexpr int kStartDistance = 10;

    explicit InteractivePopGesture(NavigationController* navigation);
    ~InteractivePopGesture() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // A QObject implementing GestureRecognizerDelegate, held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }
    bool isActive() const { return m_active; }

  signals:
    void began();
    void ended(bool popped);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool startsHere(QWidget* target, const QPoint& globalPos) const;
    bool mayBegin() const;
    void reset();

    QPointer<NavigationController> m_navigation;
    QPointer<QObject> m_delegate;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_moved;
    QPoint m_start;
    int m_dx = 0;
    bool m_enabled = true;
    bool m_tracking = false;
    bool m_active = false;
    bool m_cancelling = false;
};
