/*
 * Turns reply values into the kinds fields declare, returning no value instead of throwing. Each
 * reader switches on the JSON type; texts are checked against one strict decimal pattern before
 * they are parsed, and the integer readers try an exact integer first and otherwise go through a
 * double, saturating out-of-range values. Dates try three fixed text forms, then ISO 8601, then
 * all-digit seconds, and numbers are seconds since 1970 in UTC. Text without an offset takes the
 * zone the caller passes, which is serverTimeZone() for the one-argument overload.
 */
#include "net/JSONTransform.h"

#include "core/NumberCast.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariant>
#include <cmath>

namespace JSONTransform {

namespace {

// A number out of range saturates, as every outside number that becomes an integer does.
std::optional<qint64> fromDouble(double d) {
    // NaN has no integer to saturate to, so it gives no value rather than an arbitrary number.
    if (std::isnan(d))
        return std::nullopt;
    return NumberCast::saturated<qint64>(d);
}

// The integer a JSON number stands for exactly, when it was written as one.
std::optional<qint64> exactInteger(const QJsonValue& value) {
    const QVariant v = value.toVariant();
    // A number kept as an integer is returned unchanged, so large values such as ids avoid any
    // double rounding.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    return std::nullopt;
}

const QRegularExpression& decimalPattern() {
    // Optional sign, then digits with an optional fraction, or a bare fraction: "12", "-3", "12.",
    // ".5" match; "1e3", "1,000", "inf" and empty text do not.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re;
}

std::optional<double> parseDecimal(const QString& text) {
    const QString t = text.trimmed();
    // The pattern runs before QLocale, so exponents and words such as "inf" that the locale parser
    // might accept are refused.
    if (!decimalPattern().match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

std::optional<QString> toText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        // Exact integers print without a fraction, for example 12 as "12".
        if (auto i = exactInteger(value))
            return QString::number(*i);
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        // Whole doubles below 1e15 in magnitude print as integers, 3.0 as "3"; any other finite
        // value uses the shortest round-trip form, 2.5 as "2.5".
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return std::nullopt;
    }
}

std::optional<qint64> parseDecimalInteger(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    // Plain integer text is read exactly first; "12.9" fails here, passes the decimal pattern and
    // reaches fromDouble, and "abc" matches neither path.
    const qint64 i = t.toLongLong(&ok, 10);
    if (ok)
        return i;
    if (auto d = parseDecimal(t))
        return fromDouble(*d);
    return std::nullopt;
}

std::optional<qint64> toInt64(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Double:
        if (auto i = exactInteger(value))
            return i;
        // Non-integer numbers, for example 12.9, go through fromDouble and are saturated into
        // range.
        return fromDouble(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String:
        return parseDecimalInteger(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<double> toDouble(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Double: {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QJsonValue::String:
        return parseDecimal(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<bool> toBool(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // Any number other than zero reads as true, so 2 and -1 both give true.
        return value.toDouble() != 0.0;
    case QJsonValue::String: {
        const QString t = value.toString();
        // Words are tried before numbers: "yes" gives true, "0.0" gives false, and "maybe" gives
        // no value.
        if (auto word = boolWord(t))
            return word;
        if (auto d = parseDecimal(t))
            return *d != 0.0;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolWord(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("no"))
        return false;
    return std::nullopt;
}

QTimeZone serverTimeZone() {
    return QTimeZone::utc();
}

std::optional<QDateTime> toDate(const QJsonValue& value, const QTimeZone& zone) {
    if (value.isDouble()) {
        const double s = value.toDouble();
        // Finite magnitudes up to 1e13 are accepted; the seconds are scaled to milliseconds, so
        // 1.5 becomes 1500 ms after the epoch.
        if (!std::isfinite(s) || std::fabs(s) > 1e13)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(s * 1000.0), QTimeZone::utc());
    }
    if (!value.isString())
        return std::nullopt;
    const QString t = value.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const char* const forms[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"};
    for (const char* form : forms) {
        // The forms are tried in order, longest first, so text with seconds is never cut short by
        // a shorter form; a match is reinterpreted as wall time in `zone`.
        QDateTime d = QDateTime::fromString(t, QLatin1String(form));
        if (d.isValid()) {
            d.setTimeZone(zone);
            return d;
        }
    }
    QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (iso.isValid()) {
        // Only ISO text with no written offset is moved into `zone`; text with an offset or "Z"
        // keeps its own.
        if (iso.timeSpec() == Qt::LocalTime) // no offset written: the given zone
            iso.setTimeZone(zone);
        return iso;
    }
    static const QRegularExpression digits(QStringLiteral("^\\d{1,12}$"));
    // One to twelve digits are read as whole seconds in UTC; longer digit runs give no value.
    if (digits.match(t).hasMatch())
        return QDateTime::fromSecsSinceEpoch(t.toLongLong(), QTimeZone::utc());
    return std::nullopt;
}

std::optional<QDateTime> toDate(const QJsonValue& value) {
    return toDate(value, serverTimeZone());
}

QString dateText(const QDateTime& date, const QTimeZone& zone) {
    if (!date.isValid())
        return {};
    // The instant is converted into `zone` before formatting, so the same moment can give
    // different text in different zones.
    return date.toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString dateText(const QDateTime& date) {
    // No conversion happens here, so a date read as UTC wall time formats back to the text it came
    // from.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace JSONTransform
