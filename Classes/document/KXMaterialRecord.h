#pragma once
// The material record: the dictionary of one picked material that an element keeps as its data
// ("filename", "bound_x", "bound_y", "data", "frames", "fps", "is_animated", "code", "db_id",
// "res_id", "category_id", "publish_type", "name", "iscloud", "default_x", "default_y"). The
// material panels make it; readers rebuild it from an element object.
#include "document/KXDocumentJson.h"

#include <QJsonObject>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace KXMaterialRecord {

// The keys a reader copies as they stand from an element object into the record it rebuilds, beside
// "filename" (from "fullpath"), "fps", "frames" and "is_animated" (from "animation"), the sizes, the
// default position and "iscloud".
const QStringList& copiedKeys();

// Frames > 1 with fps > 0, or "is_animated" 1.
bool countsAsAnimated(const QJsonObject& record);
// The sprite sheet the record names: columns and rows from "animation[<cols>,<rows>]" in the first
// "|" field of "data", only when the record counts as animated; none for a still picture (also for a
// malformed entry or one with fewer than 1 or more than 1000 cells on an axis).
std::optional<QSize> sheetOf(const QJsonObject& record);
// One cell of the picture in page units: ("bound_x" ÷ columns, "bound_y" ÷ rows).
QSizeF naturalSize(const QJsonObject& record);
QString filename(const QJsonObject& record);

// The text between the first `start` and the first `end` after it; none when either is missing.
std::optional<QString> stringBetween(const QString& text, const QString& start, const QString& end);

// The "|"-separated fields of the record's resource data string.
QStringList dataFields(const QJsonObject& record);

// Rebuilds the record of an element object: the copied keys as they stand, "filename" from
// "fullpath", "default_x"/"default_y" from "origin" ("defaultX"/"defaultY" first), "bound_x" and
// "bound_y" from "properties" "width" and "height" (× the sheet's cells, so that a sheet keeps its
// whole size), "iscloud" false when absent. None when "fullpath" is there but is neither empty nor
// a safe relative path.
std::optional<QJsonObject> fromElementObject(const QJsonObject& object, const QStringList& keys);

// Writes the material fields of an element made from the record: "key", "code", "data", "db_id",
// "res_id", "category_id", "publish_type", "name", "id" (= "db_id"), "fullpath", "filename",
// "path", "iscloud". Values the record lacks are left out.
void writeMaterialFields(const QJsonObject& record, KXJson& object);

} // namespace KXMaterialRecord
