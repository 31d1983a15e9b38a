#pragma once
// Reading one row of a package table into an entity row (the shared rules of the material
// library's loaders).
#include "store/ManagedObject.h"

#include <QJsonObject>

namespace KXTableRow {

// Text stored unchanged; a missing key or a JSON null stores no value.
void text(ManagedObject& row, const QJsonObject& table, const QString& key, const QString& attribute = {});
// Decimal text (or a JSON number) as a number; not a numeral or a missing key stores no
// value; a JSON null leaves the attribute as it was.
void numeral(ManagedObject& row, const QJsonObject& table, const QString& key, const QString& attribute = {});
// "yyyy-MM-dd HH:mm:ss" local time; a JSON null stores the current time; a missing key or a
// text that does not match stores no date.
void created(ManagedObject& row, const QJsonObject& table);
// The value stored unchanged unless it is null or missing.
void unlessNull(ManagedObject& row, const QJsonObject& table, const QString& key,
                const QString& attribute = {});
// First the default, then the table's value unless it is null; a missing key stores no value.
void withDefault(ManagedObject& row, const QJsonObject& table, const QString& key, const QVariant& fallback);

} // namespace KXTableRow
