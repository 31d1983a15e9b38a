#pragma once
// KXAPI's MaterialShop actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIMaterialShop.cpp.
#include "api/KXAPICore.h"

class KXAPIMaterialShop {};
