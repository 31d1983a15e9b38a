#pragma once
// KXAPI's Topic actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPITopic.cpp.
#include "api/KXAPICore.h"

class KXAPITopic {};
