#pragma once
// Drives widgets the way a user would, for tests of screens: taps buttons found by their text
// or object name, taps points, drags with timed moves, types text, and saves a screen as PNG.
// Mouse events go through the application (event filters, gestures and propagation included).
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace UiDriver {

// The first visible button under root whose text (without '&' or a leading "‹ ") or object
// name is `textOrName`.
QAbstractButton* findButton(QWidget* root, const QString& textOrName);
// A visible widget under root with this object name.
QWidget* findWidget(QWidget* root, const QString& objectName);
// Whether some visible label or button under root shows this text.
bool showsText(QWidget* root, const QString& text);

// Taps a visible, enabled button; false when there is none.
bool tap(QWidget* root, const QString& textOrName);
// Presses and releases at a point of the widget (the deepest child there gets the events; the
// first widget from it outwards that takes focus by a click gets the focus, as with a real pointer).
void tapAt(QWidget* widget, const QPoint& pos);
// Drags from one point of the widget to another in `steps` moves over `durationMs`, then
// lifts after `holdMs` (a rest before lifting means no velocity). Event times are synthetic.
void drag(QWidget* widget, const QPoint& from, const QPoint& to, int durationMs = 100, int steps = 5,
          int holdMs = 0);
// Turns the wheel over a point: notches (positive: away from the user) with modifiers
// (Ctrl: pinch, Alt: rotation).
void wheel(QWidget* widget, const QPoint& pos, double notches,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types into a line or text edit found by object name or placeholder; false when none.
bool typeText(QWidget* root, const QString& nameOrPlaceholder, const QString& text);
// Types at the keyboard: each character as a key press and release sent to the widget that holds
// the focus (what a user types lands there, or nowhere); false when no widget has the focus.
bool typeKeys(const QString& text);
// Renders the widget (and its children) to a PNG file; false when it could not be written.
bool saveScreenshot(QWidget* widget, const QString& path);

// A pointer held down across calls, for gestures that need the clock to move while it is down (a row
// held at a list's edge, a long press): pressed where it is made, moved, and lifted by release() or
// when it goes. Its events go where a real pointer's would (the widget under the press keeps them).
class HeldPointer {
  public:
    HeldPointer(QWidget* widget, const QPoint& pos);
    ~HeldPointer();
    HeldPointer(const HeldPointer&) = delete;
    HeldPointer& operator=(const HeldPointer&) = delete;
    // To a point of the widget in `steps` even moves, 16 ms apart.
    void moveTo(const QPoint& pos, int steps = 1);
    void release();

  private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_target;
    QPoint m_global;
    bool m_down = true;
};

} // namespace UiDriver
