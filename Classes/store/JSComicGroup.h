#pragma once
// One series ("group" in the server's words).
#include "net/JSONMapping.h"

#include <QMap>

class JSComicGroup : public JSModel {
    TESSEL_JS_MODEL(JSComicGroup)
  public:
    JSInt group_id; // reply key "id" where the lists without id are used
    JSText name;
    JSText summary;
    JSText tags;
    JSText title_image;
    JSInt count;
    JSJson comics; // taken over as the reply sends it
    JSInt views;
    JSInt fans;
    JSInt likes;
    JSInt status; // 4: accepted for the featured list on featured_time
    JSDate featured_time;
    JSDate created;
    JSText pos_created;
    JSInt has_follow_group;
    JSInt has_follow;
    JSInt no_readed;
    JSInt noti_count;
    JSInt user_id;
    JSText nickname;
    JSText avatar;
    JSInt sex;

    static QStringList getPropertyArray();                // 20 keys
    static QStringList getPropertyWithoutId();            // 10 keys
    static QStringList getPropertyArrayWithoutID();       // 12 keys
    static QMap<QString, QString> getMappingDictionary(); // 12 pairs, "id" to group_id
    static QSet<QString> numericKeys();

    // Mapping of replies that send the series' id as "id" (getPropertyWithoutId plus the rename).
    static JSONMapping mappingWithoutId();

    // featured_time formatted with the pattern in UTC; no value without a pattern or a date.
    QString scheduleTimeWithFormat(const QString& format) const;
    void loadFromDictionary(const QJsonObject& dictionary);
};
