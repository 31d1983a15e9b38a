#pragma once
// Starting the web engine: the settings it reads once, before its first page, and its module
// (WebEngineModule.h), loaded the first time a web view asks for it rather than with the program.

struct WebEngineModule;

namespace WebEngineSetup {

// On the offscreen platform the engine has no GPU to draw with: software drawing is asked for.
// Run as root (containers, CI) the engine's sandbox is switched off, as it cannot start there.
// Only the first call does anything; module() calls it.
void prepare();

// The engine module, loaded on the first call (on the main thread): the settings above, then the
// GL context the engine's views share with the app's windows (made now rather than with the
// application, which the engine allows as long as it exists before the engine's libraries are
// loaded), then the module from beside the program (else from the build; $TESSEL_WEB_ENGINE names
// another file). Null, logged once, when it cannot be loaded; a later call does not try again.
const WebEngineModule* module();
// Whether module() has loaded it (tests: the first screens never do).
bool isLoaded();

} // namespace WebEngineSetup
