#pragma once
// A picture that spins: whole turns of an image view at a given duration, a number of times or
// without end, with pause and resume that continue from the angle where the spin stopped.
class ImageView;

namespace KXImageViewRotate {

// Turns once per `duration` seconds, `repeatCount` times (0: without end). A new spin replaces
// the one running.
void rotate360WithDuration(ImageView* view, double duration, float repeatCount);
// The same, turning anticlockwise when `clockwise` is false.
void rotate360WithDuration(ImageView* view, double duration, float repeatCount, bool clockwise);
// Removes every animation of the view; the picture stands upright again.
void stopAllAnimations(ImageView* view);
void pauseAnimations(ImageView* view);
void resumeAnimations(ImageView* view);
bool isSpinning(const ImageView* view);
// The angle shown now, in radians (0 … 2π clockwise, 0 … −2π anticlockwise).
double currentAngle(const ImageView* view);

} // namespace KXImageViewRotate
