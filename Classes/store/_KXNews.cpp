/*
 * Expands KX_ENTITY_INSERT for the News base, paired with its subclass KXNews.
 */
#include "store/_KXNews.h"

#include "store/KXNews.h"

KX_ENTITY_INSERT(_KXNews, KXNews)
