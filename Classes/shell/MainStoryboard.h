#pragma once
// The app's storyboards "Main" and "Mall": every screen the launch, the tab bar and the jump
// routes reach, under its identifier of uikit/KXScreenIds.h, each registered by its own subsystem (a
// later registration under an identifier replaces an earlier one).
class ViewController;

namespace MainStoryboard {

// Registers the screens and segues (again after a test cleared them).
void registerAll();
ViewController* instantiateInitial();

} // namespace MainStoryboard
