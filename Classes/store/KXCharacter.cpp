/*
 * Converts a stored character to and from a variant dictionary keyed by the six names of
 * getProperties. toDictionary writes the KXStoreValues null marker where the row has no value, and
 * setValuesFromDictionary skips that marker. A dictionary can therefore go out and come back
 * without setting empty values.
 */
#include "store/KXCharacter.h"

#include "store/KXStoreValues.h"

QStringList KXCharacter::getProperties() {
    return {"db_id", "name", "json_data", "created", "title_thumb", "user_id"};
}

QVariantMap KXCharacter::toDictionary() const {
    QVariantMap dictionary;
    for (const QString& key : getProperties()) {
        const QVariant v = value(key);
        dictionary.insert(key, v.isValid() ? v : KXStoreValues::null());
    }
    return dictionary;
}

void KXCharacter::loadFromDictionary(const QJsonObject&) {}

void KXCharacter::setValuesFromDictionary(const QVariantMap& dictionary) {
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (!hasAttribute(it.key()) || KXStoreValues::isNull(it.value()))
            continue;
        // Only text "created" is parsed; a value of another type falls through to setValue
        // unchanged.
        if (it.key() == QLatin1String("created") && it.value().typeId() == QMetaType::QString)
            setCreated(KXStoreValues::dateFromText(it.value()));
        else
            setValue(it.key(), it.value());
    }
}
