/*
 * Expands KX_ENTITY_INSERT for the Resatom base, paired with its subclass KXResatom.
 */
#include "store/_KXResatom.h"

#include "store/KXResatom.h"

KX_ENTITY_INSERT(_KXResatom, KXResatom)
