#pragma once
// What the modal widgets of the kit share: where they go (the key window, else the first
// window), exact frames in points (widgets sit on whole pixels; the laid-out frame is kept), and
// labels in the house fonts. Their timers are AnimationClock::after.
#include <QColor>
#include <QRectF>
#include <QString>

class QLabel;
class QWidget;

namespace KXModalHost {

// The key window, else the first of the application's windows; null when there is none.
QWidget* keyWindow();
// Adds the view to the host (the key window when null) on top of its siblings and shows it.
// False when there is no window at all.
bool attach(QWidget* view, QWidget* host = nullptr);

// Places the view at a frame given in points; frame() answers it while the view stays there.
void setFrame(QWidget* view, const QRectF& frame);
QRectF frame(const QWidget* view);
// Moves the view's frame by (dx, dy) points, keeping fractions.
void moveBy(QWidget* view, double dx, double dy);
// The frame with the same size centred at a point.
QRectF centredAt(const QSizeF& size, const QPointF& centre);

// A label with the house font of that name and size, clear background, sized to fit.
QLabel* makeLabel(QWidget* parent, const QString& text, const char* fontName, double pointSize,
                  const QColor& color);
void setLabelColor(QLabel* label, const QColor& color);
void sizeToFit(QLabel* label);

} // namespace KXModalHost
