// Form encoding, escaping, the API base and the URL builders of KXUtil.
#include "core/AppConfig.h"
#include "core/Device.h"
#include "core/Preferences.h"
#include "foundation/KXConstants.h"
#include "foundation/KXLinks.h"
#include "foundation/KXUtil.h"

#include <gtest/gtest.h>

namespace {

// Preferences key holding the country code that baseAPIURL reads.
const QString kCountryKey = QStringLiteral("KeyCountryCode");

class KXUtilURL : public ::testing::Test {
  protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }

    // restore runs before and after every test. It clears config overrides, the KXLinks callbacks,
    // the preferred languages, the stored country and the share builder, so no test depends on
    // another's leftovers.
    static void restore() {
        AppConfig::clearOverrides();
        KXLinks::reset();
        Device::setPreferredLanguages({});
        Preferences::standard().remove(kCountryKey);
        KXUtil::setShareComicURLBuilder(nullptr);
    }

    // useServer replaces the server callbacks with lambdas that capture copies of the given
    // values.
    static void useServer(const QString& url, bool uat) {
        KXLinks::server().serverURL = [url] { return url; };
        KXLinks::server().isUATServer = [uat] { return uat; };
    }
};

QString utf8Text(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Form encoding turns spaces into "+" and keeps letters, combining marks and digits of any script,
// plus ASCII "_.-~!()*'". Everything else, including non-ASCII punctuation and emoji, becomes
// percent-escaped UTF-8 bytes in uppercase hex. A null string stays null.
TEST_F(KXUtilURL, FormEncoding) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {utf8Text("a b"), utf8Text("a+b")},
        {utf8Text("a&b=c"), utf8Text("a%26b%3Dc")},
        {utf8Text("_ .-~!()*'"), utf8Text("_+.-~!()*'")},
        {utf8Text("\xe4\xb8\xad\xe6\x96\x87"), utf8Text("\xe4\xb8\xad\xe6\x96\x87")}, // CJK letters stay
        {utf8Text("\xc3\xa9t\xc3\xa9 \xd0\xb4\xd0\xb0"),
         utf8Text("\xc3\xa9t\xc3\xa9+\xd0\xb4\xd0\xb0")}, // Latin, Cyrillic
        {utf8Text("e\xcc\x81"), utf8Text("e\xcc\x81")},   // combining mark stays
        {utf8Text("\xd9\xa3"), utf8Text("\xd9\xa3")},     // Arabic-Indic digit stays
        {utf8Text("/?#%+"), utf8Text("%2F%3F%23%25%2B")},
        {utf8Text("\xe3\x80\x81"), utf8Text("%E3%80%81")},        // CJK punctuation is encoded
        {utf8Text("\xf0\x9f\x98\x80"), utf8Text("%F0%9F%98%80")}, // emoji: UTF-8 bytes
        {utf8Text("line\nfeed"), utf8Text("line%0Afeed")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXUtil::urlencodeURL(c.in), c.out) << c.in.toStdString();
}

TEST_F(KXUtilURL, EscapeUTF8) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {utf8Text("\xe4\xb8\xad"), utf8Text("\\u4e2d")},
        {utf8Text("A\xe2\x82\xac"), utf8Text("A\\u20ac")},
        {utf8Text("\"q\""), utf8Text("\\\"q\\\"")},
        {utf8Text("a\\b"), utf8Text("a\\\\b")},
        {utf8Text("~\x7f"), utf8Text("~\\u007f")},
        {utf8Text("\xf0\x9f\x98\x80"), utf8Text("\\ud83d\\ude00")},
        {utf8Text("\\U00e9"), utf8Text("\\\\u00e9")}, // "\U" becomes "\u" after escaping
        {utf8Text("a\nb/c"), utf8Text("a\nb/c")},     // line feeds and slashes are the API client's business
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXUtil::escapeUTF8(c.in), c.out) << c.in.toStdString();
}

