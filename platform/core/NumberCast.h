#pragma once
// The one conversion of a number from outside (server replies, documents, bridge messages, stored
// preferences, headers) into an integer type. A plain cast of a double that does not fit is undefined
// behaviour, and a narrowing integer cast wraps; this one saturates instead:
//
//   NumberCast::saturated<int>(2.9)       2      (truncated toward zero)
//   NumberCast::saturated<int>(-5e9)      INT_MIN
//   NumberCast::saturated<qint64>(1e300)  INT64_MAX
//   NumberCast::saturated<int>(inf)       INT_MAX; -inf gives the lowest value
//   NumberCast::saturated<int>(NaN)       0
//   NumberCast::saturated<int>(qint64(-5000000000))  INT_MIN
//
// Header-only and constexpr, so every layer (platform/net's mapping, KXNumber, the documents) shares it.
#include <concepts>
#include <limits>
#include <utility>

namespace NumberCast {

template <std::integral T> constexpr T saturated(double value) {
    using Limits = std::numeric_limits<T>;
    if (value != value) // NaN
        return 0;
    // 2^digits is the first value above the range, exact as a double for every integer type.
    double above = 1;
    for (int i = 0; i < Limits::digits; ++i)
        above *= 2;
    if (value >= above)
        return Limits::max();
    // The lowest value is 0 or -2^digits, also exact; anything up to one below it truncates into range.
    if (value <= static_cast<double>(Limits::min()) - 1)
        return Limits::min();
    return static_cast<T>(value); // truncates toward zero
}

template <std::integral T, std::integral U> constexpr T saturated(U value) {
    if (std::cmp_greater(value, std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (std::cmp_less(value, std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

// A float is read as the double it stands for.
template <std::integral T> constexpr T saturated(float value) {
    return saturated<T>(static_cast<double>(value));
}

} // namespace NumberCast
