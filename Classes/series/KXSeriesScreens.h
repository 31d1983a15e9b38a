#pragma once
// Puts the series screens under their identifiers of the "Main" storyboard, replacing the stand-ins.
class QWidget;
class ViewController;

namespace KXSeriesScreens {
void registerScreens();
// The series entry of the Me tab (create a series, open one's editor or management page) for a host screen.
QWidget* meTabEntry(ViewController* host);
} // namespace KXSeriesScreens
