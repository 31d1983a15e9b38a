/*
 * Expands the entity and ordered to-many packages macros for Category's base.
 */
#include "store/_KXCategory.h"

#include "store/KXCategory.h"
#include "store/KXPackage.h"

KX_ENTITY_INSERT(_KXCategory, KXCategory)

KX_ORDERED_TO_MANY_IMPL(_KXCategory, packages, Packages, KXPackage)
