#pragma once
// KXAPI's ComicEdit actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIComicEdit.cpp.
#include "api/KXAPICore.h"

class KXAPIComicEdit {};
