#pragma once
// Generated-style base of the entity "Resatom": its attributes and relationships.
#include "store/KXEntity.h"

class KXResatom;

// The object id of a row of "Resatom" (the store's own id).
using KXResatomID = ObjectID;

class _KXResatom : public ManagedObject {
    KX_ENTITY(KXResatom, "Resatom")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_STRING_ATTR(name, Name)
    KX_STRING_ATTR(code, Code)
    KX_STRING_ATTR(data, Data)
    KX_STRING_ATTR(filename, Filename)
    KX_DATE_ATTR(created, Created)
    KX_INT64_ATTR(category_id, Category_id)
    KX_INT64_ATTR(res_id, Res_id)
    KX_BOOL_ATTR(is_animated, Is_animated)
    KX_INT16_ATTR(bound_x, Bound_x)
    KX_INT16_ATTR(bound_y, Bound_y)
    KX_INT16_ATTR(default_x, Default_x)
    KX_INT16_ATTR(default_y, Default_y)
    KX_INT16_ATTR(fps, Fps)
    KX_INT16_ATTR(frames, Frames)
    KX_INT16_ATTR(publish_type, Publish_type)
};
