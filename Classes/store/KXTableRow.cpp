/*
 * Row readers for the package tables. Each copies one key of a table row into one attribute, named
 * after the key unless an attribute name is given. They differ in how they treat a JSON null, a
 * missing key and the value's type.
 */
#include "store/KXTableRow.h"

#include "store/KXStoreValues.h"

namespace KXTableRow {

void text(ManagedObject& row, const QJsonObject& table, const QString& key, const QString& attribute) {
    const QJsonValue v = table.value(key);
    // A non-string value is stored as its plain variant, so a number stays a number; null and
    // missing keys store no value.
    row.setValue(attribute.isEmpty() ? key : attribute,
                 v.isString() ? QVariant(v.toString()) : KXStoreValues::storable(v));
}

void numeral(ManagedObject& row, const QJsonObject& table, const QString& key, const QString& attribute) {
    const QJsonValue v = table.value(key);
    // Only an explicit JSON null is skipped. A missing key reaches numeral as undefined, gives no
    // value, and so clears the attribute.
    if (v.isNull())
        return;
    row.setValue(attribute.isEmpty() ? key : attribute, KXStoreValues::numeral(v));
}

void created(ManagedObject& row, const QJsonObject& table) {
    const QJsonValue v = table.value(QStringLiteral("created"));
    // A missing key reads as undefined, which dateFromText treats as null, so no date is stored.
    row.setDate(QStringLiteral("created"),
                v.isNull() ? QDateTime::currentDateTime() : KXStoreValues::dateFromText(v));
}

void unlessNull(ManagedObject& row, const QJsonObject& table, const QString& key, const QString& attribute) {
    const QJsonValue v = table.value(key);
    if (KXStoreValues::isNull(v))
        return;
    row.setValue(attribute.isEmpty() ? key : attribute, v.toVariant());
}

void withDefault(ManagedObject& row, const QJsonObject& table, const QString& key, const QVariant& fallback) {
    // The default is written first; a missing key then clears it, a JSON null keeps it, and any
    // other value replaces it. For example, fps missing gives no value, null gives 0, and 12 gives
    // 12.
    row.setValue(key, fallback);
    const QJsonValue v = table.value(key);
    if (v.isUndefined())
        row.setValue(key, QVariant());
    else if (!v.isNull())
        row.setValue(key, v.toVariant());
}

} // namespace KXTableRow
