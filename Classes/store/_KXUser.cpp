/*
 * Expands KX_ENTITY_INSERT for the User base, paired with its subclass KXUser.
 */
#include "store/_KXUser.h"

#include "store/KXUser.h"

KX_ENTITY_INSERT(_KXUser, KXUser)
