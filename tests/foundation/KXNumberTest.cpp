// The one lenient integer reading of server values, in both of its forms.
#include "foundation/KXNumber.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// A value as it arrives in a reply: parsed from JSON text, so numbers, texts and nesting are exactly
// what the client's parser makes of them.
QJsonValue parsed(const char* json) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    EXPECT_TRUE(document.isArray()) << json;
    return document.array().first();
}

TEST(KXNumber, IntegerValueOfServerValues) {
    const struct {
        const char* json;
        qint64 value;
    } cases[] = {
        // Numbers truncate toward zero.
        {"4.6", 4},
        {"3.9", 3},
        {"-2.5", -2},
        {"-0.9", 0},
        {"42", 42},
        {"-7", -7},
        {"1e3", 1000},
        // An integral number keeps every digit (no detour through a double).
        {"9007199254740993", 9007199254740993LL},
        // Beyond 64 bits it saturates.
        {"1e300", kMax},
        {"-1e300", kMin},
        // Texts give their leading integer.
        {"\"12abc\"", 12},
        {"\"2.7\"", 2},
        {"\"3d\"", 3},
        {"\" 7\"", 7},
        {"\"\\t\\n-5x\"", -5},
        {"\"+8\"", 8},
        {"\"0012\"", 12},
        {"\"abc\"", 0},
        {"\"\"", 0},
        {"\" \"", 0},
        {"\"-\"", 0},
        {"\"x12\"", 0},
        {"\"99999999999999999999\"", kMax},
        {"\"-99999999999999999999\"", kMin},
        // Booleans read 1 and 0.
        {"true", 1},
        {"false", 0},
        // Everything else is 0.
        {"null", 0},
        {"{\"a\": 5}", 0},
        {"[5]", 0},
        {"[]", 0},
    };
    for (const auto& c : cases) {
        const QJsonValue json = parsed(c.json);
        EXPECT_EQ(KXNumber::integerValue(json), c.value) << "json " << c.json;
        // The same value after the usual conversion to a QVariant (message maps, preferences).
        EXPECT_EQ(KXNumber::integerValue(json.toVariant()), c.value) << "variant " << c.json;
        // And a QJsonValue carried inside a QVariant.
        EXPECT_EQ(KXNumber::integerValue(QVariant::fromValue(json)), c.value) << "wrapped " << c.json;
    }
}

TEST(KXNumber, IntegerValueOfOtherVariants) {
    const struct {
        const char* name;
        QVariant value;
        qint64 expected;
    } cases[] = {
        {"missing", QVariant(), 0},
        {"null", QVariant::fromValue(nullptr), 0},
        {"missing JSON value", QVariant::fromValue(QJsonValue(QJsonValue::Undefined)), 0},
        {"int", QVariant(int(-3)), -3},
        {"unsigned", QVariant(uint(7)), 7},
        {"64-bit", QVariant(qint64(1) << 40), qint64(1) << 40},
        {"unsigned 64-bit above the signed range", QVariant(quint64(1) << 63), kMax},
        {"float", QVariant(float(2.75f)), 2},
        {"double NaN", QVariant(std::nan("")), 0},
        {"double infinity", QVariant(-std::numeric_limits<double>::infinity()), kMin},
        {"bytes as text", QVariant(QByteArray(" 15 cats")), 15},
        {"boolean", QVariant(true), 1},
        {"map", QVariant(QVariantMap{{"a", 1}}), 0},
        {"list", QVariant(QVariantList{1}), 0},
        {"date", QVariant(QDateTime::fromMSecsSinceEpoch(5000)), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXNumber::integerValue(c.value), c.expected) << c.name;
}

// Narrower types saturate too: a type id of 2^32 + 1 is no type 1.
TEST(KXNumber, IntegerValueInNarrowerTypes) {
    const struct {
        const char* json;
        int asInt;
        quint16 asUnsigned16;
    } cases[] = {
        {"4294967297", std::numeric_limits<int>::max(), 65535},
        {"-5e9", std::numeric_limits<int>::min(), 0},
        {"1e300", std::numeric_limits<int>::max(), 65535},
        {"\"-99999999999999999999\"", std::numeric_limits<int>::min(), 0},
        {"\"NaN\"", 0, 0},
        {"\"12abc\"", 12, 12},
        {"-3.9", -3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KXNumber::integerValue<int>(parsed(c.json)), c.asInt) << c.json;
        EXPECT_EQ(KXNumber::integerValue<int>(parsed(c.json).toVariant()), c.asInt) << c.json;
        EXPECT_EQ(KXNumber::integerValue<quint16>(parsed(c.json)), c.asUnsigned16) << c.json;
    }
}

} // namespace
