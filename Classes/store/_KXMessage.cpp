/*
 * Expands KX_ENTITY_INSERT for the Message base, paired with its subclass KXMessage.
 */
#include "store/_KXMessage.h"

#include "store/KXMessage.h"

KX_ENTITY_INSERT(_KXMessage, KXMessage)
