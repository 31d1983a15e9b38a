/*
 * Expands the entity, ordered resatoms and plain to-many packages macros for Res's base.
 */
#include "store/_KXRes.h"

#include "store/KXPackage.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"

KX_ENTITY_INSERT(_KXRes, KXRes)

KX_ORDERED_TO_MANY_IMPL(_KXRes, resatoms, Resatoms, KXResatom)

KX_TO_MANY_IMPL(_KXRes, packages, Packages, KXPackage)
