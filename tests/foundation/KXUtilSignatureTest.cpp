// The request signature against vectors computed independently in Python:
//   python3 tests/foundation/vectors/make_signature_vectors.py
// (development keys of foundation/KXConstants.h; the rows below are its output).
#include "core/AppConfig.h"
#include "core/KXLog.h"
#include "foundation/KXConstants.h"
#include "foundation/KXUtil.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using Params = std::vector<std::pair<QString, QString>>;

// The data text as the API client writes it: values escaped, line feeds as "\n", and for a
// POST every "/" as "\/".
QString buildDataText(const QString& method, const QString& query, const Params& params) {
    // Escaping runs before the line-feed replacement. escapeUTF8 doubles backslashes, so running
    // it afterwards would turn the inserted "\n" into "\\n". Slashes are escaped only for POST; a
    // GET keeps "/" as is, as the get_slash_kept row shows.
    auto valueText = [&method](const QString& value) {
        QString text = KXUtil::escapeUTF8(value).replace(u'\n', QStringLiteral("\\n"));
        if (method == u"POST")
            text.replace(u'/', QStringLiteral("\\/"));
        return text;
    };
    // For a GET every parameter is appended to the query as "&key=value", and the whole string
    // becomes the single "query" member.
    if (method == u"GET") {
        QString q = query;
        for (const auto& [key, value] : params)
            q += QStringLiteral("&%1=%2").arg(key, valueText(value));
        return QStringLiteral("{\"query\":\"%1\"}").arg(q);
    }
    // For a POST the query stays bare and each parameter becomes a string member of a "post"
    // object, in the order given; keys are inserted without escaping.
    QStringList members;
    for (const auto& [key, value] : params)
        members.append(QStringLiteral("\"%1\":\"%2\"").arg(key, valueText(value)));
    return QStringLiteral("{\"query\":\"%1\",\"post\":{%2}}").arg(query, members.join(u','));
}

// One signing case: a name for traces, the request pieces, and the exact data text and signature
// expected for them.
struct SignatureVector {
    const char* name;
    const char* method;
    const char* query;
    Params params;
    const char* dataText;  // from the Python script
    const char* signature; // from the Python script
};

// The table is a function-local static, built once on first use. Params is a vector rather than a
// map, so parameter order, which changes the signed text, is kept as written.
const std::vector<SignatureVector>& vectors() {
    static const std::vector<SignatureVector> table = {
        {"get_plain",
         "GET",
         "m=Api&c=Comic&a=comic_index_new",
         {{"versions", "1"}},
         "{\"query\":\"m=Api&c=Comic&a=comic_index_new&versions=1\"}",
         "BBlXGw0hR/bQuilqKz10NrFSIV8="},
        {"get_chinese",
         "GET",
         "m=Api&c=Comic&a=comic_search_new",
         {{"keyword", QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87\xe6\xbc\xab\xe7\x94\xbb")},
          {"page", "1"},
          {"page_size", "20"}},
         "{\"query\":\"m=Api&c=Comic&a=comic_search_new&keyword=\\u4e2d\\u6587\\u6f2b\\u753b&page=1&page_"
         "size=20\"}",
         "vs3HBJBGEkLbWkmPuYl/h8Yb5Zo="},
        {"get_slash_kept",
         "GET",
         "m=Api&c=User&a=user_info",
         {{"url", "http://a/b"}, {"note", "x\ny"}},
         "{\"query\":\"m=Api&c=User&a=user_info&url=http://a/b&note=x\\ny\"}",
         "Dhyrf2JLwE55s0cByRPxLZEO9qQ="},
        {"post_slash_newline",
         "POST",
         "m=Api&c=Comic&a=comment_add",
         {{"comic_id", "1024"}, {"content", "a/b\nc/d"}, {"user_id", "42"}},
         "{\"query\":\"m=Api&c=Comic&a=comment_add\",\"post\":{\"comic_id\":\"1024\",\"content\":\"a\\/"
         "b\\nc\\/d\","
         "\"user_id\":\"42\"}}",
         "3tIDi4fpbPAC24uj+RFxaEPe6P0="},
        {"post_quotes_backslash_cjk",
         "POST",
         "m=Api&c=Comic&a=comic_edit",
         {{"title", QString::fromUtf8("\xe6\xa0\x87\xe9\xa2\x98 \"q\" back\\slash")},
          {"summary", QString::fromUtf8("~\x7f\xc3\xa9")}},
         "{\"query\":\"m=Api&c=Comic&a=comic_edit\",\"post\":{\"title\":\"\\u6807\\u9898 \\\"q\\\" "
         "back\\\\slash\","
         "\"summary\":\"~\\u007f\\u00e9\"}}",
         "Q+sW6+F2yRzHQWdrbtmq/8aAcuE="},
        {"get_backslash_upper_u",
         "GET",
         "m=Api&c=App&a=keyword_list",
         {{"path", "C:\\Users\\x"}},
         "{\"query\":\"m=Api&c=App&a=keyword_list&path=C:\\\\users\\\\x\"}",
         "2HdbmX45Q650eAMDaBvPJsSYU8I="},
        {"post_emoji",
         "POST",
         "m=Api&c=User&a=save_tag",
         {{"tag", QString::fromUtf8("\xf0\x9f\x98\x80!")}, {"user_id", "7"}},
         "{\"query\":\"m=Api&c=User&a=save_tag\",\"post\":{\"tag\":\"\\ud83d\\ude00!\",\"user_id\":\"7\"}}",
         "1mBqJGc5nV+t7c89pqXjp3H7gH4="},
    };
    return table;
}

// Overrides are cleared both before and after each test, so a key set in one test can never change
// another test's signature.
class KXUtilSignature : public ::testing::Test {
  protected:
    void SetUp() override { AppConfig::clearOverrides(); }
    void TearDown() override { AppConfig::clearOverrides(); }
};

} // namespace

