// Text and data helpers: digests, checks, escaping, the length budget, minifying, dates and the
// text helpers of KXUtil.
#include "foundation/StringHelpers.h"
#include "foundation/DateHelpers.h"
#include "foundation/KXUtil.h"
#include "foundation/ParseData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QString u8(const char* text) {
    return QString::fromUtf8(text);
}
} // namespace

TEST(StringHelpers, Digests) {
    EXPECT_EQ(KXString::MD5(u8("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(KXString::MD5(u8("\xe4\xb8\xad\xe6\x96\x87")),
              "a7bac2239fcdcb3a067903d8077c4a07"); // UTF-8 bytes
    // Up to a first zero byte.
    EXPECT_EQ(KXString::MD5(QString::fromLatin1("a\0b", 3)), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(KXData::MD5(QByteArray("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
    EXPECT_EQ(KXData::hexadecimalString(QByteArray("\x00\xff\x10\xab", 4)), "00ff10ab");
    EXPECT_EQ(KXData::hexadecimalString(QByteArray()), "");
}

TEST(StringHelpers, EmailChecks) {
    const struct {
        const char* text;
        bool isValidEmail;
        bool validateEmailFormat;
    } cases[] = {
        {"john.doe@example.com", true, true},
        {"a@b.co", true, true},
        {"a@b.museum", true, false}, // the second pattern allows 2 to 4 letters
        {"a@b.c", false, false},
        {"a@b", false, false},
        {"@b.com", false, false},
        {"a b@c.com", true, false}, // the first pattern takes anything before the "@"
        {"a@b_c.com", false, false},
        {"a@b.com ", false, false},
        {"a@b.c0m", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KXString::isValidEmail(u8(c.text)), c.isValidEmail) << c.text;
        EXPECT_EQ(KXUtil::validateEmailFormat(u8(c.text)), c.validateEmailFormat) << c.text;
    }
}

TEST(StringHelpers, IntegerValue) {
    const struct {
        const char* text;
        qint64 value;
    } cases[] = {
        {"12", 12}, {"  -7x", -7}, {"+3", 3},  {"0012", 12},
        {"abc", 0}, {"", 0},       {"4.5", 4}, {"99999999999999999999", std::numeric_limits<qint64>::max()}};
    for (const auto& c : cases)
        EXPECT_EQ(KXString::integerValue(u8(c.text)), c.value) << c.text;
}

TEST(StringHelpers, CountWord) {
    const struct {
        const char* text;
        qint64 count;
    } cases[] = {
        {"ab \xe4\xb8\xad", 3}, // 1 + ceil(3 / 2)
        {"  ", 0},
        {"\t", 0},
        {"", 0},
        {"\xe4\xb8\xad\xe6\x96\x87", 2},
        {"a", 1},
        {"abc", 2},
        {"\xe4\xb8\xad ", 2},
        {"\xe3\x80\x80", 1}, // the ideographic space is not blank here
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXString::countWord(u8(c.text)), c.count) << c.text;
}

TEST(StringHelpers, SubStringByWordCount) {
    const struct {
        const char* text;
        qint64 budget;
        const char* expected;
    } cases[] = {
        {"\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", 2, "\xe4\xb8\xad\xe6\x96\x87"},
        {"abcdef", 2, "abcd"},
        {"ab", 2, "ab"},
        {"abc", 2, "abc"}, // never reaches the budget
        {"a\xe4\xb8\xad"
         "bcdef",
         2,
         "a\xe4\xb8\xad"
         "b"},
        {"ab\xf0\x9f\x98\x80", 2, "ab"}, // a surrogate pair is not cut in half
        {"a\xf0\x9f\x98\x80"
         "bc",
         2, "a\xf0\x9f\x98\x80"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXString::subStringByWordCount(u8(c.text), c.budget), u8(c.expected)) << c.text;
}

TEST(StringHelpers, UnicodeEscaping) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\xe4\xb8\xad", "\\u4e2d"},
        {"\"", "\\\""},
        {"\\", "\\\\"},
        {"~", "~"},
        {"\x7f", "\\u007f"},
        {"\xc3\xa9", "\\u00e9"},
        {"\xef\xbc\xa1", "\\uff21"}, // lower-case hex digits
        {"\xf0\x9f\x98\x80", "\\ud83d\\ude00"},
        {"a\nb\tc", "a\nb\tc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXString::escapeUnicodeString(u8(c.in)), u8(c.out)) << c.in;

    for (const char* text : {"\xe4\xb8\xad\xe6\x96\x87 \"q\" \xf0\x9f\x98\x80~\x7f", "plain", "", "\"\""}) {
        const QString escaped = KXString::escapeUnicodeString(u8(text));
        for (const QChar ch : escaped)
            ASSERT_LT(ch.unicode(), 128);
        EXPECT_EQ(KXString::unescapeUnicodeString(escaped), u8(text)) << text;
    }
}

TEST(StringHelpers, UnicodeUnescapingEdges) {
    // Fewer than four characters after "\u": the rest is copied unchanged.
    EXPECT_EQ(KXString::unescapeUnicodeString(u8("ab\\u4e2")), u8("ab\\u4e2"));
    // Reading stops at the first character that is not a hex digit; six characters are consumed.
    EXPECT_EQ(KXString::unescapeUnicodeString(u8("\\u4e2zxy")), QString(QChar(0x04e2)) + u8("xy"));
    EXPECT_EQ(KXString::unescapeUnicodeString(u8("\\u4E2D")), u8("\xe4\xb8\xad"));
    EXPECT_EQ(KXString::unescapeUnicodeString(u8("a\\\\b\\\"c")), u8("a\\b\"c"));
}

TEST(StringHelpers, EscapedForJavascriptIsAStringLiteralBody) {
    for (const char* text :
         {"he said \"hi\"\n\\</script>", "\xe4\xb8\xad\xe6\x96\x87\t\x01", "", "'single'"}) {
        const QString body = KXString::stringEscapedForJavascript(u8(text));
        const QJsonDocument back = QJsonDocument::fromJson(("[\"" + body + "\"]").toUtf8());
        ASSERT_TRUE(back.isArray()) << text;
        EXPECT_EQ(back.array().at(0).toString(), u8(text));
    }
    EXPECT_EQ(KXString::stringEscapedForJavascript(u8("a\"b\nc")), u8("a\\\"b\\nc"));
}

TEST(StringHelpers, MinifyJSON) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // The text after the last token is kept as it is (the published algorithm does so).
        {"{ \"a\" : 1 , // comment\n \"b\": \"x // y /* z */\" }", "{\"a\":1,\"b\":\"x // y /* z */\" }"},
        {"{\"a\": \"he said \\\"hi\\\" // not\"}", "{\"a\":\"he said \\\"hi\\\" // not\"}"},
        {"[1, /* two\n lines */ 2]", "[1, 2]"},
        {"[1 , /* two */ 2, \"x\"]", "[1,2,\"x\"]"},
        {"{\"a b\": \" c \"}", "{\"a b\":\" c \"}"},
        {"{\"a\": \"x\\\\\" , \"b\" : 1}",
         "{\"a\":\"x\\\\\",\"b\" : 1}"}, // an escaped backslash ends the string
        {"{\r\n  \"k\": [1,\r\n 2]\r\n}", "{\"k\":[1,2]}"},
        {"abc def", "abc def"}, // no token: unchanged
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXString::minifyJSONString(u8(c.in)), u8(c.out)) << c.in;
}

TEST(KXUtilText, Truncate) {
    const struct {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        {"ab", 3, "ab"},
        {"abc", 3, "abc"}, // nothing removed, no dots
        {"abcde", 3, "abc..."},
        {"", 3, ""},
        {"a", 0, "..."},
        {"ab\xf0\x9f\x98\x80"
         "c",
         3, "ab..."}, // the emoji is not cut in half
        {"\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", 2, "\xe4\xb8\xad\xe6\x96\x87..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXUtil::stringTruncate(u8(c.text), c.n), u8(c.expected)) << c.text << " " << c.n;
}

TEST(KXUtilText, StripHTMLAndQuotes) {
    EXPECT_EQ(KXUtil::stripHTML(u8("a<b>b</b>c")), "abc");
    EXPECT_EQ(KXUtil::stripHTML(u8("<a href='x'>link</a> <br/>")), "link ");
    EXPECT_EQ(KXUtil::stripHTML(u8("1 < 2 and 3 > 2")), "1  2");
    EXPECT_EQ(KXUtil::stripHTML(u8("1 < 2")), "1 < 2");

    QString text = u8("say \"hi\"");
    QString& same = KXUtil::replaceDoubleQuotes(text);
    EXPECT_EQ(&same, &text);
    EXPECT_EQ(text, "say ''hi''");
}

TEST(KXUtilText, VersionsCompareByIntegerComponents) {
    auto v = [](const char* text) { return KXUtil::calculateVersion(u8(text)); };
    EXPECT_GT(v("2.10"), v("2.9"));
    EXPECT_LT(v("2.10"), v("3"));
    EXPECT_GT(v("2.3.10"), v("2.3.9"));
    EXPECT_LT(v("2.2.9"), v("2.3.0"));
    EXPECT_LT(v("1.99.99"), v("2"));
    EXPECT_EQ(v("2.3.0"), v("2.3"));
    EXPECT_EQ(v("2.3.0.9"), v("2.3.0")); // components after the third are ignored
    EXPECT_EQ(v("x.1"), v("0.1"));
    EXPECT_EQ(v(""), 0);
    EXPECT_GT(v("2.3.0"), 0);
    EXPECT_EQ(v("2.3.0"), 200030000);
}

TEST(KXUtilText, UniqueString) {
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = KXUtil::uniqueString();
    const QString b = KXUtil::uniqueString();
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

TEST(StringHelpers, StringIsAvailable) {
    EXPECT_FALSE(ParseData::parseStringIsAvaliable(QString()));
    EXPECT_FALSE(ParseData::parseStringIsAvaliable(u8("")));
    EXPECT_FALSE(ParseData::parseStringIsAvaliable(u8(" ")));
    EXPECT_TRUE(ParseData::parseStringIsAvaliable(u8("  ")));
    EXPECT_TRUE(ParseData::parseStringIsAvaliable(u8("a")));
}

TEST(StringHelpers, APIDates) {
    const QDateTime date = KXDate::kx_dateFromAPIDateString(u8("2024-02-29 13:45:07"));
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(date.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(date.date(), QDate(2024, 2, 29));
    EXPECT_EQ(date.time(), QTime(13, 45, 7));
    EXPECT_EQ(KXDate::kx_stringUsingFormat(date), "2024-02-29 13:45:07");
    EXPECT_EQ(KXDate::kx_stringUsingFormat(date, u8("yyyy/MM/dd")), "2024/02/29");
    EXPECT_EQ(KXDate::kx_briefFormatString(date), "02-29 13:45");
    for (const char* bad : {"2024-02-30 00:00:00", "2024-02-29", "garbage", "", "2024-02-29T13:45:07"})
        EXPECT_FALSE(KXDate::kx_dateFromAPIDateString(u8(bad)).isValid()) << bad;
}
