#pragma once
// Tab changes by swiping on the tab bar: a left swipe selects the tab before, a right swipe the
// one after; with cycling they wrap around at the ends. The selection is programmatic, so the
// tab bar controller's delegate is not asked and a disabled tab can be reached.
class TabBarController;

namespace KXTabBarSwipe {

void setupSwipeGestureRecognizersAllowCyclingThroughTabs(TabBarController* tabs, bool cycling);
void handleSwipeLeft(TabBarController* tabs);
void handleSwipeRight(TabBarController* tabs);
void handleSwipeLeftWithCycling(TabBarController* tabs);
void handleSwipeRightWithCycling(TabBarController* tabs);

} // namespace KXTabBarSwipe

// Scroll views give way to the navigation back swipe while scrolled to their left edge.
namespace KXScrollViewPanPass {
// Installs the rule for every scroll view of the app.
void install();
} // namespace KXScrollViewPanPass
