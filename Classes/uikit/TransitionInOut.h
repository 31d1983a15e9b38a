#pragma once
// Slide-and-fade of any view over one second: in from, or out towards, one of four directions
// (0 up, 1 left, 2 down, 3 right; 50 points; any other value only fades).
#include <QPointF>
#include <functional>

class QWidget;

namespace TransitionInOut {

inline constexpr int kDurationMs = 1000;
inline constexpr double kDistance = 50;

// The movement's offset for a direction.
QPointF offsetForDirection(int direction);
// Starts back by the offset and transparent, then comes to its frame at full alpha. The block
// runs at once, as the animation starts.
void transitionIn(QWidget* view, int direction, std::function<void()> completeBlock = {});
// Moves by the offset while fading out; at the end the view is hidden back at its frame and
// the block runs.
void transitionOut(QWidget* view, int direction, std::function<void()> completeBlock = {});

} // namespace TransitionInOut
