#pragma once
// Generated-style base of the entity "Category": its attributes and relationships.
#include "store/KXEntity.h"

class KXCategory;
class KXPackage;

// The object id of a row of "Category" (the store's own id).
using KXCategoryID = ObjectID;

class _KXCategory : public ManagedObject {
    KX_ENTITY(KXCategory, "Category")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_INT64_ATTR(parent_id, Parent_id)
    KX_INT64_ATTR(package_id, Package_id)
    KX_BOOL_ATTR(is_group, Is_group)
    KX_STRING_ATTR(code, Code)
    KX_STRING_ATTR(name, Name)
    KX_STRING_ATTR(fullpath, Fullpath)
    KX_STRING_ATTR(thumbnail, Thumbnail)
    KX_STRING_ATTR(thumbnailx2, Thumbnailx2)
    KX_ORDERED_TO_MANY(packages, Packages, KXPackage)
};
