#pragma once
// Delayed calls of the app's screens (the start screen's 5 s retries) on the animation clock, so
// that tests with a manual clock move them by hand instead of waiting.
#include <QObject>
#include <functional>

namespace ShellTimer {

// Calls block once after the delay unless owner is gone by then.
void after(QObject* owner, int milliseconds, std::function<void()> block);

} // namespace ShellTimer
