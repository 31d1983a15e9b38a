#include "uikit/KXTabBarSwipe.h"

#include "ui/GestureRecognizers.h"
#include "ui/ScrollView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

#include <QPointer>

namespace KXTabBarSwipe {

void setupSwipeGestureRecognizersAllowCyclingThroughTabs(TabBarController* tabs, bool cycling) {
    if (!tabs)
        return;
    TabBar* bar = tabs->tabBar();
    QPointer<TabBarController> guard(tabs);
    auto* left = new SwipeGestureRecognizer(bar);
    left->setDirection(SwipeGestureRecognizer::Left);
    left->addTarget([guard, cycling](GestureRecognizer*) {
        if (guard)
            cycling ? handleSwipeLeftWithCycling(guard) : handleSwipeLeft(guard);
    });
    auto* right = new SwipeGestureRecognizer(bar);
    right->setDirection(SwipeGestureRecognizer::Right);
    right->addTarget([guard, cycling](GestureRecognizer*) {
        if (guard)
            cycling ? handleSwipeRightWithCycling(guard) : handleSwipeRight(guard);
    });
}

void handleSwipeLeft(TabBarController* tabs) {
    if (tabs->selectedIndex() > 0)
        tabs->setSelectedIndex(tabs->selectedIndex() - 1);
}

void handleSwipeRight(TabBarController* tabs) {
    const int count = int(tabs->viewControllers().size());
    if (tabs->selectedIndex() + 1 < count)
        tabs->setSelectedIndex(tabs->selectedIndex() + 1);
}

void handleSwipeLeftWithCycling(TabBarController* tabs) {
    const int count = int(tabs->viewControllers().size());
    if (count == 0)
        return;
    tabs->setSelectedIndex(tabs->selectedIndex() > 0 ? tabs->selectedIndex() - 1 : count - 1);
}

void handleSwipeRightWithCycling(TabBarController* tabs) {
    const int count = int(tabs->viewControllers().size());
    if (count == 0)
        return;
    tabs->setSelectedIndex(tabs->selectedIndex() + 1 < count ? tabs->selectedIndex() + 1 : 0);
}

} // namespace KXTabBarSwipe

void KXScrollViewPanPass::install() {
    ScrollView::setEdgeSwipePolicy(
        [](const ScrollView* scrollView) { return scrollView->contentOffset().x() <= 0; });
}
