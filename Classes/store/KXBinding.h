#pragma once
// A rule of the character workshop: while atom subject_id is worn, item dependant_res_id uses
// atom dependant_id.
#include "store/_KXBinding.h"

#include <QJsonObject>

class KXBinding : public _KXBinding {
  public:
    // One row of a "binding.json" table ("description" goes to desc).
    void loadFromDictionary(const QJsonObject& dictionary);
    // The rules for the subject atom and the item, in fetch order; empty when an id is missing
    // or nothing matches.
    static QList<std::shared_ptr<KXBinding>> fetchBindingBySubjectID(const QVariant& subjectId,
                                                                     const QVariant& dependantResId,
                                                                     const ManagedObjectContextPtr& context);
};
