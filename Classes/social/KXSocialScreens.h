#pragma once
// Registers the social screens under their identifiers of the "Main" storyboard and the
// segues that lead to them and from them.
namespace KXSocialScreens {

void registerScreens();

} // namespace KXSocialScreens
