#pragma once
// Registers the game house under "KXGameViewController" of the "Main" storyboard (replacing its
// stand-in).
namespace KXGameScreens {

void registerScreens();

} // namespace KXGameScreens
