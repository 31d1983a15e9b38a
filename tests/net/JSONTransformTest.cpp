/*
 * Table-driven checks of JSONTransform's scalar conversions to int64, text, bool, double and date.
 * Each returns an optional that is empty when the value cannot be converted. Fragments go through
 * parse(), which wraps them in an array, so bare scalars, arrays and objects can all be fed in the
 * same way.
 */
#include "net/JSONTransform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <limits>

namespace {

QJsonValue parse(const char* json) {
    // On invalid input the array is empty, and at(0) yields an undefined value.
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

struct IntCase {
    const char* json;
    std::optional<qint64> expected;
};

TEST(JSONTransform, TextToNumberAndBack) {
    // Text is trimmed and decimals are cut to their whole part, both as text and as numbers
    // ("12.9" and 12.9 both give 12). Text with trailing letters, thousands separators or an
    // exponent is refused, and so are containers and null.
    const IntCase cases[] = {
        {"12", 12},
        {"\"12\"", 12},
        {"\" 7 \"", 7},
        {"\"-3\"", -3},
        {"\"12.9\"", 12},
        {"12.9", 12},
        {"true", 1},
        {"\"9007199254740993\"", Q_INT64_C(9007199254740993)},
        {"9007199254740993", Q_INT64_C(9007199254740993)},
        {"\"\"", std::nullopt},
        {"\"abc\"", std::nullopt},
        {"\"12abc\"", std::nullopt},
        {"\"1,000\"", std::nullopt},
        {"\"1e3\"", std::nullopt},
        // Beyond the 64-bit range a number saturates.
        {"1e300", std::numeric_limits<qint64>::max()},
        {"-1e300", std::numeric_limits<qint64>::min()},
        {"-5e9", Q_INT64_C(-5000000000)},
        {"\"99999999999999999999\"", std::numeric_limits<qint64>::max()},
        {"\"NaN\"", std::nullopt},
        {"[1]", std::nullopt},
        {"{\"a\":1}", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JSONTransform::toInt64(parse(c.json)), c.expected) << c.json;
}

TEST(JSONTransform, NumberToText) {
    // Numbers become their shortest text and true becomes "1"; containers and null give no text.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"12", QStringLiteral("12")},  {"2.5", QStringLiteral("2.5")},
        {"-7", QStringLiteral("-7")},  {"\"abc\"", QStringLiteral("abc")},
        {"true", QStringLiteral("1")}, {"[]", std::nullopt},
        {"{}", std::nullopt},          {"null", std::nullopt},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(JSONTransform::toText(parse(json)), expected) << json;
}

TEST(JSONTransform, BoolAndDouble) {
    // Bools accept words and digits, and any non-zero number is true. Unknown words give no value.
    EXPECT_EQ(JSONTransform::toBool(parse("\"true\"")), true);
    EXPECT_EQ(JSONTransform::toBool(parse("\"0\"")), false);
    EXPECT_EQ(JSONTransform::toBool(parse("2")), true);
    EXPECT_EQ(JSONTransform::toBool(parse("\"maybe\"")), std::nullopt);
    // Doubles are read from text as well as from numbers.
    EXPECT_EQ(JSONTransform::toDouble(parse("\"2.25\"")), 2.25);
    EXPECT_EQ(JSONTransform::toDouble(parse("\"x\"")), std::nullopt);
}

// Every accepted form comes out in UTC. A time without an offset is read as UTC, an explicit
// offset is converted, a bare number is seconds since the epoch, and a date alone means midnight.
TEST(JSONTransform, DatesReadAsServerTime) {
    const QDateTime expected(QDate(2026, 3, 2), QTime(0, 30, 0), QTimeZone::utc());
    EXPECT_EQ(JSONTransform::toDate(parse("\"2026-03-02 00:30:00\"")), expected);
    EXPECT_EQ(JSONTransform::toDate(parse("\"2026-03-02T00:30:00Z\"")), expected);
    EXPECT_EQ(JSONTransform::toDate(parse("\"2026-03-02T08:30:00+08:00\"")), expected);
    EXPECT_EQ(JSONTransform::toDate(parse("\"2026-03-02T00:30:00\"")), expected);
    EXPECT_EQ(JSONTransform::toDate(parse(QByteArray::number(expected.toSecsSinceEpoch()).constData())),
              expected);
    EXPECT_EQ(JSONTransform::toDate(parse("\"2026-03-02\"")),
              QDateTime(QDate(2026, 3, 2), QTime(0, 0), QTimeZone::utc()));
    // An all-zero date counts as no date, and so does free text.
    EXPECT_EQ(JSONTransform::toDate(parse("\"0000-00-00 00:00:00\"")), std::nullopt);
    EXPECT_EQ(JSONTransform::toDate(parse("\"yesterday\"")), std::nullopt);
    EXPECT_EQ(JSONTransform::toDate(parse("[]")), std::nullopt);
    // dateText writes the space-separated form without a zone, which is the first form accepted
    // above.
    EXPECT_EQ(JSONTransform::dateText(expected), QStringLiteral("2026-03-02 00:30:00"));
}

} // namespace
