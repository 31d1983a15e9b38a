/*
 * Converts loosely typed dictionary values into what the store keeps. numeral turns numbers,
 * booleans and strict decimal text into 64-bit integers; leadingInteger reads a C-style leading
 * integer; the date pair converts between store text and local-time dates. Each gives an invalid
 * variant or date for input it cannot convert, after isNull has screened out null input.
 */
#include "store/KXStoreValues.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace KXStoreValues {

bool isNull(const QVariant& value) {
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

QVariant null() {
    return QVariant::fromValue(nullptr);
}

QVariant numeral(const QVariant& value) {
    if (isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans become 0 or 1; for example, true gives 1.
        return QVariant(qlonglong(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned types stay unsigned 64-bit, so large values do not turn negative.
        return QVariant(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Only finite whole numbers within about ±9.2e18 pass, which keeps the cast within the
        // signed range. For example, 3.0 gives 3, while 3.5 and NaN give no value.
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.2e18)
            return {};
        return QVariant(qlonglong(d));
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // The whole text must be an optional sign followed by ASCII digits. " 12", "1.0" and the
        // empty text give no value.
        static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = value.toString();
        if (!pattern.match(text).hasMatch())
            return {};
        bool ok = false;
        // A signed parse is tried first; when that overflows, an unsigned parse follows. For
        // example, "18446744073709551615" becomes an unsigned value, and larger text gives no
        // value.
        const qlonglong s = text.toLongLong(&ok);
        if (ok)
            return QVariant(s);
        const qulonglong u =
            text.startsWith(QLatin1Char('+')) ? text.mid(1).toULongLong(&ok) : text.toULongLong(&ok);
        return ok ? QVariant(u) : QVariant();
    }
    default:
        return {};
    }
}

QVariant leadingInteger(const QVariant& value) {
    if (isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        qsizetype i = 0;
        // Skips the six C whitespace characters: space, tab, newline, carriage return, vertical
        // tab and form feed.
        while (i < text.size() &&
               (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n') ||
                text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\v') || text[i] == QLatin1Char('\f')))
            ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negative = text[i] == QLatin1Char('-');
            ++i;
        }
        qint64 result = 0;
        // isDigit also accepts digits of other scripts; the check below 128 stops the scan at
        // them.
        for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
            const int digit = text[i].unicode() - '0';
            // Checks before multiplying and saturates on overflow. For example,
            // "99999999999999999999" gives the qint64 maximum, and "-99999999999999999999" gives
            // the minimum.
            if (result > (std::numeric_limits<qint64>::max() - digit) / 10) {
                result = negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
                return QVariant(qlonglong(result));
            }
            result = result * 10 + digit;
        }
        // Text with no digits gives 0; for example, "abc" and "-" both give 0.
        return QVariant(qlonglong(negative ? -result : result));
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Numbers and booleans come back unchanged, not truncated: 3.7 stays 3.7.
        return value;
    default:
        return {};
    }
}

QDateTime dateFromText(const QVariant& value) {
    if (isNull(value))
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() != QMetaType::QString)
        return {};
    // The text must match the format exactly, and a parsed date is marked as local time.
    QDateTime date = QDateTime::fromString(value.toString(), QString::fromLatin1(kDateFormat));
    if (date.isValid())
        date.setTimeSpec(Qt::LocalTime);
    return date;
}

QString textFromDate(const QDateTime& date) {
    // An invalid date gives an empty text; a valid one is converted to local time before
    // formatting.
    return date.isValid() ? date.toLocalTime().toString(QString::fromLatin1(kDateFormat)) : QString();
}

} // namespace KXStoreValues
