#pragma once
// Settings the web engine reads once, before its first page.

namespace WebEngineSetup {

// On the offscreen platform the engine has no GPU to draw with: software drawing is asked for.
// Called by every web view before it makes its page; only the first call does anything.
void prepare();

}  // namespace WebEngineSetup
