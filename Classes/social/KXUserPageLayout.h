#pragma once
// A user's page arithmetic, without widgets: the header's frames on a view of a given size (back
// button, avatar and its decoration, name, sex, level and followers pills, introduction, follow
// button, the two-title bar at its foot, and below it the two-page pager), the two-title bar's boxes
// and hit test, the enlarged avatar's frame, and the heights of the "Gene" table's rows.
#include <QRect>
#include <QRectF>
#include <QSize>

namespace KXUserPageLayout {

inline constexpr double kHeaderHeight = 220;
inline constexpr double kSegmentHeight = 44;

struct HeaderFrames {
    QRect container, back, avatar, decorate, name, sex, level, followers, intro, follow, segments;
    // The pager under the header; its two pages (the works list, then the "Gene" table) side by side.
    QRect pager;
    QSize pagerContent;
    QRect worksPage, infoPage;
};
HeaderFrames headerFrames(const QSize& view);

// The two-title bar: segments share the width less 10 points each side; the selected one has a
// 3-point bar along the bottom.
QRectF segmentBox(int index, int count, const QSizeF& bar);
QRectF segmentUnderline(int index, int count, const QSizeF& bar);
// Whether the bar can be hit at all (titles and more than the insets' width).
bool segmentsHittable(int count, double barWidth);
// The segment under x, counted from the left inset: a tap in an inset may give -1 or count.
int segmentAt(double x, int count, double barWidth);

// The enlarged avatar: a square of the page's width, centred vertically.
QRect enlargedAvatarFrame(const QSize& page);

// The "Gene" table's rows: 0 the ability chart (its own height), 1 the tags (as tall as their
// layout, at least 44), the others 44.
double infoRowHeight(int row, double abilityHeight, double tagsHeight);

} // namespace KXUserPageLayout
