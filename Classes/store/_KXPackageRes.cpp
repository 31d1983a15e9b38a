/*
 * Expands KX_ENTITY_INSERT for the PackageRes base, paired with its subclass KXPackageRes.
 */
#include "store/_KXPackageRes.h"

#include "store/KXPackageRes.h"

KX_ENTITY_INSERT(_KXPackageRes, KXPackageRes)