// The text built here must match the stored text character for character before its signature is
// compared; a mismatch in the first check explains a mismatch in the second.
TEST_F(KXUtilSignature, DataTextsAndSignaturesMatchIndependentVectors) {
    for (const SignatureVector& v : vectors()) {
        SCOPED_TRACE(v.name);
        const QString data =
            buildDataText(QString::fromLatin1(v.method), QString::fromLatin1(v.query), v.params);
        EXPECT_EQ(data, QString::fromUtf8(v.dataText));
        EXPECT_EQ(KXUtil::getSignature(QString::fromLatin1(v.query), data), QString::fromLatin1(v.signature));
    }
}

TEST_F(KXUtilSignature, SignedTextIsAscii) {
    for (const SignatureVector& v : vectors()) {
        SCOPED_TRACE(v.name);
        const QString data =
            buildDataText(QString::fromLatin1(v.method), QString::fromLatin1(v.query), v.params);
        for (const QChar ch : data)
            ASSERT_LT(ch.unicode(), 128);
    }
}

// getSignature ignores its query argument. Two different queries and a null query all give the
// stored signature, so only the data text is signed.
TEST_F(KXUtilSignature, QueryDoesNotEnterTheSignature) {
    const SignatureVector& v = vectors().front();
    const QString data = QString::fromUtf8(v.dataText);
    const QString a = KXUtil::getSignature(QStringLiteral("m=Api&c=Comic&a=comic_index_new"), data);
    const QString b = KXUtil::getSignature(QStringLiteral("m=Api&c=User&a=something_else"), data);
    const QString c = KXUtil::getSignature(QString(), data);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(a, QString::fromLatin1(v.signature));
}

// Twenty bytes encode to ceil(20 / 3) × 4 = 28 base64 characters. Since 20 mod 3 is 2, exactly one
// "=" pads the end. Inputs of 1, 17 and 500 characters all give that same shape.
TEST_F(KXUtilSignature, ShapeIsTwentyEightCharactersEndingInPadding) {
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]{27}=$"));
    for (const QString& data :
         {QStringLiteral("x"), QStringLiteral("{\"query\":\"m=Api\"}"), QString(500, u'a')}) {
        const QString signature = KXUtil::getSignature(QString(), data);
        EXPECT_EQ(signature.size(), 28) << signature.toStdString();
        EXPECT_TRUE(base64.match(signature).hasMatch()) << signature.toStdString();
    }
}

// A null and an empty data text both give the literal "NA" rather than a digest.
TEST_F(KXUtilSignature, NoDataGivesNA) {
    EXPECT_EQ(KXUtil::getSignature(QStringLiteral("m=Api&c=App&a=sync"), QString()), "NA");
    EXPECT_EQ(KXUtil::getSignature(QStringLiteral("m=Api&c=App&a=sync"), QStringLiteral("")), "NA");
}

