#pragma once
// One image or animation of a material item, and the atom dictionary the editor places.
#include "store/_KXResatom.h"

#include <QJsonObject>
#include <QVariantMap>

class KXResatom : public _KXResatom {
  public:
    // One row of a "resatom.json" table.
    void loadFromDictionary(const QJsonObject& dictionary);
    // The sixteen attribute keys of the atom dictionary, in order.
    static QStringList getProperties();
    // The atom dictionary: the sixteen keys (null for no value) and "iscloud" = false.
    QVariantMap toDictionary() const;
};
