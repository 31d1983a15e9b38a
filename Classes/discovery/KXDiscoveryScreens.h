#pragma once
// Puts discovery's screens into the "Main" storyboard under their identifiers (replacing the
// stand-ins there).
namespace KXDiscoveryScreens {
void registerScreens();
}
