/*
 * Reads loosely typed JSON values of the comic document with fallbacks, judges names and relative
 * paths before they are joined into addresses, and converts colours between components and
 * six-digit hex. The readers accept numbers, booleans and numeric text, and give the fallback for
 * anything else or for a non-finite result. isSafeName checks a name as written and again after
 * each round of percent-decoding, and isSafeRelativePath applies it to each slash-separated
 * segment. Colour components are clamped to 0 to 1 when a colour is made.
 */
#include "document/KXDocumentValues.h"

#include "core/NumberCast.h"
#include "net/JSONTransform.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace KXDocumentValues {

// Bools count as 1 and 0, and text is trimmed then parsed, so " 2.5 " gives 2.5. Null, arrays,
// objects, unparsable text and NaN or infinite results give the fallback.
double number(const QJsonValue& value, double fallback) {
    double result = fallback;
    switch (value.type()) {
    case QJsonValue::Double:
        result = value.toDouble();
        break;
    case QJsonValue::Bool:
        result = value.toBool() ? 1 : 0;
        break;
    case QJsonValue::String: {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (ok)
            result = parsed;
        break;
    }
    default:
        break;
    }
    return std::isfinite(result) ? result : fallback;
}

// Values beyond float's range give the fallback rather than an infinite float; 1e39 is refused.
float single(const QJsonValue& value, float fallback) {
    const double d = number(value, fallback);
    if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max())
        return fallback;
    return static_cast<float>(d);
}

qint64 truncated(double value) {
    return NumberCast::saturated<qint64>(value);
}

// Integer text is parsed exactly first, so "9007199254740993" keeps its last digit instead of
// rounding through a double. Other numeric text, numbers and booleans go through number() and
// truncated().
qint64 whole(const QJsonValue& value, qint64 fallback) {
    if (value.isString()) {
        bool ok = false;
        const qint64 exact = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return exact;
    }
    if (!isNumeric(value) && !value.isBool())
        return fallback;
    return truncated(number(value, static_cast<double>(fallback)));
}

// Booleans are not numeric here even though number() reads them; whole() lets them through
// separately.
bool isNumeric(const QJsonValue& value) {
    if (value.isDouble())
        return std::isfinite(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d);
    }
    return false;
}

// Non-zero numbers are true. Text goes through JSONTransform::boolWord first; when that gives
// nothing, numeric text decides ("0" false, "2" true) and any other text gives the fallback.
bool boolean(const QJsonValue& value, bool fallback) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0;
    case QJsonValue::String: {
        if (const auto word = JSONTransform::boolWord(value.toString()))
            return *word;
        // Numeric text by the document's own, looser rule, not the server mapping's.
        bool ok = false;
        const double d = value.toString().trimmed().toLower().toDouble(&ok);
        return ok ? d != 0 : fallback;
    }
    default:
        return fallback;
    }
}

// Numbers and booleans are not converted; they give an empty string.
QString text(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString();
}

namespace {

// Percent-escapes nested deeper than this are refused rather than judged.
constexpr int kMaxDecodings = 3;

// A leading dot refuses ".", ".." and hidden names; slash, backslash and colon are refused so that
// one name cannot reach another folder or a drive.
bool isSafeAsWritten(const QString& name) {
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        if (u < 32 || u == 127 || u == '/' || u == '\\' || u == ':')
            return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text with its "%HH" escapes decoded; none when a "%" begins no escape, which decoders read
// each in their own way.
std::optional<QString> percentDecoded(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            out += bytes[i];
            continue;
        }
        const int high = i + 2 < bytes.size() ? hexDigit(bytes[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(bytes[i + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return QString::fromUtf8(out);
}

} // namespace

bool isSafeName(const QString& name) {
    // A name joined into an address is read again with its escapes decoded ("%2e%2e" is ".." to a
    // web page, "%2f" a slash), and a decoding server may decode once more: every reading must pass.
    QString reading = name;
    // The name as written and up to three decoded readings are checked; "%252e%252e" decodes to
    // "%2e%2e" and then to "..", which is refused. A third reading that still holds "%" falls out
    // of the loop and is refused.
    for (int decodings = 0; decodings <= kMaxDecodings; ++decodings) {
        if (!isSafeAsWritten(reading))
            return false;
        if (!reading.contains(QLatin1Char('%')))
            return true;
        const std::optional<QString> decoded = percentDecoded(reading);
        if (!decoded)
            return false;
        reading = *decoded;
    }
    return false;
}

// Splitting on "/" turns a leading, trailing or doubled slash into an empty segment, which
// isSafeName refuses, so "/a" and "a//b" fail.
bool isSafeRelativePath(const QString& path) {
    if (path.isEmpty() || path.size() > 1024)
        return false;
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& segment : segments)
        if (!isSafeName(segment))
            return false;
    return true;
}

// Encodes each segment but keeps the slashes between them; "my pic/a b.png" gives
// "my%20pic/a%20b.png".
QString addressPath(const QString& path) {
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString& segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
}

// "a/b/c.png" gives "c.png"; a path without a slash comes back whole.
QString lastComponent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// "a/b/c.png" gives "a/b"; a path without a slash gives an empty string.
QString withoutLastComponent(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

bool isPhotoBackgroundName(const QString& name) {
    // Anchored, with lower-case hex only, so "BG_…" or upper-case digits do not match.
    static const QRegularExpression pattern(QStringLiteral("^bg_[0-9a-f]{32}\\.jpg$"));
    return pattern.match(name).hasMatch();
}

} // namespace KXDocumentValues

namespace {

// NaN, both infinities and negatives give 0, so +∞ gives 0, not 1; values above 1 give 1.
float unitComponent(double value) {
    if (!std::isfinite(value) || value < 0)
        return 0;
    return value > 1 ? 1.0f : static_cast<float>(value);
}

} // namespace

KXDocumentColor::KXDocumentColor(double red, double green, double blue)
    : r(unitComponent(red)), g(unitComponent(green)), b(unitComponent(blue)) {}

// Takes an optional "#" and exactly six hex digits after trimming; "#FF8000" gives components 1,
// 128/255 and 0.
std::optional<KXDocumentColor> KXDocumentColor::fromHex(const QString& text) {
    QString hex = text.trimmed();
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    if (hex.size() != 6)
        return std::nullopt;
    for (const QChar ch : hex)
        if (!std::isxdigit(static_cast<unsigned char>(ch.toLatin1())) || ch.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return KXDocumentColor(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0,
                           (value & 0xff) / 255.0);
}

// Lower-case digits, two for each component, without "#"; r 1, g 0.5 and b 0 give 255,
// lround(127.5) = 128 and 0, so "ff8000".
QString KXDocumentColor::hexString() const {
    const auto byte = [](float c) {
        return static_cast<uint>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0));
    };
    return QStringLiteral("%1%2%3")
        .arg(byte(r), 2, 16, QLatin1Char('0'))
        .arg(byte(g), 2, 16, QLatin1Char('0'))
        .arg(byte(b), 2, 16, QLatin1Char('0'));
}
