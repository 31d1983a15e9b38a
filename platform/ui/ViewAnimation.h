#pragma once
// Block-style view animations on the animation clock: a list of changes (alpha, frame,
// transform) animated together over a duration after a delay, with a curve or a spring, and a
// completion told whether the animation ran to its end. Tests finish them at once with
// AnimationClock::finishAll(). The alpha of a widget is an opacity effect while it is below 1 (an
// opaque widget has none, so faded widgets can nest); its transform is a property that drawing
// views read (ViewAnimation::transform).
#include <QPointer>
#include <QRect>
#include <QTransform>
#include <QWidget>
#include <functional>

namespace ViewAnimation {

enum class Curve { Linear, EaseInOut, EaseIn, EaseOut };

struct Change {
    enum class Kind { Alpha, Frame, Transform };
    QPointer<QWidget> view;
    Kind kind;
    double alpha = 1;
    QRect frame;
    QTransform transform;
};

inline Change alphaTo(QWidget* view, double alpha) {
    return Change{view, Change::Kind::Alpha, alpha, {}, {}};
}
inline Change frameTo(QWidget* view, const QRect& frame) {
    return Change{view, Change::Kind::Frame, 1, frame, {}};
}
inline Change transformTo(QWidget* view, const QTransform& transform) {
    return Change{view, Change::Kind::Transform, 1, {}, transform};
}

using Completion = std::function<void(bool finished)>;

// Returns the clock's animation id (0 when there was nothing to animate: the completion then
// runs at once with true). A duration of 0 applies the changes at once.
int animate(int durationMs, const QList<Change>& changes, Completion completion = {}, int delayMs = 0,
            Curve curve = Curve::EaseInOut);
// A spring: damping ratio in (0, 1] (lower bounces more), initial velocity in distances per second.
int animateWithSpring(int durationMs, int delayMs, double damping, double initialVelocity,
                      const QList<Change>& changes, Completion completion = {});
// Stops every animation of the view where it is (completions hear false).
void removeAllAnimations(QWidget* view);
// Whether an animation of the view runs now (waiting out its delay included).
bool isAnimating(const QWidget* view);

// The value a view shows now.
double alpha(const QWidget* view);
void setAlpha(QWidget* view, double alpha);
QTransform transform(const QWidget* view);
void setTransform(QWidget* view, const QTransform& transform);

// Progress of a curve and of a spring at t in [0, 1] of the duration (pure arithmetic).
double curveValue(Curve curve, double t);
double springValue(double damping, double initialVelocity, double t);

} // namespace ViewAnimation
