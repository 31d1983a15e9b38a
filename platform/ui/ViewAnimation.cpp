/*
 * Runs block-style animations on AnimationClock. run() keeps each live view's starting alpha,
 * frame and transform, then registers one step function that waits out the delay, maps elapsed
 * time through a progress function (a curve or a spring) and applies every change at that
 * progress. Each animation's id is stored on its views in a dynamic property, which is how
 * removeAllAnimations and isAnimating find them later. Alpha lives in a QGraphicsOpacityEffect
 * only while below 1; the transform lives in a second dynamic property that setTransform writes
 * before asking for a repaint.
 */
#include "ui/ViewAnimation.h"

#include "core/AnimationClock.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <cmath>

namespace ViewAnimation {

namespace {

constexpr const char* kTransformProperty = "_tesselTransform";
constexpr const char* kAnimationsProperty = "_tesselAnimations";

// Blends each of the nine matrix entries on its own: a scale of 1 going to 2 gives m11 of 1.5 at t
// 0.5.
QTransform lerp(const QTransform& a, const QTransform& b, double t) {
    return QTransform(a.m11() + (b.m11() - a.m11()) * t, a.m12() + (b.m12() - a.m12()) * t,
                      a.m13() + (b.m13() - a.m13()) * t, a.m21() + (b.m21() - a.m21()) * t,
                      a.m22() + (b.m22() - a.m22()) * t, a.m23() + (b.m23() - a.m23()) * t,
                      a.m31() + (b.m31() - a.m31()) * t, a.m32() + (b.m32() - a.m32()) * t,
                      a.m33() + (b.m33() - a.m33()) * t);
}

QRect lerp(const QRect& a, const QRect& b, double t) {
    // Rounds to the nearest pixel: x from 0 to 10 at t 0.25 gives 2.5, which lround turns into 3.
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QRect(mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()),
                 mix(a.height(), b.height()));
}

// One change plus the values its view had before it; apply reads only the starting value that
// matches change.kind.
struct Running {
    Change change;
    double fromAlpha;
    QRect fromFrame;
    QTransform fromTransform;
};

// A spring's p can pass 1 on its way; alpha is clamped by setAlpha, and frame and transform take
// their exact target whenever p is 1 or more, so an overshoot is not drawn for them and no
// rounding leaves the final frame a pixel off.
void apply(const Running& r, double p) {
    QWidget* v = r.change.view;
    if (!v)
        return;
    switch (r.change.kind) {
    case Change::Kind::Alpha:
        setAlpha(v, r.fromAlpha + (r.change.alpha - r.fromAlpha) * p);
        break;
    case Change::Kind::Frame:
        v->setGeometry(p >= 1.0 ? r.change.frame : lerp(r.fromFrame, r.change.frame, p));
        break;
    case Change::Kind::Transform:
        setTransform(v, p >= 1.0 ? r.change.transform : lerp(r.fromTransform, r.change.transform, p));
        break;
    }
}

// A null view has no property to hold ids, so nothing is recorded for it.
void remember(QWidget* view, int id) {
    if (!view)
        return;
    // Ended ones are dropped as new ones come, so a view animated over and over keeps a short list.
    QVariantList ids;
    for (const QVariant& old : view->property(kAnimationsProperty).toList())
        if (AnimationClock::instance()->isRunning(old.toInt()))
            ids.append(old);
    ids.append(id);
    view->setProperty(kAnimationsProperty, ids);
}

// Changes whose view is already gone are dropped here. With none left, or with neither a duration
// nor a delay, every change is applied at once, the completion hears true and 0 is returned.
int run(int durationMs, int delayMs, const QList<Change>& changes, Completion completion,
        std::function<double(double)> progress) {
    QList<Running> running;
    for (const Change& c : changes) {
        if (c.view)
            running.append(Running{c, alpha(c.view), c.view->geometry(), transform(c.view)});
    }
    if (running.isEmpty() || (durationMs <= 0 && delayMs <= 0)) {
        for (const Running& r : running)
            apply(r, 1.0);
        if (completion)
            completion(true);
        return 0;
    }
    // At least 1 ms, so the division in the step never divides by zero: a duration of 0 with a
    // delay of 200 waits 200 ms and then finishes in a single step.
    const qint64 duration = qMax(1, durationMs);
    const qint64 delay = qMax(0, delayMs);
    // The clock copies steps: the state that changes between ticks is shared.
    struct State {
        QList<Running> running;
        bool started = false;
    };
    // Shared so that every copy the clock makes of the step sees the same started flag and
    // starting values.
    auto state = std::make_shared<State>();
    state->running = running;
    const int id = AnimationClock::instance()->start(
        nullptr,
        [state, duration, delay, progress](qint64 elapsed) {
            // Returning true during the delay keeps the step alive without touching any view.
            if (elapsed < delay)
                return true;
            if (!state->started) {
                state->started = true;
                // Values are taken when the animation starts, after its delay.
                for (Running& r : state->running) {
                    if (r.change.view) {
                        r.fromAlpha = alpha(r.change.view);
                        r.fromFrame = r.change.view->geometry();
                        r.fromTransform = transform(r.change.view);
                    }
                }
            }
            // Time since the delay ended, as a fraction: delay 100, duration 200 and elapsed 200
            // give t 0.5.
            const double t = qMin(1.0, double(elapsed - delay) / double(duration));
            const double p = t >= 1.0 ? 1.0 : progress(t);
            for (const Running& r : state->running)
                apply(r, p);
            // Returns false once t reaches 1, which ends the step.
            return t < 1.0;
        },
        [completion](bool finished) {
            if (completion)
                completion(finished);
        });
    // The views in `running` are the same ones the step holds, so each of them carries this id.
    for (const Running& r : running)
        remember(r.change.view, id);
    return id;
}

} // namespace

