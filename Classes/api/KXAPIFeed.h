#pragma once
// KXAPI's Feed actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIFeed.cpp.
#include "api/KXAPICore.h"

class KXAPIFeed {};
