/*
 * Lays out the ranking among followed users without a window, as plain rectangles that the screen
 * applies to its labels, its avatar and its floating button.
 */
#include "discovery/KXFollowingRankLayout.h"

#include <algorithm>

namespace KXFollowingRankLayout {

namespace {

QRectF followRankCentred(double x, double y, const QSizeF& size) {
    return QRectF(x - size.width() / 2, y - size.height() / 2, size.width(), size.height());
}

} // namespace

EntryFrames entry(double headerWidth) {
    // The text column starts at 70 and keeps 10 points on the right, so it is 80 narrower than the
    // header; it is clamped at 0 for headers narrower than 80.
    const double textWidth = std::max(0.0, headerWidth - 80);
    return {QRectF(10, 10, 50, 50), QRectF(70, 10, textWidth, 20), QRectF(70, 32, textWidth, 16),
            QRectF(70, 50, textWidth, 16)};
}

PlaceFrames places(const QSizeF& header, const QSizeF& universeRank, const QSizeF& universeLabel,
                   const QSizeF& followingRank, const QSizeF& followingLabel) {
    const double left = header.width() * 0.25;
    const double right = header.width() * 0.75;
    const double captionY = header.height() - 15 - universeLabel.height() / 2;
    // Both columns use the universe labels' heights. For a 120-high header with a 14-high caption
    // and a 20-high place: the caption centre is 120-15-7=98, so its bottom is at 105; the place
    // centre is 98-5-7-10=76, so its bottom is at 86, 5 above the caption's top at 91.
    const double placeY = captionY - 5 - universeLabel.height() / 2 - universeRank.height() / 2;
    return {followRankCentred(left, placeY, universeRank), followRankCentred(left, captionY, universeLabel),
            followRankCentred(right, placeY, followingRank),
            followRankCentred(right, captionY, followingLabel)};
}

QRectF sectionTitle(const QSizeF& title) {
    return followRankCentred(title.width() / 2 + 10, kSectionHeaderHeight / 2, title);
}

QRectF scrollToTopButton(const QSizeF& view, const QSizeF& button) {
    return followRankCentred(view.width() - 10 - button.width() / 2, view.height() - 10 - button.height() / 2,
                             button);
}

} // namespace KXFollowingRankLayout
