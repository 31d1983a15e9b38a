#pragma once
// Puts the series screens under their identifiers of the "Main" storyboard, replacing the stand-ins.
namespace KXSeriesScreens {
void registerScreens();
} // namespace KXSeriesScreens
