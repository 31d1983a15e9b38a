#pragma once
// One section of the home feed or one category of comics, with what it lists.
#include "net/JSONMapping.h"
#include "store/JSComic.h"
#include "store/JSComicGroup.h"
#include "store/JSDrawTopic.h"

class JSCategory : public JSModel {
    TESSEL_JS_MODEL(JSCategory)
  public:
    JSInt category_id; // reply key "id"
    JSText name;
    JSText icon;
    JSText intro;
    JSInt count;
    JSInt toped;
    JSInt sort;
    JSDate created;
    JSText title_image;
    JSText banner;
    JSText category; // the section's kind as decimal text; the home feed picks its layout by it
    JSText color;
    JSText feature_image;
    JSList<JSComic> comics;
    JSList<JSComicGroup> groups;
    JSList<JSDrawTopic> topics;
    JSJson items; // shop items of a category, as sent (read as JSShopItem records)

    static QStringList getProperties(); // the 11 keys
    // The home feed's mapping: getProperties, "id" to category_id, and the comics, groups and
    // topics with their own lists and renames.
    static JSONMapping comicIndexMapping();
    // Fills from one dictionary without the mapping layer: "id", "count", "toped", "sort" as
    // decimal text, "created" as a device-time date, lists of dictionaries as models.
    void loadFromDictionary(const QJsonObject& dictionary);

  protected:
    // "id" fills category_id (decimal text; anything else leaves it absent).
    void setValueForUndefinedKey(const QJsonValue& value, const QString& key) override;
};
