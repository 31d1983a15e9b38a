#pragma once
// Generated-style base of the entity "Binding": its attributes and relationships.
#include "store/KXEntity.h"

class KXBinding;

// The object id of a row of "Binding" (the store's own id).
using KXBindingID = ObjectID;

class _KXBinding : public ManagedObject {
    KX_ENTITY(KXBinding, "Binding")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_INT64_ATTR(subject_id, Subject_id)
    KX_INT64_ATTR(subject_res_id, Subject_res_id)
    KX_INT64_ATTR(dependant_id, Dependant_id)
    KX_INT64_ATTR(dependant_res_id, Dependant_res_id)
    KX_STRING_ATTR(desc, Desc)
};
