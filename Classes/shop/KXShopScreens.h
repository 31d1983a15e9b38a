#pragma once
// The shops in the "Main" storyboard: the beauty shop under its identifier and the material shop the
// editor opens.
namespace KXShopScreens {

void registerScreens();

} // namespace KXShopScreens
