#pragma once
// Puts the home feeds' screens under their identifiers of "Main": the Home tab, the Featured page,
// the section grid (and, once they exist here, the Square tab).
namespace KXFeedsScreens {
void registerScreens();
}
