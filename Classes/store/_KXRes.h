#pragma once
// Generated-style base of the entity "Res": its attributes and relationships.
#include "store/KXEntity.h"

class KXRes;
class KXPackage;
class KXResatom;

// The object id of a row of "Res" (the store's own id).
using KXResID = ObjectID;

class _KXRes : public ManagedObject {
    KX_ENTITY(KXRes, "Res")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_INT64_ATTR(category_id, Category_id)
    KX_STRING_ATTR(name, Name)
    KX_STRING_ATTR(code, Code)
    KX_STRING_ATTR(thumbnail, Thumbnail)
    KX_STRING_ATTR(thumbnailx2, Thumbnailx2)
    KX_INT16_ATTR(publish_type, Publish_type)
    KX_DATE_ATTR(created, Created)
    KX_ORDERED_TO_MANY(resatoms, Resatoms, KXResatom)
    KX_TO_MANY(packages, Packages, KXPackage)
};
