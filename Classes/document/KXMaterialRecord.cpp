/*
 * Keeps the material record, the flat JSON object an element holds for its picture, and moves it
 * in and out of element objects. fromElementObject copies the chosen keys, stores "fullpath" as
 * "filename", and pulls the animation fields, default origin and whole-picture size from the
 * element; writeMaterialFields writes these back. The record's "data" is a "|"-separated string;
 * sheetOf reads an "animation[c,r]" grid from its first field, and naturalSize divides the whole
 * picture by that grid to give one cell. sheetOf needs "data" and the animation fields already in
 * the record, which sets the order of steps in fromElementObject.
 */
#include "document/KXMaterialRecord.h"

#include "document/KXDocumentValues.h"

using namespace KXDocumentValues;

namespace KXMaterialRecord {

const QStringList& copiedKeys() {
    // Built once on first use; callers take a copy to add their own keys.
    static const QStringList keys{"code", "db_id", "res_id", "data", "category_id", "publish_type", "name"};
    return keys;
}

// Animated when there is more than one frame at a positive rate; otherwise only an "is_animated"
// of exactly 1 counts, so 1 frame at 12 fps with "is_animated" 0 is still.
bool countsAsAnimated(const QJsonObject& record) {
    const qint64 frames = whole(record.value(QLatin1String("frames")));
    const double fps = number(record.value(QLatin1String("fps")));
    if (frames > 1 && fps > 0)
        return true;
    return whole(record.value(QLatin1String("is_animated"))) == 1;
}

// Finds the first start marker, then the first end marker after it: "animation[4,2]" with
// "animation[" and "]" gives "4,2", an empty inner text is allowed, and no end marker gives none.
std::optional<QString> stringBetween(const QString& text, const QString& start, const QString& end) {
    const qsizetype from = text.indexOf(start);
    if (from < 0)
        return std::nullopt;
    const qsizetype begin = from + start.size();
    const qsizetype to = text.indexOf(end, begin);
    if (to < 0)
        return std::nullopt;
    return text.mid(begin, to - begin);
}

QStringList dataFields(const QJsonObject& record) {
    // Missing data reads as empty text and splits into one empty field, never an empty list.
    return text(record.value(QLatin1String("data"))).split(QLatin1Char('|'));
}

// Only the first field is searched; with data "animation[4, 2]|…", 8 frames and 12 fps this gives
// 4 columns × 2 rows.
std::optional<QSize> sheetOf(const QJsonObject& record) {
    const QString data = text(record.value(QLatin1String("data")));
    if (data.isEmpty() || !countsAsAnimated(record))
        return std::nullopt;
    const auto inner = stringBetween(data.section(QLatin1Char('|'), 0, 0), QStringLiteral("animation["),
                                     QStringLiteral("]"));
    if (!inner)
        return std::nullopt;
    const QStringList parts = inner->split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okColumns = false;
    bool okRows = false;
    const int columns = parts.at(0).trimmed().toInt(&okColumns);
    const int rows = parts.at(1).trimmed().toInt(&okRows);
    // Each count must be a whole number from 1 to 1000; anything else means no sheet.
    if (!okColumns || !okRows || columns < 1 || rows < 1 || columns > 1000 || rows > 1000)
        return std::nullopt;
    return QSize(columns, rows);
}

QSizeF naturalSize(const QJsonObject& record) {
    // Whole picture 400 × 200 on a 4 × 2 sheet gives cells of 100 × 100; without a sheet the whole
    // picture is one cell.
    const QSize cells = sheetOf(record).value_or(QSize(1, 1));
    return {number(record.value(QLatin1String("bound_x"))) / cells.width(),
            number(record.value(QLatin1String("bound_y"))) / cells.height()};
}

QString filename(const QJsonObject& record) {
    return text(record.value(QLatin1String("filename")));
}

std::optional<QJsonObject> fromElementObject(const QJsonObject& object, const QStringList& keys) {
    QJsonObject record;
    for (const QString& key : keys) {
        // Only keys present in the element are copied; missing ones stay absent rather than
        // becoming null.
        const QJsonValue v = object.value(key);
        if (!v.isUndefined())
            record.insert(key, v);
    }
    const QJsonValue fullpath = object.value(QLatin1String("fullpath"));
    if (!fullpath.isUndefined()) {
        // An empty path names no picture; any other must stay inside the material folders.
        if (!fullpath.isString() ||
            (!fullpath.toString().isEmpty() && !isSafeRelativePath(fullpath.toString())))
            return std::nullopt;
        record.insert(QStringLiteral("filename"), fullpath);
    }
    const QJsonObject animation = object.value(QLatin1String("animation")).toObject();
    for (const char* key : {"fps", "frames", "is_animated"}) {
        const QJsonValue v = animation.value(QLatin1String(key));
        if (!v.isUndefined())
            record.insert(QLatin1String(key), v);
    }
    const QJsonObject origin = object.value(QLatin1String("origin")).toObject();
    // The camel-case key wins when both spellings are present.
    const QJsonValue defaultX = origin.contains(QLatin1String("defaultX"))
                                    ? origin.value(QLatin1String("defaultX"))
                                    : origin.value(QLatin1String("default_x"));
    const QJsonValue defaultY = origin.contains(QLatin1String("defaultY"))
                                    ? origin.value(QLatin1String("defaultY"))
                                    : origin.value(QLatin1String("default_y"));
    if (!defaultX.isUndefined())
        record.insert(QStringLiteral("default_x"), defaultX);
    if (!defaultY.isUndefined())
        record.insert(QStringLiteral("default_y"), defaultY);

    // The stored size is one cell of a sheet; the record holds the whole picture.
    const QJsonObject properties = object.value(QLatin1String("properties")).toObject();
    // Must come after "data" and the animation fields are copied, since sheetOf reads them from
    // the record.
    const QSize cells = sheetOf(record).value_or(QSize(1, 1));
    // A stored cell width of 100 on a 4-column sheet gives a "bound_x" of 400; the cell is read in
    // single precision first.
    record.insert(QStringLiteral("bound_x"),
                  static_cast<double>(single(properties.value(QLatin1String("width")))) * cells.width());
    record.insert(QStringLiteral("bound_y"),
                  static_cast<double>(single(properties.value(QLatin1String("height")))) * cells.height());
    // "iscloud" is always set, read leniently and false when missing.
    record.insert(QStringLiteral("iscloud"), boolean(object.value(QLatin1String("iscloud"))));
    return record;
}

void writeMaterialFields(const QJsonObject& record, KXJson& object) {
    // Values are written exactly as read, in this fixed order, and only when present.
    for (const QLatin1String key :
         {QLatin1String("code"), QLatin1String("data"), QLatin1String("db_id"), QLatin1String("res_id"),
          QLatin1String("category_id"), QLatin1String("publish_type"), QLatin1String("name")}) {
        const QJsonValue v = record.value(key);
        if (!v.isUndefined())
            object.insert(key, KXJson::raw(v));
    }
    const QJsonValue dbId = record.value(QLatin1String("db_id"));
    // "id" repeats "db_id".
    if (!dbId.isUndefined())
        object.insert("id", KXJson::raw(dbId));
    const QJsonValue file = record.value(QLatin1String("filename"));
    // "a/b/c.png" writes "key" and "filename" as "c.png", "path" as "a/b" and "fullpath" whole.
    if (!file.isUndefined()) {
        const QString path = text(file);
        const QString last = lastComponent(path);
        object.insert("key", last);
        object.insert("fullpath", path);
        object.insert("filename", last);
        object.insert("path", withoutLastComponent(path));
    }
    // Always written, even when the record has no "iscloud", in which case it is false.
    object.insert("iscloud", boolean(record.value(QLatin1String("iscloud"))));
}

} // namespace KXMaterialRecord
