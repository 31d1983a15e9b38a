#pragma once
// KXAPI's Search actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPISearch.cpp.
#include "api/KXAPICore.h"

class KXAPISearch {};
