#pragma once
// A link between a package and one of its resources, by db_id.
#include "store/_KXPackageRes.h"

#include <QJsonObject>

class KXPackageRes : public _KXPackageRes {
  public:
    // One row of a "packageres.json" table.
    void loadFromDictionary(const QJsonObject& dictionary);
};
