#pragma once
// Generated-style base of the entity "ResatomTag": its attributes and relationships.
#include "store/KXEntity.h"

class KXResatomTag;

// The object id of a row of "ResatomTag" (the store's own id).
using KXResatomTagID = ObjectID;

class _KXResatomTag : public ManagedObject {
    KX_ENTITY(KXResatomTag, "ResatomTag")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_INT64_ATTR(resatom_id, Resatom_id)
    KX_STRING_ATTR(tag, Tag)
};
