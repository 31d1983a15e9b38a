#pragma once
// Settings the web engine reads once, before its first page.

namespace WebEngineSetup {

// On the offscreen platform the engine has no GPU to draw with: software drawing is asked for.
// Run as root (containers, CI) the engine's sandbox is switched off, as it cannot start there.
// Called by every web view before it makes its page; only the first call does anything.
void prepare();

} // namespace WebEngineSetup
