#pragma once
// Puts the workshop's screens into the "Main" storyboard (each replaces its stand-in) with the
// classic list's "DIYSegue" to the classic builder.
namespace KXWorkshopScreens {
void registerScreens();
}
