#pragma once
// KXAPI's User actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIUser.cpp.
#include "api/KXAPICore.h"

class KXAPIUser {};
