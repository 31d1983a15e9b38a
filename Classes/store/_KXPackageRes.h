#pragma once
// Generated-style base of the entity "PackageRes": its attributes and relationships.
#include "store/KXEntity.h"

class KXPackageRes;

// The object id of a row of "PackageRes" (the store's own id).
using KXPackageResID = ObjectID;

class _KXPackageRes : public ManagedObject {
    KX_ENTITY(KXPackageRes, "PackageRes")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_INT64_ATTR(package_id, Package_id)
    KX_INT64_ATTR(res_id, Res_id)
};
