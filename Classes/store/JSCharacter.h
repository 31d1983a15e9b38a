#pragma once
// A character that a user saved on the server (classic or beauty).
#include "net/JSONModel.h"

class JSONMapping;

class JSCharacter : public JSModel {
    TESSEL_JS_MODEL(JSCharacter)
  public:
    JSInt character_id;
    JSInt user_id;
    JSText name;
    JSText json_data;   // cloud path of the character document
    JSText title_thumb; // cloud path of the thumbnail
    JSText created;
    JSInt sex;
    JSDate mtime;

    static QStringList getProperties();
    static QStringList getPropertiesWithoutID();
    // Replies that send the character's id as "id": getPropertiesWithoutID and "id" → character_id.
    static JSONMapping mappingWithoutID();
    // The values of getProperties (null for an absent one) with "db_id" = character_id, without
    // "mtime" and "created": the keys of a stored character row plus "character_id".
    // A character without an id gets no "db_id".
    QJsonObject toDictionary() const;
};
