#pragma once
// The app's storyboards "Main" and "Mall": every screen the launch, the tab bar and the jump
// routes reach, under its identifier of uikit/KXScreenIds.h. Screens of subsystems that are not in
// the app yet are plain stand-ins with their title; a subsystem registers its real screen under
// the same identifier.
class ViewController;

namespace MainStoryboard {

// Registers the screens and segues (again after a test cleared them).
void registerAll();
ViewController* instantiateInitial();

} // namespace MainStoryboard
