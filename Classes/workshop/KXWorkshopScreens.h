#pragma once
// Puts the workshop's screens into the "Main" storyboard with the
// classic list's "DIYSegue" to the classic builder.
namespace KXWorkshopScreens {
void registerScreens();
}
