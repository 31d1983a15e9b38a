/*
 * Spins image views by attaching a Spin as a named child of each view. The Spin registers a step
 * callback with AnimationClock and applies a rotation transform on each tick. Starting a spin
 * deletes any earlier Spin on that view, and deleting a Spin cancels its clock entry. Pause and
 * resume change only the Spin's time bookkeeping, so the angle continues from where it stopped.
 */
#include "uikit/KXImageViewRotate.h"

#include "core/AnimationClock.h"
#include "ui/ImageView.h"
#include "ui/ViewAnimation.h"

#include <QPointer>
#include <cmath>
#include <numbers>

namespace {

// The running spin of one view, kept as its child under the animation's key.
class Spin : public QObject {
  public:
    static constexpr const char* kKey = "360";
    explicit Spin(ImageView* view) : QObject(view), view(view) { setObjectName(QString::fromLatin1(kKey)); }
    ~Spin() override { AnimationClock::instance()->cancel(id); }

    QPointer<ImageView> view;
    int id = 0;
    double durationMs = 1000;
    double turns = 0;     // 0: endless
    qint64 elapsed = 0;   // the clock's time of this animation, last seen
    qint64 offset = 0;    // time spent paused
    qint64 pausedAt = -1; // the clock time when paused, -1 while running
    double angle = 0;
    double direction = 1; // -1 turns anticlockwise

    void show(double radians) {
        angle = radians;
        if (view)
            ViewAnimation::setTransform(view, QTransform().rotateRadians(radians));
    }
    // Returns whether the clock should keep calling. For example, durationMs 1000, now 2500 and
    // offset 0 give t = 2.5 and an angle of π (half a turn); with turns set to 2, the spin instead
    // ends upright once t reaches 2.
    bool step(qint64 now) {
        if (now == AnimationClock::kFinish) {
            show(0);
            return false;
        }
        // elapsed is recorded before the pause check, so it keeps advancing while paused; resume
        // relies on this.
        elapsed = now;
        if (pausedAt >= 0)
            return true; // held where it was paused
        const double t = double(now - offset) / durationMs;
        if (turns > 0 && t >= turns) {
            show(0);
            return false;
        }
        show(direction * 2 * std::numbers::pi * (t - std::floor(t)));
        return true;
    }
};

Spin* spinOf(const ImageView* view) {
    return view ? view->findChild<Spin*>(QString::fromLatin1(Spin::kKey), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

void KXImageViewRotate::rotate360WithDuration(ImageView* view, double duration, float repeatCount) {
    rotate360WithDuration(view, duration, repeatCount, true);
}

void KXImageViewRotate::rotate360WithDuration(ImageView* view, double duration, float repeatCount,
                                              bool clockwise) {
    if (!view)
        return;
    // Deleting the old Spin first cancels its clock entry, so two spins never drive one view.
    delete spinOf(view);
    auto* spin = new Spin(view);
    // Seconds become milliseconds, floored at 1 ms so step never divides by zero.
    spin->durationMs = std::max(1.0, duration * 1000);
    spin->turns = repeatCount > 0 ? repeatCount : 0;
    spin->direction = clockwise ? 1 : -1;
    // The callbacks hold a QPointer because destroying the view deletes its child Spin, possibly
    // before the clock stops calling.
    QPointer<Spin> guard(spin);
    spin->id = AnimationClock::instance()->start(
        spin, [guard](qint64 now) { return guard ? guard->step(now) : false; },
        [guard](bool) {
            // deleteLater defers the deletion until control is back in the event loop, after the
            // clock's callback returns.
            if (guard)
                guard->deleteLater();
        });
    spin->show(0);
}

void KXImageViewRotate::stopAllAnimations(ImageView* view) {
    if (!view)
        return;
    ViewAnimation::removeAllAnimations(view);
    delete spinOf(view);
    ViewAnimation::setTransform(view, QTransform());
}

void KXImageViewRotate::pauseAnimations(ImageView* view) {
    // A second pause keeps the first pause time.
    if (Spin* spin = spinOf(view); spin && spin->pausedAt < 0)
        spin->pausedAt = spin->elapsed;
}

void KXImageViewRotate::resumeAnimations(ImageView* view) {
    Spin* spin = spinOf(view);
    if (!spin || spin->pausedAt < 0)
        return;
    // For example, a spin paused at 1200 and resumed when elapsed reads 3000 adds 1800 to offset,
    // so t resumes at its paused value.
    spin->offset += spin->elapsed - spin->pausedAt;
    spin->pausedAt = -1;
}

bool KXImageViewRotate::isSpinning(const ImageView* view) {
    const Spin* spin = spinOf(view);
    return spin && AnimationClock::instance()->isRunning(spin->id);
}

double KXImageViewRotate::currentAngle(const ImageView* view) {
    const Spin* spin = spinOf(view);
    return spin ? spin->angle : 0;
}
