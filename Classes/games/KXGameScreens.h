#pragma once
// Registers the game house under "KXGameViewController" of the "Main" storyboard.
namespace KXGameScreens {

void registerScreens();

} // namespace KXGameScreens
