#pragma once
// KXAPI's Account actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIAccount.cpp.
#include "api/KXAPICore.h"

class KXAPIAccount {};