TEST_F(KXUtilSignature, KeyedTransformMatchesVectors) {
    const QString key = QString::fromLatin1(KXConstants::kDevSigningKey);
    // Base64 of "0000000000abc" is 20 characters: the key digest is used once.
    EXPECT_EQ(KXUtil::encrypt(QStringLiteral("abc"), key), "s3l0qH52pKd+dqaps6h7nYrddKM=");
    // Longer than 32 characters: position 32 starts the key digest again.
    EXPECT_EQ(
        KXUtil::encrypt(QStringLiteral("a longer text so that the base64 form runs past thirty-two"), key),
        "s3l0qH52pKd+"
        "dqaps6h6m5OtcNu9Y4mre3y4z5V4tZjJZ2uYlXnLmJV1p2LHqIqbitN94L2FjGJ7e8DZk52UmMmjiaaUq6WnioqzYq+p"
        "h6OSvoGWyIRkYpZmnqA=");
    // getHMACSHA1 returns raw bytes; the 40 hex digits are its 20-byte digest.
    EXPECT_EQ(KXUtil::getHMACSHA1(QStringLiteral("abc"), key).toHex(),
              QByteArray("060e398acce8bd0c2bf224a172e6054fe9398db8"));
}

// Overriding either the signing key or the app key changes the signature, so both enter it.
// Clearing the overrides restores the stored value, so the keys are read from AppConfig on each
// call.
TEST_F(KXUtilSignature, KeysAreSettings) {
    const SignatureVector& v = vectors().front();
    const QString data = QString::fromUtf8(v.dataText);
    AppConfig::setOverride(QString::fromLatin1(KXConstants::kSigningKeySetting),
                           QStringLiteral("00000000000000000000000000000000"));
    EXPECT_NE(KXUtil::getSignature(QString(), data), QString::fromLatin1(v.signature));
    AppConfig::clearOverrides();
    AppConfig::setOverride(QString::fromLatin1(KXConstants::kAppKeySetting),
                           QStringLiteral("ffffffffffffffffffffffffffffffff"));
    EXPECT_NE(KXUtil::getSignature(QString(), data), QString::fromLatin1(v.signature));
    AppConfig::clearOverrides();
    EXPECT_EQ(KXUtil::getSignature(QString(), data), QString::fromLatin1(v.signature));
}

// The sink collects every log line written while signing. It is removed before the assertions, so
// nothing logged later lands in the list.
TEST_F(KXUtilSignature, LogKeepsItsLinesButNoSecrets) {
    QStringList lines;
    const int token = KXLogging::addSink([&lines](const QString& line) { lines.append(line); });
    // Row 3 is the comment_add POST, chosen so the last check can prove that the query's action
    // name stays out of the log.
    const SignatureVector& v = vectors()[3];
    const QString data = QString::fromUtf8(v.dataText);
    const QString signature = KXUtil::getSignature(QString(), data);
    KXLogging::removeSink(token);

    const QString redacted = QString::fromLatin1(KXLogging::kRedacted);
    // Every logged value is replaced by the redaction marker except one length line. The line
    // order itself is part of the expectation.
    const QStringList expected = {
        QStringLiteral("KXUtil getSignature before encrypt ") + redacted,
        QStringLiteral("KXUtil getSignature after encrypt ") + redacted,
        QStringLiteral("KXUtil getSignature after hashmac ") + redacted,
        QStringLiteral("KXUtil getSignature after encrypt data length 20"),
        QStringLiteral("KXUtil getSignature after hashmac ") + redacted,
    };
    EXPECT_EQ(lines, expected);
    const QString all = lines.join(u'\n');
    EXPECT_FALSE(all.contains(signature));
    EXPECT_FALSE(all.contains(QString::fromLatin1(KXConstants::kDevAppKey)));
    EXPECT_FALSE(all.contains(QString::fromLatin1(KXConstants::kDevSigningKey)));
    EXPECT_FALSE(all.contains(QStringLiteral("comment_add")));
}

// Checks only the form of the built-in defaults: two distinct 32-digit lowercase hex keys, a
// 16-character salt, and API bases that are plain http ending in "/secure/".
TEST_F(KXUtilSignature, DevelopmentDefaultsHaveTheAgreedShape) {
    static const QRegularExpression hexKey(QStringLiteral("^[0-9a-f]{32}$"));
    static const QRegularExpression apiBase(QStringLiteral("^http://[^/]+/secure/$"));
    EXPECT_TRUE(hexKey.match(KXConstants::apiAppKey()).hasMatch());
    EXPECT_TRUE(hexKey.match(KXConstants::apiSigningKey()).hasMatch());
    EXPECT_NE(KXConstants::apiAppKey(), KXConstants::apiSigningKey());
    EXPECT_EQ(KXConstants::comicIdSalt().size(), 16);
    EXPECT_TRUE(apiBase.match(KXConstants::overseasAPIBase()).hasMatch());
    EXPECT_TRUE(apiBase.match(KXConstants::domesticAPIBase()).hasMatch());
}
