/*
 * Defines the series model's field table, several reply-specific key lists, a reply-key map and a
 * hand-written JSON loader. The table lists 22 fields, but count and comics are unlisted, so
 * getPropertyArray yields the other 20. The lists without id pair with a rename of "id" to
 * group_id, in mappingWithoutId and getMappingDictionary. loadFromDictionary parses the two dates
 * and the numeric keys itself and hands every other key to setValue. scheduleTimeWithFormat reads
 * the featured_time that the loader stores.
 */
#include "store/JSComicGroup.h"

#include <QTimeZone>

const ModelDescriptor& JSComicGroup::staticDescriptor() {
    using C = JSComicGroup;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSComicGroup", {
                                                   field("group_id", &C::group_id).alsoFrom("id"),
                                                   field("name", &C::name),
                                                   field("summary", &C::summary),
                                                   field("tags", &C::tags),
                                                   field("title_image", &C::title_image),
                                                   field("views", &C::views),
                                                   field("fans", &C::fans),
                                                   field("likes", &C::likes),
                                                   field("status", &C::status),
                                                   field("featured_time", &C::featured_time),
                                                   field("created", &C::created),
                                                   field("pos_created", &C::pos_created),
                                                   field("has_follow_group", &C::has_follow_group),
                                                   field("has_follow", &C::has_follow),
                                                   field("no_readed", &C::no_readed),
                                                   field("noti_count", &C::noti_count),
                                                   field("user_id", &C::user_id),
                                                   field("nickname", &C::nickname),
                                                   field("avatar", &C::avatar),
                                                   field("sex", &C::sex),
                                                   field("count", &C::count).unlisted(),
                                                   field("comics", &C::comics).unlisted(),
                                               });
    return d;
}

QStringList JSComicGroup::getPropertyArray() {
    return staticDescriptor().keys();
}

// These ten keys are for replies that carry the series id as "id". The rename in mappingWithoutId
// supplies group_id.
QStringList JSComicGroup::getPropertyWithoutId() {
    return {"name", "summary", "tags",    "title_image", "views",
            "fans", "status",  "created", "user_id",     "nickname"};
}

// Extends the ten keys without id with noti_count and featured_time, giving twelve.
QStringList JSComicGroup::getPropertyArrayWithoutID() {
    return getPropertyWithoutId() + QStringList{"noti_count", "featured_time"};
}

// Holds "id" to group_id plus eleven keys mapped to themselves. Unlike getPropertyArray, it
// includes count and comics.
QMap<QString, QString> JSComicGroup::getMappingDictionary() {
    QMap<QString, QString> map{{"id", "group_id"}};
    for (const char* key : {"name", "summary", "tags", "title_image", "count", "comics", "views", "created",
                            "pos_created", "user_id", "nickname"})
        map.insert(QString::fromLatin1(key), QString::fromLatin1(key));
    return map;
}

// Only these keys, plus "id", are converted to integers by loadFromDictionary. Other integer
// fields such as likes or has_follow go through setValue as sent.
QSet<QString> JSComicGroup::numericKeys() {
    return {"group_id", "count", "views", "fans", "status", "user_id"};
}

JSONMapping JSComicGroup::mappingWithoutId() {
    return JSONMapping::withKeys<JSComicGroup>(getPropertyWithoutId()).addRename("id", "group_id");
}

QString JSComicGroup::scheduleTimeWithFormat(const QString& format) const {
    // Returns an empty string for an empty pattern, an absent featured_time or an invalid date.
    if (format.isEmpty() || !featured_time || !featured_time->isValid())
        return {};
    // The date is converted to UTC before formatting. With the pattern "yyyy-MM-dd", the result is
    // the UTC calendar day of featured_time.
    return featured_time->toTimeZone(QTimeZone::utc()).toString(format);
}

// Visits each reply key once, so later keys never undo earlier ones. Keys the model does not
// handle specially are passed to setValue unchanged.
void JSComicGroup::loadFromDictionary(const QJsonObject& dictionary) {
    const QSet<QString> numeric = numericKeys();
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        if (key == QLatin1String("created") || key == QLatin1String("featured_time")) {
            // A null "created" becomes the current device time. A null featured_time is skipped,
            // so any earlier value stays.
            if (value.isNull()) {
                if (key == QLatin1String("created"))
                    created = QDateTime::currentDateTime();
                continue;
            }
            // "created" is a device-time date; "featured_time" is read like a mapped server time,
            // so that scheduleTimeWithFormat shows the day the server wrote.
            const QTimeZone zone = key == QLatin1String("created") ? QTimeZone::systemTimeZone()
                                                                   : JSONTransform::serverTimeZone();
            // Parsing only accepts this exact pattern. Text in another layout, or a non-string
            // value (read as empty text), yields an invalid date, and the field becomes absent.
            QDateTime date = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // setTimeZone keeps the parsed wall-clock date and time and only attaches the zone, so
            // "10:00:00" stays 10:00 in that zone.
            if (date.isValid())
                date.setTimeZone(zone);
            (key == QLatin1String("created") ? created : featured_time) =
                date.isValid() ? JSDate(date) : std::nullopt;
            continue;
        }
        // A null value leaves the current property untouched. "comics" is never taken from here,
        // even though getMappingDictionary names it.
        if (value.isNull() || key == QLatin1String("comics"))
            continue;
        // "id" is stored into group_id. Text numbers are parsed as decimals and other values
        // converted directly, so "12" and 12 both give 12. A value that neither path turns into an
        // integer is stored as null.
        if (key == QLatin1String("id") || numeric.contains(key)) {
            const QString target = key == QLatin1String("id") ? QStringLiteral("group_id") : key;
            std::optional<qint64> number = value.isString()
                                               ? JSONTransform::parseDecimalInteger(value.toString())
                                               : JSONTransform::toInt64(value);
            setValue(number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null), target);
            continue;
        }
        setValue(value, key);
    }
}
