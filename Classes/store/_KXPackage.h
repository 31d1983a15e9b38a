#pragma once
// Generated-style base of the entity "Package": its attributes and relationships.
#include "store/KXEntity.h"

class KXPackage;
class KXCategory;
class KXRes;

// The object id of a row of "Package" (the store's own id).
using KXPackageID = ObjectID;

class _KXPackage : public ManagedObject {
    KX_ENTITY(KXPackage, "Package")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_STRING_ATTR(name, Name)
    KX_STRING_ATTR(version, Version)
    KX_INT16_ATTR(type, Type)
    KX_DATE_ATTR(created, Created)
    KX_INT64_ATTR(purchase_id, Purchase_id)
    KX_INT16_ATTR(usage_count, Usage_count)
    KX_INT64_ATTR(package_id, Package_id)
    KX_INT64_ATTR(item_id, Item_id)
    KX_INT64_ATTR(count, Count)
    KX_INT16_ATTR(hide, Hide)
    KX_INT16_ATTR(downloaded, Downloaded)
    KX_STRING_ATTR(package_location, Package_location)
    KX_STRING_ATTR(thumb, Thumb)
    KX_STRING_ATTR(detail_image, Detail_image)
    KX_STRING_ATTR(intro, Intro)
    KX_ORDERED_TO_MANY(reses, Reses, KXRes)
    KX_TO_MANY(categories, Categories, KXCategory)
};
