#pragma once
// Generated-style base of the entity "User": its attributes and relationships.
#include "store/KXEntity.h"

class KXUser;

// The object id of a row of "User" (the store's own id).
using KXUserID = ObjectID;

class _KXUser : public ManagedObject {
    KX_ENTITY(KXUser, "User")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_STRING_ATTR(avatar, Avatar)
    KX_STRING_ATTR(nickname, Nickname)
};
