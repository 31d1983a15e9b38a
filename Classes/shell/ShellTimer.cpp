/*
 * Runs block once after the delay: an animation-clock run keeps going while elapsed is under
 * milliseconds, and block runs only when the run reports finished.
 */
#include "shell/ShellTimer.h"

#include "ui/AnimationClock.h"

namespace ShellTimer {

void after(QObject* owner, int milliseconds, std::function<void()> block) {
    AnimationClock::instance()->start(
        owner, [milliseconds](qint64 elapsed) { return elapsed < milliseconds; },
        [block = std::move(block)](bool finished) {
            if (finished && block)
                block();
        });
}

} // namespace ShellTimer
