/*
 * Handles the comic entity: reading server dictionaries into a row, moving between draft and
 * published, default values for new rows, and fetching, updating and removing by comic_id. Two key
 * sets decide which keys become numerals, and date keys go through KXStoreValues::dateFromText.
 * updateWithData gathers each object's comic_id and passes the ids to upsertByComicId. That method
 * finds or inserts one row per id, calls back with the index so the caller loads the matching
 * item, and saves the context once. Single-row changes fetch through fetchComicBy and save right
 * away.
 */
#include "store/KXComic.h"

#include "core/KXLog.h"
#include "store/KXStoreValues.h"
#include "store/NSManagedObjectFinder.h"

#include <QSet>

namespace {

// Used by loadFromDictionary. It has group_index, which defaultNumericKeys lacks, and lacks toped
// and mode, which that set has.
const QSet<QString>& loaderNumericKeys() {
    static const QSet<QString> keys{"likes",      "comments",   "views",       "author_id",
                                    "comic_id",   "group_id",   "group_index", "original_id",
                                    "sex",        "has_follow", "has_like",    "has_favorite",
                                    "has_report", "state",      "reports",     "block_count"};
    return keys;
}

const QSet<QString>& defaultNumericKeys() {
    static const QSet<QString> keys{"likes",        "comments",    "views", "author_id",  "comic_id",
                                    "group_id",     "original_id", "sex",   "has_follow", "has_like",
                                    "has_favorite", "has_report",  "state", "reports",    "toped",
                                    "mode",         "block_count"};
    return keys;
}

// The lookup of one upsert: the rows with that comic_id; false when the fetch failed.
bool lookupComic(const QVariant& comicId, const ManagedObjectContextPtr& context,
                 QList<ManagedObjectPtr>* rows, KXError* error) {
    *error = KXError();
    *rows = context->fetch(
        FetchRequest(KXComic::entityName(), Predicate::equal(QStringLiteral("comic_id"), comicId)), error);
    return error->code == 0;
}

} // namespace

bool KXComic::isPublished() const {
    // Only state 1 counts; 0 is a draft.
    return stateValue() == 1;
}

bool KXComic::onlyInLocal() const {
    // The validity check keeps an unset mode from counting as 1.
    return mode().isValid() && modeValue() == 1;
}

bool KXComic::isDateKey(const QString& key) {
    return key == QLatin1String("created") || key == QLatin1String("published") ||
           key == QLatin1String("last_updated");
}

void KXComic::loadFromDictionary(const QJsonObject& dictionary) {
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        // Skipping null keeps the value the row already has for that key.
        if (value.isNull() || value.isUndefined()) {
            KXLog("key : %@ is Null", key);
            continue;
        }
        // Date keys are checked first. Then, for example, "comic_id" sent as "123" becomes a
        // numeral, and text keys such as "title" pass as their variant.
        if (isDateKey(key))
            setValue(key, KXStoreValues::dateFromText(value));
        else if (loaderNumericKeys().contains(key))
            setValue(key, KXStoreValues::numeral(value));
        else
            setValue(key, value.toVariant()); // keys without an attribute are dropped
    }
}

void KXComic::goToDraft() {
    // The save result is ignored; a row without a context changes only in memory.
    setStateValue(0);
    if (auto context = managedObjectContext())
        context->save();
}

void KXComic::goToPublish() {
    setStateValue(1);
    if (auto context = managedObjectContext())
        context->save();
}

// Walks getAllProperties. group_index is not on that list and keeps its value. Non-numeric,
// non-date keys such as bg_color and tags become empty text.
void KXComic::setDefaultData() {
    for (const QString& key : getAllProperties()) {
        if (isDateKey(key)) {
            // A date already set is replaced by an unparsable one and so ends without a value.
            setValue(key, hasValue(key) ? QVariant() : QVariant(QDateTime::currentDateTime()));
        } else if (defaultNumericKeys().contains(key)) {
            setValue(key, 0);
        } else {
            setValue(key, QString(""));
        }
    }
}

