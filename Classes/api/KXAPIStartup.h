#pragma once
// KXAPI's Startup actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIStartup.cpp.
#include "api/KXAPICore.h"

class KXAPIStartup {};
