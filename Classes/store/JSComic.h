#pragma once
// One comic as feeds, rankings, series, topics, search, favourites and the reader receive it.
#include "net/JSONMapping.h"
#include "store/JSComicComment.h"

#include <QMap>
#include <QSet>

class JSComic : public JSModel {
    TESSEL_JS_MODEL(JSComic)
  public:
    JSInt comic_id; // stored as sent; read the comic's id through comicId()
    JSInt id;       // the id as some replies send it
    JSText title;
    JSText data_json;
    JSText title_image;
    JSText feature_image;
    JSText font_face;
    JSText bg_color;
    JSInt block_count;
    JSText tags;
    JSInt author_id;
    JSText nickname;
    JSText avatar;
    JSText location;
    JSInt sex;
    JSText level;
    JSInt has_follow;
    JSInt has_like;
    JSInt has_favorite;
    JSInt has_report;
    JSInt likes;
    JSInt comments;
    JSInt views;
    JSInt share;
    JSInt group_id;
    JSText group_name;
    JSText group_image;
    JSInt group_index;
    JSInt topic_id;
    JSText topic_name;
    JSText created;
    JSText published;
    JSText last_updated;
    JSText pos_comics_created;
    JSInt state;
    JSInt type;
    JSDouble rating;
    qint64 ranking = 0; // place in a ranking list, set by the ranking screens
    JSInt original_id;
    JSText comic_token;
    JSInt firsttime;
    JSList<JSComicComment> commentArr; // reply key "comment_list"

    static QStringList getProperties();          // 36 keys, "comic_id" included
    static QStringList getPropertiesWithoutId(); // 32 keys, for replies that send "id"
    static QStringList getUserComicProperties(); // 26 keys
    static QStringList getFavouriteProperties(); // 22 keys
    static QStringList getStringProperties();    // the text keys of checkValueNull
    static QStringList getComicUpdateMap();      // the keys taken from a comic update's reply
    static QMap<QString, QString> getComicLiteMap();
    static QSet<QString> numericKeys(); // of loadFromDictionary

    // The comic's id: comic_id when present and not 0, else id when present and not 0, else 0.
    qint64 comicId() const;

    // Merges a fresher copy: present values of the other's getProperties keys win; commentArr
    // is always taken over.
    void updateFromComic(const JSComic& other);
    // Takes over a comic update's reply: every getComicUpdateMap key, absent values included.
    void loadFromUpdateComic(const JSComic& other);
    void increaseShareCount();
    void checkValueNull();
    void loadFromDictionary(const QJsonObject& dictionary);

    // A mapping for replies that send the comic's id as "id" (getPropertiesWithoutId plus the
    // rename), optionally with "comment_list" into commentArr.
    static JSONMapping mappingWithoutId(bool withComments = false);

  private:
    void takeIdFrom(const JSComic& other);
};
