// The saturating conversion of outside numbers into integer types, at the edges of each type.
#include "core/NumberCast.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The limits the conversion clamps to. Inside the range it truncates toward zero, so 2.9 gives 2
// and -2.9 gives -2, while -2.9 as a quint16 clamps to 0.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Each row checks one double against three targets at once, showing the signed 32-bit, signed
// 64-bit and unsigned 16-bit edges side by side. NaN is expected to give 0 in every type.
TEST(NumberCast, DoublesSaturateAtEachTypesEnds) {
    const struct {
        double value;
        int asInt;
        qint64 asInt64;
        quint16 asUnsigned16;
    } cases[] = {
        {0, 0, 0, 0},
        {2.9, 2, 2, 2},
        {-2.9, -2, -2, 0},
        {-0.5, 0, 0, 0},
        {-5e9, kIntMin, -5000000000LL, 0},
        {5e9, kIntMax, 5000000000LL, 65535},
        {1e300, kIntMax, kMax, 65535},
        {-1e300, kIntMin, kMin, 0},
        {kInf, kIntMax, kMax, 65535},
        {-kInf, kIntMin, kMin, 0},
        {std::nan(""), 0, 0, 0},
        // The last values inside and the first outside.
        {2147483647.9, kIntMax, 2147483647, 65535},
        {2147483648.0, kIntMax, 2147483648LL, 65535},
        {-2147483648.9, kIntMin, -2147483648LL, 0},
        {-2147483649.0, kIntMin, -2147483649LL, 0},
        {65535.5, 65535, 65535, 65535},
        {65536.0, 65536, 65536, 65535},
        {9223372036854774784.0, kIntMax, 9223372036854774784LL, 65535}, // the largest double below 2^63
        {9223372036854775808.0, kIntMax, kMax, 65535},                  // 2^63
        {-9223372036854775808.0, kIntMin, kMin, 0},
    };
    // The input is streamed after each expectation, so a failure names the double that produced
    // it.
    for (const auto& c : cases) {
        EXPECT_EQ(NumberCast::saturated<int>(c.value), c.asInt) << c.value;
        EXPECT_EQ(NumberCast::saturated<qint64>(c.value), c.asInt64) << c.value;
        EXPECT_EQ(NumberCast::saturated<quint16>(c.value), c.asUnsigned16) << c.value;
    }
    // Floats and quint64 go through the same template: 3e38f exceeds int and clamps, -2.5f
    // truncates to -2, and a negative double gives 0 for an unsigned type.
    EXPECT_EQ(NumberCast::saturated<int>(3e38f), kIntMax);
    EXPECT_EQ(NumberCast::saturated<int>(-2.5f), -2);
    EXPECT_EQ(NumberCast::saturated<quint64>(1e300), std::numeric_limits<quint64>::max());
    EXPECT_EQ(NumberCast::saturated<quint64>(-1.0), 0u);
}

TEST(NumberCast, IntegersNarrowWithoutWrapping) {
    EXPECT_EQ(NumberCast::saturated<int>(qint64(-5000000000LL)), kIntMin);
    EXPECT_EQ(NumberCast::saturated<int>(qint64(4294967297LL)), kIntMax); // not 1, as a plain cast gives
    EXPECT_EQ(NumberCast::saturated<int>(qint64(-7)), -7);
    EXPECT_EQ(NumberCast::saturated<quint32>(qint64(-1)), 0u);
    // Conversions across signedness clamp too: the largest quint64 becomes the qint64 maximum, and
    // the qint64 minimum becomes 0.
    EXPECT_EQ(NumberCast::saturated<qint64>(std::numeric_limits<quint64>::max()), kMax);
    EXPECT_EQ(NumberCast::saturated<quint64>(kMin), 0u);
}

} // namespace
