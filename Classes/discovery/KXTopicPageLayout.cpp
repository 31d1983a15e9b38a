/*
 * Window-free arithmetic for the topic page. Header heights are sums of the fixed constants and
 * the info and strip heights passed in, and the scroll helpers return nullopt where the main
 * scroll view should stay where it is.
 */
#include "discovery/KXTopicPageLayout.h"

#include <algorithm>

namespace KXTopicPageLayout {

double segmentTop(double infoHeight, double packageOffset) {
    return infoHeight + kSeparatorHeight + packageOffset;
}

double headerHeight(double infoHeight, double packageOffset) {
    return segmentTop(infoHeight, packageOffset) + kSegmentBarHeight;
}

double bodyHeight(double mainHeight) {
    return std::max(0.0, mainHeight - kSegmentBarHeight);
}

double contentHeight(double headerHeight, double mainHeight) {
    return headerHeight + bodyHeight(mainHeight);
}

double maxOffset(double contentHeight, double frameHeight) {
    return contentHeight - frameHeight;
}

std::optional<double> offsetFollowingFeed(double feedY, double feedContentHeight, double feedFrameHeight) {
    if (feedY <= feedContentHeight - feedFrameHeight)
        return feedY;
    return std::nullopt;
}

std::optional<double> clampedOffset(double y, double contentHeight, double frameHeight) {
    const double limit = maxOffset(contentHeight, frameHeight);
    // An offset already at the limit yields nullopt. With content 500 and frame 400, y 120 gives
    // 100, while y 100 or y 80 gives nothing.
    if (y >= limit && y != limit)
        return limit;
    return std::nullopt;
}

bool releaseReloads(double feedY) {
    return feedY < kPullToReloadY;
}

double packageOffsetAt(double from, double to, qint64 elapsedMs) {
    // At 150 ms, a slide from 0 to kPackageOffset (140) gives 70; elapsed times outside 0 to 300
    // ms clamp to the start or end.
    const double t = std::clamp(double(elapsedMs) / kShowPackagesMs, 0.0, 1.0);
    return from + (to - from) * t;
}

} // namespace KXTopicPageLayout
