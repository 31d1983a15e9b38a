#pragma once
// Puts the series screens under their identifiers of the "Main" storyboard.
namespace KXSeriesScreens {
void registerScreens();
} // namespace KXSeriesScreens