// The configured server is chosen for CN, HK, TW and MO, and for any country on a UAT server.
// Other countries in production get the overseas base. Country codes are compared
// case-sensitively, so "cn" counts as overseas.
TEST_F(KXUtilURL, APIBaseByCountryAndEnvironment) {
    const QString configured = QStringLiteral("http://configured.test/secure/");
    const QString overseas = QStringLiteral("http://overseas.test/secure/");
    AppConfig::setOverride(QString::fromLatin1(KXConstants::kOverseasAPIBaseSetting), overseas);
    const struct {
        const char* country;
        bool uat;
        QString expected;
    } cases[] = {
        {"CN", false, configured}, {"HK", false, configured}, {"TW", false, configured},
        {"MO", false, configured}, {"CN", true, configured},  {"US", false, overseas},
        {"US", true, configured},  {"JP", false, overseas},   {"cn", false, overseas},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.uat ? " uat" : " production"));
        useServer(configured, c.uat);
        // The country is rewritten on each pass, and baseAPIURL reads it on every call.
        Preferences::standard().setValue(kCountryKey, QString::fromLatin1(c.country));
        EXPECT_EQ(KXUtil::baseAPIURL(), c.expected);
    }
}

// With no override, the overseas base falls back to the development constant. makeFullAPIURL
// always uses the domestic base, whatever the country, and an override set later takes effect on
// the next call.
TEST_F(KXUtilURL, APIBasesDefaultToTheDevelopmentServer) {
    useServer(QStringLiteral("http://configured.test/secure/"), false);
    Preferences::standard().setValue(kCountryKey, QStringLiteral("US"));
    EXPECT_EQ(KXUtil::baseAPIURL(), QString::fromLatin1(KXConstants::kDevOverseasAPIBase));
    EXPECT_EQ(KXUtil::makeFullAPIURL(QStringLiteral("?m=Api&c=App&a=sync")),
              QString::fromLatin1(KXConstants::kDevDomesticAPIBase) + QStringLiteral("?m=Api&c=App&a=sync"));
    AppConfig::setOverride(QString::fromLatin1(KXConstants::kDomesticAPIBaseSetting),
                           QStringLiteral("http://home.test/secure/"));
    EXPECT_EQ(KXUtil::makeFullAPIURL(QStringLiteral("x")), "http://home.test/secure/x");
}

// makeURL is plain concatenation of base and path. No "/" is inserted, so a base without a
// trailing slash runs straight into the file name, and an empty base returns the path alone.
TEST_F(KXUtilURL, MakeURLJoinsWithoutSeparator) {
    EXPECT_EQ(
        KXUtil::makeURL(QStringLiteral("app/comics/titles/1.jpg"), QStringLiteral("http://files.test/")),
        "http://files.test/app/comics/titles/1.jpg");
    EXPECT_EQ(KXUtil::makeURL(QStringLiteral("a.png"), QStringLiteral("http://files.test")),
              "http://files.testa.png");
    EXPECT_EQ(KXUtil::makeURL(QStringLiteral("a.png"), QString()), "a.png");
}

// Only the first preferred language counts. "zh-Hans" keeps the page as is; any other language
// inserts "_en_us" before every ".html", including the one after "#". A page without ".html" is
// unchanged.
TEST_F(KXUtilURL, SystemLanguageSite) {
    const struct {
        QStringList languages;
        QString page;
        QString expected;
    } cases[] = {
        {{utf8Text("zh-Hans"), utf8Text("en-US")}, utf8Text("help.html"), utf8Text("help.html")},
        {{utf8Text("zh-Hant")}, utf8Text("help.html"), utf8Text("help_en_us.html")},
        {{utf8Text("en-US"), utf8Text("zh-Hans")}, utf8Text("help.html"), utf8Text("help_en_us.html")},
        {{utf8Text("en-US")}, utf8Text("a.html#b.html"), utf8Text("a_en_us.html#b_en_us.html")},
        {{utf8Text("en-US")}, utf8Text("about"), utf8Text("about")},
    };
    for (const auto& c : cases) {
        Device::setPreferredLanguages(c.languages);
        EXPECT_EQ(KXUtil::getSystemLanguageSite(c.page), c.expected) << c.languages.join(u',').toStdString();
    }
    // A null page gives a null string, not an empty one.
    EXPECT_TRUE(KXUtil::getSystemLanguageSite(QString()).isNull());
}

