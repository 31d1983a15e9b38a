#pragma once
// A classic character saved by the signed-in user.
#include "store/_KXCharacter.h"

#include <QJsonObject>
#include <QVariantMap>

class KXCharacter : public _KXCharacter {
  public:
    // The six keys of the character dictionary ("sex" is not among them).
    static QStringList getProperties();
    // Those six keys with the row's values, null for no value.
    QVariantMap toDictionary() const;
    // Does nothing: the workshop fills rows attribute by attribute.
    void loadFromDictionary(const QJsonObject& dictionary);
    // Fills the row from a character dictionary by declared attribute only: keys without an
    // attribute ("character_id" …), nulls and values of the wrong kind are skipped; "created"
    // is read as "yyyy-MM-dd HH:mm:ss" text.
    void setValuesFromDictionary(const QVariantMap& dictionary);
};
