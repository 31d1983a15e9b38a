#pragma once
// KXAPI's ComicInfo actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIComicInfo.cpp.
#include "api/KXAPICore.h"

class KXAPIComicInfo {};
