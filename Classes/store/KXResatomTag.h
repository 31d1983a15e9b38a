#pragma once
// A tag on a material atom.
#include "store/_KXResatomTag.h"

#include <QJsonObject>

class KXResatomTag : public _KXResatomTag {
  public:
    // One row of a "resatomtag.json" table.
    void loadFromDictionary(const QJsonObject& dictionary);
};