// The text is a JSON object keyed by language. "zh-Hans" picks its own entry, and every other
// language tried here falls back to "en-us". Input that does not parse to an object, including
// invalid or truncated JSON, is returned unchanged.
TEST_F(KXUtilURL, LocaleLanguageString) {
    const QString texts = utf8Text("{\"zh-Hans\":\"\xe4\xbd\xa0\xe5\xa5\xbd\",\"en-us\":\"Hello\"}");
    Device::setPreferredLanguages({QStringLiteral("zh-Hans")});
    EXPECT_EQ(KXUtil::getLocaleLanguageString(texts), utf8Text("\xe4\xbd\xa0\xe5\xa5\xbd"));
    Device::setPreferredLanguages({QStringLiteral("zh-Hant")});
    EXPECT_EQ(KXUtil::getLocaleLanguageString(texts), "Hello");
    Device::setPreferredLanguages({QStringLiteral("en-GB")});
    EXPECT_EQ(KXUtil::getLocaleLanguageString(texts), "Hello");
    // Anything that is not a JSON dictionary is its own text.
    for (const QString& plain :
         {utf8Text("Hello"), utf8Text("[\"a\"]"), utf8Text("{\"en-us\":"), utf8Text("42"), QString()})
        EXPECT_EQ(KXUtil::getLocaleLanguageString(plain), plain) << plain.toStdString();
}

// jsonId is the hex MD5 of the id followed by the salt. The salt is a setting, so overriding it
// changes every id.
TEST_F(KXUtilURL, JsonIdIsSaltedMD5) {
    // python3: hashlib.md5((id + "tesselDevSalt016").encode()).hexdigest()
    const struct {
        const char* id;
        const char* jsonId;
    } cases[] = {
        {"1", "e2a8820a503c1842d7d81893caa8b565"},
        {"1024", "88009af88dd5b83884197964038b1281"},
        {"987654321", "349176b023dc1728b3b8a3fbb2a99228"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KXUtil::jsonId(QString::fromLatin1(c.id)), QString::fromLatin1(c.jsonId)) << c.id;
    AppConfig::setOverride(QString::fromLatin1(KXConstants::kComicIdSaltSetting),
                           QStringLiteral("0123456789abcdef"));
    EXPECT_NE(KXUtil::jsonId(QStringLiteral("1")), "e2a8820a503c1842d7d81893caa8b565");
}

// The reader URL is a fixed local page. It carries json_id first, then "mode=staging" only when
// the third argument is true, then the locale.
TEST_F(KXUtilURL, ReaderURL) {
    EXPECT_EQ(
        KXUtil::makeWebCoreUrl(QStringLiteral("1024"), QStringLiteral("zh-cn"), false).toString(),
        "http://localhost:1777/mobile/index.html?json_id=88009af88dd5b83884197964038b1281&locale=zh-cn");
    EXPECT_EQ(KXUtil::makeWebCoreUrl(QStringLiteral("1024"), QStringLiteral("en-us"), true).toString(),
              "http://localhost:1777/mobile/index.html?json_id=88009af88dd5b83884197964038b1281&mode=staging"
              "&locale=en-us");
}

// Without a builder the share URL is empty. With one, the id string is parsed to an integer, so
// leading zeros drop ("0012" gives 12) and non-numeric text gives 0. The builder gets that
// integer, the locale and the staging flag, and its URL is returned as is.
TEST_F(KXUtilURL, ShareURLGoesThroughTheServerBuilder) {
    EXPECT_TRUE(KXUtil::makeMangaURL(QStringLiteral("1024"), QStringLiteral("zh-cn"), false).isEmpty());

    QList<std::tuple<qint64, QString, bool>> calls;
    // The lambda captures a local list by reference; restore() resets the builder to nullptr at
    // TearDown so it is not called after the list is gone.
    KXUtil::setShareComicURLBuilder([&calls](qint64 id, const QString& locale, bool staging) {
        calls.append({id, locale, staging});
        return QUrl(
            QStringLiteral("http://share.test/comic?json_id=%1").arg(KXUtil::jsonId(QString::number(id))));
    });
    const QUrl url = KXUtil::makeMangaURL(QStringLiteral("0012"), QStringLiteral("en-us"), true);
    EXPECT_EQ(url.toString(), "http://share.test/comic?json_id=" + KXUtil::jsonId(QStringLiteral("12")));
    KXUtil::makeMangaURL(QStringLiteral("not a number"), QStringLiteral("zh-cn"), false);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], std::make_tuple(qint64(12), QStringLiteral("en-us"), true));
    EXPECT_EQ(calls[1], std::make_tuple(qint64(0), QStringLiteral("zh-cn"), false));
}
