#pragma once
// A scroll view: content of a given size moved by a content offset, dragged with the mouse
// (press, move, release), decelerating after a fast release, bouncing back from past an edge,
// optionally paging; the wheel scrolls without drag phases (Ctrl/Alt + wheel is left to
// pinch and rotation gestures). Phase order of a drag: willBeginDragging, didScroll…,
// willEndDragging (velocity, target offset the delegate may change), didEndDragging(decelerate),
// and when decelerating: willBeginDecelerating, didScroll…, didEndDecelerating.
// A press that a child took (a button, a card) becomes the drag of the nearest enclosing scroll view
// that scrolls along the pointer's way once it moves past the slop (ScrollDragHandoff); the child's
// press is cancelled. A scroll view that cannot scroll that way hands its own press on the same way.
#include "ui/ScrollPhysics.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewWillEndDragging(ScrollView* scrollView, const QPointF& velocity,
                                           QPointF* targetContentOffset) {
        (void)scrollView, (void)velocity, (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) {
        (void)scrollView, (void)decelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(ScrollView* scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) { (void)scrollView; }
    virtual bool scrollViewShouldScrollToTop(ScrollView* scrollView) {
        (void)scrollView;
        return true;
    }
    virtual void scrollViewDidScrollToTop(ScrollView* scrollView) { (void)scrollView; }
};

class ScrollView : public QWidget {
    Q_OBJECT
  public:
    // How far (Manhattan) a press moves before it is a drag.
    static constexpr double kDragSlop = 5.0;

    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    // Children of the content view scroll with it.
    QWidget* contentView() const { return m_content; }
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF& offset, bool animated = false);
    QMarginsF contentInset() const { return m_inset; }
    void setContentInset(const QMarginsF& inset);
    // The visible part of the content, in content coordinates.
    QRectF visibleRect() const { return QRectF(m_offset, QSizeF(size())); }
    // The offset brought within the content's bounds (no overscroll).
    QPointF clampedOffset(const QPointF& offset) const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }

    // Whether a drag along this axis moves the content (scrolling on, and room or bouncing that way).
    bool scrollsAlong(Qt::Orientation axis) const;
    // Whether the press this view holds is its own gesture's (a lifted row) for a move by `delta` from
    // where it was pressed, so no enclosing scroll view takes it over. None by default.
    virtual bool keepsDrag(const QPointF& delta) const {
        (void)delta;
        return false;
    }

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isTracking() const { return m_pressed; }

    // Scrolls to the top (the status bar tap) unless the delegate refuses; true when it did.
    bool scrollToTop();
    // Drops a press in progress without a tap (another gesture took it over).
    void cancelTracking();
    // Whether the back swipe may start over this view: the edge-swipe policy, never by default.
    bool shouldYieldToEdgeSwipe() const;
    static void setEdgeSwipePolicy(std::function<bool(const ScrollView*)> policy);
    // The scroll view under a widget (itself or its nearest ancestor).
    static ScrollView* enclosingScrollView(QWidget* widget);

    // A QObject implementing ScrollViewDelegate (or a subclass's delegate), held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegateObject() const { return m_delegate; }

  signals:
    void didScroll(const QPointF& offset);
    void willBeginDragging();
    // Before the delegate hears it; attached controls may move the target (refresh controls).
    void willEndDragging(const QPointF& velocity, QPointF* targetContentOffset);
    void didEndDragging(bool decelerate);
    void didEndDecelerating();
    // A press and release without a drag, in content coordinates.
    void tapped(const QPointF& contentPoint);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Subclasses lay out their content here (after every offset or size change).
    virtual void layoutContent() {}
    ScrollViewDelegate* scrollDelegate() const;

  private:
    // Whether the content has room (or bounces) along the axis.
    bool movesAlong(Qt::Orientation axis) const;
    void applyOffset(const QPointF& offset);
    void updatePhysics();
    void startDeceleration(const QPointF& target);
    void stopAnimation();

    QWidget* m_content = nullptr;
    QSizeF m_contentSize;
    QPointF m_offset;
    QMarginsF m_inset;
    ScrollPhysics m_physics;
    QPointer<QObject> m_delegate;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_paging = false;
    bool m_scrollsToTop = true;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    QPointF m_pressPos;
    qint64 m_pressTime = 0;
    int m_animation = 0;
};
