#pragma once
// Generated-style base of the entity "Character": its attributes and relationships.
#include "store/KXEntity.h"

class KXCharacter;

// The object id of a row of "Character" (the store's own id).
using KXCharacterID = ObjectID;

class _KXCharacter : public ManagedObject {
    KX_ENTITY(KXCharacter, "Character")

  public:
    KX_UINT64_ATTR(db_id, Db_id)
    KX_INT64_ATTR(user_id, User_id)
    KX_INT64_ATTR(sex, Sex)
    KX_STRING_ATTR(name, Name)
    KX_STRING_ATTR(json_data, Json_data)
    KX_STRING_ATTR(title_thumb, Title_thumb)
    KX_DATE_ATTR(created, Created)
};
