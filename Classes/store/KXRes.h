#pragma once
// One material item (background, prop, character part, bubble or effect); its atoms in order.
#include "store/_KXRes.h"

#include <QJsonObject>

class KXRes : public _KXRes {
  public:
    // One row of a "res.json" table.
    void loadFromDictionary(const QJsonObject& dictionary);
    // The item whose db_id equals the id, or null.
    static std::shared_ptr<KXRes> resFor(const QVariant& resId, const ManagedObjectContextPtr& context);
};
