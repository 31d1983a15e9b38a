// The frames of the tab bar's centre, without widgets: the disc centred on the bar with its bottom
// on the bar's bottom (rising above a lower bar), the mask over the middle fifth, the button
// centred in the disc and the red dot in its top trailing corner, for bars anywhere in the parent.
#include "shell/KXCenterButtonFrames.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

TEST(CenterButtonFramesTest, PlacesThePartsByTheBar) {
    struct Case {
        const char* name;
        QRect bar;
        QSize disc, button, redDot;
        QRect line, discFrame, buttonFrame, redDotFrame, mask;
    };
    const QList<Case> cases{
        // A phone's bar: the 60-point disc rises 11 points above the 49-point bar.
        {"375 wide",
         QRect(0, 618, 375, 49),
         {70, 60},
         {40, 40},
         {10, 10},
         QRect(0, 617, 375, 1),
         QRect(153, 607, 70, 60), // 187.5 - 35 = 152.5 rounds up
         QRect(15, 10, 40, 40),
         QRect(52, 10, 10, 10),
         QRect(150, 618, 75, 49)},
        {"320 wide",
         QRect(0, 519, 320, 49),
         {70, 60},
         {40, 40},
         {10, 10},
         QRect(0, 518, 320, 1),
         QRect(125, 508, 70, 60),
         QRect(15, 10, 40, 40),
         QRect(52, 10, 10, 10),
         QRect(128, 519, 64, 49)},
        // A fifth of 414 is 82.8: the mask's fractional frame rounds to whole points.
        {"414 wide",
         QRect(0, 687, 414, 49),
         {70, 60},
         {40, 40},
         {10, 10},
         QRect(0, 686, 414, 1),
         QRect(172, 676, 70, 60),
         QRect(15, 10, 40, 40),
         QRect(52, 10, 10, 10),
         QRect(166, 687, 83, 49)},
        // A bar away from the parent's origin; odd sizes centre the button on half points.
        {"offset bar",
         QRect(20, 100, 200, 40),
         {51, 31},
         {20, 20},
         {6, 4},
         QRect(20, 99, 200, 1),
         QRect(95, 109, 51, 31), // 120 - 25.5 = 94.5 rounds up
         QRect(16, 6, 20, 20),   // 15.5 and 5.5 round up
         QRect(37, 10, 6, 4),
         QRect(100, 100, 40, 40)},
        // A disc lower than the bar sits inside it, still on its bottom.
        {"low disc",
         QRect(0, 600, 300, 50),
         {40, 30},
         {40, 40},
         {10, 10},
         QRect(0, 599, 300, 1),
         QRect(130, 620, 40, 30),
         QRect(0, -5, 40, 40),
         QRect(22, 10, 10, 10),
         QRect(120, 600, 60, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KXCenterButtonFrames f = KXCenterButtonFrames::forBar(c.bar, c.disc, c.button, c.redDot);
        EXPECT_EQ(f.line, c.line);
        EXPECT_EQ(f.disc, c.discFrame);
        EXPECT_EQ(f.disc.bottom(), c.bar.bottom());
        EXPECT_EQ(f.button, c.buttonFrame);
        EXPECT_EQ(f.redDot, c.redDotFrame);
        EXPECT_EQ(f.mask, c.mask);
    }
}

} // namespace
