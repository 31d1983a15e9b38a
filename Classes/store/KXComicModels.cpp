// The comic entity's exchanges with the JSON comic model.
#include "store/JSComic.h"
#include "store/KXComic.h"
#include "store/KXStoreValues.h"

// Walks JSComic::getProperties. Values KXStoreValues treats as null are skipped so the row keeps
// its own. Date keys are parsed from text, and the rest pass as variants.
void KXComic::loadFromComicModel(const std::shared_ptr<JSComic>& comic) {
    if (!comic)
        return;
    for (const QString& key : JSComic::getProperties()) {
        const QJsonValue value = comic->valueForKey(key);
        if (KXStoreValues::isNull(value))
            continue;
        if (isDateKey(key))
            setValue(key, KXStoreValues::dateFromText(value));
        else
            setValue(key, value.toVariant());
    }
}

// Unlike loadFromComicModel nothing is skipped: each update key is written, and "created" is
// always parsed as a date.
void KXComic::loadFromUpdatedComic(const std::shared_ptr<JSComic>& comic) {
    if (!comic)
        return;
    for (const QString& key : JSComic::getComicUpdateMap()) {
        const QJsonValue value = comic->valueForKey(key);
        if (key == QLatin1String("created"))
            setValue(key, KXStoreValues::dateFromText(value));
        else
            setValue(key, KXStoreValues::storable(value)); // absent clears
    }
}

// Copies only attributes that hold a value and turns the three dates back into text with
// textFromDate. likes, state, mode, toped, reports and block_count are not carried over.
std::shared_ptr<JSComic> KXComic::toJS() const {
    auto comic = std::make_shared<JSComic>();
    static const QStringList copied{"comic_id",  "nickname",      "font_face",   "comments",     "views",
                                    "title",     "title_image",   "author_id",   "group_id",     "group_name",
                                    "data_json", "feature_image", "original_id", "level",        "avatar",
                                    "location",  "sex",           "bg_color",    "has_favorite", "has_follow",
                                    "has_like",  "has_report",    "comic_token", "tags"};
    for (const QString& key : copied) {
        const QVariant v = value(key);
        if (v.isValid())
            comic->setValue(QJsonValue::fromVariant(v), key);
    }
    for (const char* key : {"created", "last_updated", "published"}) {
        const QDateTime date = dateValue(QLatin1String(key));
        if (date.isValid())
            comic->setValue(KXStoreValues::textFromDate(date), QLatin1String(key));
    }
    return comic;
}

void KXComic::updateWithComics(const QList<std::shared_ptr<JSComic>>& comics,
                               const ManagedObjectContextPtr& context) {
    QList<std::shared_ptr<JSComic>> items;
    QVariantList ids;
    for (const auto& c : comics) {
        if (!c)
            continue;
        items.append(c);
        // An id of 0 counts as none: the entry gets an invalid id, and upsertByComicId logs and
        // skips it.
        const qint64 id = c->comicId(); // "comic_id", else the reply's "id"
        ids.append(id != 0 ? QVariant(qlonglong(id)) : QVariant());
    }
    // items and ids grow together, so index i of the callback is the comic model that supplied
    // ids[i].
    upsertByComicId(ids, context, [&items](const std::shared_ptr<KXComic>& comic, qsizetype i) {
        comic->loadFromComicModel(items[i]);
    });
}
