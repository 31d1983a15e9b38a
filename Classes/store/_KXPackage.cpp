/*
 * Expands the entity, ordered reses and plain to-many categories macros for Package's base.
 */
#include "store/_KXPackage.h"

#include "store/KXCategory.h"
#include "store/KXPackage.h"
#include "store/KXRes.h"

KX_ENTITY_INSERT(_KXPackage, KXPackage)

KX_ORDERED_TO_MANY_IMPL(_KXPackage, reses, Reses, KXRes)

KX_TO_MANY_IMPL(_KXPackage, categories, Categories, KXCategory)
