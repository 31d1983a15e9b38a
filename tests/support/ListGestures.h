#pragma once
// The two pulls of a paged list, done the way a user does them, for screen tests: a drag down past
// the refresh control's threshold from the top of the list, and a scroll to the very end, where the
// load-more footer asks for the next page. Both let the manual clock settle what they start.
#include "core/AnimationClock.h"
#include "ui/ScrollView.h"
#include "ui/UiDriver.h"

#include <algorithm>

namespace TestSupport {

// The list at its top; a finger a third of the way down it (clear of bars over its top edge), at x
// (the middle when negative), drags it down 200 points and rests before lifting.
inline void pullDown(ScrollView* scroll, int x = -1) {
    scroll->setContentOffset(QPointF(0, 0), false);
    const QPoint from(x < 0 ? scroll->width() / 2 : x, scroll->height() / 3);
    UiDriver::drag(scroll, from, from + QPoint(0, 200), 100, 5, 300);
    AnimationClock::finishAll();
}

// The list scrolled to its very end (the reach-end footer's trigger).
inline void scrollToEnd(ScrollView* scroll) {
    const double end = scroll->contentSize().height() + scroll->contentInset().bottom() - scroll->height();
    scroll->setContentOffset(QPointF(0, std::max(0.0, end)), false);
    emit scroll->didScroll(scroll->contentOffset());
    AnimationClock::finishAll();
}

} // namespace TestSupport
