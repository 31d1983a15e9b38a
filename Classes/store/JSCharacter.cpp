/*
 * Holds a saved character and converts it both ways. Replies fill it through the descriptor or
 * through mappingWithoutID, and toDictionary produces the dictionary in the shape of a stored
 * character row.
 */
#include "store/JSCharacter.h"

#include "net/FieldTable.h"
#include "net/JSONMapping.h"

const ModelDescriptor& JSCharacter::staticDescriptor() {
    using C = JSCharacter;
    static const ModelDescriptor d =
        ModelDescriptor::of<C>("JSCharacter", {
                                                  field("character_id", &C::character_id),
                                                  field("user_id", &C::user_id),
                                                  field("name", &C::name),
                                                  field("json_data", &C::json_data),
                                                  field("title_thumb", &C::title_thumb),
                                                  field("created", &C::created),
                                                  field("sex", &C::sex),
                                                  field("mtime", &C::mtime),
                                              });
    return d;
}

QStringList JSCharacter::getProperties() {
    return staticDescriptor().keys();
}

// removeAll drops every copy of "character_id" and does nothing when the key is missing.
QStringList JSCharacter::getPropertiesWithoutID() {
    QStringList keys = getProperties();
    keys.removeAll(QStringLiteral("character_id"));
    return keys;
}

// Leaving "character_id" out of the keys makes the renamed "id" its only source.
JSONMapping JSCharacter::mappingWithoutID() {
    return JSONMapping::withKeys<JSCharacter>(getPropertiesWithoutID())
        .addRename(QStringLiteral("id"), QStringLiteral("character_id"));
}

// The removals run after the dictionary is built, so "mtime" and "created" never appear even
// though getProperties lists them. With character_id 7, both "character_id" and "db_id" carry 7.
QJsonObject JSCharacter::toDictionary() const {
    QJsonObject d = dictionaryWithValuesForKeys(getProperties());
    if (character_id)
        d.insert(QStringLiteral("db_id"), *character_id);
    d.remove(QStringLiteral("mtime"));
    d.remove(QStringLiteral("created"));
    return d;
}
