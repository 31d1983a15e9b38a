#pragma once
// KXAPI's Character actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPICharacter.cpp.
#include "api/KXAPICore.h"

class KXAPICharacter {};
