#pragma once
// Generated-style base of the entity "News": its attributes and relationships.
#include "store/KXEntity.h"

class KXNews;

// The object id of a row of "News" (the store's own id).
using KXNewsID = ObjectID;

class _KXNews : public ManagedObject {
    KX_ENTITY(KXNews, "News")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_STRING_ATTR(title, Title)
    KX_STRING_ATTR(body, Body)
    KX_STRING_ATTR(comet, Comet)
    KX_STRING_ATTR(device_type, Device_type)
    KX_STRING_ATTR(language, Language)
    KX_DATE_ATTR(created, Created)
};
