// How documents hold values: lenient numbers, colours, safe names.
#include "document/KXDocumentValues.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace KXDocumentValues;

TEST(DocumentValues, NumbersAreReadLeniently) {
    // One input with the value expected from number() and the whole number expected from whole().
    struct Case {
        QJsonValue value;
        double number;
        qint64 whole;
    };
    // whole() truncates toward zero (12.75 → 12, −12.75 → −12); strings are parsed after trimming,
    // true counts as 1, unparseable, null and undefined give 0, 1e300 clamps to the largest
    // qint64, and a digit string beyond 2^53 keeps its exact whole value while number() rounds it
    // to a double.
    const QList<Case> cases{
        {12, 12, 12},
        {12.75, 12.75, 12},
        {-12.75, -12.75, -12},
        {"-1", -1, -1},
        {" 3.5 ", 3.5, 3},
        {true, 1, 1},
        {"abc", 0, 0},
        {QJsonValue(), 0, 0},
        {QJsonValue::Undefined, 0, 0},
        {1e300, 1e300, std::numeric_limits<qint64>::max()},
        {"9007199254740993", 9007199254740992.0, 9007199254740993LL},
    };
    for (const Case& c : cases) {
        // The value is wrapped in an array because QJsonDocument holds only an array or an object,
        // not a bare scalar.
        SCOPED_TRACE(QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_DOUBLE_EQ(number(c.value), c.number);
        EXPECT_EQ(whole(c.value), c.whole);
    }
    // The second argument is returned when the value cannot be read as a number.
    EXPECT_EQ(number("x", 7), 7);
    EXPECT_EQ(single(1e300, 5), 5); // out of single range: the fallback
    // boolean() accepts word forms, reads "0" as false and any nonzero number as true; an
    // unrecognised string gives the fallback argument.
    EXPECT_TRUE(boolean("yes"));
    EXPECT_FALSE(boolean("0"));
    EXPECT_TRUE(boolean(2));
    EXPECT_TRUE(boolean("maybe", true));
}

TEST(DocumentValues, ColoursAreExactAndClamped) {
    // Every component value 0–255 appears in each channel, e.g. v = 10 gives "0af50a", and must
    // come back unchanged, written lowercase without "#".
    for (int v = 0; v < 256; ++v) {
        const QString hex = QStringLiteral("%1%2%3")
                                .arg(v, 2, 16, QLatin1Char('0'))
                                .arg(255 - v, 2, 16, QLatin1Char('0'))
                                .arg(v, 2, 16, QLatin1Char('0'));
        const auto colour = KXDocumentColor::fromHex("#" + hex);
        ASSERT_TRUE(colour.has_value()) << hex.toStdString();
        EXPECT_EQ(colour->hexString(), hex);
    }
    // The leading "#" is optional when reading.
    EXPECT_EQ(*KXDocumentColor::fromHex("ffffff"), KXDocumentColor::white());
    // The constructor clamps each channel to 0–1: 255/254 becomes 1, −3 becomes 0 and NaN becomes
    // 0.
    EXPECT_EQ(KXDocumentColor(255.0 / 254.0, -3, std::numeric_limits<double>::quiet_NaN()),
              KXDocumentColor(1, 0, 0));
    // Rejected forms: three digits, non-hex digits, a sign, spaces, eight digits and the empty
    // string.
    for (const char* bad : {"fff", "#gggggg", "+fffff", " ff ff0", "#ffffff00", ""})
        EXPECT_FALSE(KXDocumentColor::fromHex(bad).has_value()) << bad;
}

TEST(DocumentValues, NamesFromDocuments) {
    // A safe path is relative, with no empty, dot or dot-leading segments, no backslash, no drive
    // colon and no control character.
    for (const char* good : {"a.png", "diy/diy_male_01/tops-m_1.png", "背景/天空.jpg"})
        EXPECT_TRUE(isSafeRelativePath(good)) << good;
    for (const char* bad : {"", "/a", "a/", "a//b", "../a", "a/..", "./a", ".a", "a\\b", "c:/a", "a\tb"})
        EXPECT_FALSE(isSafeRelativePath(bad)) << bad;
    // Escapes are judged decoded, as a web page or a file host reads them.
    for (const char* bad : {"%2e%2e/elsewhere/doc.json", "%2E%2e/a", "a/%2e%2e", "a/%2e/b", "%2ehidden",
                            "a%2fb", "a%2F..%2Fb", "a%5cb", "a%5C..%5Cb", "a%3ab", "a%00b", "a%0ab",
                            "%252e%252e/a", "%25252e%25252e/a", "a%25252525252fb",
                            // A "%" that begins no escape is read differently by each decoder.
                            "100%.png", "%2./a", "a%", "a/50%25.png"})
        EXPECT_FALSE(isSafeRelativePath(bad)) << bad;
    // Escapes that decode to ordinary characters (a space, a letter, a UTF-8 sequence for a
    // non-ASCII letter) are accepted.
    for (const char* good : {"a%20b.png", "%41.png", "%E8%83%8C.png"})
        EXPECT_TRUE(isSafeRelativePath(good)) << good;
    // A single name is judged after decoding as well.
    EXPECT_FALSE(isSafeName("%2e%2e"));
    EXPECT_FALSE(isSafeName("a%2fb"));
    // Joined to an address, a path names its own file: escapes, "#" and "?" are written encoded.
    EXPECT_EQ(addressPath("app/comics/a b#c?.json"), QStringLiteral("app/comics/a%20b%23c%3F.json"));
    // A "%" already in the name is itself encoded, so "%2e" stays literal text in the address.
    EXPECT_EQ(addressPath("a%2e.png"), QStringLiteral("a%252e.png"));
    // Non-ASCII characters become UTF-8 escapes while the "/" separators are kept.
    EXPECT_EQ(addressPath(QStringLiteral("背景/天空.jpg")),
              QStringLiteral("%E8%83%8C%E6%99%AF/%E5%A4%A9%E7%A9%BA.jpg"));
    EXPECT_EQ(lastComponent("a/b/c.png"), QStringLiteral("c.png"));
    EXPECT_EQ(withoutLastComponent("a/b/c.png"), QStringLiteral("a/b"));
    // A path without a slash has an empty parent.
    EXPECT_EQ(withoutLastComponent("c.png"), QString());
    // Only the exact "bg_" prefix with a name ending in ".jpg" is accepted; an extra extension or
    // another prefix is rejected.
    EXPECT_TRUE(isPhotoBackgroundName("bg_0123456789abcdef0123456789abcdef.jpg"));
    EXPECT_FALSE(isPhotoBackgroundName("bg_0123456789abcdef0123456789abcdef.jpg.exe"));
    EXPECT_FALSE(isPhotoBackgroundName("bgthumb_0123456789abcdef0123456789abcdef.jpg"));
}

} // namespace
