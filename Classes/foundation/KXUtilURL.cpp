// KXUtil: the API base and the URL builders.
#include "foundation/KXUtil.h"

#include "core/Device.h"
#include "foundation/KXConstants.h"
#include "foundation/KXLinks.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

KXUtil::ShareComicURLBuilder& shareComicURLBuilder() {
    // Empty until setShareComicURLBuilder runs; makeMangaURL tests it before calling it.
    static KXUtil::ShareComicURLBuilder builder;
    return builder;
}

bool prefersSimplifiedChinese() {
    const QStringList languages = Device::preferredLanguages();
    // Only the first preferred language counts, and it must be exactly "zh-Hans".
    return !languages.isEmpty() && languages.first() == u"zh-Hans";
}

// Letters, marks and digits of any script, and the ten characters "_ .-~!()*'".
bool keptByFormEncoding(char32_t codePoint) {
    static const QString kept = QStringLiteral("_ .-~!()*'");
    // The ASCII test comes first so the cast to one UTF-16 unit never truncates a code point.
    if (codePoint < 0x80 && kept.contains(QChar(static_cast<char16_t>(codePoint))))
        return true;
    // Unicode categories keep letters and digits of any script, e.g. "é" and "漫" stay unencoded.
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

QString KXUtil::urlencodeURL(const QString& text) {
    QString out;
    out.reserve(text.size() * 3);
    // toUcs4 joins a surrogate pair into one code point, so an emoji is encoded as its four UTF-8
    // bytes and not as two halves.
    for (const char32_t codePoint : text.toUcs4()) {
        if (keptByFormEncoding(codePoint)) {
            out.append(QString::fromUcs4(&codePoint, 1));
            continue;
        }
        // Every UTF-8 byte becomes %XX in upper-case hex, e.g. "/" gives %2F and "€" gives
        // %E2%82%AC.
        const QByteArray utf8 = QString::fromUcs4(&codePoint, 1).toUtf8();
        for (const char byte : utf8)
            out.append(QString::asprintf("%%%02X", static_cast<unsigned>(static_cast<unsigned char>(byte))));
    }
    // The space is kept unencoded above just so it can become "+" here.
    return out.replace(u' ', u'+');
}

QString KXUtil::baseAPIURL() {
    static const QStringList homeRegion = {QStringLiteral("CN"), QStringLiteral("HK"), QStringLiteral("TW"),
                                           QStringLiteral("MO")};
    const QString country = Settings::getCountryCode();
    // Home-region readers always use the configured server, whatever its environment.
    if (homeRegion.contains(country))
        return KXLinks::server().serverURL();
    // Outside the home region, only the "uat" server keeps the configured base.
    if (KXLinks::server().isUATServer())
        return KXLinks::server().serverURL();
    return KXConstants::overseasAPIBase();
}

QString KXUtil::makeFullAPIURL(const QString& path) {
    // Uses the domestic base directly, whatever the region.
    return KXConstants::domesticAPIBase() + path;
}

QString KXUtil::makeURL(const QString& path, const QString& domain) {
    return domain + path;
}

QString KXUtil::getSystemLanguageSite(const QString& pageName) {
    // Only a null string returns early; an empty but non-null one goes through unchanged.
    if (pageName.isNull())
        return {};
    if (prefersSimplifiedChinese())
        return pageName;
    QString page = pageName;
    // Replaces every ".html", e.g. "help.html" gives "help_en_us.html".
    return page.replace(QStringLiteral(".html"), QStringLiteral("_en_us.html"));
}

QString KXUtil::getLocaleLanguageString(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Text that is not JSON, or JSON that is not an object, comes back unchanged.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return text;
    const QJsonObject texts = document.object();
    const QJsonValue value =
        texts.value(prefersSimplifiedChinese() ? QStringLiteral("zh-Hans") : QStringLiteral("en-us"));
    // A number gives its text; a missing key gives an empty string.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

QString KXUtil::jsonId(const QString& comicId) {
    return KXString::MD5(comicId + KXConstants::comicIdSalt());
}

QUrl KXUtil::makeWebCoreUrl(const QString& comicId, const QString& locale, bool isStaging) {
    const QString page =
        QStringLiteral("http://localhost:%1/mobile/index.html").arg(KXConstants::kLocalWebServerPort);
    const QString mode = isStaging ? QStringLiteral("&mode=staging") : QString();
    // For example, staging gives "...index.html?json_id=<hash>&mode=staging&locale=en".
    return QUrl(QStringLiteral("%1?json_id=%2%3&locale=%4").arg(page, jsonId(comicId), mode, locale));
}

QUrl KXUtil::makeMangaURL(const QString& comicId, const QString& locale, bool isStaging) {
    const ShareComicURLBuilder& builder = shareComicURLBuilder();
    if (!builder)
        return {};
    // The id's leading integer is passed on, so "123abc" is shared as 123.
    return builder(KXString::integerValue(comicId), locale, isStaging);
}

void KXUtil::setShareComicURLBuilder(ShareComicURLBuilder builder) {
    shareComicURLBuilder() = std::move(builder);
}
