#pragma once
// Puts the home feeds' screens under their identifiers of "Main": the Home tab, the Featured page,
// the Square tab and the section grid.
namespace KXFeedsScreens {
void registerScreens();
}
