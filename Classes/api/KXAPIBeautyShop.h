#pragma once
// KXAPI's BeautyShop actions (static members; callers write KXAPI::<action>). Rows and bodies in KXAPIBeautyShop.cpp.
#include "api/KXAPICore.h"

class KXAPIBeautyShop {};
