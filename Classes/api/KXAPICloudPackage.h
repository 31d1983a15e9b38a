#pragma once
// KXAPI's CloudPackage actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPICloudPackage.cpp.
#include "api/KXAPICore.h"

class KXAPICloudPackage {};
