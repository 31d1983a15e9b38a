#pragma once
// Value rules shared by the entity loaders: null markers, decimal numerals, store dates.
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace KXStoreValues {

// The null marker of a dictionary (JSON null): an invalid variant or one holding nullptr.
bool isNull(const QVariant& value);
inline bool isNull(const QJsonValue& value) {
    return value.isNull() || value.isUndefined();
}
// The marker itself, for dictionaries that show an absent attribute as null.
QVariant null();

// A plain number parser: decimal text (optional sign, digits, nothing else) becomes a 64-bit
// number (unsigned when it is above the signed range); JSON numbers and booleans are taken
// as they are when integral. Anything else gives an invalid variant (no value).
QVariant numeral(const QVariant& value);

// The leading integer of a text the C way: leading blanks, an optional sign, digits; 0 when
// the text starts otherwise. Numbers are returned unchanged; any other value is invalid.
QVariant leadingInteger(const QVariant& value);

// "yyyy-MM-dd HH:mm:ss" in the device's time zone; an invalid date when the text does not match.
QDateTime dateFromText(const QVariant& value);
QString textFromDate(const QDateTime& date);
inline QVariant numeral(const QJsonValue& value) {
    return numeral(value.toVariant());
}
inline QVariant leadingInteger(const QJsonValue& value) {
    return leadingInteger(value.toVariant());
}
inline QDateTime dateFromText(const QJsonValue& value) {
    return dateFromText(value.toVariant());
}
// A JSON value as the store takes it: null and undefined become "no value".
inline QVariant storable(const QJsonValue& value) {
    return isNull(value) ? QVariant() : value.toVariant();
}
inline constexpr const char kDateFormat[] = "yyyy-MM-dd HH:mm:ss";

} // namespace KXStoreValues
