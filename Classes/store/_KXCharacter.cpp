/*
 * Expands KX_ENTITY_INSERT for the Character base, paired with its subclass KXCharacter.
 */
#include "store/_KXCharacter.h"

#include "store/KXCharacter.h"

KX_ENTITY_INSERT(_KXCharacter, KXCharacter)
