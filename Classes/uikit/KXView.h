#pragma once
// View helpers every screen uses: frame accessors that keep the rest of the frame, a button's
// hit area grown or shrunk by edge insets, and a circular mask for avatar views.
#include <QMarginsF>
#include <QPointF>

class QAbstractButton;
class QWidget;

namespace KXView {

// Frame accessors (left = x, top = y); each setter keeps the other parts of the frame.
int x(const QWidget* view);
int y(const QWidget* view);
int width(const QWidget* view);
int height(const QWidget* view);
int centerX(const QWidget* view);
int centerY(const QWidget* view);
inline int left(const QWidget* view) {
    return x(view);
}
inline int top(const QWidget* view) {
    return y(view);
}
void setX(QWidget* view, int value);
void setY(QWidget* view, int value);
void setWidth(QWidget* view, int value);
void setHeight(QWidget* view, int value);
void setCenterX(QWidget* view, int value);
void setCenterY(QWidget* view, int value);
inline void setLeft(QWidget* view, int value) {
    setX(view, value);
}
inline void setTop(QWidget* view, int value) {
    setY(view, value);
}

// Hit-test insets kept with the button (negative insets enlarge the touch area). Touches follow
// them: a press on the parent inside a grown area works the button, a press on the button outside
// a shrunk area does nothing. Set them once the button has its parent.
void setHitTestEdgeInsets(QAbstractButton* button, const QMarginsF& insets);
QMarginsF hitTestEdgeInsets(const QAbstractButton* button);
// Whether a point (button coordinates) counts as a touch on the button: the bounds inset by the
// insets while the button is enabled and shown with insets set, else its own rectangle.
bool pointInside(const QAbstractButton* button, const QPointF& point);

// Masks the view to a circle over its current bounds (radius half its height). A view that
// already has a mask keeps it, so call this after the view has its final size.
void circleMask(QWidget* view);

} // namespace KXView
