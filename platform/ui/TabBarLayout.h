#pragma once
// Where a tab bar controller's parts go, without widgets: the bar along the bottom, the selected
// tab's view above it, or over the whole height while a pushed screen hides the bar.
#include <QList>
#include <QRect>
#include <QSize>

class ViewController;

struct TabBarLayout {
    QRect content;
    QRect bar;
    bool barHidden = false;

    static TabBarLayout forSize(QSize size, int barHeight, bool barHidden);
    // Whether a tab's navigation stack hides the bar: some screen above the root asks for it.
    // The root was never pushed, so its own wish does not count.
    static bool stackHidesBottomBar(const QList<ViewController*>& stack);
};
