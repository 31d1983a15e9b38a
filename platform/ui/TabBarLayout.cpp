/*
 * Derives a tab bar controller's bar and content frames from a size, and tells whether a tab's
 * navigation stack should hide the bar.
 */
#include "ui/TabBarLayout.h"

#include "ui/ViewController.h"

#include <QtGlobal>

TabBarLayout TabBarLayout::forSize(QSize size, int barHeight, bool barHidden) {
    const int width = qMax(0, size.width());
    const int height = qMax(0, size.height());
    const int bar = qBound(0, barHeight, height);
    TabBarLayout frames;
    frames.barHidden = barHidden;
    frames.bar = QRect(0, height - bar, width, bar);
    frames.content = QRect(0, 0, width, barHidden ? height : height - bar);
    return frames;
}

bool TabBarLayout::stackHidesBottomBar(const QList<ViewController*>& stack) {
    // Starts at index 1 so the root's own flag is skipped, and null entries are passed over.
    for (qsizetype i = 1; i < stack.size(); ++i) {
        if (stack.at(i) && stack.at(i)->hidesBottomBarWhenPushed())
            return true;
    }
    return false;
}
