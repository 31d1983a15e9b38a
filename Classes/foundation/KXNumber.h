#pragma once
// The one lenient reading of an integer from a loosely typed value (server replies, push payloads,
// preferences copied from replies): its "integer value".
//
//   a number     truncated toward zero: 4.6 -> 4, 3.9 -> 3, -2.5 -> -2
//   a text       its leading integer: leading blanks, an optional sign, then digits:
//                "12abc" -> 12, "2.7" -> 2, "3d" -> 3, " 7" -> 7; no digits -> 0
//   a boolean    1 or 0 (a flag the server sends as true counts as 1, as it always did)
//   anything else: null, missing, objects, arrays, other types -> 0
//
// Values beyond the 64-bit range saturate at its ends; NaN gives 0. A QVariant holding a QJsonValue
// is read as that value; a QByteArray as UTF-8 text. integerValue<int>(value) and the like give it in
// a narrower type, saturated at that type's ends too (core/NumberCast.h), never wrapped.
#include "core/NumberCast.h"

#include <QJsonValue>
#include <QVariant>
#include <concepts>

namespace KXNumber {

qint64 integerValue(const QJsonValue& value);
qint64 integerValue(const QVariant& value);

template <std::integral T, class Value> T integerValue(const Value& value) {
    return NumberCast::saturated<T>(integerValue(value));
}

} // namespace KXNumber
