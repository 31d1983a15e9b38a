#pragma once
// Generated-style base of the entity "Group": its attributes and relationships.
#include "store/KXEntity.h"

class KXGroup;
class KXComic;

// The object id of a row of "Group" (the store's own id).
using KXGroupID = ObjectID;

class _KXGroup : public ManagedObject {
    KX_ENTITY(KXGroup, "Group")

  public:
    KX_INT64_ATTR(group_id, Group_id)
    KX_STRING_ATTR(name, Name)
    KX_STRING_ATTR(title_image, Title_image)
    KX_DATE_ATTR(created, Created)
    KX_INT64_ATTR(user_id, User_id)
    KX_STRING_ATTR(nickname, Nickname)
    KX_INT64_ATTR(count, Count)
    KX_INT64_ATTR(views, Views)
    KX_INT64_ATTR(fans, Fans)
    KX_INT16_ATTR(status, Status)
    KX_TO_MANY(comics, Comics, KXComic)
};
