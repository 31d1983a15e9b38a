#pragma once
// Value conversions of the object mapping: a reply value into the kind a field declares.
// Each returns no value when the input cannot stand for that kind (wrong type, text that does
// not parse, a number out of range for a date); none of them throws.
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace JSONTransform {

// Text: texts as they are; numbers as decimal text ("12", "2.5"); booleans "1" / "0".
std::optional<QString> toText(const QJsonValue& value);

// 64-bit integer: numbers (fractions truncated toward zero), booleans 0 / 1, and decimal text
// ("12", " 7 ", "-3", "12.9" → 12). Empty or non-numeric text gives no value; a number beyond the
// 64-bit range saturates at its ends (core/NumberCast.h): 1e300 is the largest value.
std::optional<qint64> toInt64(const QJsonValue& value);

// Plain decimal text only ("12", "-3", "2.5"; no grouping, no exponent, no spaces).
std::optional<qint64> parseDecimalInteger(const QString& text);

std::optional<double> toDouble(const QJsonValue& value);

// Booleans; numbers (non-zero is true); texts "true"/"false", "yes"/"no" and decimal text.
std::optional<bool> toBool(const QJsonValue& value);
// The words a text may stand for a boolean with: "true"/"yes" and "false"/"no", in any case and
// between spaces. No value for any other text (numbers included: callers read those their own way).
std::optional<bool> boolWord(const QString& text);

// Dates. Texts "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd" and ISO 8601 (with "T",
// optional milliseconds and offset). A text without an offset is read in `zone`; the mapping
// layer passes serverTimeZone(). Numbers (and all-digit texts) are seconds since 1970 UTC.
std::optional<QDateTime> toDate(const QJsonValue& value, const QTimeZone& zone);
std::optional<QDateTime> toDate(const QJsonValue& value); // in serverTimeZone()

// Server times carry no zone; the mapping reads and writes them as UTC wall time, so formatting a
// mapped date in UTC gives back the server's own day and time.
QTimeZone serverTimeZone();

// "yyyy-MM-dd HH:mm:ss" in the given zone.
QString dateText(const QDateTime& date, const QTimeZone& zone);
// "yyyy-MM-dd HH:mm:ss" in the date's own zone: how a date field reads back as text, so a mapped
// server time (UTC wall time) and a device-time date both give back the text they were read from.
QString dateText(const QDateTime& date);

} // namespace JSONTransform
