/*
 * Reads an integer from a JSON value or a QVariant, and the two overloads hand work to each other.
 * A JSON number goes through toVariant to the QVariant overload. A QVariant holding a QJsonValue
 * comes back to the JSON overload. Text in either form goes to KXString::integerValue, and every
 * other type gives 0.
 */
#include "foundation/KXNumber.h"

#include "foundation/StringHelpers.h"

namespace KXNumber {

qint64 integerValue(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Double:
        // toVariant keeps an integral number exact (as qint64) instead of going through a double.
        return integerValue(value.toVariant());
    case QJsonValue::String:
        return KXString::integerValue(value.toString());
    default:
        return 0;
    }
}

qint64 integerValue(const QVariant& value) {
    // Dispatches on the held type's id; a type not listed falls through to 0.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Unsigned values above the qint64 maximum saturate at that maximum; they never wrap to
        // negatives.
        return NumberCast::saturated<qint64>(value.toULongLong());
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // A double is truncated and clamped by NumberCast, e.g. 4.6 gives 4 and 1e30 gives the
        // qint64 maximum.
        return NumberCast::saturated<qint64>(value.toDouble());
    case QMetaType::QString:
        return KXString::integerValue(value.toString());
    case QMetaType::QByteArray:
        // Bytes are decoded as UTF-8 first, so a QByteArray "12abc" reads as 12, just like the
        // text.
        return KXString::integerValue(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QJsonValue:
        return integerValue(value.toJsonValue());
    // Maps, lists, null and invalid variants all give 0.
    default:
        return 0;
    }
}

} // namespace KXNumber
