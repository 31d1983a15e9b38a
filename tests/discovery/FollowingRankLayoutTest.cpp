// The ranking among followed users laid out without a window: the header's entry and its two places
// with their captions, the section title and the scroll-to-top button.
#include "discovery/KXFollowingRankLayout.h"

#include <gtest/gtest.h>

using namespace KXFollowingRankLayout;

namespace {

// Renders a rect as text, so a failing frame comparison shows the actual numbers.
std::string frameText(const QRectF& r) {
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

} // namespace

TEST(FollowingRankLayout, ThePlacesStandOverTheirCaptionsAtAQuarterAndThreeQuartersOfTheHeader) {
    struct Case {
        const char* what;
        QSizeF header, universeRank, universeLabel, followingRank, followingLabel;
        QRectF universeRankFrame, universeLabelFrame, followingRankFrame, followingLabelFrame;
    };
    // In the phone case the places centre on 375/4 = 93.75 and 281.25. The 20-wide rank starts at
    // 93.75 − 10 = 83.75. Captions end 15 above the bottom, so a 14-high caption starts at 120 −
    // 15 − 14 = 91. The 16-high rank starts 5 above that, at 70.
    const Case cases[] = {
        {"phone",
         {375, 120},
         {20, 16},
         {100, 14},
         {12, 16},
         {110, 14},
         {83.75, 70, 20, 16},
         {43.75, 91, 100, 14},
         {275.25, 70, 12, 16},
         {226.25, 91, 110, 14}},
        {"tablet, taller labels",
         {768, 150},
         {30, 20},
         {120, 18},
         {8, 20},
         {130, 18},
         {177, 92, 30, 20},
         {132, 117, 120, 18},
         {572, 92, 8, 20},
         {511, 117, 130, 18}},
        // The right-hand pair is placed on the left-hand pair's lines, whatever its own heights.
        {"following labels of other heights",
         {320, 120},
         {10, 16},
         {80, 14},
         {10, 24},
         {60, 10},
         {75, 70, 10, 16},
         {40, 91, 80, 14},
         {235, 66, 10, 24},
         {210, 93, 60, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlaceFrames frames =
            places(c.header, c.universeRank, c.universeLabel, c.followingRank, c.followingLabel);
        EXPECT_EQ(frames.universeRank, c.universeRankFrame) << frameText(frames.universeRank);
        EXPECT_EQ(frames.universeLabel, c.universeLabelFrame) << frameText(frames.universeLabel);
        EXPECT_EQ(frames.followingRank, c.followingRankFrame) << frameText(frames.followingRank);
        EXPECT_EQ(frames.followingLabel, c.followingLabelFrame) << frameText(frames.followingLabel);
    }
}

TEST(FollowingRankLayout, TheEntrySitsBesideTheAvatarAndNeverGetsANegativeWidth) {
    struct Case {
        double width;
        QRectF avatar, nickName, subtitle, percentage;
    };
    // The avatar stays at (10, 10, 50, 50) and the texts start at 70, each with a width equal to
    // the page width minus 80. At 375 that is 295. At 40 the width is held at 0 rather than −40.
    const Case cases[] = {
        {375, {10, 10, 50, 50}, {70, 10, 295, 20}, {70, 32, 295, 16}, {70, 50, 295, 16}},
        {768, {10, 10, 50, 50}, {70, 10, 688, 20}, {70, 32, 688, 16}, {70, 50, 688, 16}},
        {40, {10, 10, 50, 50}, {70, 10, 0, 20}, {70, 32, 0, 16}, {70, 50, 0, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const EntryFrames frames = entry(c.width);
        EXPECT_EQ(frames.avatarView, c.avatar);
        EXPECT_EQ(frames.nickName, c.nickName);
        EXPECT_EQ(frames.subtitleLabel, c.subtitle);
        EXPECT_EQ(frames.percentageLabel, c.percentage);
    }
}

TEST(FollowingRankLayout, TheSectionTitleAndTheScrollToTopButtonKeepTenPointsFromTheirEdges) {
    // The title: 10 from the left, centred in the 20-point header.
    EXPECT_EQ(sectionTitle({150, 16}), QRectF(10, 2, 150, 16));
    // The title's y is (20 − height) / 2, so a title taller than the header starts above it, at
    // −0.5.
    EXPECT_EQ(sectionTitle({90, 21}), QRectF(10, -0.5, 90, 21));
    // The button: 10 from the right and the bottom.
    EXPECT_EQ(scrollToTopButton({375, 603}, {40, 40}), QRectF(325, 553, 40, 40));
    EXPECT_EQ(scrollToTopButton({320, 480}, {44, 30}), QRectF(266, 440, 44, 30));
}
