/*
 * Fills a message from one server JSON object, key by key. Id-like keys go through integer
 * parsing, `created` becomes a date, and every other non-null value is passed on as its variant.
 */
#include "store/KXMessage.h"

#include "store/KXStoreValues.h"

#include <QSet>

void KXMessage::loadFromDictionary(const QJsonObject& dictionary) {
    static const QSet<QString> integerKeys{"comic_id",    "comment_id", "group_id", "item_id",
                                           "messageType", "reply_to",   "user_id",  "read",
                                           "coins",       "gems",       "type_id"};
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        if (integerKeys.contains(key)) {
            // Any other JSON kind under an integer key (null, bool, array, object) is skipped, so
            // the stored attribute keeps its old value.
            if (value.isString() || value.isDouble())
                setValue(key, KXStoreValues::leadingInteger(value));
        } else if (key == QLatin1String("created")) {
            const QDateTime date = KXStoreValues::dateFromText(value);
            if (date.isValid())
                setCreated(date);
        } else if (!KXStoreValues::isNull(value)) {
            setValue(key, value.toVariant()); // a value of the wrong kind leaves the attribute
        }
    }
}
