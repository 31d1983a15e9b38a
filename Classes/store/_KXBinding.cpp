/*
 * Expands KX_ENTITY_INSERT for the Binding base, paired with its subclass KXBinding.
 */
#include "store/_KXBinding.h"

#include "store/KXBinding.h"

KX_ENTITY_INSERT(_KXBinding, KXBinding)
