#pragma once
// Puts the home feeds' screens under their identifiers of "Main": the Home tab, the Featured page,
// the Square tab, the section grid and the older comic feed.
namespace KXFeedsScreens {
void registerScreens();
}
