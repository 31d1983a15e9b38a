/*
 * Fills a stored news item from the server's dictionary and gives back its title and body. "id"
 * and "created" are converted on the way in; every other key that is not null is stored under its
 * own name.
 */
#include "store/KXNews.h"

#include "store/KXStoreValues.h"

void KXNews::loadFromDictionary(const QJsonObject& dictionary) {
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        // The server's "id" goes to db_id through the numeral rules, so decimal text such as "42"
        // is stored as the number 42.
        if (key == QLatin1String("id")) {
            if (!value.isNull())
                setDb_id(KXStoreValues::numeral(value));
        } else if (key == QLatin1String("created")) {
            const QDateTime date = KXStoreValues::dateFromText(value);
            // A date text that does not match the store format is dropped, so "created" keeps
            // whatever it held before.
            if (date.isValid())
                setCreated(date);
        } else if (!KXStoreValues::isNull(value)) {
            // Any other key is written to the attribute of the same name as its plain variant,
            // with no conversion.
            setValue(key, value.toVariant());
        }
    }
}

QVariantMap KXNews::contentDict() const {
    QVariantMap content;
    if (hasValue(QStringLiteral("title")))
        content.insert(QStringLiteral("title"), title());
    if (hasValue(QStringLiteral("body")))
        content.insert(QStringLiteral("body"), body());
    return content;
}