// t is clamped first. The quadratic curves give, at t 0.5, 0.25 for EaseIn, 0.75 for EaseOut and
// 0.5 for EaseInOut.
double curveValue(Curve curve, double t) {
    t = qBound(0.0, t, 1.0);
    switch (curve) {
    case Curve::Linear:
        return t;
    case Curve::EaseIn:
        return QEasingCurve(QEasingCurve::InQuad).valueForProgress(t);
    case Curve::EaseOut:
        return QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
    case Curve::EaseInOut:
        return QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(t);
    }
    // Reached only for a value outside the enum.
    return t;
}

double springValue(double damping, double initialVelocity, double t) {
    t = qBound(0.0, t, 1.0);
    if (t >= 1.0)
        return 1.0;
    // Damping above 1 is treated as 1 (critical); below 0.05 is raised to 0.05.
    const double zeta = qBound(0.05, damping, 1.0);
    // Natural frequency chosen so the motion has settled to 0.1 % by the end.
    const double omega = std::log(1000.0) / zeta;
    const double v = initialVelocity;
    // Critically damped branch: with zeta 1, omega is about 6.91; for v 0 and t 0.5 that gives 1 −
    // e^−3.45 × 4.45, about 0.86.
    if (zeta >= 1.0)
        return 1.0 - std::exp(-omega * t) * (1.0 + (omega - v) * t);
    // Damped angular frequency of the underdamped case. Since omega is ln(1000)/zeta, the envelope
    // exp(−zeta·omega·t) is exactly 0.001 at t 1, whatever the damping.
    const double wd = omega * std::sqrt(1.0 - zeta * zeta);
    return 1.0 -
           std::exp(-zeta * omega * t) * (std::cos(wd * t) + (zeta * omega - v) / wd * std::sin(wd * t));
}

int animate(int durationMs, const QList<Change>& changes, Completion completion, int delayMs, Curve curve) {
    return run(durationMs, delayMs, changes, std::move(completion),
               [curve](double t) { return curveValue(curve, t); });
}

int animateWithSpring(int durationMs, int delayMs, double damping, double initialVelocity,
                      const QList<Change>& changes, Completion completion) {
    return run(durationMs, delayMs, changes, std::move(completion),
               [damping, initialVelocity](double t) { return springValue(damping, initialVelocity, t); });
}

void removeAllAnimations(QWidget* view) {
    if (!view)
        return;
    // The list is taken and cleared before any cancel runs, so a completion that starts a new
    // animation on this view records its id on a fresh list.
    const QVariantList ids = view->property(kAnimationsProperty).toList();
    view->setProperty(kAnimationsProperty, QVariant());
    for (const QVariant& id : ids)
        AnimationClock::instance()->cancel(id.toInt());
}

bool isAnimating(const QWidget* view) {
    if (!view)
        return false;
    const QVariant ids = view->property(kAnimationsProperty);
    // No property at all means the view was never animated here.
    if (!ids.isValid())
        return false;
    for (const QVariant& id : ids.toList())
        if (AnimationClock::instance()->isRunning(id.toInt()))
            return true;
    return false;
}

double alpha(const QWidget* view) {
    if (!view)
        return 1.0;
    // A view with no opacity effect is fully opaque, because setAlpha removes the effect when
    // alpha reaches 1.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()))
        return effect->opacity();
    return 1.0;
}

void setAlpha(QWidget* view, double value) {
    if (!view)
        return;
    // Clamped, so a spring's overshoot on alpha stops at fully opaque and drops the effect.
    value = qBound(0.0, value, 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    // An opaque view keeps no effect: Qt draws an opaque effect's widget through a painter of its
    // own on the device, and a faded child inside it then cannot begin its painter and vanishes.
    if (value >= 1.0) {
        if (effect)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        // Parented to the view, and the view takes it over; setGraphicsEffect(nullptr) later
        // deletes it.
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(value);
}

QTransform transform(const QWidget* view) {
    return view ? view->property(kTransformProperty).value<QTransform>() : QTransform();
}

void setTransform(QWidget* view, const QTransform& t) {
    if (!view)
        return;
    view->setProperty(kTransformProperty, QVariant::fromValue(t));
    // Repaints so views that read the transform property while drawing show the new value.
    view->update();
}

} // namespace ViewAnimation
