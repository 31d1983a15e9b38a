#pragma once
// KXAPI's Follow actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIFollow.cpp.
#include "api/KXAPICore.h"

class KXAPIFollow {};
