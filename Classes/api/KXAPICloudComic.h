#pragma once
// KXAPI's CloudComic actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPICloudComic.cpp.
#include "api/KXAPICore.h"

class KXAPICloudComic {};
