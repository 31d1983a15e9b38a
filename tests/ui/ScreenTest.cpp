/*
 * Tests Screen's parsing of a width-by-height text, its reading of the --screen argument, and the
 * size and status bar state it holds for the whole process.
 */
#include "ui/Screen.h"

#include <gtest/gtest.h>

TEST(Screen, ParsesSizes) {
    struct Case {
        const char* text;
        std::optional<QSize> expected;
    };
    // Accepted: width x height with either letter case and surrounding spaces. Rejected: one
    // number, a missing width, a sign, 99 or 99999 as a dimension, a third part, empty text, and
    // non-digits.
    const Case cases[] = {
        {"414x736", QSize(414, 736)}, {"768X1024", QSize(768, 1024)}, {" 375 x 667 ", QSize(375, 667)},
        {"375", std::nullopt},        {"x667", std::nullopt},         {"-375x667", std::nullopt},
        {"99x667", std::nullopt},     {"375x99999", std::nullopt},    {"375x667x2", std::nullopt},
        {"", std::nullopt},           {"abcxdef", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Screen::parseSize(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Screen, ReadsTheScreenArgument) {
    // The value is read both as the next argument and after "=", and other options are skipped.
    EXPECT_EQ(Screen::sizeFromArguments({"tessel", "--screen", "414x736"}), QSize(414, 736));
    EXPECT_EQ(Screen::sizeFromArguments({"tessel", "--home", "/tmp/x", "--screen=768x1024"}),
              QSize(768, 1024));
    EXPECT_EQ(Screen::sizeFromArguments({"tessel", "--screen"}), std::nullopt);
    EXPECT_EQ(Screen::sizeFromArguments({"tessel", "--screen", "big"}), std::nullopt);
    EXPECT_EQ(Screen::sizeFromArguments({"tessel"}), std::nullopt);
}

// The size and status bar state outlive the test, so it ends on the phone size with the status bar
// shown.
TEST(Screen, DefaultsAndTablet) {
    EXPECT_EQ(Screen::size(), Screen::kPhoneSize);
    EXPECT_FALSE(Screen::isTablet());
    Screen::setSize(Screen::kTabletSize);
    EXPECT_TRUE(Screen::isTablet());
    EXPECT_EQ(Screen::bounds(), QRect(0, 0, 768, 1024));
    Screen::setSize(QSize()); // ignored
    EXPECT_EQ(Screen::size(), Screen::kTabletSize);
    Screen::setSize(Screen::kPhoneSize);
    EXPECT_EQ(Screen::statusBarHeight(), 20);
    Screen::setStatusBarHidden(true);
    EXPECT_EQ(Screen::statusBarHeight(), 0);
    Screen::setStatusBarHidden(false);
}
