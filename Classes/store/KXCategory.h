#pragma once
// A material category of the library; categories form a tree by parent_id.
#include "store/_KXCategory.h"

#include <QJsonObject>

class KXCategory : public _KXCategory {
  public:
    // One row of a "category.json" table.
    void loadFromDictionary(const QJsonObject& dictionary);
};
