#pragma once
// Puts discovery's screens into the "Main" storyboard under their identifiers.
namespace KXDiscoveryScreens {
void registerScreens();
}
