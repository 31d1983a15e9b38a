#pragma once
// One imported material package.
#include "store/_KXPackage.h"

#include <QJsonObject>

class KXPackage : public _KXPackage {
  public:
    // One row of a "package.json" table; every load counts as never opened.
    void loadFromDictionary(const QJsonObject& dictionary);
    // Hides every downloaded, visible package of the main context and saves it.
    static void clearPackages();
    bool isBasePackage() const;
    // Whether the package had been opened before; marks it opened.
    bool alreadyOpen();
    // The resources of `reses` that match, in `reses` order.
    QList<std::shared_ptr<KXRes>> resFilterWithPredicate(const Predicate& predicate) const;
};
