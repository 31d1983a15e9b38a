#pragma once
// What a press on a table row means for swipe-to-delete, without widgets: a drag that starts
// leftwards on a row that may be edited reveals the row's delete button, following the pointer up
// to the button's width; released past half the width the button stays open, else the row closes.
// Any other drag is left to scrolling. A press while a button is open only closes it.
#include <QPointF>

class SwipeToDelete {
  public:
    enum class Phase { Idle, Pending, Swiping, Scrolling, Closing };
    // The distance a press moves before its meaning is decided (the scroll view's own slop).
    static constexpr double kSlop = 5.0;

    // A press; editable: the row under it may be deleted. When a button is open the press closes it.
    void press(const QPointF& point, bool editable);
    // A move of the pressed pointer; answers the phase it leads to.
    Phase move(const QPointF& point);
    // Whether a pending press moved by `delta` swipes the row (else the list scrolls).
    bool swipesBy(const QPointF& delta) const;
    // The release; true when the delete button stays open.
    bool release();
    void reset();

    Phase phase() const { return m_phase; }
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    // How far the row is moved left now (0 … button width).
    double revealed() const { return m_revealed; }
    double buttonWidth() const { return m_buttonWidth; }
    void setButtonWidth(double width) { m_buttonWidth = width; }

  private:
    Phase m_phase = Phase::Idle;
    QPointF m_pressPoint;
    bool m_editable = false;
    bool m_open = false;
    double m_revealed = 0;
    double m_buttonWidth = 80;
};
