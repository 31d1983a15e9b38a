/*
 * Expands KX_ENTITY_INSERT for the ResatomTag base, paired with its subclass KXResatomTag.
 */
#include "store/_KXResatomTag.h"

#include "store/KXResatomTag.h"

KX_ENTITY_INSERT(_KXResatomTag, KXResatomTag)
