#pragma once
// The topic page's arithmetic, without a window: the header's heights (info, separator, the optional
// package strip, the segment bar) and the collapsing of the header as a feed scrolls. The page's main
// scroll view carries the header and a body 41 points shorter than itself, so it can scroll the header
// away except for its segment bar.
#include <QtGlobal>
#include <optional>

namespace KXTopicPageLayout {

inline constexpr double kSegmentBarHeight = 41;
inline constexpr double kSeparatorHeight = 10;
inline constexpr double kPackageStripHeight = 130; // 15 + title 20 + 15 + tiles 65 + 15
inline constexpr double kPackageOffset = kPackageStripHeight + kSeparatorHeight;
inline constexpr double kFooterHeight = 50;
inline constexpr int kShowPackagesMs = 300;
// A feed pulled further down than this (and let go) reloads the page.
inline constexpr double kPullToReloadY = -40;

// Where the segment bar starts: under the info and its separator, and under the strip while shown
// (packageOffset runs from 0, hidden, to kPackageOffset, shown).
double segmentTop(double infoHeight, double packageOffset);
double headerHeight(double infoHeight, double packageOffset);
// The body under the header: as high as the main scroll view less the segment bar.
double bodyHeight(double mainHeight);
// The main scroll view's content and its largest offset (header height less the segment bar).
double contentHeight(double headerHeight, double mainHeight);
double maxOffset(double contentHeight, double frameHeight);
// Where the main scroll view goes when a feed has scrolled to feedY: along with it while the feed
// is within its own scroll range, nowhere (nullopt) while it bounces past its end.
std::optional<double> offsetFollowingFeed(double feedY, double feedContentHeight, double feedFrameHeight);
// The main scroll view never passes its largest offset: the offset to set instead, if any.
std::optional<double> clampedOffset(double y, double contentHeight, double frameHeight);
// Whether a feed let go at feedY reloads the page.
bool releaseReloads(double feedY);
// The strip's offset while it slides in or out over kShowPackagesMs.
double packageOffsetAt(double from, double to, qint64 elapsedMs);

} // namespace KXTopicPageLayout
