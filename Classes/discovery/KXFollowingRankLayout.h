#pragma once
// The ranking among followed users laid out without a window: the header with the user's own entry
// (avatar, name, score line, beaten share, and the two places with their captions along the bottom
// edge), the 20-point section title over the rows and the floating scroll-to-top button.
#include <QRectF>
#include <QSizeF>

namespace KXFollowingRankLayout {

inline constexpr double kHeaderHeight = 120;
inline constexpr double kSectionHeaderHeight = 20;

// The header's own entry for a header of that width: the avatar at the left, the three text lines
// beside it.
struct EntryFrames {
    QRectF avatarView, nickName, subtitleLabel, percentageLabel;
};
EntryFrames entry(double headerWidth);

// The place in the universe and among followed users, each over its caption, at a quarter and three
// quarters of the header's width; the captions 15 points above the bottom edge, the places 5 above
// the captions. Every label keeps its own fitted size.
struct PlaceFrames {
    QRectF universeRank, universeLabel, followingRank, followingLabel;
};
PlaceFrames places(const QSizeF& header, const QSizeF& universeRank, const QSizeF& universeLabel,
                   const QSizeF& followingRank, const QSizeF& followingLabel);

// The section's title in its 20-point header: 10 points from the left, centred vertically.
QRectF sectionTitle(const QSizeF& title);

// The scroll-to-top button, 10 points from the right and the bottom of the screen's view.
QRectF scrollToTopButton(const QSizeF& view, const QSizeF& button);

} // namespace KXFollowingRankLayout