// A null context returns without calling load. Indexes stay those of ids, so ids [7, invalid]
// loads index 0 and logs index 1. Only the last lookup failure is kept, and it is logged only when
// the save succeeds.
void KXComic::upsertByComicId(const QVariantList& ids, const ManagedObjectContextPtr& context,
                              const std::function<void(const std::shared_ptr<KXComic>&, qsizetype)>& load) {
    if (!context)
        return;
    std::optional<KXError> lookupError;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (!ids[i].isValid()) { // no id to find the row by: nothing to update or insert
            KXLog("update comics fail %@", QStringLiteral("comic without comic_id"));
            continue;
        }
        QList<ManagedObjectPtr> rows;
        KXError error;
        if (!lookupComic(ids[i], context, &rows, &error)) {
            lookupError = error;
            continue;
        }
        auto comic =
            rows.isEmpty() ? insertInManagedObjectContext(context) : managed_cast<KXComic>(rows.first());
        if (comic)
            load(comic, i);
    }
    KXError saveError;
    if (!context->save(&saveError))
        KXLog("update comics fail %@", saveError);
    else if (lookupError)
        KXLog("update comics fail %@", *lookupError);
}

void KXComic::updateWithData(const QJsonArray& data, const ManagedObjectContextPtr& context) {
    // Non-objects are dropped before either list grows, keeping items[i] and ids[i] paired. An id
    // that numeral reads as invalid is skipped by upsertByComicId.
    QList<QJsonObject> items;
    QVariantList ids;
    for (const QJsonValue& v : data) {
        if (!v.isObject())
            continue;
        items.append(v.toObject());
        ids.append(KXStoreValues::numeral(items.last().value(QStringLiteral("comic_id"))));
    }
    // Capturing items by reference works because upsertByComicId calls load before it returns.
    upsertByComicId(ids, context, [&items](const std::shared_ptr<KXComic>& comic, qsizetype i) {
        comic->loadFromDictionary(items[i]);
    });
}

std::shared_ptr<KXComic> KXComic::fetchComicBy(const QVariant& comicId,
                                               const ManagedObjectContextPtr& context) {
    // The id goes through KXStoreValues::numeral before the query. An id it cannot read returns
    // null without querying.
    const QVariant id = KXStoreValues::numeral(comicId);
    if (!id.isValid())
        return nullptr;
    auto rows = NSManagedObjectFinder::findObjectWithPredicate(
        Predicate::equal(QStringLiteral("comic_id"), id), {}, context, entityName());
    // With several matching rows, the first is used.
    return rows ? managed_cast<KXComic>(rows->first()) : nullptr;
}

bool KXComic::updateComicProperty(const QString& property, const QVariant& value, const QVariant& comicId,
                                  const ManagedObjectContextPtr& context) {
    auto comic = fetchComicBy(comicId, context);
    if (!comic)
        return false;
    comic->setValue(property, value);
    return context->save();
}

void KXComic::removeComicsByIDs(const QVariantList& comicIds, const ManagedObjectContextPtr& context) {
    if (!context)
        return;
    // Rows are kept and only set to state 0. Ids with no row are ignored, and one save at the end
    // decides, with its result dropped.
    for (const QVariant& id : comicIds)
        if (auto comic = fetchComicBy(id, context))
            comic->setStateValue(0);
    context->save();
}

QStringList KXComic::getProperties() {
    return {"likes",       "font_face",     "comments",    "views",        "title",     "author_id",
            "comic_id",    "created",       "group_id",    "last_updated", "published", "data_json",
            "title_image", "feature_image", "original_id", "level",        "nickname",  "avatar",
            "location",    "sex",           "group_name",  "has_follow",   "has_like",  "has_favorite",
            "has_report",  "comic_token",   "block_count", "tags"};
}

// The 28 keys of getProperties plus state, mode, bg_color, toped and reports.
QStringList KXComic::getAllProperties() {
    return {"likes",       "font_face",     "comments",    "views",        "title",     "author_id",
            "comic_id",    "created",       "group_id",    "last_updated", "published", "data_json",
            "title_image", "feature_image", "original_id", "level",        "nickname",  "avatar",
            "location",    "sex",           "group_name",  "has_follow",   "has_like",  "has_favorite",
            "has_report",  "state",         "mode",        "bg_color",     "toped",     "reports",
            "comic_token", "block_count",   "tags"};
}
