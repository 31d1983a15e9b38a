#pragma once
// The shops in the "Main" storyboard: the beauty shop under its identifier, in place of the stand-in
// the shell registers there, and the material shop the editor opens.
namespace KXShopScreens {

void registerScreens();

} // namespace KXShopScreens
