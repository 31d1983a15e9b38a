#include "foundation/KXNumber.h"

#include "foundation/StringHelpers.h"

#include <cmath>
#include <limits>

namespace {

qint64 truncatedNumber(double number) {
    if (std::isnan(number))
        return 0;
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (number >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (number < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number); // the conversion truncates toward zero
}

} // namespace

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
        const quint64 number = value.toULongLong();
        return number > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                    : qint64(number);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return truncatedNumber(value.toDouble());
    case QMetaType::QString:
        return KXString::integerValue(value.toString());
    case QMetaType::QByteArray:
        return KXString::integerValue(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QJsonValue:
        return integerValue(value.toJsonValue());
    default:
        return 0;
    }
}

} // namespace KXNumber
