/*
 * Expands the entity and to-many comics macros for Group's base, paired with KXGroup.
 */
#include "store/_KXGroup.h"

#include "store/KXComic.h"
#include "store/KXGroup.h"

KX_ENTITY_INSERT(_KXGroup, KXGroup)

KX_TO_MANY_IMPL(_KXGroup, comics, Comics, KXComic)
