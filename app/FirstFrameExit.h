#pragma once
// `tessel --quit-after-first-frame`: how start-up is measured (bench/startup, tests). Once the root
// tab bar has painted and flushed its first frame, the app logs "first frame of the tab bar" with the
// milliseconds since main began and the CPU milliseconds the process used, and quits. Without the
// option nothing is watched.
#include <QElapsedTimer>
#include <QStringList>

namespace FirstFrameExit {

inline constexpr const char* kOption = "--quit-after-first-frame";
inline constexpr const char* kLine = "first frame of the tab bar";

// Whether the arguments ask for it.
bool requested(const QStringList& arguments);
// Watches every paint of the application until the tab bar's first one; `sinceMain` was started at
// the top of main. Call once, after the application exists.
void install(const QElapsedTimer& sinceMain);

} // namespace FirstFrameExit
