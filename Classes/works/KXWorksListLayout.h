#pragma once
// The works list's arithmetic, without widgets: the "Draft" / "Published" switch across the top,
// the page under it, the row height, and the series cover shown in a row after a new cover went up.
#include <QImage>
#include <QRect>
#include <QSize>

namespace KXWorksListLayout {

inline constexpr int kSegmentHeight = 44;
inline constexpr double kRowHeight = 80;
inline constexpr int kCoverSide = 144;

// Switch button `index` of two: each half of the view's width, kSegmentHeight tall.
QRect segmentFrame(int index, int viewWidth);
// Both pages fill the view under the switch (never a negative height).
QRect pageFrame(const QSize& view);
// The picture scaled to cover a kCoverSide square and cut to it around its centre.
QImage coverThumbnail(const QImage& picture);

} // namespace KXWorksListLayout
