#pragma once
// KXAPI's Mall actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIMall.cpp.
#include "api/KXAPICore.h"

class KXAPIMall {};
